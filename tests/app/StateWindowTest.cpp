// The "Zustand" commands in the program's window: reset to the body as it
// was made, single steps, state files through the view, and recordings whose
// frames follow the simulated time, also while the worker runs.
#include "AppTestSupport.h"
#include "DecodeSupport.h"
#include "StateCompare.h"
#include "app/GelvoraDoc.h"
#include "app/record/RecordingEncoder.h"
#include "meshfile/state/MeshSnapshot.h"
#include "network/LatticeFromParameters.h"
#include "res/CommandIds.h"
#include "session/commands/EditParameters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

using namespace apptest;

namespace {

// Upper bound in milliseconds for each wait on file work or on the worker. A wait ends as soon as
// its condition holds, so the full time passes only on failure.
constexpr int kPatienceMs = 20000;

// The session's mesh as it is now, as a mesh of its own.
std::unique_ptr<CMesh> CopyOfMesh(CGelvoraView& view) {
    // Held until the snapshot is complete, so a running worker cannot move some nodes between the
    // reading of others. The mesh built from it shares no later changes with the session.
    const std::lock_guard lock(view.Session().MeshMutex());
    return BuildMesh(TakeSnapshot(*view.Session().Mesh()));
}

// Every node and spring field and list bit for bit but the visited flags,
// which drawing the picture clears when the frame throttle lets it; empty when alike.
QString StateDifference(const CMesh& a, const CMesh& b) {
    // The flags are cleared in these snapshots, not in the meshes passed in. FirstDifference
    // compares meshes, hence the rebuilding below.
    MeshSnapshot first = TakeSnapshot(a);
    MeshSnapshot second = TakeSnapshot(b);
    for (MeshSnapshot* snapshot : {&first, &second}) {
        for (NodeSnapshot& node : snapshot->nodes) {
            node.visited = false;
        }
    }
    return QString::fromStdString(FirstDifference(*BuildMesh(first), *BuildMesh(second)));
}

float TimeOf(CGelvoraView& view) {
    return view.Session().Time();
}

void SetIncrement(CGelvoraView& view, float increment) {
    EditParameters(view.Session(), [&](SimulationParameters& p) { p.timeIncrement = increment; });
}

// Waits for the state file work the view has started.
bool WaitForStateFile(QSignalSpy& done) {
    // The signal may have arrived before this call, and wait() would then sit out its time for a
    // second one, so the count is looked at first. Callers empty the spy with takeFirst() before
    // they start further work.
    return done.count() > 0 || done.wait(kPatienceMs);
}

// The frames a recording started at time 0 holds at `time`.
int FramesAt(float time) {
    // Frame k belongs to time k / 25 and frame 0 counts too, hence the + 1. The small addend
    // catches float sums that end just short: 0.99998 s gives 24.9995, with 0.001 added 25.0005,
    // so 25 + 1 = 26 frames.
    return static_cast<int>(std::floor(static_cast<double>(time) * 25.0 + 1e-3)) + 1;
}

// Why a recording's frames do not add up, or empty: every frame time is in
// the file and none was left out, however far the encoder fell behind (the
// window and the worker wait for it).
QString FramesDifference(int decoded, std::int64_t leftOut, int expected) {
    if (decoded == expected && leftOut == 0) {
        return {};
    }
    return QStringLiteral("%1 frames in the file and %2 left out, expected %3")
        .arg(decoded)
        .arg(leftOut)
        .arg(expected);
}

// Brings a grabbed picture and one read from a file to the same format, so that == compares
// colours and not two ways of storing them.
QImage AsRgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace

class StateWindowTest : public AppWindowTest {
    Q_OBJECT
private slots:
    void init() { BeginDialogs(); }
    void cleanup() { EndApp(); }

