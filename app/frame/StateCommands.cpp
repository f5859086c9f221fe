/*
 * Builds one menu and one group of toolbar buttons from a single table. AddStateCommands turns
 * each row of kCommands, in order, into one QAction that the menu, the toolbar and the frame
 * share, so a change to its checked or enabled state shows in the menu and on the button alike.
 * The frame creates the actions from their command ids.
 */
#include "app/frame/StateCommands.h"

#include "app/frame/MainFrame.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace {

struct StateCommand {
    int id;
    const char* text; // menu text: "&" marks the mnemonic
    QStyle::StandardPixmap icon;
    QKeyCombination key; // none: Qt::Key_unknown
    bool separatorBefore;
};

constexpr StateCommand kCommands[] = {
    {res::ID_STATE_RESET, "&Zurücksetzen", QStyle::SP_MediaSkipBackward,
     QKeyCombination(Qt::ControlModifier, Qt::Key_R), false},
    {res::ID_STATE_SINGLE_STEP, "&Einzelschritt", QStyle::SP_MediaSeekForward,
     QKeyCombination(Qt::Key_F7), false},
    {res::ID_STATE_SAVE, "Zustand &speichern…", QStyle::SP_DialogSaveButton,
     QKeyCombination(Qt::Key_unknown), true},
    {res::ID_STATE_LOAD, "Zustand &laden…", QStyle::SP_DialogOpenButton,
     QKeyCombination(Qt::Key_unknown), false},
    {res::ID_STATE_RECORD, "&Aufnahme…", QStyle::SP_DialogNoButton,
     QKeyCombination(Qt::Key_unknown), true},
};

} // namespace

void AddStateCommands(CMainFrame& frame, QToolBar& simulationToolBar) {
    auto* menu = new QMenu(res::QtString(res::IDS_STATE_MENU), &frame);
    // Read before the insertion, so the last entry is still the old last menu. On an empty bar the
    // null position makes insertMenu append.
    const QList<QAction*> menus = frame.menuBar()->actions();
    // Before the help menu, which stays last.
    frame.menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);
    simulationToolBar.addSeparator();
    for (const StateCommand& command : kCommands) {
        // Grouping applies to the menu only; the toolbar gets the single separator added above the
        // loop.
        if (command.separatorBefore) {
            menu->addSeparator();
        }
        QAction* action = frame.NewCommandAction(command.id, QString::fromUtf8(command.text), menu);
        action->setIcon(frame.style()->standardIcon(command.icon));
        action->setToolTip(res::QtToolTip(command.id)); // names the key, as the string table has it
        if (command.key.key() != Qt::Key_unknown) {
            action->setShortcut(QKeySequence(command.key));
            // Window context lets the key act wherever the focus is in the frame's window,
            // provided the action belongs to a widget there.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        action->setCheckable(command.id == res::ID_STATE_RECORD); // checked while recording
        menu->addAction(action);
        simulationToolBar.addAction(action);
        frame.addAction(action); // the keys work while menu and toolbar are hidden
    }
}
