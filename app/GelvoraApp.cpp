#include "app/GelvoraApp.h"

#include "app/GelvoraDoc.h"
#include "app/GelvoraView.h"
#include "app/ImportProgress.h"
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/ImportDlg.h"
#include "app/dialogs/ModalDialogs.h"
#include "app/frame/DrawingToolBar.h"
#include "app/frame/LanguageMenu.h"
#include "app/frame/MainFrame.h"
#include "app/help/HelpWindow.h"
#include "app/language/KeepTranslated.h"
#include "app/language/Language.h"
#include "budget/MemoryBudget.h"
#include "meshfile/MeshError.h"
#include "meshfile/Messages.h"
#include "meshfile/import/Import.h"
#include "network/Mesh.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "session/Interruption.h"
#include "session/bodies/BodySource.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSettings>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

// Initial client size of the main window, px.
constexpr int kInitialWidth = 900;
constexpr int kInitialHeight = 700;

// The speed choices' command ids, slowest first, in the order of kAllSpeeds and the toolbar.
constexpr int kSpeedIds[] = {res::ID_SPEED_QUARTER, res::ID_SPEED_REALTIME, res::ID_SPEED_FOUR,
                             res::ID_SPEED_SIXTEEN, res::ID_SPEED_MAXIMUM};
// Catches a speed without a command id; the order has to be kept by hand, since SpeedCommandId
// pairs both arrays by index.
static_assert(std::size(kSpeedIds) == kAllSpeeds.size());

int SpeedCommandId(PropagationSpeed speed) {
    for (std::size_t i = 0; i < kAllSpeeds.size(); ++i) {
        if (kAllSpeeds[i] == speed) {
            return kSpeedIds[i];
        }
    }
    // Reached only for a value that is not in kAllSpeeds.
    return res::ID_SPEED_REALTIME;
}

// Unattended runs (--screenshot) report dialogs on stderr instead of waiting for a person.
int ReportDialogOnStderr(QDialog& dialog) {
    std::fprintf(stderr, "%s\n", DescribeDialog(dialog).toLocal8Bit().constData());
    // Lets the caller go on as if the dialog had been confirmed.
    return QDialog::Accepted;
}

// How often the application looks whether a signal asked it to end.
constexpr int kInterruptPollMs = 100;

} // namespace

CGelvoraApp::CGelvoraApp() = default;

CGelvoraApp::~CGelvoraApp() {
    // Does nothing when ExitInstance has already run or InitInstance never did.
    ExitInstance();
}

bool CGelvoraApp::InitInstance(const QStringList& arguments) {
    m_started = true;
    // 1. Dialog controls look as the platform style draws them; nothing to switch on.
    // 2. and 3. Settings and the recent-file list.
    m_settings = std::make_unique<QSettings>(QString::fromLatin1(kCompanyKey),
                                             QString::fromLatin1(kAppName));
    m_recentFiles.ReadList(*m_settings);
    // An optional cap of the memory budget for new meshes, in bytes (never written here).
    if (const qulonglong cap =
            m_settings->value(QStringLiteral("Memory/MaxMeshBytes")).toULongLong();
        cap != 0) {
        SetMemoryBudgetCap(cap);
    }

    // The language first, so that every text from here on is in it, the command line's
    // messages too. A --language that names none leaves the choice to the others and is
    // reported with the rest of the command line.
    const std::optional<QString> asked = LanguageArgument(arguments);
    InstallLanguage(ChooseLanguage(asked ? LanguageNamed(*asked) : std::nullopt,
                                   StoredLanguage(*m_settings), LanguageOfEnvironment()));

    // 4. and 5. Document, frame and view, then the command line.
    m_commandLine = ParseCommandLine(arguments);
    if (!m_commandLine.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", m_commandLine.error.toLocal8Bit().constData());
        return false;
    }
    if (!m_commandLine.screenshotPath.isEmpty()) {
        InstallModalRunner(ReportDialogOnStderr);
    }
    CreateFrame(m_commandLine.lattice);
    if (!m_view->IsSceneReady()) {
        // The view has reported why it has no OpenGL context. Showing a window
        // whose OpenGL widget has none brings Qt's compositor down, so the
        // program ends after the message instead.
        return false;
    }
    if (m_commandLine.fileName.isEmpty()) {
        m_document->NewDocument();
        m_frame->UpdateFrameTitle(m_document->GetTitle());
    } else {
        if (!OpenDocumentFile(m_commandLine.fileName)) {
            return false;
        }
        const std::optional<CSession::BodyInfo> body = m_view->Session().Body();
        if (!m_commandLine.screenshotPath.isEmpty() && body && body->error != Ok) {
            // The reader's error went to stderr; an empty picture would pass for the file's.
            return false;
        }
    }

    // An interruption finishes a recording instead of cutting it off.
    m_interruptWatch = new QTimer(this);
    QObject::connect(m_interruptWatch, &QTimer::timeout, this, [this] {
        if (Interrupted()) {
            FinishInterruptedRun();
        }
    });
    m_interruptWatch->start(kInterruptPollMs);

    // 6. Shown in its normal state and painted at once.
    m_frame->showNormal();
    m_frame->repaint();
    if (m_view->IsSceneReady() && !m_commandLine.fileName.isEmpty() &&
        BodyFileKindOfContent(QFile::encodeName(m_commandLine.fileName).toStdString()) ==
            BodyFileKind::Scene) {
        m_view->FitCamera(); // the scene's bodies in view, as Ctrl+O shows them
    }
    StartCommandLineRun();
    return true;
}

