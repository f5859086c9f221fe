#pragma once

#include "numerics/Vector.h"

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QShowEvent;

// The force vector dialog "Kraftvektor eingeben" (template 132): a force for
// one node, given by its lattice coordinates, and whether to fix that node.
// It lives as long as the view, so the values carry over between openings.
class CForceVectorDlg : public QDialog {
    Q_OBJECT
public:
    explicit CForceVectorDlg(QWidget* parent = nullptr);

    // OK: reads every field; a text that is no number keeps its value. A
    // force component beyond the float range is refused with a message, and
    // the dialog stays open with nothing written.
    void accept() override;

    // Fills the controls, then runs the dialog modally; its result code.
    int DoModal();

    bool m_fixNode = true;    // fix (true) or release the node; ticked at every opening
    std::int32_t m_nodeX = 0; // lattice coordinates of the node
    std::int32_t m_nodeY = 0;
    std::int32_t m_nodeZ = 0;
    CVector m_forceVector;        // three components, model units
    std::int32_t m_timeSteps = 0; // shown and edited only

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    QLineEdit* m_forceEdits[3];
    QLineEdit* m_nodeXEdit;
    QLineEdit* m_nodeYEdit;
    QLineEdit* m_nodeZEdit;
    QLineEdit* m_timeStepsEdit;
    QCheckBox* m_fixNodeBox;
};
