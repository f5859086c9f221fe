// The window's world: a scene file opened with Ctrl+O's document, bodies
// added from the "Welt" menu above the others, and the world saved and
// loaded with its bodies.

#include "AppTestSupport.h"
#include "app/GelvoraApp.h"
#include "app/GelvoraView.h"
#include "app/frame/MainFrame.h"
#include "meshfile/state/MeshSnapshot.h"
#include "res/CommandIds.h"
#include "session/bodies/Placement.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <mutex>
#include <variant>
#include <vector>

using namespace apptest;

namespace {

constexpr int kPatienceMs = 20000;

BodyTable BodiesOf(CGelvoraView& view) {
    const std::lock_guard lock(view.Session().MeshMutex());
    return view.Session().Bodies();
}

MeshSnapshot SnapshotOf(CGelvoraView& view) {
    const std::lock_guard lock(view.Session().MeshMutex());
    return TakeSnapshot(*view.Session().Mesh());
}

bool SamePositions(const MeshSnapshot& a, const MeshSnapshot& b) {
    if (a.nodes.size() != b.nodes.size()) {
        return false;
    }
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    for (std::size_t n = 0; n < a.nodes.size(); ++n) {
        for (int axis = 0; axis < 3; ++axis) {
            if (bits(a.nodes[n].position[axis]) != bits(b.nodes[n].position[axis]) ||
                bits(a.nodes[n].velocity[axis]) != bits(b.nodes[n].velocity[axis])) {
                return false;
            }
        }
    }
    return true;
}

// Answers "Körper hinzufügen…" with `file` and accepts the import settings.
std::function<int(QDialog&)> ChooseFile(const QString& file) {
    return [file](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(file);
        }
        return int(QDialog::Accepted);
    };
}

// Presses the progress dialog's cancel button as soon as it shows; `seen` tells whether it did.
void CancelTheProgressDialog(bool& seen) {
    QTimer::singleShot(0, [&seen] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(widget)) {
                seen = true;
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            }
        }
    });
}

// The camera fits the world as Shift+Home fits it.
bool Fitted(CGelvoraView& view) {
    const CameraPose pose = view.Pose();
    view.FitCamera();
    return view.Pose() == pose;
}

} // namespace

class WorldWindowTest : public AppWindowTest {
    Q_OBJECT

private slots:
    void init() { BeginDialogs(); }
    void cleanup() { EndApp(); }

    void aSceneOpensAddsBodiesAndReloadsWithThem() {
        Start();
        CGelvoraView& view = *View();
        const QString scene = QStringLiteral(GELVORA_SOURCE_DATA_DIR "/femur-scene.json");
        QVERIFY(m_app->OpenDocumentFile(scene));
        QVERIFY2(m_dialogs->Seen().empty(), "a scene that opens asks and tells nothing");
        BodyTable bodies = BodiesOf(view);
        QCOMPARE(bodies.bodies.size(), std::size_t(3));
        QCOMPARE(QString::fromStdString(bodies.bodies[0].name), QStringLiteral("Femur"));
        QVERIFY(bodies.bodies[0].fixed);
        QCOMPARE(view.Session().Parameters().integrator, Integrator::Symplectic);
        QCOMPARE(view.Session().FloorHeight(), std::optional<float>(-2.0f));

        // "Welt" is a menu of its own; its lattice goes above the highest body.
        const QList<QAction*> menus = Frame()->menuBar()->actions();
        QVERIFY(std::any_of(menus.begin(), menus.end(), [](const QAction* menu) {
            return menu->text() == QStringLiteral("&Welt");
        }));
        const float top = [&] {
            const std::lock_guard lock(view.Session().MeshMutex());
            return NodeBounds(*view.Session().Mesh())->high[1];
        }();
        Frame()->OnCommand(res::ID_WORLD_ADD_LATTICE);
        bodies = BodiesOf(view);
        QCOMPARE(bodies.bodies.size(), std::size_t(4));
        {
            const std::lock_guard lock(view.Session().MeshMutex());
            const BodyEntry& added = bodies.bodies[3];
            const BoundingBox box =
                *NodeBounds(*view.Session().Mesh(), added.firstNode, added.nodeCount);
            QCOMPARE(box.low[1], top + kStackGap);
        }
        // "Körper hinzufügen…" takes any file Gelvora reads.
        m_dialogs->SetAnswer([](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(
                QStringLiteral(GELVORA_SOURCE_DATA_DIR "/gall bladder (empty).dat"));
            return int(QDialog::Accepted);
        });
        Frame()->OnCommand(res::ID_WORLD_ADD_BODY);
        QCOMPARE(BodiesOf(view).bodies.size(), std::size_t(5));
        QCOMPARE(QString::fromStdString(BodiesOf(view).bodies[4].name),
                 QStringLiteral("gall bladder (empty).dat"));
        QVERIFY(!view.GrabFrame().isNull());

        // Saved and loaded, the world keeps its bodies and steps on as it would have.
        QTemporaryDir dir;
        const QString stateFile = dir.filePath(QStringLiteral("world.vtu"));
        QSignalSpy done(&view, &CGelvoraView::StateFileDone);
        QVERIFY(view.SaveState(stateFile));
        QVERIFY(done.count() > 0 || done.wait(kPatienceMs));
        QCOMPARE(done.takeFirst().at(0).toBool(), true);
        Frame()->OnCommand(res::ID_STATE_SINGLE_STEP);
        const MeshSnapshot steppedOn = SnapshotOf(view);
        Frame()->OnCommand(res::ID_INIT_LATTICE); // one body meanwhile
        QCOMPARE(BodiesOf(view).bodies.size(), std::size_t(0));
        QVERIFY(view.LoadState(stateFile));
        QVERIFY(done.count() > 0 || done.wait(kPatienceMs));
        QCOMPARE(done.takeFirst().at(0).toBool(), true);
        QCOMPARE(BodiesOf(view).bodies.size(), std::size_t(5));
        Frame()->OnCommand(res::ID_STATE_SINGLE_STEP);
        QVERIFY(SamePositions(SnapshotOf(view), steppedOn));
        // Reset puts the loaded world back, bodies and all.
        Frame()->OnCommand(res::ID_STATE_RESET);
        QCOMPARE(BodiesOf(view).bodies.size(), std::size_t(5));
    }

