/*
 * Drives the commands of a view inside a real main window and checks what they do to the mesh, the
 * session's parameters and time, the worker and the screen. Qt Test runs init() before and
 * cleanup() after each test and each data row, so each starts with a fresh window, view and
 * document holding the default lattice of 4 × 4 × 4 nodes. A test first installs a ModalScript
 * that answers the dialogs, then often a RedrawProbe, then calls the command and inspects the
 * session. The script must be installed before the command opens its dialog, and the probe must be
 * the last thing set up before the command.
 */
#include "ViewCommandsTest.h"

#include "DialogTestSupport.h"
#include "app/GelvoraDoc.h"
#include "app/GelvoraView.h"
#include "app/dialogs/ForceVectorDlg.h"
#include "app/dialogs/ParameterDlg.h"
#include "meshfile/MeshReader.h"
#include "network/Spring.h"
#include "res/CommandIds.h"
#include "session/bodies/BodySource.h"
#include "session/scenes/Demonstrations.h"

#include <QDir>
#include <QMainWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// A view that counts its paints.
class CountingView : public CGelvoraView {
public:
    using CGelvoraView::DrawnFrameCount;
    int m_paints = 0;

protected:
    void paintGL() override {
        // Counts before the base class paints, so a paint is noted even when it draws no new
        // frame; DrawnFrameCount() is read separately for those.
        ++m_paints;
        CGelvoraView::paintGL();
    }
};

// Answers the dialogs of one command in order; message boxes are answered
// with OK and their texts kept.
class ModalScript {
public:
    using Step = std::function<int(QDialog&)>;

    // The installed runner captures this, which is why the class can't be copied and why the
    // destructor takes the runner out again. Only one script may be alive at a time: the
    // destructor of a second one would leave the first without a runner, so tests that need
    // several put each in its own block.
    explicit ModalScript(std::vector<Step> steps) : m_steps(std::move(steps)) {
        InstallModalRunner([this](QDialog& dialog) {
            // Message boxes are handled first and use up no step, so a script lists only the real
            // dialogs.
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                m_messages << box->text();
                return int(QMessageBox::Ok);
            }
            // A dialog beyond the script is rejected, so the command returns instead of waiting
            // for a user, and the count makes AllAnswered() false.
            if (m_next >= m_steps.size()) {
                ++m_unexpected;
                return int(QDialog::Rejected);
            }
            // The index moves on before the step runs, so a dialog opened from within a step would
            // get the next answer.
            return m_steps[m_next++](dialog);
        });
    }
    ~ModalScript() { InstallModalRunner({}); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // False both when a scripted dialog never opened and when one too many did.
    bool AllAnswered() const { return m_next == m_steps.size() && m_unexpected == 0; }
    const QStringList& Messages() const { return m_messages; }

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    int m_unexpected = 0;
    QStringList m_messages;
};

// Opens the dialog, types into the fields by id, sets the checkboxes by id,
// then presses the buttons in order (OK, Cancel or "Standardwerte").
ModalScript::Step Answer(const std::map<int, QString>& texts, const std::map<int, bool>& boxes,
                         const std::vector<int>& buttons) {
    // Captures by value, because the step runs long after the temporaries passed to Answer() are
    // gone. The maps are walked in ascending id order, not in the order written at the call; only
    // the buttons keep their written order.
    return [=](QDialog& dialog) {
        Open(dialog);
        for (const auto& [id, text] : texts) {
            Edit(dialog, id)->setText(text);
        }
        for (const auto& [id, ticked] : boxes) {
            CheckBox(dialog, id)->setChecked(ticked);
        }
        for (const int id : buttons) {
            Click(dialog, id);
        }
        // A button such as the defaults one need not close the dialog. One still open after the
        // last click is rejected, so the step ends with a definite result.
        if (dialog.isVisible()) {
            dialog.reject();
        }
        return dialog.result();
    };
}

int SpringCount(const CMesh& mesh) {
    std::size_t ends = 0;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        ends += mesh.Nodes()[n].m_springs.size();
    }
    // A spring is listed at both of its end nodes, so the sum over the nodes counts it twice.
    return static_cast<int>(ends / 2);
}

