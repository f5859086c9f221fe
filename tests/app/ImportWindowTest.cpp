// Bodies imported through the window: every kind opens through the document
// as a lit body with title and recent-file entry, the import dialog's values
// are remembered, and a failed or cancelled import keeps the body there was.

#include "AppTestSupport.h"
#include "app/GelvoraApp.h"
#include "app/GelvoraDoc.h"
#include "app/GelvoraView.h"
#include "app/dialogs/ImportDlg.h"
#include "app/frame/MainFrame.h"
#include "network/fem/ElasticElements.h"
#include "res/CommandIds.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using namespace apptest;

namespace {

// Drives imports through a real application object, document, view and frame, and checks what the
// window shows afterwards. Files are opened either directly by OpenDocumentFile, which asks for no
// values, or by Ctrl+O or a recent entry, where m_dialogs records each dialog and answers it with
// the function a test has set. Import settings pass from the dialog to the document and are read
// again after a restart, so init clears the stored settings before each test. A cancel must be
// scheduled before the call that imports, because that call returns only when the import is over.
QString Sample(const char* name) {
    return QStringLiteral(GELVORA_SOURCE_DATA_DIR "/import/") + QLatin1String(name);
}

// Presses the progress dialog's cancel button as soon as it shows.
void CancelTheProgressDialog() {
    // The zero timer fires once, when the event loop next runs, which is meant to be inside the
    // import that follows. If no progress dialog is among the top-level widgets by then, nothing
    // is clicked and nothing is tried again, so call this directly before the import.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(widget)) {
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            }
        }
    });
}

} // namespace

class ImportWindowTest : public AppWindowTest {
    Q_OBJECT

private slots:
    // QtTest runs this before each test and each data row. Stored settings outlive an application
    // object, so without the clear a mesh size or recent file of one test would reach the next.
    // Restarts within a test do not pass through here and keep what was stored.
    void init() {
        QSettings(QString::fromLatin1(CGelvoraApp::kCompanyKey),
                  QString::fromLatin1(CGelvoraApp::kAppName))
            .clear();
        BeginDialogs();
    }
    // A failed QVERIFY or QCOMPARE returns from the test at once; ending the application here, not
    // at the end of each test, covers that case too.
    void cleanup() { EndApp(); }

    // Each row is named after its file, so a failure tells the format. cube.node and cube.ele are
    // the two files of one TetGen mesh: either may be the one chosen.
    void everyKindOpensAsALitBody_data() {
        QTest::addColumn<QString>("file");
        for (const char* name : {"cube-2.2.msh", "cube-4.1-binary.msh", "cube.vtk", "cube.node",
                                 "cube.ele", "cube.stl", "cube-binary.stl", "cube.off",
                                 "cube-with-hole.obj", "open-cylinder.ply"}) {
            QTest::newRow(name) << Sample(name);
        }
    }
    void everyKindOpensAsALitBody() {
        QFETCH(QString, file);
        Start();
        // Moves the time off zero first, so that the 0.0 expected below shows the import resetting
        // it and not a time that never changed.
        View()->Session().Submit(command::SetTime{2.0f});
        QVERIFY(m_app->OpenDocumentFile(file));
        QVERIFY2(m_dialogs->Seen().empty(), "an import that works asks and tells nothing");
        const CMesh* mesh = View()->Session().Mesh();
        QVERIFY(mesh != nullptr);
        // Four nodes make the smallest tetrahedron. The surface is one flat list with three
        // entries to a triangle, so a remainder would mean an incomplete one.
        QVERIFY(mesh->m_nodeCount >= 4);
        QVERIFY(!mesh->m_surfaceTriangles.empty());
        QCOMPARE(mesh->m_surfaceTriangles.size() % 3, std::size_t(0));
        QCOMPARE(View()->Session().SimulationTime(), 0.0f);
        // A fresh start draws in Mesh mode, as the test of broken files checks, so Surface here is
        // the import's doing.
        QCOMPARE(View()->GetDrawMode(), DrawMode::Surface);
        QCOMPARE(Frame()->windowTitle(), QFileInfo(file).fileName() + QStringLiteral(" - Gelvora"));
        // The newest file stands first. value(0) gives an empty string for an empty list, so a
        // missing entry fails the comparison instead of reading past the end.
        QCOMPARE(m_app->RecentFiles().Files().value(0), QFileInfo(file).absoluteFilePath());
        // The window draws it.
        QVERIFY(!View()->GrabFrame().isNull());
    }

