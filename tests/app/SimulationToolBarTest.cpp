#include "app/MainFrame.h"
#include "res/CommandIds.h"

#include <QAction>
#include <QToolBar>
#include <QtTest>

// The second toolbar of the main frame: its three commands, tool tips and keys.
class SimulationToolBarTest : public QObject {
    Q_OBJECT
private slots:
    void offersTheThreeViewCommandsWithTheirToolTips();
    void keysAvoidTableOneTwentyEightAndWorkWhileHidden();
};

void SimulationToolBarTest::offersTheThreeViewCommandsWithTheirToolTips() {
    CMainFrame frame;
    QToolBar* bar = frame.SimulationToolBar();
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->windowTitle(), QString("Simulation"));
    QCOMPARE(frame.toolBarArea(bar), Qt::TopToolBarArea);
    QVERIFY(bar->isMovable());

    const QList<QAction*> actions = bar->actions();
    QCOMPARE(actions.size(), 9); // three commands, a separator, five speed choices
    const int ids[] = {res::ID_SET_PARAMETERS, res::ID_SET_FORCE_VECTOR, res::ID_INIT_LATTICE};
    const char* tips[] = {"Parameter einstellen", "Kraftvektor festsetzen",
                          "Gitter initialisieren"};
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
        QVERIFY(frame.actions().contains(actions[i]));
    }

    int issued = 0;
    frame.SetCommandHandler(res::ID_SET_FORCE_VECTOR, [&issued] { ++issued; });
    frame.SimulationToolBar()->hide();
    frame.show();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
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

QTEST_MAIN(SimulationToolBarTest)
#include "SimulationToolBarTest.moc"
