/*
 * Fills a menu and the end of a given toolbar from one table of commands. Each row becomes a
 * single action shared by menu, toolbar and frame, so its enabled and checked state is the same
 * wherever it shows. The toolbar should hold its other controls before the call, as these are
 * appended behind a separator.
 */
#include "app/frame/StateCommands.h"

#include "app/language/KeepTranslated.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace {

// `text` is the untranslated source text. It is looked up at run time under the context
// "StateCommands", which has to match the one in QT_TRANSLATE_NOOP or the lookup finds nothing and
// the German text stays.
struct StateCommand {
    int id;
    const char* text; // menu text, context "StateCommands": "&" marks the mnemonic
    QStyle::StandardPixmap icon;
    QKeyCombination key; // none: Qt::Key_unknown
    bool separatorBefore;
};

constexpr StateCommand kCommands[] = {
    {res::ID_STATE_RESET, QT_TRANSLATE_NOOP("StateCommands", "&Zurücksetzen"),
     QStyle::SP_MediaSkipBackward, QKeyCombination(Qt::ControlModifier, Qt::Key_R), false},
    {res::ID_STATE_SINGLE_STEP, QT_TRANSLATE_NOOP("StateCommands", "&Einzelschritt"),
     QStyle::SP_MediaSeekForward, QKeyCombination(Qt::Key_F7), false},
    {res::ID_STATE_SAVE, QT_TRANSLATE_NOOP("StateCommands", "Zustand &speichern…"),
     QStyle::SP_DialogSaveButton, QKeyCombination(Qt::Key_unknown), true},
    {res::ID_STATE_LOAD, QT_TRANSLATE_NOOP("StateCommands", "Zustand &laden…"),
     QStyle::SP_DialogOpenButton, QKeyCombination(Qt::Key_unknown), false},
    {res::ID_STATE_RECORD, QT_TRANSLATE_NOOP("StateCommands", "&Aufnahme…"),
     QStyle::SP_DialogNoButton, QKeyCombination(Qt::Key_unknown), true},
};

} // namespace

void AddStateCommands(QMainWindow& frame, QToolBar& simulationToolBar,
                      const CommandActionMaker& makeAction) {
    auto* menu = new QMenu(&frame);
    KeepTranslated(*menu, [menu] { menu->setTitle(res::QtString(res::IDS_STATE_MENU)); });
    // Taken before the new menu goes in, so its last entry is the menu to insert before. With an
    // empty menu bar, the null pointer makes insertMenu append.
    const QList<QAction*> menus = frame.menuBar()->actions();
    // Before the help menu, which stays last.
    frame.menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);
    simulationToolBar.addSeparator();
    for (const StateCommand& command : kCommands) {
        if (command.separatorBefore) {
            menu->addSeparator();
        }
        QAction* action = NewTranslatedAction(
            makeAction, command.id,
            [text = command.text] { return QCoreApplication::translate("StateCommands", text); },
            menu);
        action->setIcon(frame.style()->standardIcon(command.icon));
        // Names the key, as the string table has it.
        KeepTranslated(*action,
                       [action, id = command.id] { action->setToolTip(res::QtToolTip(id)); });
        // Qt::Key_unknown marks a row without a key; such an action, like the one for
        // ID_STATE_SAVE, gets no shortcut at all.
        if (command.key.key() != Qt::Key_unknown) {
            action->setShortcut(QKeySequence(command.key));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        action->setCheckable(command.id == res::ID_STATE_RECORD); // checked while recording
        menu->addAction(action);
        simulationToolBar.addAction(action);
        frame.addAction(action); // the keys work while menu and toolbar are hidden
    }
}
