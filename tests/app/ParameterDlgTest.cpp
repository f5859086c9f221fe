/*
 * Drives a real CParameterDlg through its controls and checks what reaches the values behind its
 * store. A Fixture keeps those values as plain members; opening the dialog reads them into the
 * fields, OK parses and checks the fields before writing them back, and Cancel leaves them alone.
 * The tests therefore follow one pattern: open, edit by control id, click, then compare both the
 * members and the dialog's state. Message boxes are collected by a MessageBoxCatcher that has to
 * exist before the click that raises them.
 */
#include "ParameterDlgTest.h"

#include "DialogTestSupport.h"
#include "app/dialogs/DialogLayout.h"
#include "app/dialogs/ParameterDlg.h"
#include "app/dialogs/StabilityText.h"
#include "network/SimulationParameters.h"
#include "res/CommandIds.h"
#include "session/frame/Frame.h"

#include <QComboBox>
#include <QLabel>
#include <limits>
#include <mutex>

namespace {

// Holds the values the dialog edits. The store's functions capture this, so the fixture has to
// stay where it was built, and the values are declared before the dialog so that they are
// initialised before it. Node size and grab radius have their own pairs of functions because they
// are no members of SimulationParameters.
struct Fixture {
    SimulationParameters parameters;
    float nodeSize = kDefaultNodeSize;
    float grabRadius = 0.0f;
    CParameterDlg dialog{
        ParameterStore{[this] { return parameters; },
                       [this](const SimulationParameters& edited) { parameters = edited; },
                       [this] { return nodeSize; },
                       [this](float size) { nodeSize = size; },
                       {},
                       [this] { return grabRadius; },
                       [this](float radius) { grabRadius = radius; }}};
};

// Every parameter differs from its default.
SimulationParameters Changed() {
    SimulationParameters p;
    p.diagonalSprings = false;
    p.sizeX = 5;
    p.sizeY = 6;
    p.sizeZ = 7;
    p.nodeMass = 0.5f;
    p.springConstant = 2.5f;
    p.damping = 0.3f;
    p.preTension = 0.1f;
    p.timeIncrement = 0.05f;
    p.minNodeForce = 0.01f;
    p.integrator = Integrator::Implicit;
    p.gravity = 9.81f;
    p.drag = 0.25f;
    p.tearStrain = 0.5f;
    return p;
}

// Compares with ==, without tolerance: a typed "0,3" has to give the same float as the literal
// 0.3f. An infinite tear strain equals itself, so sets in which springs never tear compare equal
// too. Material and elastic values are not part of the comparison;
// materialChoiceReachesTheParameters looks at those.
bool Same(const SimulationParameters& a, const SimulationParameters& b) {
    return a.diagonalSprings == b.diagonalSprings && a.sizeX == b.sizeX && a.sizeY == b.sizeY &&
           a.sizeZ == b.sizeZ && a.nodeMass == b.nodeMass && a.springConstant == b.springConstant &&
           a.damping == b.damping && a.preTension == b.preTension &&
           a.timeIncrement == b.timeIncrement && a.minNodeForce == b.minNodeForce &&
           a.integrator == b.integrator && a.gravity == b.gravity && a.drag == b.drag &&
           a.tearStrain == b.tearStrain;
}

// Expects the texts in the order of ids, where the node size stands ninth, before the minimum node
// force. A failing QCOMPARE returns from this helper only, so the calling test runs on, although
// it is already marked as failed.
void ExpectShown(CParameterDlg& d, const QStringList& texts, bool diagonal) {
    const int ids[] = {res::IDC_PARAM_SIZE_X,          res::IDC_PARAM_SIZE_Y,
                       res::IDC_PARAM_SIZE_Z,          res::IDC_PARAM_NODE_MASS,
                       res::IDC_PARAM_SPRING_CONSTANT, res::IDC_PARAM_DAMPING,
                       res::IDC_PARAM_PRETENSION,      res::IDC_PARAM_TIME_INCREMENT,
                       res::IDC_PARAM_NODE_SIZE,       res::IDC_PARAM_MIN_NODE_FORCE};
    // Guards the loop below, which indexes texts up to 9.
    QCOMPARE(texts.size(), 10);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(Edit(d, ids[i])->text(), texts[i]);
    }
    QCOMPARE(CheckBox(d, res::IDC_PARAM_DIAGONAL)->isChecked(), diagonal);
}