// Tells whether a command asks for a redraw: it runs with the dirty flag
// cleared and no event handled meanwhile, so a request shows as the flag set
// again, as a paint done on the spot, or as a frame drawn by the repaint
// (which clears the flag again when the throttle lets it through).
class RedrawProbe {
public:
    explicit RedrawProbe(CountingView& view) : m_view(view) {
        QTest::qWait(150); // pending paints done, frame throttle passed
        // Cleared only after the wait, and the two counts are read after it too; otherwise a paint
        // left over from earlier work would pass for a request of the command.
        m_view.Session().Dirty() = false;
        m_paints = m_view.m_paints;
        m_frames = m_view.DrawnFrameCount();
    }
    bool Requested() const {
        // The flag alone is not enough, since a repaint done inside the command may already have
        // cleared it; the two counters catch that case.
        return m_view.Session().Dirty() || m_view.m_paints > m_paints ||
               m_view.DrawnFrameCount() > m_frames;
    }

private:
    CountingView& m_view;
    int m_paints = 0;
    int m_frames = 0;
};

// Takes the mesh mutex because the worker advances the time while a test polls it.
float TimeOf(CGelvoraView& view) {
    const std::lock_guard lock(view.Session().MeshMutex());
    return view.Session().SimulationTime();
}

// Compares exactly, which works because the expected values are the same float values the command
// stores, with no arithmetic in between.
bool HasForce(const CNode& node, float x, float y, float z) {
    const CVector& f = node.m_externalForce;
    return f[0] == x && f[1] == y && f[2] == z;
}

// Starts the worker and waits for a few of its passes.
void Propagate(CGelvoraView& view) {
    view.OnPropagate();
    QTRY_VERIFY(TimeOf(view) > 0.25f);
    QVERIFY(view.IsRunning());
}

// Checks two separate things: no propagation is running, and no worker is left over from an
// earlier one.
void ExpectIdle(CGelvoraView& view) {
    QVERIFY(!view.IsRunning());
    QVERIFY(!view.HasWorker());
}

// A small mesh read from a file: a chain of 20 nodes of mass 0.3.
std::unique_ptr<CMesh> ChainMesh(const QTemporaryDir& dir, const SimulationParameters& p) {
    const QString path = dir.filePath("chain.dat");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    out << "MESH_DEFINITION\nNODES 20\n";
    for (int n = 1; n <= 20; ++n) {
        // Nodes are numbered from 1 in the file but from 0 in Nodes(), so file node 5 at x = 0.5
        // is Nodes()[4].
        out << n << ":(" << 0.1 * n << ",0,0) 0.3\n";
    }
    out << "SPRINGS\n";
    for (int n = 1; n < 20; ++n) {
        out << "(" << n << "," << n + 1 << ")\n";
    }
    // The stream buffers its text and lives longer than the open file, so it has to be flushed
    // before close() for the reader to find the whole mesh.
    out.flush();
    file.close();
    return ReadMeshFile(path.toStdString(), p.springConstant, p.damping, p.preTension);
}

// The view inside a main window, as the application shows it.
std::unique_ptr<QMainWindow> g_frame;
// Not an owner: the main window deletes the view as its central widget.
CountingView* g_view = nullptr;
std::unique_ptr<CGelvoraDoc> g_document;

} // namespace

void ViewCommandsTest::init() {
    g_frame = std::make_unique<QMainWindow>();
    g_view = new CountingView;
    g_frame->setCentralWidget(g_view);
    g_document = std::make_unique<CGelvoraDoc>();
    // Document and view are linked in both directions before the window is shown, so the first
    // paint already finds a document.
    g_document->SetView(g_view);
    g_view->SetDocument(g_document.get());
    g_frame->resize(320, 240);
    g_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(g_frame.get()));
    g_view->EnsureInitialized();
    QVERIFY(g_view->IsSceneReady());
}

void ViewCommandsTest::cleanup() {
    // The window goes first and takes the view with it, so the document handed to the view
    // outlives it.
    g_frame.reset();
    g_view = nullptr;
    g_document.reset();
}