void CGelvoraApp::StageCommandLinePicture() {
    const CommandLineInfo& line = m_commandLine;
    CSession& session = m_view->Session();
    if (line.tearStrain) {
        session.Submit(command::SetTearStrain{*line.tearStrain});
    }
    if (line.demo) {
        m_frame->OnCommand(*line.demo);
    }
    if (!line.forces.empty()) {
        for (const CommandLineInfo::Force& force : line.forces) {
            // A node the body does not have is passed over.
            const auto& f = force.force;
            session.Submit(command::SetNodeForce{force.node, {f[0], f[1], f[2]}});
        }
        m_view->RequestRedraw();
    }
    if (line.turn) {
        CameraPose pose = m_view->Pose();
        pose.angleY = (*line.turn)[0];
        pose.angleX = (*line.turn)[1];
        m_view->SetPose(pose);
        m_view->RequestRedraw();
    }
    if (line.fit) {
        m_view->FitCamera();
    }
    for (const CommandLineInfo::StageStep& step : line.stage) {
        if (const auto& stroke = step.stroke) {
            m_view->GrabFrame(); // the stroke cuts what the frame shows
            m_view->CutAlong({(*stroke)[0], (*stroke)[1]}, {(*stroke)[2], (*stroke)[3]});
        }
        for (int pass = 0; pass < step.passes; ++pass) {
            m_view->OnSingleStep();
        }
    }
    if (line.strain) {
        m_frame->OnCommand(res::ID_VIEW_STRAIN);
    }
}

void CGelvoraApp::StartCommandLineRun() {
    // The history begins with the body the window starts on; the staging is its first part.
    m_view->Session().EnableHistory();
    StageCommandLinePicture();
    if ((!m_commandLine.lessonOut.isEmpty() || !m_commandLine.stateOut.isEmpty()) &&
        !m_commandLine.quitAfter && !m_commandLine.propagate &&
        m_commandLine.screenshotPath.isEmpty() && m_commandLine.recordPath.isEmpty()) {
        // Nothing runs after the staging: its files are written and the window closes.
        QTimer::singleShot(0, this, [this] { QApplication::exit(WriteRunFiles() ? 0 : 1); });
        return;
    }
    m_runClock.start();
    if (!m_commandLine.recordPath.isEmpty()) {
        if (const QString error = m_view->StartRecording(m_commandLine.recordPath);
            !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            m_recordingFailed = true;
        }
    }
    if (m_commandLine.propagate) {
        // Through the frame's commands, so the speed choice and the buttons show it.
        const int speed = SpeedCommandId(*m_commandLine.propagate);
        m_frame->CheckSpeed(speed);
        m_frame->OnCommand(speed);
        StartPropagationAfterDemo();
    }
    if (m_commandLine.quitAfter) {
        const auto ms = static_cast<int>(std::lround(*m_commandLine.quitAfter * 1000.0));
        QTimer::singleShot(ms, Qt::PreciseTimer, this, [this] { FinishTimedRun(); });
    }
}