// Same order as the ids in ExpectShown: the three sizes as whole numbers, then seven floats with
// six decimals. The ninth, 0.030000, is the node size.
const QStringList kDefaultTexts = {"4",        "4",        "4",        "0.200000", "1.500000",
                                   "0.400000", "0.000000", "0.100000", "0.030000", "0.050000"};

} // namespace

void ParameterDlgTest::firstOpeningShowsTheDefaults() {
    Fixture f;
    Open(f.dialog);
    QCOMPARE(f.dialog.windowTitle(), QString("Parameterfenster"));
    ExpectShown(f.dialog, kDefaultTexts, true);
    QCOMPARE(CheckBox(f.dialog, res::IDC_PARAM_DIAGONAL)->text(), QString("Diagonalfedern"));

    // Captions are gathered into a list and looked up by text, so neither their order nor further
    // labels matter.
    QStringList labels;
    for (const QLabel* label : f.dialog.findChildren<QLabel*>()) {
        labels << label->text();
    }
    for (const char* text : {"Knotenmasse", "Federkonstante", "Dämpfung", "Vorspannung",
                             "Zeitinkrement", "Knotengröße", "min. Knotenkraft", "Größe", "x", "y",
                             "z", "Verfahren", "Schwerkraft", "Luftwiderstand", "Reißdehnung"}) {
        QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
    }
    QCOMPARE(FindControlAs<QComboBox>(&f.dialog, res::IDC_PARAM_INTEGRATOR)->currentText(),
             QString("explizit"));
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_GRAVITY)->text(), QString("0.000000"));
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_DRAG)->text(), QString("0.000000"));
    // The default tear strain is infinite and is shown as a sign instead of a number with six
    // decimals.
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_TEAR_STRAIN)->text(), QString::fromUtf8("∞"));
}

void ParameterDlgTest::controlsArePlacedInDialogUnits() {
    Fixture f;
    Open(f.dialog);
    // The expected pixels are derived from the dialog's own font, so the test does not depend on
    // the font of the machine it runs on.
    const CDialogUnits units(f.dialog.font());
    // The template's controls where it puts them; the integrator, field
    // forces, tear strain and estimate below them.
    QCOMPARE(f.dialog.size(), QSize(units.X(217), units.Y(264)));
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_GRAB_RADIUS)->geometry(), units.Rect(62, 250, 52, 12));
    QCOMPARE(FindControl(&f.dialog, res::IDC_PARAM_MATERIAL)->geometry(),
             units.Rect(62, 218, 90, 13));
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_DENSITY)->geometry(), units.Rect(164, 234, 46, 12));
    QCOMPARE(FindControl(&f.dialog, res::IDC_PARAM_INTEGRATOR)->geometry(),
             units.Rect(62, 146, 90, 13));
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_TEAR_STRAIN)->geometry(), units.Rect(62, 190, 52, 12));
    QCOMPARE(FindControl(&f.dialog, 1)->geometry(), units.Rect(160, 7, 50, 14));
    QCOMPARE(FindControl(&f.dialog, 3)->geometry(), units.Rect(160, 52, 50, 14));
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_MIN_NODE_FORCE)->geometry(),
             units.Rect(139, 96, 52, 12));
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_SIZE_Z)->geometry(), units.Rect(150, 128, 40, 12));
    const QRect client = f.dialog.rect();
    // Catches a control that was placed outside the dialog, where the user could not reach it.
    // Only direct children are taken, since geometry() is relative to the parent and deeper
    // widgets would be measured against another origin.
    for (const QWidget* child : f.dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(client.contains(child->geometry()),
                 qPrintable(child->objectName() + " " + child->property("controlId").toString()));
    }
    QVERIFY(FindControlAs<QPushButton>(&f.dialog, res::IDOK)->isDefault());
}

