#pragma once

#include "app/CommandLine.h"
#include "app/ImportMaterial.h"
#include "app/RecentFileList.h"
#include "meshfile/import/ImportSettings.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

class CGelvoraDoc;
class CHelpWindow;
class CGelvoraView;
class CMainFrame;
class QSettings;

// The application object: settings key, recent-file list, and the single
// document, frame and view it creates at start-up and keeps until exit.
// Needs a QApplication; several can be created one after another (tests).
class CGelvoraApp : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kCompanyKey = "Local AppWizard-Generated Applications";
    static constexpr const char* kAppName = "Gelvora";

    CGelvoraApp();
    ~CGelvoraApp() override; // ExitInstance if it has not run

    // Start-up: settings, recent files, document/frame/view, the command line
    // (arguments without the program name), then shows the frame. False when
    // the command line could not be carried out; the application then quits.
    bool InitInstance(const QStringList& arguments);
    // Destroys frame and view (stopping the worker), then writes the recent files.
    void ExitInstance();

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CGelvoraDoc* Document() const { return m_document.get(); }
    CGelvoraView* View() const { return m_view; }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }
    const CommandLineInfo& CommandLine() const { return m_commandLine; }

    // 57664: the about box.
    void OnAppAbout();
    // F1: the help window, in the installed language.
    void OnHelp();
    // The language menu: stores the choice and turns the window to it.
    void OnChooseLanguage(Language language);
    CHelpWindow* HelpWindow() const { return m_help; }
    // 57600: a new document; the scene stays as it is.
    void OnFileNew();
    // 57601: the file-open dialog, then OpenDocumentFile.
    void OnFileOpen();
    // Welt: a body from a file, or the parameters' lattice, added above the others.
    void OnAddBody();
    void OnAddLattice();
    // 57616 + index: opens a recent file; an entry that cannot be opened is dropped.
    void OnOpenRecentFile(int index);
    // OpenDocument, then title and recent-file list. False when the file could not be opened.
    bool OpenDocumentFile(const QString& path);

    // The open dialog's filters for imported bodies: one per kind, then all kinds.
    static QStringList ImportFileFilters();
    // For a file to import: the import dialog, its values then in force for
    // this import. False when it was cancelled; true at once for other files.
    bool AskImportSettings(const QString& path);
    // After the import AskImportSettings asked for: its values are kept (also
    // in the settings) when it was carried out, else the ones before come back.
    void SettleImportSettings(bool carriedOut);

    // --screenshot: draws a frame and saves it as PNG. False with `error` set on failure.
    bool SaveScreenshot(const QString& path, QString& error);

private:
    // --propagate and --quit-after, once the frame is shown, after the staging.
    void StartCommandLineRun();
    // The staging options in their order: tear strain, demonstration, forces,
    // camera turned and fitted, strokes and passes, strain colours.
    void StageCommandLinePicture();
    // The end of --quit-after: stops the worker, writes the summary line and
    // quits, with status 1 when the recording could not be written.
    // --propagate: the worker starts once a playing demonstration has ended
    // (looked at after `delayMs`, then every kDemoPollMs).
    void StartPropagationAfterDemo(int delayMs = 0);
    static constexpr int kDemoPollMs = 20;
    void FinishTimedRun();
    // --lesson-out and --state-out, when given; false (with the messages on stderr) when one
    // failed.
    bool WriteRunFiles();
    // SIGINT, SIGTERM or SIGHUP: the recording is finished as far as it got,
    // then the application quits (and main ends by the signal).
    void FinishInterruptedRun();
    // Frame, document and view; the view starts on `lattice` when given.
    void CreateFrame(const std::optional<std::array<int, 3>>& lattice);
    void WireCommands();

    static constexpr char kSmoothTurningKey[] = "View/SmoothTurning";
    std::unique_ptr<QSettings> m_settings;
    // The import values before the dialog's, while its import is under way.
    std::optional<ImportSettings> m_importBefore;
    std::optional<ImportMaterial> m_importMaterialBefore; // with m_importBefore
    CRecentFileList m_recentFiles;
    CommandLineInfo m_commandLine;
    std::unique_ptr<CGelvoraDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    CGelvoraView* m_view = nullptr; // owned by m_frame
    CHelpWindow* m_help = nullptr;  // owned by m_frame; made at the first F1
    bool m_started = false;
    bool m_recordingFailed = false; // --record could not start
    QElapsedTimer m_runClock;       // wall time since the frame was shown
    QTimer* m_interruptWatch = nullptr;
};