    void resetPutsTheBodyBackAsItWasMade_data();
    void resetPutsTheBodyBackAsItWasMade();
    void singleStepRunsOnePassAndDrawsIt();
    void savedStateLoadsAndStepsOnBitForBit();
    void aFileThatIsNoStateLeavesTheBody();
    void anImportedBodysStateKeepsItsCutSurfaceWhereverItOpens();
    void recordedVideoHasOneFramePerTwentyFifthOfASecond();
    void pngSeriesMatchesScreenshotsAtTheSameTimes();
    void closingWhileRecordingAndRunningFinishesTheVideo();
    void frameGateDueTimesAndWaitsThatAlwaysEnd();
    void aFullQueueLeavesFramesOutInsteadOfWaiting();
    void waitingForRoomKeepsEveryFrame();
    void rotationPlaysBeforeTheCommandLinePropagation();
};

void StateWindowTest::resetPutsTheBodyBackAsItWasMade_data() {
    QTest::addColumn<int>("scene"); // 0: lattice, 1: file body, 2: Crash, 3: full gall bladder
    QTest::newRow("changed lattice") << 0;
    QTest::newRow("file body") << 1;
    QTest::newRow("Crash demonstration") << 2;
    QTest::newRow("gall bladder with texture") << 3;
}

// Takes a copy of the freshly made body, changes the body in several ways and expects the reset to
// restore the copy bit for bit. The rows differ in how the body came about, because the reset has
// to know the start of each kind.
void StateWindowTest::resetPutsTheBodyBackAsItWasMade() {
    QFETCH(int, scene);
    QTemporaryDir dir;
    const QString meshFile = WriteFile(dir, QStringLiteral("small.dat"), SmallMesh());
    Start(scene == 1 ? QStringList{meshFile}
                     : QStringList{QStringLiteral("--lattice"), QStringLiteral("4"),
                                   QStringLiteral("3"), QStringLiteral("2")});
    if (scene == 2) {
        Frame()->OnCommand(res::ID_DEMO_CRASH);
    } else if (scene == 3) {
        // The working directory belongs to the whole process; it is set before the command so that
        // relative paths resolve in the source data folder.
        QDir::setCurrent(GELVORA_SOURCE_DATA_DIR);
        Frame()->OnCommand(res::ID_DEMO_FULL_GALL_BLADDER);
    }
    CGelvoraView& view = *View();
    // Copied after the scene command, so the expected start is the body of the demonstration and
    // not the lattice of the command line it replaced.
    const std::unique_ptr<CMesh> made = CopyOfMesh(view);
    const bool textured = view.Session().Mesh()->m_texture != nullptr;
    QCOMPARE(textured, scene == 3);

    // Changed every way the window can: passes, a detached spring (a cut), a pin, forces.
    for (int i = 0; i < 5; ++i) {
        Frame()->OnCommand(res::ID_STATE_SINGLE_STEP);
    }
    {
        // The lock ends with this block, before the reset command is issued. Detaching springs
        // alters the node's list and not just its values, so copying numbers back would not be
        // enough for the reset.
        const std::lock_guard lock(view.Session().MeshMutex());
        CMesh& mesh = *view.Session().Mesh();
        mesh.Nodes()[0].m_fixed = !mesh.Nodes()[0].m_fixed;
        mesh.Nodes()[1].m_externalForce[1] = 2.5f;
        mesh.Nodes()[2].DetachSprings();
    }
    // Without this check the comparison after the reset would also pass if none of the changes had
    // taken effect.
    QVERIFY(!StateDifference(*made, *view.Session().Mesh()).isEmpty());

    Frame()->OnCommand(res::ID_STATE_RESET);
    QCOMPARE(StateDifference(*made, *view.Session().Mesh()), QString());
    QCOMPARE(TimeOf(view), 0.0f);
    QCOMPARE(view.Session().Mesh()->m_texture != nullptr, textured);
    // The start stays: a second round comes back to it again.
    Frame()->OnCommand(res::ID_STATE_SINGLE_STEP);
    // Shows that the first reset did not use up or alter the stored start state.
    Frame()->OnCommand(res::ID_STATE_RESET);
    QCOMPARE(StateDifference(*made, *view.Session().Mesh()), QString());
    QVERIFY(m_dialogs->Seen().empty());
}

void StateWindowTest::singleStepRunsOnePassAndDrawsIt() {
    Start({QStringLiteral("--lattice"), QStringLiteral("3"), QStringLiteral("3"),
           QStringLiteral("3")});
    CGelvoraView& view = *View();
    SetIncrement(view, 0.02f);
    // The same pass on a session of its own.
    CSession expected;
    expected.Submit(command::SetParameters{view.Session().CurrentParameters()});
    expected.TakeMesh(NewLatticeFrom(expected.Parameters()));
    expected.RunPass();
    const std::int64_t passes = view.PassCount();
    const int frames = view.DrawnFrameCount();
    QTest::qWait(150); // past the frame throttle: the step's frame is drawn at once
    Frame()->OnCommand(res::ID_STATE_SINGLE_STEP);
    QCOMPARE(view.PassCount(), passes + 1);
    QCOMPARE(TimeOf(view), 0.02f);
    QVERIFY(view.DrawnFrameCount() > frames);
    QVERIFY(!view.HasWorker());
    QCOMPARE(StateDifference(*expected.Mesh(), *view.Session().Mesh()), QString());
}

// Saves after seven steps, goes five steps further and keeps that result. The loaded file, stepped
// five times too, has to reach the same bits, which would fail if the file lost a value that the
// step depends on.
void StateWindowTest::savedStateLoadsAndStepsOnBitForBit() {
    QTemporaryDir dir;
    const QString stateFile = dir.filePath(QStringLiteral("prepared.vtu"));
    Start({QStringLiteral("--lattice"), QStringLiteral("4"), QStringLiteral("4"),
           QStringLiteral("4")});
    Frame()->OnCommand(res::ID_DEMO_CRASH);
    CGelvoraView& view = *View();
    for (int i = 0; i < 7; ++i) {
        Frame()->OnCommand(res::ID_STATE_SINGLE_STEP);
    }
    const float savedTime = TimeOf(view);
    QSignalSpy done(&view, &CGelvoraView::StateFileDone);
    QVERIFY(view.SaveState(stateFile));
    // The work runs on after SaveState() returns, but may be finished by the time of this check;
    // either state is correct.
    QVERIFY(view.IsStateFileBusy() || done.count() > 0);
    QVERIFY(WaitForStateFile(done));
    QCOMPARE(done.takeFirst().at(0).toBool(), true);
    for (int i = 0; i < 5; ++i) {
        Frame()->OnCommand(res::ID_STATE_SINGLE_STEP);
    }
    const std::unique_ptr<CMesh> steppedOn = CopyOfMesh(view);
    const float steppedOnTime = TimeOf(view);

    // Replaces the body so that a load without effect could not pass as a success.
    Frame()->OnCommand(res::ID_INIT_LATTICE); // another body meanwhile
    QVERIFY(view.LoadState(stateFile));
    QVERIFY(WaitForStateFile(done));
    QCOMPARE(done.takeFirst().at(0).toBool(), true);
    QCOMPARE(TimeOf(view), savedTime);
    for (int i = 0; i < 5; ++i) {
        Frame()->OnCommand(res::ID_STATE_SINGLE_STEP);
    }
    QCOMPARE(StateDifference(*steppedOn, *view.Session().Mesh()), QString());
    QCOMPARE(TimeOf(view), steppedOnTime);
    // The loaded state is the body's start now.
    Frame()->OnCommand(res::ID_STATE_RESET);
    // A reset now leads to the saved time and not to 0, as loading made the file's state the new
    // start.
    QCOMPARE(TimeOf(view), savedTime);
    QVERIFY(m_dialogs->Seen().empty());
}

void StateWindowTest::aFileThatIsNoStateLeavesTheBody() {
    QTemporaryDir dir;
    const QString foreign = WriteFile(dir, QStringLiteral("foreign.vtu"),
                                      "<?xml version=\"1.0\"?>\n<VTKFile type=\"PolyData\"/>\n");
    const QString damaged = WriteFile(dir, QStringLiteral("mesh.vtu"), SmallMesh());
    Start({QStringLiteral("--lattice"), QStringLiteral("3"), QStringLiteral("2"),
           QStringLiteral("2")});
    CGelvoraView& view = *View();
    // Moves the body away from its start, so a failed load that fell back to the start state would
    // be noticed as well.
    Frame()->OnCommand(res::ID_STATE_SINGLE_STEP);
    const std::unique_ptr<CMesh> before = CopyOfMesh(view);
    const float time = TimeOf(view);
    QSignalSpy done(&view, &CGelvoraView::StateFileDone);
    // Four kinds of failure: XML of another VTK type, a mesh text under a .vtu name, a missing
    // file, and a folder in place of a file.
    for (const QString& path :
         {foreign, damaged, dir.filePath(QStringLiteral("missing.vtu")), dir.path()}) {
        m_dialogs->Clear();
        // True means that the work was started. The failure itself arrives later through
        // StateFileDone, with exactly one message to the user.
        QVERIFY(view.LoadState(path));
        QVERIFY(WaitForStateFile(done));
        QCOMPARE(done.takeFirst().at(0).toBool(), false);
        QCOMPARE(m_dialogs->Seen().size(), std::size_t{1});
        QVERIFY2(m_dialogs->Seen().front().texts.contains(QStringLiteral("nicht geladen")),
                 qPrintable(m_dialogs->Seen().front().texts));
        QCOMPARE(StateDifference(*before, *view.Session().Mesh()), QString());
        QCOMPARE(TimeOf(view), time);
    }
    // A state that cannot be written is told, too.
    m_dialogs->Clear();
    QVERIFY(view.SaveState(dir.filePath(QStringLiteral("no/such/folder/s.vtu"))));
    QVERIFY(WaitForStateFile(done));
    QCOMPARE(done.takeFirst().at(0).toBool(), false);
    QCOMPARE(m_dialogs->Seen().size(), std::size_t{1});
}

// The surface an imported body had when saved, with what a cut took away and
// opened, comes back however the state is opened: "Zustand laden", or as a
// body (Ctrl+O, the command line, the recent files), also under another name.
void StateWindowTest::anImportedBodysStateKeepsItsCutSurfaceWhereverItOpens() {
    QTemporaryDir dir;
    const QString stateFile = dir.filePath(QStringLiteral("cut.vtu"));
    const QString renamed = dir.filePath(QStringLiteral("cut.dat"));
    Start();
    CGelvoraView& view = *View();
    QVERIFY(
        m_app->OpenDocumentFile(QStringLiteral(GELVORA_SOURCE_DATA_DIR "/import/cube-2.2.msh")));
    QVERIFY(view.Session()
                .Submit(command::CutPlaneThrough{std::array<double, 3>{0.0, 0.0, 0.0},
                                                 std::array<double, 3>{1.0, 0.2, 0.1}})
                .removed > 0);
    const auto surface = [&view] {
        const std::lock_guard lock(view.Session().MeshMutex());
        CMesh& mesh = *view.Session().Mesh();
        return SurfaceTriangles(mesh.m_surface.Faces(mesh));
    };
    const std::vector<std::int32_t> cut = surface();
    QSignalSpy done(&view, &CGelvoraView::StateFileDone);
    QVERIFY(view.SaveState(stateFile));
    QVERIFY(WaitForStateFile(done));
    QCOMPARE(done.takeFirst().at(0).toBool(), true);
    QVERIFY(QFile::copy(stateFile, renamed));

    for (const QString& path : {stateFile, renamed}) {
        for (const bool asBody : {false, true}) {
            Frame()->OnCommand(res::ID_INIT_LATTICE); // another body meanwhile
            Frame()->OnCommand(res::ID_FILE_NEW);
            if (asBody) {
                QVERIFY(m_app->OpenDocumentFile(path));
            } else {
                done.clear();
                QVERIFY(view.LoadState(path));
                QVERIFY(WaitForStateFile(done));
                QVERIFY2(done.takeFirst().at(0).toBool(),
                         qPrintable(m_dialogs->Seen().empty() ? QString()
                                                              : m_dialogs->Seen().back().texts));
            }
            QCOMPARE(surface(), cut);
            QCOMPARE(view.GetDrawMode(), DrawMode::Surface);
            QCOMPARE(Frame()->windowTitle(),
                     QFileInfo(path).fileName() + QStringLiteral(" - Gelvora"));
        }
    }
    QVERIFY(m_dialogs->Seen().empty());
}

void StateWindowTest::recordedVideoHasOneFramePerTwentyFifthOfASecond() {
    QTemporaryDir dir;
    const QString stepped = dir.filePath(QStringLiteral("stepped.mp4"));
    const QString running = dir.filePath(QStringLiteral("running.mp4"));
    Start({QStringLiteral("--lattice"), QStringLiteral("4"), QStringLiteral("4"),
           QStringLiteral("4")});
    Frame()->resize(400, 360);
    CGelvoraView& view = *View();
    QTest::qWait(50);

    // Stepped at 0.1 s: each step passes two or three frame times, shown repeated.
    QCOMPARE(view.StartRecording(stepped), QString());
    for (int i = 0; i < 10; ++i) {
        Frame()->OnCommand(res::ID_STATE_SINGLE_STEP);
    }
    const int steppedFrames = FramesAt(TimeOf(view));
    QCOMPARE(steppedFrames, 26);
    QCOMPARE(view.StopRecording(), QString());
    DecodedFile decoded = DecodeFile(stepped.toStdString());
    QCOMPARE(QString::fromStdString(decoded.error), QString());
    QCOMPARE(FramesDifference(decoded.frames, view.DroppedFrames(), steppedFrames), QString());
    const qreal ratio = view.devicePixelRatioF();
    QCOMPARE(decoded.width, static_cast<int>(view.width() * ratio) / 2 * 2);
    QCOMPARE(decoded.height, static_cast<int>(view.height() * ratio) / 2 * 2);
    QCOMPARE(decoded.framesPerSecond, 25.0);

    // The worker at Maximal waits at every frame time until the window has it.
    Frame()->OnCommand(res::ID_STATE_RESET);
    SetIncrement(view, 0.01f);
    view.SetPropagationSpeed(PropagationSpeed::Maximum);
    QCOMPARE(view.StartRecording(running), QString());
    view.OnPropagate();
    QElapsedTimer clock;
    clock.start();
    while (TimeOf(view) < 1.5f && clock.elapsed() < kPatienceMs) {
        QTest::qWait(20);
    }
    view.StopWorker();
    const int runningFrames = FramesAt(TimeOf(view));
    QVERIFY(TimeOf(view) >= 1.5f);
    QCOMPARE(view.StopRecording(), QString());
    decoded = DecodeFile(running.toStdString());
    QCOMPARE(QString::fromStdString(decoded.error), QString());
    QCOMPARE(FramesDifference(decoded.frames, view.DroppedFrames(), runningFrames), QString());

    // Rotation plays its passes on the window thread, at Maximal all at once.
    const QString rotation = dir.filePath(QStringLiteral("rotation.mp4"));
    QCOMPARE(view.StartRecording(rotation), QString());
    Frame()->OnCommand(res::ID_DEMO_ROTATION);
    QVERIFY(!view.IsRotationPlaying());
    // Frame 0 shows the body before; the rotation's new lattice at time 0 follows it.
    const int rotationFrames = 1 + FramesAt(TimeOf(view));
    QVERIFY(rotationFrames > 10);
    QCOMPARE(view.StopRecording(), QString());
    decoded = DecodeFile(rotation.toStdString());
    QCOMPARE(QString::fromStdString(decoded.error), QString());
    QCOMPARE(FramesDifference(decoded.frames, view.DroppedFrames(), rotationFrames), QString());
}

void StateWindowTest::pngSeriesMatchesScreenshotsAtTheSameTimes() {
    QTemporaryDir dir;
    const QString series = dir.filePath(QStringLiteral("shot.png"));
    Start({QStringLiteral("--lattice"), QStringLiteral("3"), QStringLiteral("3"),
           QStringLiteral("3")});
    CGelvoraView& recorded = *View();
    SetIncrement(recorded, 0.04f); // one frame a step
    QCOMPARE(recorded.StartRecording(series), QString());
    constexpr int kSteps = 3;
    for (int i = 0; i < kSteps; ++i) {
        Frame()->OnCommand(res::ID_STATE_SINGLE_STEP);
    }
    QCOMPARE(recorded.StopRecording(), QString());

    // A second view of the same size and lattice, stepped alike and grabbed as a screenshot is.
    CGelvoraView screenshots;
    ShowView(screenshots, recorded.size());
    screenshots.Session().Submit(command::SetParameters{recorded.Session().CurrentParameters()});
    screenshots.OnInitLattice();
    for (int frame = 0; frame <= kSteps; ++frame) {
        if (frame > 0) {
            screenshots.OnSingleStep();
        }
        const QImage grabbed = AsRgb(screenshots.GrabFrame());
        const QImage written(
            QString::fromStdString(CFrameRecorder::PngFrameName(series.toStdString(), frame)));
        QVERIFY2(!written.isNull(), qPrintable(QStringLiteral("frame %1").arg(frame)));
        QCOMPARE(AsRgb(written).size(), grabbed.size());
        QVERIFY2(AsRgb(written) == grabbed, qPrintable(QStringLiteral("frame %1").arg(frame)));
    }
    QVERIFY(!QFile::exists(
        QString::fromStdString(CFrameRecorder::PngFrameName(series.toStdString(), kSteps + 1))));
}

void StateWindowTest::closingWhileRecordingAndRunningFinishesTheVideo() {
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("demo.mp4"));
    Start({QStringLiteral("--lattice"), QStringLiteral("4"), QStringLiteral("4"),
           QStringLiteral("4"), QStringLiteral("--propagate"), QStringLiteral("Maximal"),
           QStringLiteral("--record"), video});
    QVERIFY(View()->IsRecording());
    QElapsedTimer clock;
    clock.start();
    while (View()->RecordedSeconds() < 0.5 && clock.elapsed() < kPatienceMs) {
        QTest::qWait(20);
    }
    QVERIFY(View()->IsRunning());
    // Called here and not left to cleanup(), because the video can be decoded only after the
    // closing window has finished the file.
    EndApp(); // the window closes with the worker running and a frame perhaps due
    const DecodedFile decoded = DecodeFile(video.toStdString());
    QCOMPARE(QString::fromStdString(decoded.error), QString());
    // Half a second at 25 frames per second is 12.5 frames, so at least 13 had been recorded when
    // the loop ended.
    QVERIFY(decoded.frames >= 13);
}