    // A scene opens with every body in view and an added body is brought
    // into view; a mesh file keeps the camera as it was.
    void aSceneAndAnAddedBodyAreFittedIntoView() {
        Start();
        CGelvoraView& view = *View();
        const CameraPose start = view.Pose();
        QVERIFY(m_app->OpenDocumentFile(
            QStringLiteral(GELVORA_SOURCE_DATA_DIR "/gall bladder (empty).dat")));
        QCOMPARE(view.Pose(), start);
        QVERIFY(
            m_app->OpenDocumentFile(QStringLiteral(GELVORA_SOURCE_DATA_DIR "/femur-scene.json")));
        const CameraPose scene = view.Pose();
        QVERIFY(!(scene == start));
        QVERIFY(Fitted(view));
        Frame()->OnCommand(res::ID_WORLD_ADD_LATTICE);
        QVERIFY(!(view.Pose() == scene));
        QVERIFY(Fitted(view));
    }

    // "Körper hinzufügen…" reads or imports on a thread of its own behind
    // the import's progress dialog, whose cancel keeps the world as it was.
    void anAddedBodyShowsItsProgressAndCanBeCancelled_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("import") << QStringLiteral("cube.stl");
        QTest::newRow("mesh definition") << QStringLiteral("gall bladder (empty).dat");
    }
    void anAddedBodyShowsItsProgressAndCanBeCancelled() {
        QFETCH(QString, file);
        Start();
        CGelvoraView& view = *View();
        const QString dir = QStringLiteral(GELVORA_SOURCE_DATA_DIR);
        const QString path = dir + (file.endsWith(".stl") ? "/import/" : "/") + file;
        m_dialogs->SetAnswer(ChooseFile(path));
        const std::int32_t nodes = view.Session().Body()->nodeCount;
        bool progressShown = false;
        CancelTheProgressDialog(progressShown);
        Frame()->OnCommand(res::ID_WORLD_ADD_BODY);
        QVERIFY(progressShown);
        QCOMPARE(view.Session().Body()->nodeCount, nodes);
        QCOMPARE(BodiesOf(view).bodies.size(), std::size_t(0));

        Frame()->OnCommand(res::ID_WORLD_ADD_BODY);
        QCOMPARE(BodiesOf(view).bodies.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(BodiesOf(view).bodies[1].name), file);
        QVERIFY(Fitted(view));
        // Built off the lock, the body is journalled as the file it came from.
        const std::vector<JournalEntry> journal = view.Session().Journal();
        const auto added = std::find_if(journal.rbegin(), journal.rend(), [](const auto& entry) {
            return std::holds_alternative<command::AddBody>(entry.command);
        });
        QVERIFY(added != journal.rend());
        QCOMPARE(std::get<command::AddBody>(added->command).request->source.path,
                 QFile::encodeName(path).toStdString());
    }

    void aBadSceneKeepsTheWorld() {
        Start();
        QTemporaryDir dir;
        const QString scene = dir.filePath(QStringLiteral("bad.json"));
        QFile file(scene);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"bodies": [{"lattice": [2, 2, 2], "colour": "red"}]})");
        file.close();
        const CMesh* before = View()->Session().Mesh();
        m_app->OpenDocumentFile(scene);
        QCOMPARE(View()->Session().Mesh(), before);
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
        QVERIFY(m_dialogs->Seen()[0].texts.contains(QStringLiteral("bodies[0].colour")));
    }
};

QTEST_MAIN(WorldWindowTest)
#include "WorldWindowTest.moc"