void ViewCommandsTest::changedConstantsUpdateTheMeshInPlace() {
    CountingView& view = *g_view;
    // A rebuild puts the time back to 0, so a time of 3 that survives the dialog shows, along with
    // the unchanged mesh pointer, that the constants were written into the existing mesh.
    view.Session().Submit(command::SetTime{3.0f});
    const CMesh* before = view.Session().Mesh();
    // Node 21 is (1,1,1), as 1 + 4·1 + 16·1 = 21, an inner node of the lattice.
    const float x = view.Session().Mesh()->Nodes()[21].m_position[0];

    const ModalScript script(
        {Answer({{res::IDC_PARAM_SPRING_CONSTANT, "2.5"}, {res::IDC_PARAM_NODE_MASS, "0.4"}}, {},
                {res::IDOK})});
    const RedrawProbe redraw(view);
    view.OnSetParameters();

    QVERIFY(script.AllAnswered());
    QVERIFY(redraw.Requested());
    QCOMPARE(view.Session().Mesh(), before);
    QCOMPARE(view.Session().SimulationTime(), 3.0f);
    QCOMPARE(view.Session().Mesh()->Nodes()[21].m_position[0], x);
    for (int n = 0; n < view.Session().Mesh()->m_nodeCount; ++n) {
        const CNode& node = view.Session().Mesh()->Nodes()[n];
        QCOMPARE(node.m_mass, 0.4f);
        for (const CSpring* spring : node.m_springs) {
            QCOMPARE(spring->m_springConstant, 2.5f);
        }
    }
}

void ViewCommandsTest::changedSizeRebuildsAndStopsTheWorker() {
    CountingView& view = *g_view;
    // Without a running worker and a time above 0, the checks for an idle view and for time 0
    // would pass without the command doing anything.
    Propagate(view);
    const ModalScript script({Answer({{res::IDC_PARAM_SIZE_X, "5"}}, {}, {res::IDOK})});
    view.OnSetParameters();

    QVERIFY(script.AllAnswered());
    ExpectIdle(view);
    QCOMPARE(view.Session().Mesh()->m_sizeX, 5);
    QCOMPARE(view.Session().Mesh()->m_sizeY, 4);
    // Only X was typed, so the lattice is 5 · 4 · 4 = 80 nodes.
    QCOMPARE(view.Session().Mesh()->m_nodeCount, 80);
    QCOMPARE(view.Session().SimulationTime(), 0.0f);
}

void ViewCommandsTest::untickedDiagonalsRebuildWithoutThem() {
    CountingView& view = *g_view;
    // Of the 252 springs 144 run along the axes: 3 directions with 3 · 4 · 4 springs each. The
    // other 108 are diagonals and vanish with the box.
    QCOMPARE(SpringCount(*view.Session().Mesh()), 252);
    const ModalScript script({Answer({}, {{res::IDC_PARAM_DIAGONAL, false}}, {res::IDOK})});
    view.OnSetParameters();
    QVERIFY(script.AllAnswered());
    QVERIFY(!view.Session().Parameters().diagonalSprings);
    QCOMPARE(SpringCount(*view.Session().Mesh()), 144);
}

// Built without diagonals, "Standardwerte" and Cancel tick them in the set
// without a rebuild; a later OK with the box still ticked sees no change.
void ViewCommandsTest::diagonalComparesWithTheSettingBeforeTheDialog() {
    CountingView& view = *g_view;
    {
        const ModalScript script({Answer({}, {{res::IDC_PARAM_DIAGONAL, false}}, {res::IDOK})});
        view.OnSetParameters();
    }
    const CMesh* withoutDiagonals = view.Session().Mesh();
    {
        // One script serves both calls below: the first dialog takes the defaults and is then
        // cancelled, the second is confirmed untouched.
        const ModalScript script(
            {Answer({}, {}, {res::IDC_DEFAULTS, res::IDCANCEL}), Answer({}, {}, {res::IDOK})});
        view.OnSetParameters();
        // From here on the setting says "with diagonals" while the mesh has none. The next OK
        // compares the box with this setting, true with true, and leaves the mesh alone; a
        // comparison with the mesh would rebuild it with 252 springs.
        QVERIFY(view.Session().Parameters().diagonalSprings);
        QCOMPARE(view.Session().Mesh(), withoutDiagonals);
        view.OnSetParameters();
        QVERIFY(script.AllAnswered());
    }
    QCOMPARE(view.Session().Mesh(), withoutDiagonals);
    QCOMPARE(SpringCount(*view.Session().Mesh()), 144);
}