void StateWindowTest::frameGateDueTimesAndWaitsThatAlwaysEnd() {
    CFrameGate gate;
    QCOMPARE(gate.DueAt(1.0f), std::int64_t{0}); // closed: nothing due
    // DueAt() gives the number of frames due so far, not the index of the next one. At the opening
    // time that is 1, and each further 1/25 s adds one.
    gate.Open(2.0f);
    QCOMPARE(gate.DueAt(2.0f), std::int64_t{1});
    float time = 2.0f;
    for (int i = 0; i < 25; ++i) {
        time += 0.04f; // the float sum lands a little off k / 25
    }
    QCOMPARE(gate.DueAt(time), std::int64_t{26});
    // 0.039 s times 25 is 0.975, short of the second frame, so the tolerance for float sums must
    // not reach this far.
    QCOMPARE(gate.DueAt(2.0f + 0.039f), std::int64_t{1});
    gate.SetCaptured(26);
    gate.Rebase(0.0f); // a reset: the next frame is due at the new time
    // Counting goes on after the 26 captured frames: the new start adds one, giving 27. At 0.05 s,
    // 1.25 frame times have passed, so one more is due, giving 28.
    QCOMPARE(gate.DueAt(0.0f), std::int64_t{27});
    QCOMPARE(gate.DueAt(0.05f), std::int64_t{28});

    // A waiting worker goes on once captured, at a stop, or when the gate closes.
    std::atomic<bool> running{true};
    std::thread worker([&] { gate.WaitCaptured(0.05f, [&] { return running.load(); }); });
    // 28 frames are due at 0.05 s and 26 are captured, so the worker waits for this call. It may
    // come before or after the wait begins; both have to end it.
    gate.SetCaptured(28);
    worker.join();
    worker = std::thread([&] { gate.WaitCaptured(1.0f, [&] { return running.load(); }); });
    // No call to the gate announces this change, so the wait has to look at the predicate again by
    // itself. At 1.0 s, 52 frames are due and 28 captured, so nothing else could end it.
    running = false;
    worker.join();
    running = true;
    worker = std::thread([&] { gate.WaitCaptured(1.0f, [&] { return running.load(); }); });
    gate.Close();
    worker.join();
}