void ParameterDlgTest::okStoresTheFieldsAndTheNextOpeningShowsThem() {
    Fixture f;
    Open(f.dialog);
    // Decimal commas and points are mixed on purpose: both have to work within one OK. The order
    // is that of ids below, not the order of members in the set.
    const QStringList typed = {"5", "6", "7", "0,5", "2.5", "0.3", "0.1", "0,05", "0.02", "0.01"};
    const int ids[] = {res::IDC_PARAM_SIZE_X,          res::IDC_PARAM_SIZE_Y,
                       res::IDC_PARAM_SIZE_Z,          res::IDC_PARAM_NODE_MASS,
                       res::IDC_PARAM_SPRING_CONSTANT, res::IDC_PARAM_DAMPING,
                       res::IDC_PARAM_PRETENSION,      res::IDC_PARAM_TIME_INCREMENT,
                       res::IDC_PARAM_NODE_SIZE,       res::IDC_PARAM_MIN_NODE_FORCE};
    for (int i = 0; i < 10; ++i) {
        Edit(f.dialog, ids[i])->setText(typed[i]);
    }
    // A click toggles the box; as it starts checked, the result is diagonalSprings = false, as in
    // Changed().
    QTest::mouseClick(CheckBox(f.dialog, res::IDC_PARAM_DIAGONAL), Qt::LeftButton);
    auto* integrator = FindControlAs<QComboBox>(&f.dialog, res::IDC_PARAM_INTEGRATOR);
    // The entry is looked up by its text, so the order of the list is free.
    integrator->setCurrentIndex(integrator->findText("implizit"));
    Edit(f.dialog, res::IDC_PARAM_GRAVITY)->setText("9,81");
    Edit(f.dialog, res::IDC_PARAM_DRAG)->setText(" 0.25 ");
    Edit(f.dialog, res::IDC_PARAM_TEAR_STRAIN)->setText("0,5");
    Click(f.dialog, res::IDOK);

    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(Same(f.parameters, Changed()));
    QCOMPARE(f.nodeSize, 0.02f); // the drawing's, beside the set

    // The same dialog object is opened again, so integrator still points to a live combo box. The
    // fields now show the stored numbers with six decimals: "0,5" comes back as "0.500000".
    Open(f.dialog);
    ExpectShown(f.dialog,
                {"5", "6", "7", "0.500000", "2.500000", "0.300000", "0.100000", "0.050000",
                 "0.020000", "0.010000"},
                false);
    QCOMPARE(integrator->currentText(), QString("implizit"));
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_GRAVITY)->text(), QString("9.810000"));
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_TEAR_STRAIN)->text(), QString("0.500000"));

    // Empty or "∞": springs never tear.
    for (const QString& off : {QString(), QString::fromUtf8("∞")}) {
        Edit(f.dialog, res::IDC_PARAM_TEAR_STRAIN)->setText(off);
        Click(f.dialog, res::IDOK);
        QCOMPARE(f.parameters.tearStrain, std::numeric_limits<float>::infinity());
        Open(f.dialog);
        QCOMPARE(Edit(f.dialog, res::IDC_PARAM_TEAR_STRAIN)->text(), QString::fromUtf8("∞"));
    }
}

void ParameterDlgTest::cancelKeepsEveryValue() {
    Fixture f;
    f.parameters = Changed();
    // Three ways to leave without OK: 0 clicks Cancel, 1 presses Escape, 2 closes the window. They
    // all have to end as Rejected and leave the stored set as it was.
    for (const auto close : {0, 1, 2}) {
        Open(f.dialog);
        Edit(f.dialog, res::IDC_PARAM_DAMPING)->setText("0.9");
        Edit(f.dialog, res::IDC_PARAM_SIZE_X)->setText("9");
        // Changed() has the diagonal springs off, so checking the box is a real edit that must be
        // dropped.
        CheckBox(f.dialog, res::IDC_PARAM_DIAGONAL)->setChecked(true);
        if (close == 0) {
            Click(f.dialog, res::IDCANCEL);
        } else if (close == 1) {
            QTest::keyClick(&f.dialog, Qt::Key_Escape);
        } else {
            f.dialog.close();
        }
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
        QVERIFY(Same(f.parameters, Changed()));
    }
    // The fields are filled from the store again, so the rejected "0.9" and "9" are gone although
    // the dialog object is the same.
    Open(f.dialog);
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_DAMPING)->text(), QString("0.300000"));
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_SIZE_X)->text(), QString("5"));
}