// Both typed values must be dropped: the node size stays 0.03 and the X size 4. The time of 2
// would be 0 after a rebuild. Unlike the force dialog, this one asks for a redraw even when
// cancelled.
void ViewCommandsTest::cancelOnlyRedraws() {
    CountingView& view = *g_view;
    view.Session().Submit(command::SetTime{2.0f});
    const CMesh* before = view.Session().Mesh();
    const ModalScript script({Answer(
        {{res::IDC_PARAM_NODE_SIZE, "0.2"}, {res::IDC_PARAM_SIZE_X, "6"}}, {}, {res::IDCANCEL})});
    const RedrawProbe redraw(view);
    view.OnSetParameters();
    QVERIFY(script.AllAnswered());
    QVERIFY(redraw.Requested());
    QCOMPARE(view.Session().Mesh(), before);
    QCOMPARE(view.NodeSize(), 0.03f);
    QCOMPARE(view.Session().Parameters().sizeX, 4);
    QCOMPARE(view.Session().SimulationTime(), 2.0f);
}

void ViewCommandsTest::fileMeshTakesTheConstantsWhateverTheSizes() {
    CountingView& view = *g_view;
    QTemporaryDir dir;
    view.Session().TakeMesh(ChainMesh(dir, view.Session().Parameters()));
    const CMesh* before = view.Session().Mesh();
    const ModalScript script({Answer({{res::IDC_PARAM_SIZE_X, "7"},
                                      {res::IDC_PARAM_NODE_MASS, "0.9"},
                                      {res::IDC_PARAM_DAMPING, "0.2"}},
                                     {{res::IDC_PARAM_DIAGONAL, false}}, {res::IDOK})});
    view.OnSetParameters();
    QVERIFY(script.AllAnswered());
    QCOMPARE(view.Session().Mesh(), before);
    QCOMPARE(view.Session().Mesh()->m_nodeCount, 20);
    QCOMPARE(view.Session().Mesh()->Nodes()[4].m_mass, 0.9f);
    QCOMPARE(view.Session().Mesh()->Nodes()[4].m_springs.front()->m_damping, 0.2f);
}

void ViewCommandsTest::importedBodyKeepsItsConstantsButTheChangedOnes_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    // The cast matters because the streamed type must match the int column exactly. The rows mix
    // decimal comma and decimal point, so both spellings are tried.
    QTest::newRow("gravity only") << int(res::IDC_PARAM_GRAVITY) << QString("9,81");
    QTest::newRow("spring constant") << int(res::IDC_PARAM_SPRING_CONSTANT) << QString("2,5");
    QTest::newRow("node mass") << int(res::IDC_PARAM_NODE_MASS) << QString("0.4");
}

// An imported body's masses and stiffnesses follow from its volume: OK
// replaces only the constant whose field was changed from "vom Körper".
void ViewCommandsTest::importedBodyKeepsItsConstantsButTheChangedOnes() {
    QFETCH(int, field);
    QFETCH(QString, text);
    CountingView& view = *g_view;
    MadeBody made = MakeBody(BodySource::File(GELVORA_SOURCE_DATA_DIR "/import/cube-2.2.msh"),
                             view.Session().Parameters(), ImportSettings{});
    QVERIFY(made.mesh != nullptr);
    view.Session().TakeMesh(std::move(made.mesh));
    // Collects the constants in node order, with a spring appearing once per end. The order is the
    // same before and after the command, so the two lists can be compared directly.
    const auto constants = [&view] {
        std::vector<float> masses;
        std::vector<float> springs;
        const CMesh& mesh = *view.Session().Mesh();
        for (int n = 0; n < mesh.m_nodeCount; ++n) {
            masses.push_back(mesh.Nodes()[n].m_mass);
            for (const CSpring* spring : mesh.Nodes()[n].m_springs) {
                springs.push_back(spring->m_springConstant);
            }
        }
        return std::pair{masses, springs};
    };
    const auto [massesBefore, springsBefore] = constants();
    // Makes sure the body's own mass differs from the one in the parameters; if they were equal,
    // an overwritten mass would go unnoticed.
    QVERIFY(massesBefore.front() != view.Session().Parameters().nodeMass);

    QString shown;
    // The field's text is read before anything is typed into it, then the usual answer is built
    // for this row and run on the same dialog.
    const ModalScript script({[&](QDialog& dialog) {
        shown = Edit(dialog, res::IDC_PARAM_NODE_MASS)->text();
        return Answer({{field, text}}, {}, {res::IDOK})(dialog);
    }});
    view.OnSetParameters();
    QVERIFY(script.AllAnswered());
    QCOMPARE(shown, QString("vom Körper"));
    const auto [masses, springs] = constants();
    // Changes the fetched text in place, so it must come after the dialog has been given the
    // original: "2,5" becomes "2.5" and then 2.5f. In the gravity row the number is not used, and
    // both lists must be unchanged.
    const float typed = text.replace(',', '.').toFloat();
    if (field == res::IDC_PARAM_NODE_MASS) {
        QVERIFY(std::ranges::all_of(masses, [typed](float m) { return m == typed; }));
    } else {
        QCOMPARE(masses, massesBefore);
    }
    if (field == res::IDC_PARAM_SPRING_CONSTANT) {
        QVERIFY(std::ranges::all_of(springs, [typed](float k) { return k == typed; }));
    } else {
        QCOMPARE(springs, springsBefore);
    }
}