    void drawModeKeyCyclesAndAMeshFileIsDrawnAsANetAgain() {
        Start();
        QVERIFY(m_app->OpenDocumentFile(Sample("cube.stl")));
        QCOMPARE(View()->GetDrawMode(), DrawMode::Surface);
        Frame()->OnCommand(res::ID_VIEW_DRAW_MODE);
        QCOMPARE(View()->GetDrawMode(), DrawMode::MeshAndSurface);
        Frame()->OnCommand(res::ID_VIEW_DRAW_MODE);
        QCOMPARE(View()->GetDrawMode(), DrawMode::Mesh);
        // The third step closes the cycle. It also leaves the view in Surface, so that Mesh after
        // the next file must come from opening it.
        Frame()->OnCommand(res::ID_VIEW_DRAW_MODE);
        QCOMPARE(View()->GetDrawMode(), DrawMode::Surface);
        QTemporaryDir dir;
        // Three nodes and one spring, with no surface to fill: a plain mesh file, not an import.
        const QString mesh = WriteFile(dir, QStringLiteral("small.dat"),
                                       "NODES 3\n(0,0,0)\n(1,0,0)\n(0,1,0)\nSPRINGS\n(1,2)\n");
        m_app->OpenDocumentFile(mesh);
        QCOMPARE(View()->GetDrawMode(), DrawMode::Mesh);
    }

    void ctrlOAsksForTheImportValuesAndRemembersThem() {
        Start();
        Activate();
        // One function answers each dialog in turn and tells them apart by type: the file dialog
        // gets a file, the import dialog its values, and both are accepted.
        m_dialogs->SetAnswer([](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectFile(Sample("cube.stl"));
                return int(QDialog::Accepted);
            }
            if (auto* import = qobject_cast<CImportDlg*>(&dialog)) {
                import->m_meshSize->setValue(0.2);
                import->m_stiffness->setValue(30.0);
            }
            return int(QDialog::Accepted);
        });
        // The checks below rely on both dialogs and the import having run inside this key press.
        // The file dialog is recorded first, so the import dialog is entry 1.
        QTest::keyClick(Frame(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(2));
        QCOMPARE(m_dialogs->Seen()[1].title, QStringLiteral("Körper einlesen"));
        QCOMPARE(m_app->Document()->GetImportSettings().meshSize, 0.2f);
        QCOMPARE(Frame()->windowTitle(), QStringLiteral("cube.stl - Gelvora"));
        // Taken as a number now, since the mesh does not outlast EndApp.
        const int coarse = View()->Session().Mesh()->m_nodeCount;
        EndApp();

        // The next start offers the same values; a finer mesh gives more nodes.
        Start();
        QCOMPARE(m_app->Document()->GetImportSettings().meshSize, 0.2f);
        QCOMPARE(m_app->Document()->GetImportSettings().stiffness, 30.0f);
        // Starts from the remembered values and halves only the mesh size, from 0.2 to 0.1, so the
        // larger node count comes from that alone.
        ImportSettings fine = m_app->Document()->GetImportSettings();
        fine.meshSize = 0.1f;
        m_app->Document()->SetImportSettings(fine);
        QVERIFY(m_app->OpenDocumentFile(Sample("cube.stl")));
        QVERIFY(View()->Session().Mesh()->m_nodeCount > coarse);
    }