void ParameterDlgTest::defaultsAreWrittenAndShownAtOnce() {
    Fixture f;
    f.parameters = Changed();
    f.nodeSize = 0.02f;
    Open(f.dialog);
    // An edit not yet confirmed. "Standardwerte" has to replace it as well, so the field ends at
    // 0.030000 and not at 0.7.
    Edit(f.dialog, res::IDC_PARAM_NODE_SIZE)->setText("0.7");
    Click(f.dialog, res::IDC_DEFAULTS);
    // The button writes to the store without waiting for OK and leaves the dialog open.
    QVERIFY(f.dialog.isVisible());
    QVERIFY(Same(f.parameters, SimulationParameters{}));
    QCOMPARE(f.nodeSize, kDefaultNodeSize);
    ExpectShown(f.dialog, kDefaultTexts, true);

    // Cancel keeps what "Standardwerte" wrote.
    Click(f.dialog, res::IDCANCEL);
    QVERIFY(Same(f.parameters, SimulationParameters{}));

    // Closed, it only writes the set.
    f.parameters = Changed();
    f.dialog.SetDefaults();
    QVERIFY(Same(f.parameters, SimulationParameters{}));
}

// "Griffweite": the hand's, beside the set; 0 at first and after "Standardwerte",
// read as every field is, and refused when negative.
void ParameterDlgTest::grabRadiusReachesTheHand() {
    Fixture f;
    Open(f.dialog);
    QLineEdit* field = Edit(f.dialog, res::IDC_PARAM_GRAB_RADIUS);
    QCOMPARE(field->text(), QString("0.000000"));
    QVERIFY(field->isEnabled());
    QStringList labels;
    for (const QLabel* label : f.dialog.findChildren<QLabel*>()) {
        labels << label->text();
    }
    QVERIFY(labels.contains("Griffweite"));

    // The two texts fail for different reasons: "-0,5" is a number but negative, "weit" is no
    // number at all. Both must give one message naming the field, keep the dialog open with the
    // focus on the field, and leave the radius at 0.
    for (const QString& refused : {QString("-0,5"), QString("weit")}) {
        field->setText(refused);
        // Made anew in each pass, so the count of 1 below belongs to this refusal alone.
        const MessageBoxCatcher catcher;
        Click(f.dialog, res::IDOK);
        QCOMPARE(catcher.Texts().size(), 1);
        QVERIFY2(catcher.Texts()[0].contains("Griffweite"), qPrintable(catcher.Texts()[0]));
        QVERIFY(f.dialog.isVisible());
        QCOMPARE(f.dialog.focusWidget(), field);
        QCOMPARE(f.grabRadius, 0.0f);
    }
    field->setText("0,25");
    Click(f.dialog, res::IDOK);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.grabRadius, 0.25f);
    QVERIFY(Same(f.parameters, SimulationParameters{})); // no value of the world
    Open(f.dialog);
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_GRAB_RADIUS)->text(), QString("0.250000"));
    Click(f.dialog, res::IDC_DEFAULTS);
    QCOMPARE(f.grabRadius, 0.0f);
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_GRAB_RADIUS)->text(), QString("0.000000"));
    Click(f.dialog, res::IDCANCEL);

    // A store without the hand: the field shows 0 and takes nothing.
    CParameterDlg bare{ParameterStore{[] { return SimulationParameters{}; },
                                      [](const SimulationParameters&) {}, [] { return 0.03f; },
                                      [](float) {}}};
    Open(bare);
    QVERIFY(!Edit(bare, res::IDC_PARAM_GRAB_RADIUS)->isEnabled());
    Click(bare, res::IDOK);
    QVERIFY(!bare.isVisible());
}

// Qt Test runs the test of the same name without "_data" once per row. The column names and types
// must match its QFETCH lines, or the fetch fails at run time.
void ParameterDlgTest::textsAreReadWithAPointOrAComma_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("damping");
    QTest::newRow("decimal comma") << "0,5" << 0.5f;
    QTest::newRow("decimal point") << "0.5" << 0.5f;
    QTest::newRow("blanks around") << "  0,25 " << 0.25f;
    QTest::newRow("exponent") << "2.5e-1" << 0.25f;
}

void ParameterDlgTest::textsAreReadWithAPointOrAComma() {
    QFETCH(QString, typed);
    QFETCH(float, damping);
    Fixture f;
    Open(f.dialog);
    // Damping stands for the float fields here. The value typed differs from the default 0.4 in
    // every row, so a field that was not read would be noticed.
    Edit(f.dialog, res::IDC_PARAM_DAMPING)->setText(typed);
    Click(f.dialog, res::IDOK);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.parameters.damping, damping);
}