void ViewCommandsTest::forceVectorGoesOnTheAddressedNode() {
    CountingView& view = *g_view;
    const std::map<int, QString> nodeAndForce = {
        {res::IDC_FORCE_X, "0"},      {res::IDC_FORCE_Y, "-0.1"},   {res::IDC_FORCE_Z, "0"},
        {res::IDC_FORCE_NODE_X, "1"}, {res::IDC_FORCE_NODE_Y, "2"}, {res::IDC_FORCE_NODE_Z, "3"}};
    {
        const ModalScript script({Answer(nodeAndForce, {}, {res::IDOK})});
        const RedrawProbe redraw(view);
        view.OnSetForceVector();
        QVERIFY(script.AllAnswered());
        QVERIFY(redraw.Requested());
    }
    CNode* nodes = view.Session().Mesh()->Nodes();
    // X runs fastest, then Y, then Z, so node (1,2,3) has index 1 + 4·2 + 16·3 = 57. It is fixed
    // although the answer never touched the box.
    QVERIFY(nodes[57].m_fixed);
    QVERIFY(HasForce(nodes[57], 0.0f, -0.1f, 0.0f));
    for (int n = 0; n < 64; ++n) {
        if (n != 57) {
            QVERIFY(!nodes[n].m_fixed);
            QVERIFY(HasForce(nodes[n], 0.0f, 0.0f, 0.0f));
        }
    }
    // The same node again with the box cleared: released, with the new force.
    {
        // Only Y and the box are set here. That node 57 is hit again shows that the dialog kept
        // the address and the other force parts, and the result of 0.2 rather than 0.1 shows that
        // the force is replaced, not added.
        const ModalScript script(
            {Answer({{res::IDC_FORCE_Y, "0.2"}}, {{res::IDC_FORCE_FIX_NODE, false}}, {res::IDOK})});
        view.OnSetForceVector();
    }
    QVERIFY(!nodes[57].m_fixed);
    QVERIFY(HasForce(nodes[57], 0.0f, 0.2f, 0.0f));
}

void ViewCommandsTest::forceVectorOnFileMeshGoesOnNodeZero() {
    CountingView& view = *g_view;
    QTemporaryDir dir;
    view.Session().TakeMesh(ChainMesh(dir, view.Session().Parameters()));
    // The node fields are filled with 2 and 9 to show that they have no effect on a mesh without a
    // lattice; the force lands on node 0 and node 2 stays free of it.
    const ModalScript script({Answer(
        {{res::IDC_FORCE_X, "0.3"}, {res::IDC_FORCE_NODE_X, "2"}, {res::IDC_FORCE_NODE_Z, "9"}}, {},
        {res::IDOK})});
    view.OnSetForceVector();
    QVERIFY(script.AllAnswered());
    QVERIFY(view.Session().Mesh()->Nodes()[0].m_fixed);
    QVERIFY(HasForce(view.Session().Mesh()->Nodes()[0], 0.3f, 0.0f, 0.0f));
    QVERIFY(HasForce(view.Session().Mesh()->Nodes()[2], 0.0f, 0.0f, 0.0f));
}