    void importDialogTakesBothDecimalMarks_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("comma") << QStringLiteral("0,012");
        QTest::newRow("point") << QStringLiteral("0.012");
    }
    void importDialogTakesBothDecimalMarks() {
        QFETCH(QString, typed);
        CImportDlg dialog(ImportSettings{});
        dialog.show();
        // Selecting the old text makes the typed one replace it. interpretText then turns the text
        // into the value, as Enter or leaving the field would. The result also needs three
        // decimals in the box: with two, 0.012 would become 0.01.
        dialog.m_meshSize->selectAll();
        QTest::keyClicks(dialog.m_meshSize, typed);
        dialog.m_meshSize->interpretText();
        QCOMPARE(dialog.Settings().meshSize, 0.012f);
    }

    // The mesh size fills a surface; a volume mesh is taken as it is.
    void importDialogDisablesWhatDoesNotApply() {
        CImportDlg dialog(ImportSettings{});
        // The first entry spells out std::pair and thereby fixes the type that the bare braces
        // after it take.
        for (const auto& [name, filled] : {std::pair{"cube.stl", true},
                                           {"cube.off", true},
                                           {"cube-2.2.msh", false},
                                           {"cube.vtk", false},
                                           {"cube.node", false}}) {
            // One dialog serves all the files, so the step from cube.off to cube-2.2.msh also
            // checks that a field enabled before is disabled again.
            dialog.ShowWhatApplies(Sample(name));
            QCOMPARE(dialog.m_meshSize->isEnabled(), filled);
            QVERIFY(dialog.m_stiffness->isEnabled());
        }
    }

    // "FEM" in the dialog makes the imported volume's tetrahedra finite
    // elements of its E, nu and rho, and disables the springs' values.
    void importDialogsMaterialMakesTheBodyOfFiniteElements() {
        Start();
        Activate();
        // QVERIFY leaves by a bare return, which a lambda returning int cannot contain, so the
        // result is carried out in this flag. It stays false if the import dialog never appears.
        bool enabledAsChosen = false;
        m_dialogs->SetAnswer([&enabledAsChosen](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectFile(Sample("cube-2.2.msh"));
            } else if (auto* import = qobject_cast<CImportDlg*>(&dialog)) {
                // Read before the material is changed: the dialog must open on springs, with the
                // field for E disabled, for the change to prove anything.
                const bool springs = !import->m_young->isEnabled();
                import->m_material->setCurrentIndex(1);
                enabledAsChosen =
                    springs && import->m_young->isEnabled() && !import->m_stiffness->isEnabled();
                import->m_young->setValue(2.0e5);
                import->m_poisson->setValue(0.3);
                import->m_elasticDensity->setValue(500.0);
            }
            return int(QDialog::Accepted);
        });
        QTest::keyClick(Frame(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(enabledAsChosen);
        // Held while the elements and materials are read through the mesh. It is released when the
        // test returns, before cleanup ends the application.
        const std::lock_guard lock(View()->Session().MeshMutex());
        const fem::ElasticElements* elastic = View()->Session().Mesh()->Elastic();
        QVERIFY(elastic != nullptr && !elastic->Empty());
        QCOMPARE(elastic->Materials()[0].young, 2.0e5);
        QCOMPARE(elastic->Materials()[0].poisson, 0.3);
        QCOMPARE(elastic->Materials()[0].density, 500.0);
    }

    // Values asked for an import that was then cancelled are not kept, neither
    // for the next import nor for the next start; an import carried out keeps
    // them and the status bar tells them.
    void onlyAnImportCarriedOutKeepsItsValues() {
        Start();
        Activate();
        // The stored settings were cleared, so these are the defaults. The checks against them
        // mean something because their mesh size is not the 0.25 asked for below.
        const ImportSettings before = m_app->Document()->GetImportSettings();
        m_dialogs->SetAnswer([](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectFile(Sample("cube.stl"));
            } else if (auto* import = qobject_cast<CImportDlg*>(&dialog)) {
                import->m_meshSize->setValue(0.25);
            }
            return int(QDialog::Accepted);
        });
        // Scheduled before the key press, because no statement after it runs until the import is
        // over.
        CancelTheProgressDialog();
        QTest::keyClick(Frame(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(m_app->Document()->LastOpenCancelled());
        QCOMPARE(m_app->Document()->GetImportSettings().meshSize, before.meshSize);
        QCOMPARE(Frame()->ImportNote(), QString());
        EndApp();

        BeginDialogs();
        Start();
        // After a restart the value can only come from what was stored, so the cancelled 0.25 was
        // not written either.
        QCOMPARE(m_app->Document()->GetImportSettings().meshSize, before.meshSize);
        Activate();
        m_dialogs->SetAnswer([](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectFile(Sample("cube.stl"));
            } else if (auto* import = qobject_cast<CImportDlg*>(&dialog)) {
                import->m_meshSize->setValue(0.25);
            }
            return int(QDialog::Accepted);
        });
        QTest::keyClick(Frame(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_app->Document()->GetImportSettings().meshSize, 0.25f);
        // The note is written with the locale's decimal mark, for example 0,25 in German, so the
        // expected text is made by the same locale.
        QVERIFY2(Frame()->ImportNote().contains(QLocale().toString(0.25)),
                 qPrintable(Frame()->ImportNote()));
        QVERIFY(Frame()->statusBar()->isVisible());
        // A lattice-free mesh file again: no note, no status bar.
        QTemporaryDir dir;
        QVERIFY(m_app->OpenDocumentFile(WriteFile(dir, QStringLiteral("m.dat"), SmallMesh())));
        QCOMPARE(Frame()->ImportNote(), QString());
        QVERIFY(!Frame()->statusBar()->isVisible());
        EndApp();
        BeginDialogs();
        Start();
        // The 0.25 has outlived both the plain mesh file opened in between and the restart.
        QCOMPARE(m_app->Document()->GetImportSettings().meshSize, 0.25f);
    }

    void aFileThatIsNoBodyKeepsTheBodyAndSaysWhy_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        const std::pair<const char*, const char*> cases[] = {
            {"broken-empty.stl", "Die Datei ist leer."},
            {"broken-points-only.obj", "Oberfläche"},
            {"broken-truncated.msh", "Gmsh"},
            {"broken-count.vtk", "VTK"},
            {"broken-missing.node", "TetGen-Netzes"},
        };
        // The reasons are UTF-8 in the source and need fromUtf8: read as Latin-1, the ä of
        // Oberfläche would become two characters and never match.
        for (const auto& [name, reason] : cases) {
            QTest::newRow(name) << Sample(name) << QString::fromUtf8(reason);
        }
    }
    // The message names the file and gives a reason in the window's
    // language, never a library's word for its buffer.
    void aFileThatIsNoBodyKeepsTheBodyAndSaysWhy() {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        Start();
        // Comparing the pointer later shows that the very same mesh is still there, not an equal
        // one built again.
        const CMesh* before = View()->Session().Mesh();
        View()->Session().Submit(command::SetTime{2.0f});
        QVERIFY(!m_app->OpenDocumentFile(file));
        QCOMPARE(View()->Session().Mesh(), before);
        QCOMPARE(View()->Session().SimulationTime(), 2.0f);
        QCOMPARE(View()->GetDrawMode(), DrawMode::Mesh);
        QCOMPARE(Frame()->windowTitle(), QStringLiteral("Unbenannt - Gelvora"));
        QVERIFY(m_app->RecentFiles().Files().isEmpty());
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
        const QString& texts = m_dialogs->Seen()[0].texts;
        QVERIFY(texts.contains(QStringLiteral("ergibt keinen Körper")));
        QVERIFY2(texts.contains(QDir::toNativeSeparators(file)), qPrintable(texts));
        QVERIFY2(texts.contains(reason), qPrintable(texts));
        // The blank after "the" keeps German words such as Bibliothek from matching.
        for (const char* foreign : {"$$$", "magic", "the ", "error"}) {
            QVERIFY2(!texts.contains(QLatin1String(foreign)), qPrintable(texts));
        }
    }

    void cancelledImportKeepsTheBodyAndTheRecentEntry() {
        Start();
        QVERIFY(m_app->OpenDocumentFile(Sample("cube.off")));
        const CMesh* before = View()->Session().Mesh();
        View()->Session().Submit(command::SetTime{2.0f});
        CancelTheProgressDialog();
        QVERIFY(!m_app->OpenDocumentFile(Sample("cube.stl")));
        QVERIFY(m_app->Document()->LastOpenCancelled());
        QCOMPARE(View()->Session().Mesh(), before);
        QCOMPARE(View()->Session().SimulationTime(), 2.0f);
        QCOMPARE(Frame()->windowTitle(), QStringLiteral("cube.off - Gelvora"));
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
        QVERIFY(m_dialogs->Seen()[0].texts.contains(QStringLiteral("abgebrochen")));

        // A recent entry whose import was cancelled stays in the list.
        QVERIFY(m_app->OpenDocumentFile(Sample("cube.stl")));
        // Opened last, cube.off comes first and cube.stl has index 1. cube.off was opened twice by
        // now but is listed once, hence the two entries expected below.
        QVERIFY(m_app->OpenDocumentFile(Sample("cube.off")));
        // Forgets the earlier message, so the two dialogs counted below belong to the recent entry
        // alone.
        m_dialogs->Clear();
        CancelTheProgressDialog();
        m_app->OnOpenRecentFile(1); // cube.stl, after the import dialog
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(2));
        QCOMPARE(m_dialogs->Seen()[0].title, QStringLiteral("Körper einlesen"));
        QCOMPARE(m_app->RecentFiles().Files().size(), 2);
        QCOMPARE(Frame()->windowTitle(), QStringLiteral("cube.off - Gelvora"));
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so its moc code has to be included after
// it.
QTEST_MAIN(ImportWindowTest)
#include "ImportWindowTest.moc"
