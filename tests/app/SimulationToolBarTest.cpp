/*
 * Checks the main frame's second toolbar on a new CMainFrame in each test: the order, texts, keys
 * and icons of its actions, and that a command reaches its handler. A test registers a handler by
 * command number with SetCommandHandler, then triggers the action or presses its key and looks at
 * what the handler noted in a local variable. Actions are found by position: 0 to 2 the view
 * commands, 4 to 8 the speeds, 10 to 14 the state commands, 16 to 20 the integrator controls and
 * contact, with separators at 3, 9 and 15. An action put in between shifts these numbers.
 */
#include "AppTestSupport.h"
#include "app/frame/MainFrame.h"
#include "res/CommandIds.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>
#include <memory>

// The second toolbar of the main frame: its three commands, tool tips and
// keys; the toolbar area's context menu.
class SimulationToolBarTest : public QObject {
    Q_OBJECT
private slots:
    void offersTheThreeViewCommandsWithTheirToolTips();
    void keysAvoidTableOneTwentyEightAndWorkWhileHidden();
    void contextMenuShowsAndHidesEitherToolbar();
    void stateCommandsHaveTheirOwnMenuButtonsAndFreeKeys();
    void integratorChoicesFollowTheStateCommands();
};

void SimulationToolBarTest::offersTheThreeViewCommandsWithTheirToolTips() {
    CMainFrame frame;
    QToolBar* bar = frame.SimulationToolBar();
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->windowTitle(), QString("Simulation"));
    QCOMPARE(frame.toolBarArea(bar), Qt::TopToolBarArea);
    QVERIFY(bar->isMovable());

    const QList<QAction*> actions = bar->actions();
    // Three commands, a separator, five speed choices, a separator and the five state
    // commands, then a separator, the integrator choices and "Kontakt".
    QCOMPARE(actions.size(), 21);
    const int ids[] = {res::ID_SET_PARAMETERS, res::ID_SET_FORCE_VECTOR, res::ID_INIT_LATTICE};
    const char* tips[] = {"Parameter einstellen (F2)", "Kraftvektor festsetzen (F3)",
                          "Gitter initialisieren (F4)"};
    // The handlers note their numbers in the order of the calls, so one comparison after the loop
    // shows that each trigger ran its own handler exactly once.
    std::vector<int> issued;
    for (int i = 0; i < 3; ++i) {
        frame.SetCommandHandler(ids[i], [&issued, id = ids[i]] { issued.push_back(id); });
        QCOMPARE(actions[i]->data().toInt(), ids[i]);
        QCOMPARE(actions[i]->toolTip(), QString(tips[i]));
        QVERIFY(!actions[i]->icon().isNull());
        actions[i]->trigger();
    }
    QCOMPARE(issued, std::vector<int>(std::begin(ids), std::end(ids)));

    // Toolbar 128 and the menu are as they were: the commands have no entry there.
    for (const int id : ids) {
        QVERIFY(frame.ToolbarAction(id) == nullptr);
        QVERIFY(frame.MenuAction(id) == nullptr);
    }
}

// "Verfahren" and its choice, "Vergleichen" (checkable, command 32811) and the
// copy's choice, every integrator in each, the copy's implicit at first.
void SimulationToolBarTest::integratorChoicesFollowTheStateCommands() {
    CMainFrame frame;
    // 3 commands, 5 speeds, 5 state commands and the 2 separators between them make 15, so the
    // list starts at the third separator and 21 - 15 = 6 actions remain.
    const QList<QAction*> actions = frame.SimulationToolBar()->actions().mid(15);
    QCOMPARE(actions.size(), 6);
    QVERIFY(actions[0]->isSeparator());
    const IntegratorControls& controls = frame.Integrators();
    // A combo box stands in a toolbar behind an action of its own; widgetForAction leads back to
    // the widget. Comparing pointers shows that Integrators() names the very boxes on the bar.
    QCOMPARE(frame.SimulationToolBar()->widgetForAction(actions[2]), controls.integrator);
    QCOMPARE(actions[3], controls.compare);
    QCOMPARE(controls.compare->data().toInt(), res::ID_COMPARE);
    QCOMPARE(controls.compare->text(), QString("Vergleichen"));
    QVERIFY(controls.compare->isCheckable());
    QCOMPARE(frame.SimulationToolBar()->widgetForAction(actions[4]), controls.comparedIntegrator);
    for (QComboBox* choice : {controls.integrator, controls.comparedIntegrator}) {
        QStringList names;
        for (int i = 0; i < choice->count(); ++i) {
            names << choice->itemText(i);
        }
        QCOMPARE(names, (QStringList{"explizit", "symplektisch", "implizit", "projektiv"}));
    }
    QCOMPARE(controls.integrator->currentText(), QString("explizit"));
    QCOMPARE(controls.comparedIntegrator->currentText(), QString("implizit"));
    QCOMPARE(actions[5], controls.contact);
    QCOMPARE(controls.contact->data().toInt(), res::ID_CONTACT);
    QCOMPARE(controls.contact->text(), QString("Kontakt"));
    QVERIFY(controls.contact->isCheckable());
    for (QAction* action : {controls.compare, controls.contact}) {
        // The handler holds a reference to this round's flag, so the action is triggered in the
        // same round. Triggering also toggles a checkable action, and the handler has to run all
        // the same.
        bool issued = false;
        frame.SetCommandHandler(action->data().toInt(), [&issued] { issued = true; });
        action->trigger();
        QVERIFY(issued);
    }
}