// A number has to fill the whole text: "0.25xyz" is refused and not cut to 0.25, and "1.000,5" is
// refused because it holds both marks. An empty or blank field is an error too and does not count
// as 0; the tear strain, where empty means never, is the exception.
void ParameterDlgTest::textsThatAreNoNumberAreRefusedNamingTheField_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");
    QTest::newRow("letters") << res::IDC_PARAM_DAMPING << "abc" << QString::fromUtf8("Dämpfung");
    QTest::newRow("cleared") << res::IDC_PARAM_NODE_MASS << ""
                             << "Knotenmasse";
    QTest::newRow("blanks") << res::IDC_PARAM_TIME_INCREMENT << "   "
                            << "Zeitinkrement";
    QTest::newRow("trailing text")
        << res::IDC_PARAM_DAMPING << "0.25xyz" << QString::fromUtf8("Dämpfung");
    QTest::newRow("point and comma") << res::IDC_PARAM_GRAVITY << "1.000,5"
                                     << "Schwerkraft";
    QTest::newRow("size cleared") << res::IDC_PARAM_SIZE_Y << "" << QString::fromUtf8("Größe y");
}

void ParameterDlgTest::textsThatAreNoNumberAreRefusedNamingTheField() {
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(QString, label);
    Fixture f;
    Open(f.dialog);
    Edit(f.dialog, id)->setText(typed);
    const MessageBoxCatcher catcher;
    Click(f.dialog, res::IDOK);
    QCOMPARE(catcher.Texts().size(), 1);
    // The label is searched for together with its quotation marks, so the message has to quote the
    // whole name, such as „Größe y“, and not just contain the word.
    QVERIFY2(catcher.Texts()[0].contains(QString::fromUtf8("„") + label + QString::fromUtf8("“")),
             qPrintable(catcher.Texts()[0]));
    QVERIFY(f.dialog.isVisible());
    // The focus goes to the refused field so that the user can correct it at once.
    QCOMPARE(f.dialog.focusWidget(), Edit(f.dialog, id));
    QVERIFY(Same(f.parameters, SimulationParameters{}));
}

// Allowed, but the user is told.
void ParameterDlgTest::negativeSpringConstantOrDampingIsTakenAfterAWarning() {
    Fixture f;
    Open(f.dialog);
    Edit(f.dialog, res::IDC_PARAM_SPRING_CONSTANT)->setText("-1,5");
    Edit(f.dialog, res::IDC_PARAM_DAMPING)->setText("-0.1");
    const MessageBoxCatcher catcher;
    Click(f.dialog, res::IDOK);
    // One OK raises both warnings, the spring constant's first, and then closes the dialog and
    // stores the values. A refusal would have given one message and kept the dialog open.
    QCOMPARE(catcher.Texts().size(), 2);
    QVERIFY(catcher.Texts()[0].contains("Federkonstante"));
    QVERIFY(catcher.Texts()[1].contains(QString::fromUtf8("Dämpfung")));
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.parameters.springConstant, -1.5f);
    QCOMPARE(f.parameters.damping, -0.1f);
}

// The warning's numbers: two decimals, more where the limit would lose its
// second digit or both would read the same; none within the limit.
void ParameterDlgTest::stabilityWarningShowsTellingDigits() {
    const QString text = QString::fromUtf8("Zeitinkrement %1 s liegt über der Stabilitätsgrenze "
                                           "%2 s dieses Verfahrens");
    QCOMPARE(StabilityWarning(0.2f, 0.13), text.arg("0.20", "0.13"));
    QCOMPARE(StabilityWarning(1.0f, 0.1485), text.arg("1.00", "0.15"));
    // With two decimals 0.15 and 0.1485 would both read 0.15, so a third is added to both numbers.
    // Against 1.0 the same limit stays at 0.15, as the two can be told apart.
    QCOMPARE(StabilityWarning(0.15f, 0.1485), text.arg("0.150", "0.148"));
    // Two decimals would leave 0.03 of the limit, a single telling digit; three give 0.028, and
    // the increment follows with 0.100.
    QCOMPARE(StabilityWarning(0.1f, 0.0283), text.arg("0.100", "0.028"));
    // No text comes back when the increment is within the limit, nor for an infinite limit,
    // however large the increment.
    QVERIFY(!StabilityWarning(0.1f, 0.1485).has_value());
    QVERIFY(!StabilityWarning(5.0f, std::numeric_limits<double>::infinity()).has_value());
}