void ViewCommandsTest::forceVectorNeverReachesAMissingNode() {
    CountingView& view = *g_view;
    struct Case {
        const char* x;
        const char* y;
        const char* z;
    };
    // Indices run from 0 to 3 on each axis. The first two cases would still give valid array
    // positions, 4 and 16, but those belong to the nodes (0,1,0) and (0,0,1), so each axis has to
    // be checked by itself. The third number does not fit into a 32-bit int.
    for (const Case c : {Case{"4", "0", "0"}, Case{"0", "4", "0"}, Case{"0", "0", "99999999999"}}) {
        const ModalScript script({Answer({{res::IDC_FORCE_X, "0.5"},
                                          {res::IDC_FORCE_NODE_X, c.x},
                                          {res::IDC_FORCE_NODE_Y, c.y},
                                          {res::IDC_FORCE_NODE_Z, c.z}},
                                         {}, {res::IDOK})});
        view.OnSetForceVector();
        QVERIFY(script.AllAnswered());
        QCOMPARE(script.Messages().size(), 1);
        QVERIFY(script.Messages()[0].contains("4 × 4 × 4"));
        for (int n = 0; n < 64; ++n) {
            QVERIFY(!view.Session().Mesh()->Nodes()[n].m_fixed);
            QVERIFY(HasForce(view.Session().Mesh()->Nodes()[n], 0.0f, 0.0f, 0.0f));
        }
    }
    // A mesh without nodes, as a failed read leaves it.
    view.Session().TakeMesh(std::make_unique<CMesh>(0, 0, 0, 0.2f));
    // AllAnswered() is not asked this time, so the test holds whether or not the dialog opens
    // before the message.
    const ModalScript script({Answer({}, {}, {res::IDOK})});
    view.OnSetForceVector();
    QCOMPARE(script.Messages().size(), 1);
    QVERIFY(script.Messages()[0].contains("keine Knoten"));
}

void ViewCommandsTest::cancelledForceVectorChangesNothing() {
    CountingView& view = *g_view;
    const ModalScript script({Answer({{res::IDC_FORCE_X, "0.5"}}, {}, {res::IDCANCEL})});
    const RedrawProbe redraw(view);
    view.OnSetForceVector();
    QVERIFY(script.AllAnswered());
    QVERIFY(!redraw.Requested());
    QVERIFY(!view.Session().Mesh()->Nodes()[0].m_fixed);
    QVERIFY(HasForce(view.Session().Mesh()->Nodes()[0], 0.0f, 0.0f, 0.0f));
}

void ViewCommandsTest::rotationEndsWithTurnedCubeAndNoFloor() {
    CountingView& view = *g_view;
    view.OnDemoCrash();
    // A list of -1 stands for no floor. The crash demonstration and the running worker give the
    // rotation both a floor and a worker to get rid of.
    QVERIFY(view.m_floorList != -1);
    Propagate(view);

    // At Maximal the 70 passes run at once, before the command returns.
    view.SetPropagationSpeed(PropagationSpeed::Maximum);
    const RedrawProbe redraw(view);
    view.OnDemoRotation();
    // Back to the default speed once the command has returned; the rotation is already complete by
    // then.
    view.SetPropagationSpeed(kDefaultSpeed);

    ExpectIdle(view);
    QVERIFY(!view.IsRotationPlaying());
    QVERIFY(redraw.Requested());
    // The end state is drawn once the window thread is free again.
    const int paints = view.m_paints;
    QTRY_VERIFY(view.m_paints > paints);
    QCOMPARE(view.m_floorList, -1);
    QCOMPARE(view.Session().Mesh()->m_nodeCount, 27);
    // Adds 0.1f seventy times, as the passes do, so the expected time carries the same rounding as
    // the simulated one instead of being a plain 7.
    float expected = 0.0f;
    for (int i = 0; i < 70; ++i) {
        expected += 0.1f;
    }
    QCOMPARE(view.Session().SimulationTime(), expected);
    for (int n = 0; n < 27; ++n) {
        QVERIFY(HasForce(view.Session().Mesh()->Nodes()[n], 0.0f, 0.0f, 0.0f));
    }
    // Node 26 is the corner (2,2,2) of the 3 × 3 × 3 cube. The forces are zero again, yet it still
    // moves, so the cube was really set turning.
    QVERIFY(view.Session().Mesh()->Nodes()[26].m_velocity.Norm() > 0.0);

    // The parameter dialog shows what the demonstration wrote.
    QStringList shown;
    const ModalScript script({[&](QDialog& dialog) {
        Open(dialog);
        for (const int id :
             {res::IDC_PARAM_SIZE_X, res::IDC_PARAM_SIZE_Y, res::IDC_PARAM_SIZE_Z,
              res::IDC_PARAM_DAMPING, res::IDC_PARAM_SPRING_CONSTANT, res::IDC_PARAM_PRETENSION}) {
            shown << Edit(dialog, id)->text();
        }
        dialog.reject();
        return dialog.result();
    }});
    view.OnSetParameters();
    QCOMPARE(shown, QStringList({"3", "3", "3", "0.100000", "1.500000", "0.000000"}));
}

