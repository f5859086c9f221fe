#include "app/frame/EditCommands.h"

#include "app/frame/MainFrame.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

struct EditCommand {
    int id;
    const char* text;    // context "EditCommands"; after a tab the key the menu shows
    QKeyCombination key; // its own key; none (Qt::Key_unknown): the accelerator table's
    bool separatorBefore;
};

constexpr EditCommand kCommands[] = {
    {res::ID_EDIT_UNDO, QT_TRANSLATE_NOOP("EditCommands", "&Rückgängig\tStrg+Z"),
     QKeyCombination(Qt::Key_unknown), false},
    {res::ID_EDIT_REDO, QT_TRANSLATE_NOOP("EditCommands", "&Wiederherstellen\tStrg+Y"),
     QKeyCombination(Qt::ControlModifier, Qt::Key_Y), false},
    {res::ID_LESSON_SAVE, QT_TRANSLATE_NOOP("EditCommands", "Lektion &speichern…"),
     QKeyCombination(Qt::Key_unknown), true},
    {res::ID_LESSON_PLAY, QT_TRANSLATE_NOOP("EditCommands", "Lektion &abspielen…"),
     QKeyCombination(Qt::Key_unknown), false},
};

} // namespace

void AddEditCommands(CMainFrame& frame) {
    auto* menu = new QMenu(&frame);
    KeepTranslated(*menu, [menu] {
        menu->setTitle(QCoreApplication::translate("EditCommands", "&Bearbeiten"));
    });
    menu->setObjectName(QStringLiteral("editMenu")); // the timeline's dock adds its entry
    const QList<QAction*> menus = frame.menuBar()->actions();
    // Before the help menu, which stays last.
    frame.menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);
    for (const EditCommand& command : kCommands) {
        if (command.separatorBefore) {
            menu->addSeparator();
        }
        QAction* action = frame.NewCommandAction(
            command.id,
            [text = command.text] { return QCoreApplication::translate("EditCommands", text); },
            menu);
        KeepTranslated(*action,
                       [action, id = command.id] { action->setToolTip(res::QtToolTip(id)); });
        if (command.key.key() != Qt::Key_unknown) {
            action->setShortcut(QKeySequence(command.key));
            action->setShortcutContext(Qt::WindowShortcut);
            frame.addAction(action); // the key works while the menu bar is hidden
        }
        menu->addAction(action);
    }
}
