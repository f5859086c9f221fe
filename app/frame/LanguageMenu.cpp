/*
 * Adds the language choice and the help entry to the frame's menu bar, taking the bar's last menu
 * as the help menu, so the frame's other menus must exist first. Entries are made by the frame as
 * command actions: a click runs the handler registered for the id, while code sets the check marks
 * without issuing a command.
 */
#include "app/frame/LanguageMenu.h"

#include "app/frame/MainFrame.h"
#include "res/CommandIds.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

int LanguageCommand(Language language) {
    return language == Language::English ? res::ID_LANGUAGE_ENGLISH : res::ID_LANGUAGE_GERMAN;
}

} // namespace

void AddLanguageMenu(CMainFrame& frame, Language chosen) {
    // The same in both languages: whoever cannot read the one reads the other.
    auto* menu = new QMenu(QStringLiteral("Sprache / Language"), &frame);
    const QList<QAction*> menus = frame.menuBar()->actions();
    // A null position appends, so an empty bar gets this menu as its only one.
    frame.menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    // Each language by its own name, in every language.
    for (const auto& [language, name] :
         {std::pair{Language::German, "Deutsch"}, std::pair{Language::English, "English"}}) {
        // QAction joins a QActionGroup given as its parent, so passing the group as owner is what
        // makes the entries exclusive.
        QAction* action =
            frame.NewCommandAction(LanguageCommand(language), QString::fromLatin1(name), group);
        action->setCheckable(true);
        action->setChecked(language == chosen);
        menu->addAction(action);
    }
}

void CheckLanguage(CMainFrame& frame, Language language) {
    if (QAction* action = frame.MenuAction(LanguageCommand(language))) {
        // setChecked does not emit triggered, so no command is issued; the group unchecks the
        // other entry.
        action->setChecked(true);
    }
}

void AddHelpEntry(CMainFrame& frame) {
    const QList<QAction*> menus = frame.menuBar()->actions();
    QMenu* help = menus.isEmpty() ? nullptr : menus.last()->menu();
    if (help == nullptr) {
        return;
    }
    QAction* action = frame.NewCommandAction(
        res::ID_HELP_CONTENTS, [] { return QCoreApplication::translate("LanguageMenu", "&Hilfe"); },
        help);
    action->setShortcut(QKeySequence(Qt::Key_F1));
    action->setShortcutContext(Qt::WindowShortcut);
    const QList<QAction*> entries = help->actions();
    help->insertAction(entries.isEmpty() ? nullptr : entries.first(), action);
    frame.addAction(action); // F1 works while the menu bar is hidden
}