void StateWindowTest::aFullQueueLeavesFramesOutInsteadOfWaiting() {
    QTemporaryDir dir;
    const std::string series = dir.filePath(QStringLiteral("big.png")).toStdString();
    constexpr int kSide = 1500;
    constexpr int kPushed = 40;
    CRecordingEncoder encoder;
    QCOMPARE(QString::fromStdString(encoder.Start(series, kSide, kSide)), QString());
    // 1500 x 1500 pixels of four bytes are 9,000,000 bytes a picture, large enough that forty
    // pushes in a row outrun the writing of PNG files and fill the queue.
    const std::vector<std::uint8_t> picture(std::size_t{kSide} * kSide * 4, 128);
    int accepted = 0;
    for (int i = 0; i < kPushed; ++i) {
        accepted += encoder.Push({picture, kSide, kSide, 1}) ? 1 : 0;
    }
    QVERIFY(encoder.DroppedFrames() > 0);
    // A push is either accepted or counted as dropped, so the two add up to 40 however fast the
    // machine is.
    QCOMPARE(accepted + encoder.DroppedFrames(), std::int64_t{kPushed});
    QCOMPARE(encoder.RecordedSeconds(), accepted / 25.0);
    QCOMPARE(QString::fromStdString(encoder.Stop()), QString());
    // Files are numbered by accepted frames, without gaps for dropped ones: with 20 accepted, the
    // last is number 19 and number 20 must not exist. Checked after Stop(), when the queued
    // pictures have been written.
    QVERIFY(
        QFile::exists(QString::fromStdString(CFrameRecorder::PngFrameName(series, accepted - 1))));
    QVERIFY(!QFile::exists(QString::fromStdString(CFrameRecorder::PngFrameName(series, accepted))));
}

