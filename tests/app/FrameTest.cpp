// The application as it starts: title, default lattice, menu 128,
// accelerators, toolbar 128, the file commands, the reader's error dialog,
// a missing file and the recent-file list in the settings.
#include "AppTestSupport.h"
#include "app/GelvoraApp.h"
#include "app/GelvoraDoc.h"
#include "app/GelvoraView.h"
#include "app/frame/EnergyPanel.h"
#include "app/frame/MainFrame.h"
#include "render/camera/NodePicking.h"
#include "res/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <memory>
#include <sys/stat.h>

using namespace apptest;

namespace {

// One expected menu entry. For a separator only the id counts; the comparison skips its text and
// its enabled flag.
struct ExpectedItem {
    int id; // 0: separator
    // Compared with the whole action text: the ampersand before the mnemonic letter and, after a
    // tab, the key as the menu shows it.
    const char* text;
    bool enabled;
};

// One expected menu of the menu bar. Its own flag is checked apart from those of its entries:
// "&File" is expected disabled while its "E&xit" entry is enabled.
struct ExpectedPopup {
    const char* text;
    bool enabled;
    std::vector<ExpectedItem> items;
};

// The table is built on the first call and handed out by reference. Order matters, as menus and
// entries are compared index by index, and key names are compared letter by letter, so "Strg+S"
// beside "Ctrl+N" is part of the expectation.
const std::vector<ExpectedPopup>& ExpectedMenu() {
    static const std::vector<ExpectedPopup> menu = {
        {"&File",
         false,
         {{57600, "&New\tCtrl+N", false},
          {57601, "&Open...\tCtrl+O", false},
          {57603, "&Save\tStrg+S", false},
          {57604, "Save &As...", false},
          {0, "", true},
          {57616, "Recent File", false},
          {0, "", true},
          {57665, "E&xit", true}}},
        {"&Demos",
         true,
         {{32786, "&Rotation", true},
          {32787, "&Crash", true},
          {32788, "Shaking &full gall bladder", true},
          {32789, "Shaking &empty gall bladder", true}}},
        {"&View", true, {{59392, "&Toolbar", true}}},
        {"&?", true, {{57664, "&About Gelvora...", true}}},
    };
    return menu;
}

} // namespace

// Each test begins with empty settings and calls Start() itself, because some must first write a
// file or a setting that the start reads. Dialogs do not wait for a user: m_dialogs records them
// in Seen() and returns the answer that a test has set.
class FrameTest : public AppWindowTest {
    Q_OBJECT

private:
    // One folder for all tests of the object, removed with it. Tests that need different contents,
    // or a name that does not exist yet, must use file names of their own.
    QTemporaryDir m_files;

    // Reads the list through a QSettings object of its own, so it sees what was stored and not
    // what the application holds in memory. The result has five entries, File1 to File5, with an
    // empty string for a missing one.
    static QStringList StoredRecentFiles() {
        QSettings settings(QString::fromLatin1(CGelvoraApp::kCompanyKey),
                           QString::fromLatin1(CGelvoraApp::kAppName));
        settings.beginGroup(QStringLiteral("Recent File List"));
        QStringList files;
        for (int n = 1; n <= 5; ++n) {
            files.append(settings.value(QStringLiteral("File%1").arg(n)).toString());
        }
        return files;
    }

    // Removes every setting under the application's key. This relies on the settings being
    // redirected to a temporary folder, which startsUntitledWithTheDefaultLattice checks.
    static void ClearStoredSettings() {
        QSettings settings(QString::fromLatin1(CGelvoraApp::kCompanyKey),
                           QString::fromLatin1(CGelvoraApp::kAppName));
        settings.clear();
    }

private slots:
    // Clears the settings before anything can read them, so neither a recent file nor a kept
    // switch from an earlier test reaches the next start.
    void init() {
        ClearStoredSettings();
        BeginDialogs();
    }

    // Runs after a failed check as well, since QVERIFY and QCOMPARE leave the test function early
    // and nothing at its end would be reached.
    void cleanup() { EndApp(); }

    void startsUntitledWithTheDefaultLattice() {
        Start();
        QCOMPARE(Frame()->windowTitle(), QStringLiteral("Unbenannt - Gelvora"));
        QVERIFY(View()->IsSceneReady());
        QVERIFY(View()->Session().Mesh());
        QCOMPARE(View()->Session().Mesh()->m_nodeCount, 64);
        QCOMPARE(View()->Session().SimulationTime(), 0.0f);
        QVERIFY(!View()->IsRunning());
        QVERIFY(Frame()->findChild<QStatusBar*>() == nullptr);
        // A plain start must not ask or report anything; a recorded dialog here would be an
        // unexpected error or question.
        QVERIFY(m_dialogs->Seen().empty());
        // The settings went to the temporary folder, not to the user's.
        QVERIFY(QSettings(QString::fromLatin1(CGelvoraApp::kCompanyKey),
                          QString::fromLatin1(CGelvoraApp::kAppName))
                    .fileName()
                    .startsWith(m_settings.Path()));
    }

