/*
 * Works the force dialog as a user does: open it, fill the fields, leave with OK or Escape, then
 * look at its public members. Those members carry the values from one opening to the next: opening
 * shows them, OK writes them and Escape leaves them alone. The tick box is the exception, as it is
 * ticked at each opening. ExpectShown and Type use the same order for their seven texts: force x,
 * y, z, node x, y, z, time steps.
 */
#include "ForceVectorDlgTest.h"

#include "DialogTestSupport.h"
#include "app/dialogs/DialogLayout.h"
#include "app/dialogs/ForceVectorDlg.h"
#include "res/CommandIds.h"

#include <QLabel>

namespace {

// Also expects the box to be ticked, so it fits only directly after an opening. A failed QCOMPARE
// returns from this helper and not from the test that called it.
void ExpectShown(CForceVectorDlg& d, const QStringList& texts) {
    const int ids[] = {res::IDC_FORCE_X,         res::IDC_FORCE_Y,      res::IDC_FORCE_Z,
                       res::IDC_FORCE_NODE_X,    res::IDC_FORCE_NODE_Y, res::IDC_FORCE_NODE_Z,
                       res::IDC_FORCE_TIME_STEPS};
    // Checked first so that texts[i] stays in range.
    QCOMPARE(texts.size(), 7);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(Edit(d, ids[i])->text(), texts[i]);
    }
    QVERIFY(CheckBox(d, res::IDC_FORCE_FIX_NODE)->isChecked());
}

// Replaces each text at once instead of key by key, so it says nothing about which keys a field
// takes. The list must hold seven texts.
void Type(CForceVectorDlg& d, const QStringList& texts) {
    const int ids[] = {res::IDC_FORCE_X,         res::IDC_FORCE_Y,      res::IDC_FORCE_Z,
                       res::IDC_FORCE_NODE_X,    res::IDC_FORCE_NODE_Y, res::IDC_FORCE_NODE_Z,
                       res::IDC_FORCE_TIME_STEPS};
    for (int i = 0; i < 7; ++i) {
        Edit(d, ids[i])->setText(texts[i]);
    }
}

} // namespace

void ForceVectorDlgTest::firstOpeningShowsZerosAndTheBoxTicked() {
    CForceVectorDlg dialog;
    Open(dialog);
    QCOMPARE(dialog.windowTitle(), QString("Kraftvektor eingeben"));
    ExpectShown(dialog, {"0.000000", "0.000000", "0.000000", "0", "0", "0", "0"});
    QCOMPARE(CheckBox(dialog, res::IDC_FORCE_FIX_NODE)->text(), QString("Knoten festsetzen"));
    QStringList labels;
    // Gathers the texts first, so the order in which the labels were created does not matter.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        labels << label->text();
    }
    for (const char* text :
         {"Force vector", "Node", "Vector", "Zeitschritte anlegen und dann freisetzen."}) {
        QVERIFY2(labels.contains(QString(text)), text);
    }
    // The expected sizes are in dialog units, which follow from the dialog's font, so no pixel
    // numbers are fixed here.
    const CDialogUnits units(dialog.font());
    QCOMPARE(dialog.size(), QSize(units.X(165), units.Y(111)));
    QCOMPARE(Edit(dialog, res::IDC_FORCE_NODE_Z)->geometry(), units.Rect(57, 45, 33, 12));
    // The mask removes the vertical flags, which are not tested.
    QCOMPARE(Edit(dialog, res::IDC_FORCE_Y)->alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

void ForceVectorDlgTest::okValuesCarryOverAndTheBoxIsTickedAgain() {
    CForceVectorDlg dialog;
    Open(dialog);
    Type(dialog, {"0", "-0.1", "0.25", "1", "2", "3", "5"});
    // The box is ticked at opening, so one click clears it.
    QTest::mouseClick(CheckBox(dialog, res::IDC_FORCE_FIX_NODE), Qt::LeftButton);
    Click(dialog, res::IDOK);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_forceVector[0], 0.0f);
    QCOMPARE(dialog.m_forceVector[1], -0.1f);
    QCOMPARE(dialog.m_forceVector[2], 0.25f);
    QCOMPARE(dialog.m_nodeX, 1);
    QCOMPARE(dialog.m_nodeY, 2);
    QCOMPARE(dialog.m_nodeZ, 3);
    QCOMPARE(dialog.m_timeSteps, 5);
    QVERIFY(!dialog.m_fixNode);

    // The same object is opened again: the numbers come back from its members, but the box is
    // ticked although m_fixNode is false.
    Open(dialog);
    ExpectShown(dialog, {"0.000000", "-0.100000", "0.250000", "1", "2", "3", "5"});
    Click(dialog, res::IDOK);
    // OK without touching the box stores the tick, replacing the false of the first round.
    QVERIFY(dialog.m_fixNode);
}