// A pusher that waits for room loses no frame, however slow the encoder.
void StateWindowTest::waitingForRoomKeepsEveryFrame() {
    QTemporaryDir dir;
    const std::string series = dir.filePath(QStringLiteral("big.png")).toStdString();
    constexpr int kSide = 1500;
    constexpr int kPushed = 30;
    CRecordingEncoder encoder;
    QCOMPARE(QString::fromStdString(encoder.Start(series, kSide, kSide)), QString());
    const std::vector<std::uint8_t> picture(std::size_t{kSide} * kSide * 4, 128);
    for (int i = 0; i < kPushed; ++i) {
        encoder.WaitForRoom(std::chrono::seconds(30));
        QVERIFY(encoder.Push({picture, kSide, kSide, 1}));
    }
    QVERIFY(encoder.HasWaited());
    QCOMPARE(encoder.DroppedFrames(), std::int64_t{0});
    QCOMPARE(QString::fromStdString(encoder.Stop()), QString());
    QVERIFY(
        QFile::exists(QString::fromStdString(CFrameRecorder::PngFrameName(series, kPushed - 1))));
}

// "--demo rotation --propagate": the demonstration plays to its end, then
// the worker starts; starting it at once would end the playback.
void StateWindowTest::rotationPlaysBeforeTheCommandLinePropagation() {
    Start({QStringLiteral("--demo"), QStringLiteral("rotation"), QStringLiteral("--propagate"),
           QStringLiteral("echtzeit")});
    int playing = 0;
    while (View()->IsRotationPlaying()) {
        QVERIFY(!View()->IsRunning());
        ++playing;
        QTest::qWait(10);
    }
    QVERIFY(playing > 0);
    QTRY_VERIFY_WITH_TIMEOUT(View()->IsRunning(), kPatienceMs);
    View()->StopWorker();
}

QTEST_MAIN(StateWindowTest)
#include "StateWindowTest.moc"