    void menuMatchesTheResource() {
        Start();
        // A copy of the list of actions: entries are taken out of it below without changing the
        // menu bar itself.
        QList<QAction*> popups = Frame()->menuBar()->actions();
        // The resource's menus as they are; the added "Bearbeiten", "Zustand", "Welt",
        // "Darstellung" and "Sprache / Language" menus sit before the help menu, which begins
        // with the added "Hilfe".
        QVERIFY(popups.size() >= 6);
        // The added menus are counted from the end, so the check does not depend on how many menus
        // stand before them.
        QCOMPARE(popups[popups.size() - 6]->text(), QStringLiteral("&Bearbeiten"));
        QCOMPARE(popups[popups.size() - 5]->text(), QStringLiteral("&Zustand"));
        QCOMPARE(popups[popups.size() - 4]->text(), QStringLiteral("&Welt"));
        QCOMPARE(popups[popups.size() - 3]->text(), QStringLiteral("&Darstellung"));
        QCOMPARE(popups[popups.size() - 2]->text(), QStringLiteral("Sprache / Language"));
        // Removes the entry before the last five times, which leaves the help menu in place. Of
        // nine menus, those at 7, 6, 5, 4 and 3 go and the help menu moves from 8 to 3, where the
        // expected table has it.
        for (int added = 0; added < 5; ++added) {
            popups.removeAt(popups.size() - 2);
        }
        QList<QAction*> helpItems = popups.last()->menu()->actions();
        QVERIFY(!helpItems.isEmpty());
        QCOMPARE(helpItems.first()->data().toInt(), res::ID_HELP_CONTENTS);
        QCOMPARE(helpItems.first()->text(), QStringLiteral("&Hilfe"));
        QCOMPARE(helpItems.first()->shortcut(), QKeySequence(Qt::Key_F1));
        const auto& expected = ExpectedMenu();
        // Compared before the loop, because a failed QCOMPARE returns from the test and so keeps
        // the indexing below within both lists.
        QCOMPARE(popups.size(), qsizetype(expected.size()));
        for (std::size_t p = 0; p < expected.size(); ++p) {
            QAction* popup = popups[qsizetype(p)];
            QCOMPARE(popup->text(), QString::fromUtf8(expected[p].text));
            QCOMPARE(popup->isEnabled(), expected[p].enabled);
            QList<QAction*> items = popup->menu()->actions();
            // The help menu still has its added first entry; without it the remaining entries line
            // up with the table again.
            if (popup == popups.last()) {
                items.removeFirst(); // "Hilfe"
            }
            QCOMPARE(items.size(), qsizetype(expected[p].items.size()));
            for (std::size_t i = 0; i < expected[p].items.size(); ++i) {
                const ExpectedItem& want = expected[p].items[i];
                QAction* item = items[qsizetype(i)];
                if (want.id == 0) {
                    QVERIFY(item->isSeparator());
                    continue;
                }
                // The command id travels in the action's data, so this checks what the entry would
                // carry out and not only how it reads.
                QCOMPARE(item->data().toInt(), want.id);
                QCOMPARE(item->text(), QString::fromUtf8(want.text));
                QCOMPARE(item->isEnabled(), want.enabled);
            }
        }
        // The toolbar is visible after a start, so its entry has to begin checked.
        QAction* toolbarItem = Frame()->MenuAction(res::ID_VIEW_TOOLBAR);
        QVERIFY(toolbarItem->isCheckable());
        QVERIFY(toolbarItem->isChecked());
    }

