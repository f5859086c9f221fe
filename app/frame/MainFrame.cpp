/*
 * Builds the main window from the resource tables and routes its commands. Menu entries, toolbar
 * buttons and accelerators become actions that carry a numeric id and end in OnCommand, which
 * looks up the handler, ends running interactions, groups the changes for undo and then brings the
 * check marks up to date. The view arrives later through SetView, so code that can run before that
 * tests m_view for null. State that changes without a command is picked up by a timer that calls
 * ShowRunningState.
 */
#include "app/frame/MainFrame.h"

#include "app/GelvoraView.h"
#include "app/dialogs/IntegratorChoice.h"
#include "app/frame/DrawingMenu.h"
#include "app/frame/DrawingToolBar.h"
#include "app/frame/EditCommands.h"
#include "app/frame/EnergyPanel.h"
#include "app/frame/LanguageMenu.h"
#include "app/frame/SimulationToolBar.h"
#include "app/frame/StateCommands.h"
#include "app/frame/TimelineDock.h"
#include "app/frame/ToolBarKeyTip.h"
#include "app/frame/WorldCommands.h"
#include "res/CommandIds.h"
#include "res/ResourceInit.h"
#include "res/Resources.h"
#include "res/Strings.h"
#include "session/history/GestureGroup.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

QString FromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

// A text of the menu tables in the installed language.
QString MenuText(const char* text) {
    return QCoreApplication::translate(res::kMenuContext, text);
}