void CGelvoraApp::StartPropagationAfterDemo(int delayMs) {
    // Starting the worker ends a playing demonstration: the Rotation plays
    // to its end first, and is recorded turning.
    QTimer::singleShot(delayMs, m_frame.get(), [this] {
        if (m_view == nullptr) {
            return;
        }
        if (m_view->IsRotationPlaying()) {
            StartPropagationAfterDemo(kDemoPollMs);
            return;
        }
        m_frame->OnCommand(res::ID_PROPAGATE);
    });
}

void CGelvoraApp::FinishTimedRun() {
    if (m_view == nullptr) {
        return;
    }
    m_view->StopWorker();
    const bool recorded = m_view->IsRecording();
    const double recordedSeconds = m_view->RecordedSeconds();
    const auto dropped = static_cast<long long>(m_view->DroppedFrames());
    bool failed = m_recordingFailed;
    if (const QString error = m_view->StopRecording(); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        failed = true;
    }
    const double wall = static_cast<double>(m_runClock.nsecsElapsed()) * 1e-9;
    const float simulated = m_view->Session().Time();
    std::printf("passes %lld, simulated %.2f s, frames %d, wall %.2f s\n",
                static_cast<long long>(m_view->PassCount()), static_cast<double>(simulated),
                m_view->DrawnFrameCount(), wall);
    if (recorded) {
        std::printf("recorded %.2f s, frames left out %lld\n", recordedSeconds, dropped);
    }
    std::fflush(stdout);
    const bool written = WriteRunFiles();
    QApplication::exit(failed || !written ? 1 : 0);
}

void CGelvoraApp::FinishInterruptedRun() {
    m_interruptWatch->stop();
    if (m_view != nullptr) {
        m_view->StopWorker();
        if (const QString error = m_view->StopRecording(); !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        }
    }
    QApplication::exit(1);
}

bool CGelvoraApp::WriteRunFiles() {
    bool written = true;
    const auto report = [&written](const QString& error) {
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            written = false;
        }
    };
    if (!m_commandLine.lessonOut.isEmpty()) {
        report(m_view->SaveLesson(m_commandLine.lessonOut));
    }
    if (!m_commandLine.stateOut.isEmpty()) {
        report(m_view->SaveStateNow(m_commandLine.stateOut));
    }
    return written;
}

void CGelvoraApp::CreateFrame(const std::optional<std::array<int, 3>>& lattice) {
    m_document = std::make_unique<CGelvoraDoc>();
    if (m_settings) {
        m_document->SetImportSettings(ReadImportSettings(*m_settings));
    }
    m_frame = std::make_unique<CMainFrame>();
    m_frame->resize(kInitialWidth, kInitialHeight);
    m_view = new CGelvoraView;
    m_frame->SetView(m_view);
    m_view->SetDocument(m_document.get());
    m_document->SetView(m_view);
    // "Flüssige Darstellung" is kept from one start to the next.
    if (m_settings) {
        m_view->SetSmoothTurning(m_settings->value(QLatin1String(kSmoothTurningKey)).toBool());
        if (auto* smooth = m_frame->findChild<QAction*>(QStringLiteral("smoothTurning"))) {
            QObject::connect(smooth, &QAction::triggered, m_frame.get(), [this](bool on) {
                if (m_settings) {
                    m_settings->setValue(QLatin1String(kSmoothTurningKey), on);
                }
            });
        }
    }
    m_frame->SetRecentFiles(m_recentFiles.Files());
    WireCommands();
    OnLanguageChange(*m_frame, [this] {
        m_frame->UpdateFrameTitle(m_document->GetTitle());
        m_view->RequestRedraw(); // the overlays' texts
    });
    // "Zustand laden" names the document after the state, as opening it does.
    QObject::connect(m_view, &CGelvoraView::StateLoaded, m_frame.get(),
                     [this](const QString& path) {
                         m_document->SetPathName(path);
                         m_frame->UpdateFrameTitle(m_document->GetTitle());
                         m_recentFiles.Add(path);
                         m_frame->SetRecentFiles(m_recentFiles.Files());
                     });
    if (lattice) {
        // The scene start-up builds this lattice instead of the default one.
        SimulationParameters parameters = m_view->Session().CurrentParameters();
        parameters.sizeX = (*lattice)[0];
        parameters.sizeY = (*lattice)[1];
        parameters.sizeZ = (*lattice)[2];
        m_view->Session().Submit(command::SetParameters{parameters});
    }

    CMainFrame* frame = m_frame.get();
    InstallMessageHandler([frame](const std::string& caption, const std::string& text) {
        ShowCaptionedMessage(frame, QString::fromStdString(caption), QString::fromStdString(text));
    });
    // The view builds its default lattice as soon as its context exists.
    m_view->EnsureInitialized();
    m_view->Session().RestartEnergyCurve(); // the curve starts with the default lattice at rest
}

