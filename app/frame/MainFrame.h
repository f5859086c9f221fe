#pragma once

#include "app/frame/CommandActionMaker.h"
#include "app/frame/SimulationToolBar.h"
#include "app/language/KeepTranslated.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>

class CEnergyPanel;
class CGelvoraView;
class QLabel;
class QAction;
class QMenu;
class QToolBar;

// The top-level window: menu 128, accelerator table 128, the dockable
// toolbar 128 (window id 59392) and the view as its client. No status bar.
//
// Every menu entry, toolbar button and accelerator issues its numeric
// command id; OnCommand runs the handler registered for that id, if any.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    using CommandHandler = std::function<void()>;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Makes the view the frame's client (the frame owns it from then on) and
    // adds the "Energie" panel that plots the view's energy curve.
    void SetView(CGelvoraView* view);
    CGelvoraView* View() const { return m_view; }
    // Hidden at first; F9 shows and hides it. Null before SetView.
    CEnergyPanel* EnergyPanel() const { return m_energyPanel; }

    void SetCommandHandler(int id, CommandHandler handler);
    // Runs the handler of `id`; false when the id has none. Any command but
    // a speed choice first ends a Rotation that is still playing.
    bool OnCommand(int id);

    // "<document title> - Gelvora".
    void UpdateFrameTitle(const QString& documentTitle);
    // Puts the recent files in place of the grayed "Recent File" entry.
    void SetRecentFiles(const QStringList& files);

    // The menu entry, toolbar button action or accelerators of a command.
    QAction* MenuAction(int id) const;
    QAction* ToolbarAction(int id) const;
    QList<QAction*> Accelerators() const { return m_accelerators; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The second toolbar "Simulation": parameters, force vector, lattice
    // rebuild, then the speed choices of Propagate (slowest first).
    QToolBar* SimulationToolBar() const { return m_simulationToolBar; }
    QToolBar* DrawingToolBar() const { return m_drawingToolBar; }
    QList<QAction*> SpeedActions() const { return m_speedActions; }
    // The body's integrator, "Vergleichen" and the compared copy's integrator.
    const IntegratorControls& Integrators() const { return m_integrators; }
    // Checks the speed choice of `id` without issuing its command.
    void CheckSpeed(int id);

    // Home and Shift+Home: camera back to its start values / fit the body into view.
    QList<QAction*> CameraKeys() const { return m_cameraKeys; }
    // Checks the Propagate button while the worker runs, clears it otherwise;
    // the integrator choices and "Vergleichen" show the view's state.
    void ShowRunningState();

    // The values an imported body was made with, in a status bar shown only
    // while there is such a note, in the installed language; no source: no
    // note, no status bar.
    void ShowImportNote(const TextSource& text);
    QString ImportNote() const;

    // An action owned by `owner` that issues command `id`, with the command's
    // prompt as its status tip, both in the installed language from `text` on.
    QAction* NewCommandAction(int id, const TextSource& text, QObject* owner);
    // The same with a text that every language shows alike (a file name, a language's own name).
    QAction* NewCommandAction(int id, const QString& text, QObject* owner);
    // NewCommandAction as a maker for the menus and toolbars the frame is built from.
    CommandActionMaker CommandActions();

protected:
    // Stops the worker before the window goes, so nothing steps a closed scene.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenu();
    void CreateAccelerators();
    void CreateToolBar();
    void AddSpeedChoice();
    void CreateCameraKeys();

    static constexpr int kRunningWatchMs = 100;
    void OnViewToolbar(bool show);

    CGelvoraView* m_view = nullptr;
    CEnergyPanel* m_energyPanel = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_simulationToolBar = nullptr;
    QToolBar* m_drawingToolBar = nullptr;
    QList<QAction*> m_speedActions;
    IntegratorControls m_integrators;
    QList<QAction*> m_cameraKeys;
    QMenu* m_fileMenu = nullptr;
    QLabel* m_importNote = nullptr;         // in the status bar, made with the first note
    TextSource m_importNoteText;            // what it shows; empty without a note
    QAction* m_recentPlaceholder = nullptr; // "Recent File", grayed; shown while the list is empty
    QList<QAction*> m_recentActions;
    QList<QAction*> m_accelerators;
    std::map<int, CommandHandler> m_handlers;
};