void SimulationToolBarTest::stateCommandsHaveTheirOwnMenuButtonsAndFreeKeys() {
    CMainFrame frame;
    // Starts at the second separator, index 3 + 1 + 5 = 9, and takes the five state commands after
    // it. Command i is therefore buttons[i + 1].
    const QList<QAction*> buttons = frame.SimulationToolBar()->actions().mid(9, 6);
    const int ids[] = {res::ID_STATE_RESET, res::ID_STATE_SINGLE_STEP, res::ID_STATE_SAVE,
                       res::ID_STATE_LOAD, res::ID_STATE_RECORD};
    const char* tips[] = {"Zurücksetzen (Strg+R)", "Einzelschritt (F7)", "Zustand speichern",
                          "Zustand laden", "Aufnahme"};
    QCOMPARE(buttons.size(), 6);
    QVERIFY(buttons[0]->isSeparator());
    std::vector<int> issued;
    for (int i = 0; i < 5; ++i) {
        QAction* button = buttons[i + 1];
        QCOMPARE(button->data().toInt(), ids[i]);
        QCOMPARE(button->toolTip(), QString::fromUtf8(tips[i]));
        QVERIFY(!button->icon().isNull());
        frame.SetCommandHandler(ids[i], [&issued, id = ids[i]] { issued.push_back(id); });
        button->trigger();
    }
    QCOMPARE(issued, std::vector<int>(std::begin(ids), std::end(ids)));
    QCOMPARE(buttons[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QCOMPARE(buttons[2]->shortcut(), QKeySequence(Qt::Key_F7));
    // Qt runs neither action when two in one window share a key, so an accelerator with the same
    // sequence would silence both.
    for (const QAction* accelerator : frame.Accelerators()) {
        QVERIFY(accelerator->shortcut() != buttons[1]->shortcut());
        QVERIFY(accelerator->shortcut() != buttons[2]->shortcut());
    }
    // A menu of its own before the "Welt", "Darstellung" and language menus and the help menu,
    // which stays last.
    const QList<QAction*> menus = frame.menuBar()->actions();
    QVERIFY(menus.size() >= 5);
    // Counted from the end, so menus added in front do not matter: with 7 menus it is index 2. The
    // size check above keeps the index from going below 0.
    QMenu* state = menus[menus.size() - 5]->menu();
    QVERIFY(state != nullptr);
    QCOMPARE(state->title(), QString::fromUtf8("&Zustand"));
    QCOMPARE(state->actions().size(), 7); // five commands, two separators
    QVERIFY(buttons[5]->isCheckable());
}

void SimulationToolBarTest::keysAvoidTableOneTwentyEightAndWorkWhileHidden() {
    CMainFrame frame;
    const QList<QAction*> actions = frame.SimulationToolBar()->actions();
    const QList<QKeySequence> keys = {QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_F3),
                                      QKeySequence(Qt::Key_F4)};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(actions[i]->shortcut(), keys[i]);
        for (const QAction* accelerator : frame.Accelerators()) {
            QVERIFY(accelerator->shortcut() != keys[i]);
        }
        // An action's key works only through a visible widget that holds it. The frame has to hold
        // these actions too, or their keys would die with a hidden toolbar.
        QVERIFY(frame.actions().contains(actions[i]));
    }

    int issued = 0;
    frame.SetCommandHandler(res::ID_SET_FORCE_VECTOR, [&issued] { ++issued; });
    frame.SimulationToolBar()->hide();
    frame.show();
    frame.activateWindow();
    // Keys reach shortcuts only in the active window, so F3 is sent after the activation has been
    // waited for.
    QVERIFY(QTest::qWaitForWindowActive(&frame, apptest::kActivationTimeoutMs));
    QTest::keyClick(&frame, Qt::Key_F3);
    QCOMPARE(issued, 1);

    // Propagate, Stop and Clear forces of the main toolbar have keys too.
    std::vector<int> simulation;
    for (const int id : {res::ID_PROPAGATE, res::ID_STOP, res::ID_CLEAR_FORCES}) {
        frame.SetCommandHandler(id, [&simulation, id] { simulation.push_back(id); });
    }
    QTest::keyClick(&frame, Qt::Key_F5);
    QTest::keyClick(&frame, Qt::Key_F5, Qt::ShiftModifier);
    QTest::keyClick(&frame, Qt::Key_F8);
    QCOMPARE(simulation, (std::vector<int>{res::ID_PROPAGATE, res::ID_STOP, res::ID_CLEAR_FORCES}));
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::SHIFT | Qt::Key_F5),
                                    QKeySequence(Qt::Key_F8)}) {
        for (const QAction* accelerator : frame.Accelerators()) {
            QVERIFY(accelerator->shortcut() != key);
        }
    }
}

void SimulationToolBarTest::contextMenuShowsAndHidesEitherToolbar() {
    CMainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    for (QToolBar* bar : {frame.ToolBar(), frame.SimulationToolBar()}) {
        // createPopupMenu() builds a new menu and leaves it to the caller to delete, so each round
        // owns its own.
        std::unique_ptr<QMenu> menu(frame.createPopupMenu());
        QVERIFY(menu != nullptr);
        QAction* entry = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == bar->windowTitle()) {
                entry = action;
            }
        }
        QVERIFY2(entry != nullptr, qPrintable(bar->windowTitle()));
        QVERIFY(entry->isChecked());
        // Hides the bar and shows it again, so the next round, and the View menu check at the end,
        // start with both bars visible.
        entry->trigger();
        QVERIFY(bar->isHidden());
        entry->trigger();
        QVERIFY(bar->isVisible());
    }
    // The View menu's entry follows the main toolbar as before.
    frame.ToolBar()->toggleViewAction()->trigger();
    QVERIFY(!frame.MenuAction(res::ID_VIEW_TOOLBAR)->isChecked());
}

// Makes the QApplication that the widgets need, then runs the private slots in the order of their
// declaration.
QTEST_MAIN(SimulationToolBarTest)
#include "SimulationToolBarTest.moc"