void CGelvoraApp::WireCommands() {
    CMainFrame& frame = *m_frame;
    CGelvoraView* view = m_view;
    frame.SetCommandHandler(res::ID_APP_ABOUT, [this] { OnAppAbout(); });
    frame.SetCommandHandler(res::ID_HELP_CONTENTS, [this] { OnHelp(); });
    for (const Language language : {Language::German, Language::English}) {
        frame.SetCommandHandler(language == Language::English ? res::ID_LANGUAGE_ENGLISH
                                                              : res::ID_LANGUAGE_GERMAN,
                                [this, language] { OnChooseLanguage(language); });
    }
    frame.SetCommandHandler(res::ID_FILE_NEW, [this] { OnFileNew(); });
    frame.SetCommandHandler(res::ID_FILE_OPEN, [this] { OnFileOpen(); });
    for (int i = 0; i < m_recentFiles.MaxSize(); ++i) {
        frame.SetCommandHandler(res::ID_FILE_MRU_FILE1 + i, [this, i] { OnOpenRecentFile(i); });
    }
    frame.SetCommandHandler(res::ID_APP_EXIT, [&frame] { frame.close(); });

    frame.SetCommandHandler(res::ID_PROPAGATE, [view] { view->OnPropagate(); });
    frame.SetCommandHandler(res::ID_STOP, [view] { view->OnStop(); });
    frame.SetCommandHandler(res::ID_CLEAR_FORCES, [view] { view->OnClearForces(); });
    frame.SetCommandHandler(res::ID_INIT_LATTICE, [view] { view->OnInitLattice(); });
    frame.SetCommandHandler(res::ID_SET_PARAMETERS, [view] { view->OnSetParameters(); });
    frame.SetCommandHandler(res::ID_SET_FORCE_VECTOR, [view] { view->OnSetForceVector(); });
    frame.SetCommandHandler(res::ID_STATE_RESET, [view] { view->OnReset(); });
    frame.SetCommandHandler(res::ID_EDIT_UNDO, [view] { view->OnUndo(); });
    frame.SetCommandHandler(res::ID_EDIT_REDO, [view] { view->OnRedo(); });
    frame.SetCommandHandler(res::ID_LESSON_SAVE, [view] { view->OnSaveLesson(); });
    frame.SetCommandHandler(res::ID_LESSON_PLAY, [view] { view->OnPlayLesson(); });
    frame.SetCommandHandler(res::ID_STATE_SINGLE_STEP, [view] { view->OnSingleStep(); });
    frame.SetCommandHandler(res::ID_STATE_SAVE, [view] { view->OnSaveState(); });
    frame.SetCommandHandler(res::ID_STATE_LOAD, [view] { view->OnLoadState(); });
    frame.SetCommandHandler(res::ID_STATE_RECORD, [view] { view->OnRecord(); });
    frame.SetCommandHandler(res::ID_WORLD_ADD_BODY, [this] { OnAddBody(); });
    frame.SetCommandHandler(res::ID_WORLD_ADD_LATTICE, [this] { OnAddLattice(); });
    frame.SetCommandHandler(res::ID_VIEW_DRAW_MODE, [view] { view->OnSwitchDrawMode(); });
    frame.SetCommandHandler(res::ID_COMPARE, [view] {
        if (view->IsComparing()) {
            view->EndComparison();
        } else {
            view->StartComparison(view->GetComparedIntegrator());
        }
    });
    frame.SetCommandHandler(res::ID_COMPARE_MATERIAL, [view] {
        if (view->IsComparing()) {
            view->EndComparison();
        } else {
            view->StartMaterialComparison(view->GetComparedIntegrator());
        }
    });
    frame.SetCommandHandler(res::ID_CONTACT, [view] { view->SetContact(!view->IsContactOn()); });
    frame.SetCommandHandler(res::ID_VIEW_STRAIN, [view, &frame] {
        view->OnSwitchStrain();
        ShowStrainState(frame, view->StrainColours());
    });
    frame.SetCommandHandler(res::ID_DEMO_ROTATION, [view] { view->OnDemoRotation(); });
    frame.SetCommandHandler(res::ID_DEMO_CRASH, [view] { view->OnDemoCrash(); });
    frame.SetCommandHandler(res::ID_DEMO_FULL_GALL_BLADDER,
                            [view] { view->OnDemoFullGallBladder(); });
    frame.SetCommandHandler(res::ID_DEMO_EMPTY_GALL_BLADDER,
                            [view] { view->OnDemoEmptyGallBladder(); });

    for (const PropagationSpeed speed : kAllSpeeds) {
        frame.SetCommandHandler(SpeedCommandId(speed),
                                [view, speed] { view->SetPropagationSpeed(speed); });
    }
}