// The estimate follows the integrator and the drag as they are chosen.
void ParameterDlgTest::showsTheStabilityEstimateOfTheChosenIntegrator() {
    Fixture f;
    QList<QPair<Integrator, float>> asked;
    // Set before Open, so the first showing already has an estimate. The made-up limit depends on
    // both arguments, and asked records them, which shows that the dialog passes on what is in its
    // fields.
    f.dialog.SetStabilityEstimator([&](Integrator integrator, float drag) {
        asked.append({integrator, drag});
        return integrator == Integrator::Explicit ? 0.1487 + drag
                                                  : std::numeric_limits<double>::infinity();
    });
    Open(f.dialog);
    const auto* label = FindControlAs<QLabel>(&f.dialog, res::IDC_PARAM_STABLE_STEP);
    // With no drag the estimate is 0.1487, shown with three decimals as 0.149.
    QCOMPARE(label->text(), QString::fromUtf8("Stabilitätsgrenze 0.149 s"));
    Edit(f.dialog, res::IDC_PARAM_DRAG)->setText("0,5");
    // Changing the text is enough to ask again; no OK is needed. Only the last call is compared,
    // so the dialog may ask more often than once.
    QCOMPARE(asked.last(), (QPair<Integrator, float>{Integrator::Explicit, 0.5f}));
    auto* integrator = FindControlAs<QComboBox>(&f.dialog, res::IDC_PARAM_INTEGRATOR);
    integrator->setCurrentIndex(integrator->findText("implizit"));
    // The infinite limit returned for the implicit integrator is put into words instead of a
    // number.
    QCOMPARE(label->text(), QString("Stabil bei jedem Zeitinkrement"));
}

void ParameterDlgTest::readsAtMostNinetyNineCharacters() {
    Fixture f;
    Open(f.dialog);
    // 96 blanks and "0.25": the first 99 characters end in "0.2".
    Edit(f.dialog, res::IDC_PARAM_DAMPING)->setText(QString(96, ' ') + "0.25");
    Click(f.dialog, res::IDOK);
    QCOMPARE(f.parameters.damping, 0.2f);
}

void ParameterDlgTest::sizeFieldsTakeDigitsOnly() {
    Fixture f;
    Open(f.dialog);
    for (const int id : {res::IDC_PARAM_SIZE_X, res::IDC_PARAM_SIZE_Y, res::IDC_PARAM_SIZE_Z}) {
        QLineEdit* edit = Edit(f.dialog, id);
        edit->clear();
        // Typed key by key, because a QLineEdit applies a validator to typing but not to setText.
        // Of "-1.5a 7,+" the digits 1, 5 and 7 remain.
        QTest::keyClicks(edit, "-1.5a 7,+");
        QCOMPARE(edit->text(), QString("157"));
    }
    // The float fields take any text.
    QLineEdit* mass = Edit(f.dialog, res::IDC_PARAM_NODE_MASS);
    mass->clear();
    QTest::keyClicks(mass, "-1.5a");
    QCOMPARE(mass->text(), QString("-1.5a"));
}

// These texts all read as numbers; it is the value that is refused. 99999999999 does not fit an
// int and must count as too large, not wrap round to some usable size. 1e39 and -1e40 lie beyond
// the largest float, about 3.4e38, and must not be stored as infinity.
void ParameterDlgTest::refusesValuesTheSimulationCannotUse_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("size 0") << res::IDC_PARAM_SIZE_Y << "0"
                            << "mindestens 1";
    QTest::newRow("huge lattice") << res::IDC_PARAM_SIZE_X << "99999999999"
                                  << "höchstens 100000 Knoten";
    QTest::newRow("mass 0") << res::IDC_PARAM_NODE_MASS << "0"
                            << "Knotenmasse muss größer als 0";
    QTest::newRow("negative increment") << res::IDC_PARAM_TIME_INCREMENT << "-0.1"
                                        << "Zeitinkrement";
    QTest::newRow("beyond float") << res::IDC_PARAM_SPRING_CONSTANT << "1e39"
                                  << "Zahlenbereich";
    QTest::newRow("gravity beyond float") << res::IDC_PARAM_GRAVITY << "-1e40"
                                          << "Schwerkraft";
    QTest::newRow("negative tear strain")
        << res::IDC_PARAM_TEAR_STRAIN << "-0,1" << QString::fromUtf8("Reißdehnung");
}