void ViewCommandsTest::crashKeepsOneFloorAndRotationRemovesIt() {
    CountingView& view = *g_view;
    // Gives the demonstration a time to reset, since a fresh session could not show it.
    view.Session().Submit(command::SetTime{5.0f});
    view.OnDemoCrash();
    const int floor = view.m_floorList;
    QVERIFY(floor != -1);
    QCOMPARE(view.Session().SimulationTime(), 0.0f);
    QCOMPARE(view.Session().Mesh()->m_nodeCount, 64);
    QCOMPARE(view.Session().Parameters().springConstant, 3.5f);
    for (int n = 0; n < 64; ++n) {
        QVERIFY(HasForce(view.Session().Mesh()->Nodes()[n], 0.0f, -0.1f, 0.0f));
    }
    view.OnDemoCrash();
    // A second crash reuses the floor already there instead of adding another.
    QCOMPARE(view.m_floorList, floor);

    // Propagated, the cube falls and the floor at -2.0 stops it.
    Propagate(view);
    QTRY_VERIFY_WITH_TIMEOUT(TimeOf(view) > 15.0f, 20000);
    view.OnStop();
    // The worker must be gone before the loop below, which reads the positions without taking the
    // mesh mutex.
    view.StopWorker();
    float lowest = 0.0f;
    for (int n = 0; n < 64; ++n) {
        lowest = std::min(lowest, view.Session().Mesh()->Nodes()[n].m_position[1]);
    }
    // The lower limit shows that the floor held the cube, the upper one that it fell at all; the
    // slack around -2.0 allows for a soft body that sinks in or bounces.
    QVERIFY2(lowest > -2.3f && lowest < -1.5f, qPrintable(QString::number(lowest)));

    view.OnDemoRotation();
    QCOMPARE(view.m_floorList, -1);
    view.EndInteractions(); // playing at Echtzeit: not needed here
}

void ViewCommandsTest::gallBladderShakesTheShippedMesh() {
    CountingView& view = *g_view;
    const QString oldDir = QDir::currentPath();
    // The demonstration looks for its mesh file relative to the current directory. The old
    // directory is restored right after the command, before the checks, because a failed check
    // leaves the function at once.
    QDir::setCurrent(GELVORA_SOURCE_DATA_DIR);
    view.OnDemoCrash();
    Propagate(view);

    // An empty script: no dialog is expected, and the text of an error box would show up in
    // Messages().
    const ModalScript script({});
    view.OnDemoFullGallBladder();
    QDir::setCurrent(oldDir);

    QVERIFY(script.Messages().isEmpty());
    ExpectIdle(view);
    QCOMPARE(view.m_floorList, -1);
    QCOMPARE(view.Session().SimulationTime(), 0.0f);
    CMesh& mesh = *view.Session().Mesh();
    QVERIFY(!mesh.m_isLattice);
    QVERIFY(mesh.m_nodeCount >= kGallBladderMinNodes);
    // One node past the middle and node 13 get opposite forces. On the 64-node lattice the same
    // formula gives 64 / 2 + 5 = 37, the index checked in the next test.
    QVERIFY(HasForce(mesh.Nodes()[mesh.m_nodeCount / 2 + 5], -0.1f, 0.1f, 0.0f));
    QVERIFY(HasForce(mesh.Nodes()[13], 0.1f, -0.1f, 0.0f));
}

void ViewCommandsTest::missingGallBladderFileShakesTheLattice() {
    CountingView& view = *g_view;
    // An empty directory guarantees that the file can't be found. The user gets one message, and
    // the demonstration carries on with the lattice in place of the file's mesh.
    QTemporaryDir empty;
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(empty.path());
    const ModalScript script({});
    view.OnDemoEmptyGallBladder();
    QDir::setCurrent(oldDir);

    QCOMPARE(script.Messages().size(), 1);
    QVERIFY2(script.Messages()[0].contains("wurde nicht gefunden"),
             qPrintable(script.Messages()[0]));
    CMesh& mesh = *view.Session().Mesh();
    QVERIFY(mesh.m_isLattice);
    QVERIFY(HasForce(mesh.Nodes()[37], -0.1f, 0.1f, 0.0f));
    QVERIFY(HasForce(mesh.Nodes()[13], 0.1f, -0.1f, 0.0f));
}

QTEST_MAIN(ViewCommandsTest)