void CGelvoraApp::ExitInstance() {
    if (!m_started) {
        return;
    }
    m_started = false;
    InstallMessageHandler({});
    // The view's destructor stops the worker before the mesh goes.
    m_frame.reset();
    m_view = nullptr;
    m_help = nullptr; // went with the frame
    m_document.reset();
    if (m_settings) {
        m_recentFiles.WriteList(*m_settings);
        m_settings->sync();
        m_settings.reset();
    }
}

void CGelvoraApp::OnAppAbout() {
    CAboutDlg dialog(m_frame.get());
    dialog.DoModal();
}

void CGelvoraApp::OnHelp() {
    if (m_help == nullptr) {
        m_help = new CHelpWindow(m_frame.get()); // a window of its own, owned by the frame
    }
    m_help->ShowPage(InstalledLanguage());
}

void CGelvoraApp::OnChooseLanguage(Language language) {
    CheckLanguage(*m_frame, language);
    if (m_settings) {
        StoreLanguage(*m_settings, language);
        m_settings->sync();
    }
    if (language != InstalledLanguage()) {
        InstallLanguage(language); // the window turns to it at once
    }
}

void CGelvoraApp::OnFileNew() {
    // When no new document was made the old title stays.
    if (m_document->NewDocument()) {
        m_frame->UpdateFrameTitle(m_document->GetTitle());
    }
}

void CGelvoraApp::OnFileOpen() {
    QFileDialog dialog(m_frame.get(), res::QtString(res::IDS_OPEN_FILE_TITLE), QString(),
                       res::QtString(res::IDS_ALL_FILES_FILTER));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Every file first, as before; then one filter per kind of body, one for all of them and
    // one for scene files.
    QStringList filters{res::QtString(res::IDS_ALL_FILES_FILTER)};
    filters << ImportFileFilters() << tr("Szenen (*.json)") << res::QtString(res::IDS_STATE_FILTER);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    // "*.*" would hide names without a dot here; the caption stays, every file is listed.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        model->setNameFilters({});
    }
    if (RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty() && AskImportSettings(files.first())) {
        SettleImportSettings(OpenDocumentFile(files.first()));
    }
}

QStringList CGelvoraApp::ImportFileFilters() {
    return {tr("Gmsh-Volumennetze (*.msh)"), tr("VTK-Volumennetze (*.vtk)"),
            tr("TetGen-Volumennetze (*.node *.ele)"), tr("Oberflächen (*.stl *.obj *.ply *.off)"),
            tr("Alle Körper (*.msh *.vtk *.node *.ele *.stl *.obj *.ply *.off)")};
}

void CGelvoraApp::OnAddBody() {
    QFileDialog dialog(m_frame.get(), tr("Körper hinzufügen"), QString(),
                       res::QtString(res::IDS_ALL_FILES_FILTER));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters{res::QtString(res::IDS_ALL_FILES_FILTER)};
    filters << ImportFileFilters() << res::QtString(res::IDS_STATE_FILTER);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        model->setNameFilters({});
    }
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().first();
    if (!AskImportSettings(path)) {
        return;
    }
    const std::string name = QFile::encodeName(path).toStdString();
    BodyRequest request;
    request.source = BodyFileKindOf(name) == BodyFileKind::State ? BodySource::State(name)
                                                                 : BodySource::File(name);
    request.aboveOthers = true;
    request.parameters = m_view->Session().CurrentParameters();
    request.import = m_document->GetImportSettings();
    // Read or imported on a thread of its own, as Ctrl+O imports, so that the
    // window never reads a file under the world's lock; placed, appended and
    // its bitmap loaded under the lock, the journal keeping the request.
    ProgressRun run = MakeWithProgress(
        m_frame.get(), QDir::toNativeSeparators(path), [&](const std::atomic<bool>* cancel) {
            ImportSettings told = request.import;
            told.cancel = cancel;
            return MakeBody(request.source, request.parameters, told);
        });
    if (run.cancelled) {
        run.body.mesh.reset(); // a cancel pressed while the body was being finished still wins
        run.body.cancelled = true;
    }
    SettleImportSettings(m_view->AddBody(request, std::move(run.body)));
}