void ParameterDlgTest::refusesValuesTheSimulationCannotUse() {
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(QString, messagePart);
    Fixture f;
    Open(f.dialog);
    Edit(f.dialog, res::IDC_PARAM_DAMPING)->setText("0.3"); // a usable edit, not written either
    Edit(f.dialog, id)->setText(typed);
    const MessageBoxCatcher catcher;
    Click(f.dialog, res::IDOK);

    QCOMPARE(catcher.Texts().size(), 1);
    QVERIFY2(catcher.Texts()[0].contains(messagePart), qPrintable(catcher.Texts()[0]));
    QVERIFY(f.dialog.isVisible());
    // One bad field holds back the whole set, so the usable damping of 0.3 is not stored either.
    QVERIFY(Same(f.parameters, SimulationParameters{}));
    QCOMPARE(f.dialog.focusWidget(), Edit(f.dialog, id));

    // Corrected, OK goes through.
    Edit(f.dialog, id)->setText("3");
    Click(f.dialog, res::IDOK);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.parameters.damping, 0.3f);
}

// "FEM" opens E, nu and rho (SI units) for editing; OK stores them with the
// material, the next opening shows them, and a ratio beyond 0.5 is refused.
void ParameterDlgTest::materialChoiceReachesTheParameters() {
    Fixture f;
    Open(f.dialog);
    auto* material = FindControlAs<QComboBox>(&f.dialog, res::IDC_PARAM_MATERIAL);
    QCOMPARE(material->currentText(), QString("Federn"));
    // The elastic fields are filled even while springs are chosen, but stay disabled until the
    // second entry is selected.
    QVERIFY(!Edit(f.dialog, res::IDC_PARAM_YOUNG)->isEnabled());
    // This field uses the short exponent form, not the six decimals of the float fields.
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_YOUNG)->text(), QString("1e+06"));
    material->setCurrentIndex(1);
    QVERIFY(Edit(f.dialog, res::IDC_PARAM_YOUNG)->isEnabled());
    Edit(f.dialog, res::IDC_PARAM_YOUNG)->setText("2e9");
    Edit(f.dialog, res::IDC_PARAM_POISSON)->setText("0,6");
    Edit(f.dialog, res::IDC_PARAM_DENSITY)->setText("2500");
    {
        // The block ends the catcher before the second OK, so the count covers the refused ratio
        // of 0.6 only.
        const MessageBoxCatcher catcher;
        Click(f.dialog, res::IDOK);
        QCOMPARE(catcher.Texts().size(), 1);
        QVERIFY2(catcher.Texts()[0].contains("Querkontraktionszahl"),
                 qPrintable(catcher.Texts()[0]));
    }
    // Only the ratio is corrected; the modulus and density typed before the refusal must still be
    // there for the next OK.
    Edit(f.dialog, res::IDC_PARAM_POISSON)->setText("0,25");
    Click(f.dialog, res::IDOK);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.parameters.material, fem::MaterialKind::Elastic);
    QCOMPARE(f.parameters.elastic.young, 2e9);
    QCOMPARE(f.parameters.elastic.poisson, 0.25);
    QCOMPARE(f.parameters.elastic.density, 2500.0);
    Open(f.dialog);
    QCOMPARE(material->currentIndex(), 1);
    QCOMPARE(Edit(f.dialog, res::IDC_PARAM_YOUNG)->text(), QString("2e+09"));
}

void ParameterDlgTest::longNumbersAreShownWhole() {
    Fixture f;
    // Values picked for their length: with six decimals -1234567.875 takes 15 characters, and the
    // float holds it exactly. The size is far beyond the node limit, but the dialog is only
    // opened, and the limit is checked at OK.
    f.parameters.springConstant = -1234567.875f;
    f.parameters.timeIncrement = 98765432.0f;
    f.parameters.sizeX = 123456789;
    Open(f.dialog);
    for (const int id :
         {res::IDC_PARAM_SPRING_CONSTANT, res::IDC_PARAM_TIME_INCREMENT, res::IDC_PARAM_SIZE_X}) {
        QLineEdit& edit = *Edit(f.dialog, id);
        // Reports the text itself on failure, which shows how many characters had to fit.
        QVERIFY2(ShowsWholeText(edit), qPrintable(edit.text()));
    }
}