    void acceleratorsMatchTheResource() {
        Start();
        // Compared in this order. One command may have several keys, each as an action of its own:
        // 57643 stands here with Ctrl+Z and with Alt+Backspace.
        const QList<std::pair<QString, int>> expected = {
            {"Ctrl+N", 57600},        {"Ctrl+O", 57601}, {"Ctrl+S", 57603},    {"Ctrl+Z", 57643},
            {"Alt+Backspace", 57643}, {"Ctrl+X", 57635}, {"Shift+Del", 57635}, {"Ctrl+C", 57634},
            {"Ctrl+Ins", 57634},      {"Ctrl+V", 57637}, {"Shift+Ins", 57637}, {"F6", 57680},
            {"Shift+F6", 57681},
        };
        const QList<QAction*> accelerators = Frame()->Accelerators();
        QCOMPARE(accelerators.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // Portable text reads "Ctrl" and "Del" the same way under every language, while native
            // text would expect translated key names.
            QCOMPARE(accelerators[i]->shortcut(),
                     QKeySequence(expected[i].first, QKeySequence::PortableText));
            QCOMPARE(accelerators[i]->data().toInt(), expected[i].second);
            QVERIFY(accelerators[i]->isEnabled());
        }
    }

    void toolbarMatchesTheResource() {
        Start();
        QToolBar* toolBar = Frame()->ToolBar();
        QVERIFY(toolBar->isMovable());
        QCOMPARE(toolBar->allowedAreas(), Qt::AllToolBarAreas);
        QCOMPARE(Frame()->toolBarArea(toolBar), Qt::TopToolBarArea);
        QCOMPARE(toolBar->iconSize(), QSize(16, 15));

        // 0 stands for a separator. The tips run parallel to this list, and an empty one means
        // that hovering shows nothing.
        const QList<int> order = {57664, 0, 32774, 32791, 0, 32793};
        const QStringList tips = {"Info", "", "Propagieren", "", "", ""};
        // The integrator choices follow (SimulationToolBarTest).
        const QList<QAction*> actions = toolBar->actions().mid(0, order.size());
        QCOMPARE(actions.size(), order.size());
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (order[i] == 0) {
                QVERIFY(actions[i]->isSeparator());
                continue;
            }
            QCOMPARE(actions[i]->data().toInt(), order[i]);
            QVERIFY(!actions[i]->icon().isNull());
            auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(actions[i]));
            QVERIFY(button);
            // What a hovering pointer would show.
            QToolTip::hideText();
            // A tooltip need not vanish at once when it is hidden. Without the wait, the text of
            // the previous button could be read as that of this one.
            QTRY_VERIFY(!QToolTip::isVisible());
            // Sends the event that a resting pointer would cause, so the check needs no real mouse
            // and no hover delay.
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(button, &help);
            // Without a visible tooltip the result is the empty string, which is what the buttons
            // with an empty tip expect.
            const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
            QCOMPARE(shown, tips[i]);
        }
        QToolTip::hideText();
    }

    void simulationToolbarOffersTheSpeedChoice() {
        Start();
        QToolBar* toolBar = Frame()->SimulationToolBar();
        QCOMPARE(toolBar->windowTitle(), QStringLiteral("Simulation"));
        QVERIFY(toolBar->isMovable());
        QCOMPARE(toolBar->allowedAreas(), Qt::AllToolBarAreas);
        // The separators at 3 and 9 frame the five speeds at 4 to 8. The labels begin with four
        // empty places so that both lists share their index.
        const QList<int> order = {32771, 32773, 32783, 0,     32800, 32801, 32802, 32803,
                                  32804, 0,     32830, 32831, 32832, 32833, 32834};
        const QStringList labels = {"", "", "", "", "¼×", "Echtzeit", "4×", "16×", "Maximal"};
        // The integrator choices follow (SimulationToolBarTest).
        const QList<QAction*> actions = toolBar->actions().mid(0, order.size());
        QCOMPARE(actions.size(), order.size());
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (order[i] == 0) {
                QVERIFY(actions[i]->isSeparator());
            } else {
                QCOMPARE(actions[i]->data().toInt(), order[i]);
            }
            // Only 4 to 8 are compared: "¼×" at 4 up to "Maximal" at 8. The labels end there, so
            // the integrator entries from 10 on are checked by id alone.
            if (i > 3 && i < labels.size()) {
                QCOMPARE(actions[i]->text(), labels[i]);
            }
        }
        QCOMPARE(actions[0]->toolTip(), QStringLiteral("Parameter einstellen (F2)"));
        QCOMPARE(actions[2]->toolTip(), QStringLiteral("Gitter initialisieren (F4)"));

        // Echtzeit is the default, in the frame and in the view.
        QVERIFY(Frame()->SpeedActions()[1]->isChecked());
        QCOMPARE(View()->GetPropagationSpeed(), PropagationSpeed::RealTime);

        // The speed keys are Ctrl+1 to Ctrl+5 and none is an accelerator of table 128.
        QSet<QKeySequence> acceleratorKeys;
        // Two enabled actions with the same key in one window make the shortcut ambiguous in Qt,
        // and then neither is triggered; hence the check that the two sets share no key.
        for (QAction* accelerator : Frame()->Accelerators()) {
            acceleratorKeys.insert(accelerator->shortcut());
        }
        const QList<QAction*> speeds = Frame()->SpeedActions();
        for (qsizetype i = 0; i < speeds.size(); ++i) {
            // The index counts from 0 and the keys from 1, so the quarter speed at 0 has Ctrl+1
            // and the maximum at 4 has Ctrl+5.
            QCOMPARE(speeds[i]->shortcut(), QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
            QVERIFY(!acceleratorKeys.contains(speeds[i]->shortcut()));
        }
    }

    void speedKeysChooseTheSpeedAlsoWithTheToolbarHidden() {
        Start();
        Activate();
        QTest::keyClick(Frame(), Qt::Key_5, Qt::ControlModifier);
        QCOMPARE(View()->GetPropagationSpeed(), PropagationSpeed::Maximum);
        QVERIFY(Frame()->SpeedActions()[4]->isChecked());
        // The worker expresses the maximum as 0.0 and not as a large factor, whereas a limited
        // speed such as the quarter is its plain factor, 0.25.
        QCOMPARE(View()->Worker().Speed(), 0.0);

        // Qt triggers a shortcut only through a visible widget that holds the action. With the
        // toolbar hidden, the key must therefore reach the speed choice by another way.
        Frame()->SimulationToolBar()->hide();
        QTest::keyClick(Frame(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(View()->GetPropagationSpeed(), PropagationSpeed::Quarter);
        QCOMPARE(View()->Worker().Speed(), 0.25);
        QVERIFY(Frame()->SpeedActions()[0]->isChecked());
    }

    void toolbarMenuEntryHidesAndShowsTheToolbar() {
        Start();
        QAction* entry = Frame()->MenuAction(res::ID_VIEW_TOOLBAR);
        entry->trigger();
        // Asks for the toolbar's own hidden flag. isVisible() would also be false if merely the
        // window around it were not shown.
        QVERIFY(Frame()->ToolBar()->isHidden());
        QVERIFY(!entry->isChecked());
        entry->trigger();
        QVERIFY(!Frame()->ToolBar()->isHidden());
        QVERIFY(entry->isChecked());
    }

    void propagateShowsPressedWhileTheWorkerRuns() {
        Start();
        Activate();
        QAction* propagate = Frame()->ToolbarAction(res::ID_PROPAGATE);
        QVERIFY(!propagate->isChecked());
        propagate->trigger();
        QVERIFY(View()->IsRunning());
        QVERIFY(propagate->isChecked());
        propagate->trigger(); // a second press changes nothing
        // Triggering a checkable action flips its mark, so the second press would release the
        // button if the mark were not brought back in line with the running worker.
        QVERIFY(View()->IsRunning());
        QVERIFY(propagate->isChecked());
        Frame()->ToolbarAction(res::ID_STOP)->trigger();
        // Checked without waiting: the stop command has to release the button before it returns.
        QVERIFY(!propagate->isChecked());
        QTest::keyClick(Frame(), Qt::Key_F5);
        QVERIFY(propagate->isChecked());
        // A worker that ends by itself is noticed as well.
        View()->StopWorker();
        // The worker was stopped on the view, past the frame's command, so the button follows a
        // little later and the check polls for it.
        QTRY_VERIFY(!propagate->isChecked());
    }

    // "Darstellung" beside the other menus: every mode and switch a checkable
    // entry with its key, showing the view's state when it opens; the F12
    // button shows the current mode.
    void drawingMenuShowsAndSwitchesEveryModeAndSwitch() {
        Start();
        // Found by its object name, which stays the same when the title is translated.
        auto* menu = Frame()->findChild<QMenu*>(QStringLiteral("drawingMenu"));
        QVERIFY(menu != nullptr);
        QVERIFY(Frame()->menuBar()->actions().contains(menu->menuAction()));
        // Compares the whole text before the tab, so "Vergleichen" does not find "Material
        // vergleichen". Gives null when no entry matches.
        const auto entry = [menu](const QString& text) -> QAction* {
            for (QAction* action : menu->actions()) {
                if (action->text().section(QLatin1Char('\t'), 0, 0) == text) {
                    return action;
                }
            }
            return nullptr;
        };
        // Announces the opening without showing a popup; this is enough for the entries to take
        // over the view's state.
        const auto open = [menu] { emit menu->aboutToShow(); };
        struct Case {
            const char* text;
            const char* key;
        };
        for (const Case& c :
             {Case{"Netz", "F12"}, Case{"Oberfläche", "F12"}, Case{"Netz und Oberfläche", "F12"},
              Case{"Dehnung", "F11"}, Case{"Energie", "F9"}, Case{"Vergleichen", ""},
              Case{"Aufnahme", ""}, Case{"Flüssige Darstellung", ""}}) {
            QAction* action = entry(QString::fromUtf8(c.text));
            QVERIFY2(action != nullptr, c.text);
            QVERIFY(action->isCheckable());
            // The part after the tab is the key. An entry without a tab gives an empty string,
            // which matches the cases without a key.
            QCOMPARE(action->text().section(QLatin1Char('\t'), 1), QString::fromUtf8(c.key));
        }
        open();
        QVERIFY(entry(QStringLiteral("Netz"))->isChecked());
        QAction* button = nullptr;
        // The button is recognised by its command id, since its tooltip changes with the mode and
        // cannot serve to find it.
        for (QAction* action : Frame()->actions()) {
            if (action->data().toInt() == res::ID_VIEW_DRAW_MODE) {
                button = action;
            }
        }
        QVERIFY(button != nullptr);
        entry(QStringLiteral("Oberfläche"))->trigger();
        QCOMPARE(View()->GetDrawMode(), DrawMode::Surface);
        // Brings the button's tooltip up to date at once, so the next check need not wait for the
        // frame to do it.
        Frame()->ShowRunningState();
        QVERIFY2(button->toolTip().contains(QStringLiteral("Oberfläche")),
                 qPrintable(button->toolTip()));
        open();
        QVERIFY(entry(QStringLiteral("Oberfläche"))->isChecked());
        QVERIFY(!entry(QStringLiteral("Netz"))->isChecked());
        // Sets the mode on the view directly, past the menu, to see that the button follows the
        // view and not the last menu choice.
        View()->SetDrawMode(DrawMode::MeshAndSurface);
        Frame()->ShowRunningState();
        QVERIFY(button->toolTip().contains(QStringLiteral("Netz und Oberfläche")));

        entry(QStringLiteral("Dehnung"))->trigger();
        QVERIFY(View()->StrainColours());
        entry(QStringLiteral("Energie"))->trigger();
        QVERIFY(Frame()->EnergyPanel()->isVisible());
        entry(QStringLiteral("Material vergleichen"))->trigger();
        QVERIFY(View()->IsComparingMaterials());
        // Index 1 is the second body of the comparison, which has to get the elastic material.
        QCOMPARE(View()->Session().Comparison()->materials->at(1), fem::MaterialKind::Elastic);
        open();
        QVERIFY(entry(QStringLiteral("Material vergleichen"))->isChecked());
        // The same entry ends the comparison it began, so the plain comparison below starts from a
        // view that compares nothing.
        entry(QStringLiteral("Material vergleichen"))->trigger();
        QVERIFY(!View()->IsComparing());
        entry(QStringLiteral("Vergleichen"))->trigger();
        QVERIFY(View()->IsComparing());
        QVERIFY(!View()->IsComparingMaterials());
        QVERIFY(!View()->SmoothTurning());
        entry(QStringLiteral("Flüssige Darstellung"))->trigger();
        QVERIFY(View()->SmoothTurning());
        open();
        // These four were switched on above and are still on; the recording was left alone and
        // must stay unchecked.
        for (const char* on : {"Dehnung", "Energie", "Vergleichen", "Flüssige Darstellung"}) {
            QVERIFY2(entry(QString::fromUtf8(on))->isChecked(), on);
        }
        QVERIFY(!entry(QStringLiteral("Aufnahme"))->isChecked());
        // Kept for the next start; off by default.
        EndApp();
        // A second start within one test: init() does not run in between, so the settings survive.
        // The menu, its entries and the button belong to the ended window and must not be used
        // from here on.
        BeginDialogs();
        Start();
        QVERIFY(View()->SmoothTurning());
    }

    void strainButtonAndF11SwitchTheStrainColours() {
        Start();
        Activate();
        // Toolbars are named "toolbar" followed by their command id, which is how this one is
        // found without an accessor of the frame.
        QToolBar* drawing = Frame()->findChild<QToolBar*>(
            QStringLiteral("toolbar%1").arg(res::ID_VIEW_DRAWING_TOOLBAR));
        QVERIFY(drawing != nullptr);
        QAction* strain = nullptr;
        for (QAction* action : drawing->actions()) {
            if (action->data().toInt() == res::ID_VIEW_STRAIN) {
                strain = action;
            }
        }
        QVERIFY(strain != nullptr);
        QVERIFY(strain->isCheckable());
        QVERIFY(!strain->isChecked());
        QVERIFY(!View()->StrainColours());
        // The steps build on each other: the button switches the colours on, F11 off, F11 with the
        // hidden toolbar on again, and the command off. Leaving one out turns the later
        // expectations round.
        strain->trigger();
        QVERIFY(View()->StrainColours());
        QVERIFY(strain->isChecked());
        QTest::keyClick(Frame(), Qt::Key_F11); // also with the toolbar hidden
        QVERIFY(!View()->StrainColours());
        QVERIFY(!strain->isChecked());
        drawing->hide();
        QTest::keyClick(Frame(), Qt::Key_F11);
        QVERIFY(View()->StrainColours());
        // The command, as a staged command line gives it, keeps the button in step.
        Frame()->OnCommand(res::ID_VIEW_STRAIN);
        QVERIFY(!View()->StrainColours());
        QVERIFY(!strain->isChecked());
    }

    void toolbarAreaMenuListsBothToolbarsAndTheEnergyPanel() {
        Start();
        // createPopupMenu() hands a new menu to its caller, so the test has to delete it.
        std::unique_ptr<QMenu> menu(Frame()->createPopupMenu());
        QVERIFY(menu != nullptr);
        QStringList entries;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                entries.append(action->text());
            }
        }
        for (const QString& expected : {QStringLiteral("Symbolleiste"),
                                        QStringLiteral("Simulation"), QStringLiteral("Energie")}) {
            // Asks only whether the entry is there, so further entries and another order are
            // allowed; a failure prints the whole list.
            QVERIFY2(entries.contains(expected), qPrintable(entries.join(QLatin1Char(','))));
        }
    }

    void homeAndShiftHomeBringTheBodyBackAfterCrash() {
        Start();
        Activate();
        QVERIFY(Frame()->OnCommand(res::ID_DEMO_CRASH));
        CGelvoraView& view = *View();
        // Every camera value is moved away from its default, so a value that a key does not reset
        // can be told from one that it does.
        view.m_angleY = 30.0f;
        view.m_angleX = -15.0f;
        view.m_shiftX = 3.0f;
        view.m_shiftY = -2.0f;
        view.m_scale = 4.0f;
        QTest::keyClick(Frame(), Qt::Key_Home, Qt::ShiftModifier);
        // Shift+Home keeps the turn of the view; the body has to come back into the window through
        // the other values.
        QCOMPARE(view.m_angleY, 30.0f);
        QCOMPARE(view.m_angleX, -15.0f);
        for (int n = 0; n < view.Session().Mesh()->m_nodeCount; ++n) {
            const CVector& p = view.Session().Mesh()->Nodes()[n].m_position;
            // Projects each node as the view draws it. All must fall inside the window and between
            // depths 3 and 7, so a body that is only partly visible does not pass.
            const ProjectedPoint seen = ProjectToScreen(view.Geometry(), {p[0], p[1], p[2]});
            QVERIFY(seen.x > 0 && seen.x < view.width());
            QVERIFY(seen.y > 0 && seen.y < view.height());
            QVERIFY(seen.depth > 3.0 && seen.depth < 7.0);
        }
        // One value serves as both x and z, which gives two diagonally opposite corners of the
        // floor, (-5, -5) and (5, 5), at height -2.01.
        for (const double corner : {-5.0, 5.0}) { // the floor, which Crash draws
            const ProjectedPoint seen = ProjectToScreen(view.Geometry(), {corner, -2.01, corner});
            QVERIFY(seen.x > 0 && seen.x < view.width());
            QVERIFY(seen.depth > 3.0 && seen.depth < 7.0);
        }
        // Home without Shift resets the turn too, so the whole pose equals a default one.
        QTest::keyClick(Frame(), Qt::Key_Home);
        QVERIFY(view.Pose() == CameraPose{});
    }

    void ctrlOOpensTheFileDialogAndCtrlNMakesANewDocument() {
        const QString mesh = WriteFile(m_files, QStringLiteral("small.dat"), SmallMesh());
        Start();
        Activate();
        QStringList filters;
        // Runs in place of the user while the dialog is open. The cast to a reference throws if
        // the dialog is not a QFileDialog, so a different dialog cannot pass unnoticed.
        m_dialogs->SetAnswer([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            filters = files.nameFilters();
            files.selectFile(mesh);
            return int(QDialog::Accepted);
        });
        QTest::keyClick(Frame(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
        QCOMPARE(m_dialogs->Seen()[0].title, QStringLiteral("Öffnen"));
        // Every file first, as before; then one filter per kind of body, one for all, scenes
        // and states.
        QCOMPARE(filters.value(0), QStringLiteral("Alle Dateien (*.*)"));
        // One filter for every file, four for the kinds of body at 1 to 4, one for all bodies at
        // 5, scenes at 6 and states at 7.
        QCOMPARE(filters.size(), 8);
        QCOMPARE(filters.value(6), QStringLiteral("Szenen (*.json)"));
        QVERIFY(filters.value(7).contains(QStringLiteral("*.vtu")));
        QCOMPARE(filters.value(5), QStringLiteral("Alle Körper (*.msh *.vtk *.node *.ele *.stl "
                                                  "*.obj *.ply *.off)"));
        QCOMPARE(Frame()->windowTitle(), QStringLiteral("small.dat - Gelvora"));
        QCOMPARE(View()->Session().Mesh()->m_nodeCount, 3);
        // The recent list keeps absolute paths, so an entry still leads to its file when the
        // program is started from another folder.
        QCOMPARE(m_app->RecentFiles().Files().value(0), QFileInfo(mesh).absoluteFilePath());

        // New keeps the picture and the time; only the title changes.
        const CMesh* mesh3 = View()->Session().Mesh();
        // A time other than 0, since a new document that reset it could not be noticed otherwise.
        View()->Session().Submit(command::SetTime{1.5f});
        QTest::keyClick(Frame(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Frame()->windowTitle(), QStringLiteral("Unbenannt - Gelvora"));
        QCOMPARE(View()->Session().Mesh(), mesh3);
        QCOMPARE(View()->Session().SimulationTime(), 1.5f);

        // Save writes nothing and asks nothing.
        const QByteArray before = SmallMesh();
        QTest::keyClick(Frame(), Qt::Key_S, Qt::ControlModifier);
        // Still the one dialog of Ctrl+O: neither Ctrl+N nor Ctrl+S may have added another.
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
        QFile file(mesh);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void cancelledFileDialogChangesNothing() {
        Start();
        const CMesh* before = View()->Session().Mesh();
        // Answers as the Cancel button would; the dialog still counts as seen, which shows that
        // the command did reach it.
        m_dialogs->SetAnswer([](QDialog&) { return int(QDialog::Rejected); });
        Frame()->OnCommand(res::ID_FILE_OPEN);
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
        QCOMPARE(View()->Session().Mesh(), before);
        QCOMPARE(Frame()->windowTitle(), QStringLiteral("Unbenannt - Gelvora"));
    }

    void readerErrorShowsTheErrorDialog() {
        const QString bad =
            WriteFile(m_files, QStringLiteral("bad nodes.dat"), MeshWithBadNodesLine());
        Start();
        // The time is moved off 0 so that its reset by the failed read can be seen below.
        View()->Session().Submit(command::SetTime{3.0f});
        View()->Session().Dirty() = false;
        // True although the reader reports an error: the file exists and becomes the document,
        // with its name in the title and in the recent list but with an empty mesh. A missing file
        // gives false instead.
        QVERIFY(m_app->OpenDocumentFile(bad));

        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
        const SeenDialog& seen = m_dialogs->Seen()[0];
        QCOMPARE(seen.title, QStringLiteral("Error"));
        QCOMPARE(seen.Control(1015), QStringLiteral("Function: File Open"));
        // The line number and the error number are separate values that happen to be 2 both; each
        // is read from its own control.
        QCOMPARE(seen.Control(1017), QStringLiteral("line: 2"));
        QCOMPARE(seen.Control(1016), QStringLiteral("error: 2, no node definition"));

        QCOMPARE(View()->Session().Mesh()->m_nodeCount, 0);
        QCOMPARE(View()->Session().SimulationTime(), 0.0f);
        QVERIFY(!View()->Session().Dirty());
        QCOMPARE(Frame()->windowTitle(), QStringLiteral("bad nodes.dat - Gelvora"));
        QCOMPARE(m_app->RecentFiles().Files().value(0), QFileInfo(bad).absoluteFilePath());
    }

    void missingFileOnTheCommandLineQuits() {
        const QString missing = m_files.filePath(QStringLiteral("not there.dat"));
        // Made by hand because InitInstance is expected to return false here, so the test needs
        // its result and there is no window to work with afterwards.
        m_app = std::make_unique<CGelvoraApp>();
        QVERIFY(!m_app->InitInstance({missing}));
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
        QCOMPARE(m_dialogs->Seen()[0].title, QStringLiteral("Gelvora"));
        QVERIFY(m_dialogs->Seen()[0].texts.endsWith(missing +
                                                    QStringLiteral(" wurde nicht gefunden.")));
        // A file that was not found must not enter the recent list, unlike one that was found but
        // could not be parsed.
        QVERIFY(m_app->RecentFiles().Files().isEmpty());
    }

    void missingFileLeavesTheViewUntouched() {
        Start();
        // Pointer and time together show that nothing was replaced: a reload would change the
        // first, a reset the second.
        const CMesh* before = View()->Session().Mesh();
        View()->Session().Submit(command::SetTime{2.0f});
        QVERIFY(!m_app->Document()->OpenDocument(m_files.filePath(QStringLiteral("gone.dat"))));
        QCOMPARE(View()->Session().Mesh(), before);
        QCOMPARE(View()->Session().SimulationTime(), 2.0f);
    }

    void specialFilesAreRefusedWithoutBlocking() {
        // A FIFO would hold the open until a writer comes; /dev/zero never ends.
        const QString fifo = m_files.filePath(QStringLiteral("pipe.dat"));
        // mkfifo gives 0 on success and fails for a name that exists, so the pipe needs a name no
        // other test uses. encodeName turns the path into the bytes the file system expects.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        Start();
        const CMesh* before = View()->Session().Mesh();
        // A pipe, a device and a folder: three paths that exist but are not regular files, so a
        // test for existence alone would let them through.
        const QString paths[] = {fifo, QStringLiteral("/dev/zero"), m_files.path()};
        for (const QString& path : paths) {
            // Forgets the message for the previous path, so the count of one below belongs to the
            // current path.
            m_dialogs->Clear();
            QVERIFY(!m_app->Document()->OpenDocument(path));
            QCOMPARE(View()->Session().Mesh(), before);
            QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
            QVERIFY(m_dialogs->Seen()[0].texts.endsWith(
                path + QStringLiteral(" kann nicht gelesen werden.")));
        }
    }

    void meshFileOnTheCommandLineIsOpened() {
        const QString mesh = WriteFile(m_files, QStringLiteral("start.dat"), SmallMesh());
        // The path is handed over like a command line argument, so the window must come up with
        // this mesh of 3 nodes in place of the default lattice of 64.
        Start({mesh});
        QCOMPARE(Frame()->windowTitle(), QStringLiteral("start.dat - Gelvora"));
        QCOMPARE(View()->Session().Mesh()->m_nodeCount, 3);
        QVERIFY(m_dialogs->Seen().empty());
    }

    void recentFilesAreLoadedAndWritten() {
        const QString a = WriteFile(m_files, QStringLiteral("a.dat"), SmallMesh());
        const QString b = WriteFile(m_files, QStringLiteral("b.dat"), SmallMesh());
        {
            // The block ends the settings object before the start, which writes its value out for
            // the application to read.
            QSettings settings(QString::fromLatin1(CGelvoraApp::kCompanyKey),
                               QString::fromLatin1(CGelvoraApp::kAppName));
            settings.setValue(QStringLiteral("Recent File List/File1"), a);
        }
        Start();
        // Only File1 was stored; the empty places after it must not show up as entries.
        QCOMPARE(m_app->RecentFiles().Files(), QStringList{a});
        QVERIFY(m_app->OpenDocumentFile(b));
        // The list goes from {a} to {b, a} and then to {a, b}.
        QVERIFY(m_app->OpenDocumentFile(a)); // moves up, no duplicate
        // Ends the application within the test, because the list is compared in its stored form
        // and not in memory.
        m_app->ExitInstance();
        const QStringList stored = StoredRecentFiles();
        // The empty third place proves that reopening the first file moved its entry and did not
        // add a second one.
        QCOMPARE(stored.mid(0, 3), (QStringList{a, b, QString()}));
    }

    void aboutBoxShowsTheProject() {
        Start();
        Frame()->OnCommand(res::ID_APP_ABOUT);
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
        QCOMPARE(m_dialogs->Seen()[0].title, QStringLiteral("Info about Gelvora"));
        QVERIFY(m_dialogs->Seen()[0].texts.contains(QStringLiteral("Gelvora, Demoprogram")));
    }

    void exitClosesTheFrame() {
        Start();
        Frame()->OnCommand(res::ID_APP_EXIT);
        // The frame object is still used after the command, so exit may close the window but must
        // not delete it at once.
        QVERIFY(!Frame()->isVisible());
    }
};

// Supplies main() with an application object and runs the test slots. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