void CGelvoraApp::OnAddLattice() {
    BodyRequest request;
    request.parameters = m_view->Session().CurrentParameters();
    const SimulationParameters& p = request.parameters;
    request.source = BodySource::Lattice(p.sizeX, p.sizeY, p.sizeZ);
    request.aboveOthers = true;
    m_view->AddBody(request);
}

bool CGelvoraApp::AskImportSettings(const QString& path) {
    if (!IsImportFile(QFile::encodeName(path).toStdString())) {
        return true;
    }
    CImportDlg dialog(m_document->GetImportSettings(), m_frame.get());
    dialog.ShowWhatApplies(path);
    // The material of the last import, or at first the parameters'.
    const SimulationParameters& p = m_view->Session().CurrentParameters();
    dialog.SetMaterial(
        m_document->GetImportMaterial().value_or(ImportMaterial{p.material, p.elastic}));
    if (dialog.DoModal() != QDialog::Accepted) {
        return false;
    }
    m_importBefore = m_document->GetImportSettings();
    m_importMaterialBefore = m_document->GetImportMaterial();
    m_document->SetImportSettings(dialog.Settings());
    m_document->SetImportMaterial(dialog.Material());
    return true;
}

void CGelvoraApp::SettleImportSettings(bool carriedOut) {
    if (!m_importBefore) {
        return;
    }
    if (!carriedOut) {
        m_document->SetImportSettings(*m_importBefore);
        m_document->SetImportMaterial(m_importMaterialBefore);
    } else if (m_settings) {
        WriteImportSettings(*m_settings, m_document->GetImportSettings());
    }
    m_importBefore.reset();
}

void CGelvoraApp::OnOpenRecentFile(int index) {
    if (index < 0 || index >= m_recentFiles.Files().size()) {
        return;
    }
    if (!AskImportSettings(m_recentFiles.Files()[index])) {
        return;
    }
    const bool opened = OpenDocumentFile(m_recentFiles.Files()[index]);
    SettleImportSettings(opened);
    if (!opened && !m_document->LastOpenCancelled()) {
        m_recentFiles.Remove(index);
        m_frame->SetRecentFiles(m_recentFiles.Files());
    }
}

bool CGelvoraApp::OpenDocumentFile(const QString& path) {
    if (!m_document->OpenDocument(path)) {
        return false;
    }
    m_document->SetPathName(path);
    m_frame->UpdateFrameTitle(m_document->GetTitle());
    m_recentFiles.Add(path);
    m_frame->SetRecentFiles(m_recentFiles.Files());
    TextSource note;
    if (IsImportFile(QFile::encodeName(path).toStdString())) {
        note = [settings = m_document->GetImportSettings()] {
            return DescribeImportSettings(settings);
        };
    }
    m_frame->ShowImportNote(note);
    return true;
}

bool CGelvoraApp::SaveScreenshot(const QString& path, QString& error) {
    // Checked before grabbing, because without a ready scene there is no OpenGL context to draw
    // with.
    if (!m_view || !m_view->IsSceneReady()) {
        error = res::QtString(res::IDS_NO_GL_VIEW);
        return false;
    }
    const QImage image = m_view->GrabFrame();
    if (image.isNull()) {
        error = res::QtString(res::IDS_NO_FRAME_DRAWN);
        return false;
    }
    // The format is fixed, so the file holds a PNG whatever its suffix says.
    if (!image.save(path, "PNG")) {
        error = res::QtString(res::IDS_CANNOT_WRITE).arg(path);
        return false;
    }
    return true;
}