void ForceVectorDlgTest::cancelKeepsEveryField() {
    CForceVectorDlg dialog;
    Open(dialog);
    Type(dialog, {"1", "2", "3", "4", "5", "6", "7"});
    QTest::mouseClick(CheckBox(dialog, res::IDC_FORCE_FIX_NODE), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Escape);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.m_forceVector[0], 0.0f);
    QCOMPARE(dialog.m_nodeX, 0);
    QCOMPARE(dialog.m_timeSteps, 0);
    // The click had cleared the box on screen, and Escape must drop that too.
    QVERIFY(dialog.m_fixNode);
    Open(dialog);
    ExpectShown(dialog, {"0.000000", "0.000000", "0.000000", "0", "0", "0", "0"});
}

void ForceVectorDlgTest::textsThatAreNoNumberKeepTheField() {
    CForceVectorDlg dialog;
    // Values other than zero show the difference between a field that was kept and one that was
    // set to 0.
    dialog.m_forceVector.Set(0.5f, 0.5f, 0.5f);
    dialog.m_nodeY = 2;
    Open(dialog);
    Type(dialog, {"0,7", "abc", "", "1", "", "3", ""});
    Click(dialog, res::IDOK);
    // "0,7" does hold a number: reading stops at the comma and gives 0, which replaces the 0.5.
    // "abc" and the empty text hold none and leave 0.5.
    QCOMPARE(dialog.m_forceVector[0], 0.0f);
    QCOMPARE(dialog.m_forceVector[1], 0.5f);
    QCOMPARE(dialog.m_forceVector[2], 0.5f);
    QCOMPARE(dialog.m_nodeX, 1);
    QCOMPARE(dialog.m_nodeY, 2);
    QCOMPARE(dialog.m_nodeZ, 3);
    QCOMPARE(dialog.m_timeSteps, 0);
}

void ForceVectorDlgTest::nodeAndStepFieldsTakeDigitsOnly() {
    CForceVectorDlg dialog;
    Open(dialog);
    for (const int id : {res::IDC_FORCE_NODE_X, res::IDC_FORCE_NODE_Y, res::IDC_FORCE_NODE_Z,
                         res::IDC_FORCE_TIME_STEPS}) {
        QLineEdit* edit = Edit(dialog, id);
        edit->clear();
        // Real key presses go through the field's filter, which drops the sign, the point and the
        // letter and leaves "29".
        QTest::keyClicks(edit, "-2.x9");
        QCOMPARE(edit->text(), QString("29"));
    }
    QLineEdit* force = Edit(dialog, res::IDC_FORCE_X);
    force->clear();
    // The force fields must let the sign and the point through.
    QTest::keyClicks(force, "-0.1");
    QCOMPARE(force->text(), QString("-0.1"));
}

void ForceVectorDlgTest::refusesAForceBeyondTheFloatRange() {
    CForceVectorDlg dialog;
    Open(dialog);
    // 1e39 is above the largest float, about 3.4e38, and would be read as infinite.
    Type(dialog, {"0.1", "1e39", "0", "1", "1", "1", "0"});
    // Has to exist before the click, as it answers the message box that would otherwise wait for a
    // user.
    const MessageBoxCatcher catcher;
    Click(dialog, res::IDOK);
    QCOMPARE(catcher.Texts().size(), 1);
    QVERIFY(catcher.Texts()[0].contains("Kraftkomponente y"));
    QVERIFY(dialog.isVisible());
    // The 0.1 for x and the node 1 were valid, yet they are not stored either: one bad field holds
    // back the whole input.
    QCOMPARE(dialog.m_forceVector[0], 0.0f);
    QCOMPARE(dialog.m_nodeX, 0);
    QTest::keyClick(&dialog, Qt::Key_Escape);
}

void ForceVectorDlgTest::negativeForcesAreShownWhole() {
    // The substitute font is wider than the template's: "-0.300000" must not lose its sign.
    CForceVectorDlg dialog;
    dialog.m_forceVector.Set(-0.3f, -1234.5f, 0.0f);
    dialog.m_timeSteps = 1234567;
    Open(dialog);
    ExpectShown(dialog, {"-0.300000", "-1234.500000", "0.000000", "0", "0", "0", "1234567"});
    // ExpectShown compares the stored text, which is complete even where the field cuts it off, so
    // the visible part is measured here.
    for (const int id : {res::IDC_FORCE_X, res::IDC_FORCE_Y, res::IDC_FORCE_TIME_STEPS}) {
        QVERIFY2(ShowsWholeText(*Edit(dialog, id)), qPrintable(Edit(dialog, id)->text()));
    }
}