// Returns the first action whose data holds the id, or null. Separators are skipped because they
// carry no data, which reads as 0; an id of 0 would match any other action without data.
QAction* FindById(const QList<QAction*>& actions, int id) {
    for (QAction* action : actions) {
        if (!action->isSeparator() && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    res::InitResources();
    setWindowIcon(QIcon(QString::fromLatin1(res::kAppIcon32)));
    // The toolbar area's context menu (createPopupMenu) lists every toolbar
    // and dock panel to show or hide; the View menu keeps its one entry.
    setDockNestingEnabled(false);
    // The order matters from here on: CreateToolBar looks up a menu entry made by CreateMenu, and
    // AddSpeedChoice adds to the simulation toolbar, which must exist by then.
    CreateMenu();
    CreateAccelerators();
    CreateToolBar();
    m_simulationToolBar = AddSimulationToolBar(*this, CommandActions());
    AddSpeedChoice();
    AddEditCommands(*this);
    AddStateCommands(*this, *m_simulationToolBar, CommandActions());
    AddWorldCommands(*this, CommandActions());
    // Neither the view nor the energy panel exists yet, so the menu gets functions that read the
    // members at the time of the call instead of pointers that would stay null.
    AddDrawingMenu(*this, {.view = [this] { return m_view; },
                           .energyPanel = [this]() -> QWidget* { return m_energyPanel; },
                           .onCommand = [this](int id) { return OnCommand(id); }});
    AddLanguageMenu(*this, InstalledLanguage());
    AddHelpEntry(*this);
    m_integrators = AddIntegratorChoice(*m_simulationToolBar, CommandActions());
    CreateCameraKeys();
    ShowKeysOverToolBar(*m_toolBar);
    ShowKeysOverToolBar(*m_simulationToolBar);
    m_drawingToolBar = AddDrawingToolBar(*this, CommandActions());
    ShowKeysOverToolBar(*m_drawingToolBar);
    // Without a view there is no draw mode to ask for, so Mesh is shown until ShowRunningState can
    // read the view's own.
    ShowDrawModeState(*this, DrawMode::Mesh);
    // Propagate shows pressed while the worker runs; the worker may also end
    // by itself (instability), so the state is looked at regularly too.
    auto* runningWatch = new QTimer(this);
    connect(runningWatch, &QTimer::timeout, this, &CMainFrame::ShowRunningState);
    runningWatch->start(kRunningWatchMs);
    UpdateFrameTitle(res::QtString(res::IDS_UNTITLED));
    // The draw mode's tool tip names the mode in the language.
    OnLanguageChange(*this, [this] { ShowRunningState(); });
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::ShowImportNote(const TextSource& text) {
    m_importNoteText = text;
    // An empty source removes the note. If no note was ever shown, statusBar() is not called,
    // since that call would create a status bar.
    if (!text) {
        if (m_importNote != nullptr) {
            m_importNote->clear();
            statusBar()->hide();
        }
        return;
    }
    if (m_importNote == nullptr) {
        m_importNote = new QLabel(this);
        statusBar()->addWidget(m_importNote, 1);
        // Registered once, together with the label. It reads m_importNoteText at each language
        // change, so it follows later notes and does nothing after the note was cleared.
        OnLanguageChange(*m_importNote, [this] {
            if (m_importNoteText) {
                m_importNote->setText(m_importNoteText());
            }
        });
    }
    m_importNote->setText(text());
    statusBar()->show();
}

QString CMainFrame::ImportNote() const {
    return m_importNote != nullptr ? m_importNote->text() : QString();
}

QAction* CMainFrame::NewCommandAction(int id, const TextSource& text, QObject* owner) {
    return NewTranslatedAction(CommandActions(), id, text, owner);
}

CommandActionMaker CMainFrame::CommandActions() {
    return [this](int id, const QString& text, QObject* owner) {
        return NewCommandAction(id, text, owner);
    };
}

// The id in the action's data is what MenuAction, ToolbarAction and CheckSpeed search for. The
// command hangs on triggered, which setChecked does not emit, so code can change a check mark
// without running the command. An owner that is a QActionGroup also takes the action in as a
// member.
QAction* CMainFrame::NewCommandAction(int id, const QString& text, QObject* owner) {
    auto* action = new QAction(text, owner);
    action->setData(id);
    // Without NoRole, Qt on macOS may move an entry to the application menu because of its text.
    action->setMenuRole(QAction::NoRole);
    KeepTranslated(*action, [action, id] { action->setStatusTip(res::QtPrompt(id)); });
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    return action;
}

// Turns the menu table into menus, where an item id of 0 stands for a separator. Two entries are
// kept for SetRecentFiles: the grayed popup as m_fileMenu (the last one, if several are grayed)
// and the item ID_FILE_MRU_FILE1 as the placeholder.
void CMainFrame::CreateMenu() {
    for (const res::MenuPopup& popup : res::MainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString());
        // The menu starts without a title and gets it from this function; the text is copied into
        // the lambda because popup is only valid within the loop.
        KeepTranslated(*menu, [menu, text = popup.text] { menu->setTitle(MenuText(text)); });
        menu->menuAction()->setEnabled(!popup.grayed);
        for (const res::MenuItem& item : popup.items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = nullptr;
            if (item.id == res::ID_VIEW_TOOLBAR) {
                // Checked while the toolbar is shown; handled by the frame itself.
                action = new QAction(menu);
                KeepTranslated(*action,
                               [action, text = item.text] { action->setText(MenuText(text)); });
                // This action bypasses OnCommand but still carries its id, since CreateToolBar
                // finds it through MenuAction.
                action->setData(item.id);
                action->setCheckable(true);
                action->setChecked(true);
                connect(action, &QAction::triggered, this, &CMainFrame::OnViewToolbar);
            } else {
                action = NewCommandAction(
                    item.id, [text = item.text] { return MenuText(text); }, menu);
            }
            action->setEnabled(!item.grayed);
            menu->addAction(action);
            if (item.id == res::ID_FILE_MRU_FILE1) {
                m_recentPlaceholder = action;
            }
        }
        if (popup.grayed) {
            m_fileMenu = menu;
        }
    }
}

void CMainFrame::CreateAccelerators() {
    // Separate from the menu entries: those are grayed, the accelerators still act.
    for (const res::Accelerator& accelerator : res::MainAccelerators()) {
        QAction* action = NewCommandAction(accelerator.id, QString(), this);
        action->setShortcut(QKeySequence(FromUtf8(accelerator.key), QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
        // A window shortcut only acts if its action belongs to a widget of the window; being a
        // child of the frame is not enough.
        addAction(action);
        m_accelerators.append(action);
    }
}

void CMainFrame::CreateToolBar() {
    m_toolBar = new QToolBar(this);
    KeepTranslated(*m_toolBar, [this] { m_toolBar->setWindowTitle(tr("Symbolleiste")); });
    // QMainWindow::saveState and restoreState recognise a toolbar by its object name, so the name
    // is built from the fixed id and not from the translated title.
    m_toolBar->setObjectName(QStringLiteral("toolbar%1").arg(res::ID_VIEW_TOOLBAR));
    m_toolBar->setIconSize(QSize(res::kToolbarImageWidth, res::kToolbarImageHeight));
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (const res::ToolbarButton& button : res::MainToolbar()) {
        if (button.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        // The action's text is the tool tip of the command's string; a command
        // without a string has no text and so shows no tool tip.
        QAction* action = NewCommandAction(
            button.id, [id = button.id] { return res::QtToolTip(id); }, m_toolBar);
        action->setIcon(QIcon(FromUtf8(button.image)));
        action->setCheckable(button.id == res::ID_PROPAGATE); // pressed while running
        m_toolBar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    QAction* toggle = MenuAction(res::ID_VIEW_TOOLBAR);
    // Keeps the menu's check mark right when the toolbar is hidden by other means, such as its
    // context menu. setChecked does not emit triggered, so OnViewToolbar is not called in return.
    connect(m_toolBar->toggleViewAction(), &QAction::toggled, toggle, &QAction::setChecked);
}

// Adds the speed buttons as an exclusive group; having the group as owner makes each action a
// member. The label is the button's text, so the tool tip has to be set separately.
void CMainFrame::AddSpeedChoice() {
    m_simulationToolBar->addSeparator();
    auto* speeds = new QActionGroup(m_simulationToolBar);
    speeds->setExclusive(true);
    for (const res::SpeedButton& button : res::SpeedButtons()) {
        QAction* action = NewCommandAction(
            button.id, [label = button.label] { return MenuText(label); }, speeds);
        action->setCheckable(true);
        KeepTranslated(*action,
                       [action, id = button.id] { action->setToolTip(res::QtToolTip(id)); });
        action->setShortcut(QKeySequence(FromUtf8(button.key), QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
        m_simulationToolBar->addAction(action);
        addAction(action); // the keys work also while the toolbar is hidden
        m_speedActions.append(action);
    }
    CheckSpeed(res::ID_SPEED_REALTIME);
}

// The group unchecks the previous speed. An id that is not a speed leaves the choice as it is.
void CMainFrame::CheckSpeed(int id) {
    if (QAction* action = FindById(m_speedActions, id)) {
        action->setChecked(true);
    }
}

// These actions call the view directly and not through OnCommand, so moving the camera neither
// ends interactions nor opens an undo group.
void CMainFrame::CreateCameraKeys() {
    // Frame actions, so that the keys act wherever the focus is.
    const auto addKey = [this](QKeyCombination key, bool fit) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, fit] {
            if (m_view == nullptr) {
                return;
            }
            if (fit) {
                m_view->FitCamera();
            } else {
                m_view->ResetCamera();
            }
        });
        addAction(action);
        m_cameraKeys.append(action);
    };
    addKey(QKeyCombination(Qt::Key_Home), false);
    addKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_Home), true);
}

// Copies the state of the view into the controls. It runs ten times a second and after each
// handled command, so it must only display state and never change the view.
void CMainFrame::ShowRunningState() {
    QAction* propagate = ToolbarAction(res::ID_PROPAGATE);
    if (propagate != nullptr) {
        propagate->setChecked(m_view != nullptr && m_view->IsRunning());
    }
    if (m_view != nullptr) {
        // The dialog and a loaded state change the integrator too.
        const QSignalBlocker blockA(m_integrators.integrator);
        const QSignalBlocker blockB(m_integrators.comparedIntegrator);
        SelectIntegrator(*m_integrators.integrator, m_view->GetIntegrator());
        SelectIntegrator(*m_integrators.comparedIntegrator, m_view->GetComparedIntegrator());
        m_integrators.compare->setChecked(m_view->IsComparing());
        m_integrators.contact->setChecked(m_view->IsContactOn());
    }
    // The record action is searched among the frame's own actions, not in a menu or toolbar. The
    // loop does not stop at the first match, so every action with this id is updated.
    for (QAction* action : actions()) {
        if (action->data().toInt() == res::ID_STATE_RECORD) {
            action->setChecked(m_view != nullptr && m_view->IsRecording());
        }
    }
    if (m_view != nullptr) {
        ShowDrawModeState(*this, m_view->GetDrawMode());
    }
}

void CMainFrame::OnViewToolbar(bool show) {
    m_toolBar->setVisible(show);
}

// The view must not be null, as its session is used below. The connections have the view as
// context and so end with it.
void CMainFrame::SetView(CGelvoraView* view) {
    m_view = view;
    setCentralWidget(view);
    connect(m_integrators.integrator, &QComboBox::currentIndexChanged, view,
            [this] { m_view->SetIntegrator(SelectedIntegrator(*m_integrators.integrator)); });
    connect(m_integrators.comparedIntegrator, &QComboBox::currentIndexChanged, view, [this] {
        m_view->SetComparedIntegrator(SelectedIntegrator(*m_integrators.comparedIntegrator));
    });
    // The panel and the timeline need the view's session, so they are made here and not in the
    // constructor; the test keeps a further call from adding them twice.
    if (m_energyPanel == nullptr) {
        m_energyPanel = AddEnergyPanel(*this, view->Session());
        AddTimelineDock(*this, view->Session(), *view, view->Worker());
    }
}

void CMainFrame::SetCommandHandler(int id, CommandHandler handler) {
    m_handlers[id] = std::move(handler);
}

// A command without a handler returns before anything is touched, so it does not interrupt a
// playing Rotation.
bool CMainFrame::OnCommand(int id) {
    const auto it = m_handlers.find(id);
    if (it == m_handlers.end() || !it->second) {
        return false;
    }
    // A new speed only changes the pace of a playing Rotation.
    if (m_view && FindById(m_speedActions, id) == nullptr) {
        m_view->EndInteractions();
    }
    // Whatever the command changes is one step back for Rückgängig.
    std::optional<CGestureGroup> gesture;
    // Opened after EndInteractions, so what that call does stays outside the group, and closed by
    // its destructor on return. Undo and redo get no group because they step through the history
    // themselves. A speed choice skips EndInteractions but still gets one.
    if (m_view != nullptr && id != res::ID_EDIT_UNDO && id != res::ID_EDIT_REDO) {
        gesture.emplace(m_view->Session());
    }
    it->second();
    ShowRunningState(); // a click on Propagate toggles its button; the worker decides
    return true;
}

void CMainFrame::UpdateFrameTitle(const QString& documentTitle) {
    setWindowTitle(documentTitle + QStringLiteral(" - ") + res::QtString(res::IDS_APP_TITLE));
}

// Replaces the previous entries. The placeholder is only hidden, not removed, because new entries
// are inserted before it and so keep the order of the list.
void CMainFrame::SetRecentFiles(const QStringList& files) {
    for (QAction* action : m_recentActions) {
        m_fileMenu->removeAction(action);
        delete action;
    }
    m_recentActions.clear();
    m_recentPlaceholder->setVisible(files.isEmpty());
    // Stops at the end of the id range, so files beyond it are left out. The first file gets
    // ID_FILE_MRU_FILE1 and the text "&1 path", the third that id plus 2 and "&3 path".
    for (int i = 0; i < files.size() && res::ID_FILE_MRU_FILE1 + i <= res::ID_FILE_MRU_LAST; ++i) {
        const int id = res::ID_FILE_MRU_FILE1 + i;
        QAction* action = NewCommandAction(
            id, QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files[i])),
            m_fileMenu);
        m_fileMenu->insertAction(m_recentPlaceholder, action);
        m_recentActions.append(action);
    }
}

// Searches the entries directly inside each top-level menu, not those of submenus, and returns the
// first match. Recent files stand before the placeholder, so ID_FILE_MRU_FILE1 finds the first
// file once there is one.
QAction* CMainFrame::MenuAction(int id) const {
    for (QAction* top : menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            if (QAction* action = FindById(menu->actions(), id)) {
                return action;
            }
        }
    }
    return nullptr;
}

// Covers the main toolbar only; the actions of the simulation and drawing toolbars are not found
// here.
QAction* CMainFrame::ToolbarAction(int id) const {
    return FindById(m_toolBar->actions(), id);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_view) {
        // Interactions are ended first, while the worker has not yet been told to stop.
        m_view->EndInteractions();
        m_view->StopWorker();
    }
    QMainWindow::closeEvent(event);
}
