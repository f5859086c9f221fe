#include "app/GelvoraView.h"
#include "app/dialogs/ForceVectorDlg.h"
#include "app/dialogs/ModalDialogs.h"
#include "app/dialogs/ParameterDlg.h"
#include "res/Strings.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

// The parameter and force-vector commands.

namespace {

// The index of the node that the force dialog's coordinates name: on a
// lattice the node at (x, y, z), on a mesh read from a file the first node.
// None, with the reason in `problem`, when there is no such node.
std::optional<std::int32_t> ForceTarget(const std::optional<CSession::BodyInfo>& body, int x, int y,
                                        int z, QString& problem) {
    if (!body || body->nodeCount <= 0) {
        problem = res::QtString(res::IDS_FORCE_NO_NODES);
        return std::nullopt;
    }
    if (!body->isLattice) {
        return 0;
    }
    const auto& [nx, ny, nz] = body->latticeSize;
    if (x < 0 || x >= nx || y < 0 || y >= ny || z < 0 || z >= nz) {
        problem =
            res::QtString(res::IDS_FORCE_NO_SUCH_NODE).arg(x).arg(y).arg(z).arg(nx).arg(ny).arg(nz);
        return std::nullopt;
    }
    return x + (y + z * ny) * nx;
}

} // namespace

void CGelvoraView::OnSetParameters() {
    // A rebuild compares with the diagonal setting from before the dialog,
    // which "Standardwerte" may already have changed.
    const SimulationParameters before = Session().CurrentParameters();
    const bool diagonalBefore = before.diagonalSprings;
    if (m_parameterDialog->DoModal() != QDialog::Accepted) {
        RequestRedraw();
        return;
    }
    const SimulationParameters p = Session().CurrentParameters();
    const std::optional<CSession::BodyInfo> body = Session().Body();
    const bool rebuild =
        body && body->isLattice &&
        (p.sizeX != body->latticeSize[0] || p.sizeY != body->latticeSize[1] ||
         p.sizeZ != body->latticeSize[2] || p.diagonalSprings != diagonalBefore ||
         p.material != before.material ||
         (p.material == fem::MaterialKind::Elastic && !(p.elastic == before.elastic)));
    if (!rebuild && body && body->keepsConstants) {
        // An imported body's masses and stiffnesses follow from its volume:
        // only what the user typed replaces them.
        if (const BodyConstantEdits& typed = m_parameterDialog->EditedBodyConstants();
            typed.Any()) {
            Session().Submit(command::SetBodyConstants{typed.nodeMass, typed.springConstant,
                                                       typed.damping, typed.preTension});
        }
    } else if (!rebuild && body) {
        Session().Submit(
            command::SetBodyConstants{p.nodeMass, p.springConstant, p.damping, p.preTension});
    }
    if (rebuild) {
        OnInitLattice();
    } else {
        RequestRedraw();
    }
}

void CGelvoraView::OnSetForceVector() {
    if (m_forceDialog->DoModal() != QDialog::Accepted) {
        return;
    }
    const CForceVectorDlg& d = *m_forceDialog;
    QString problem;
    if (const std::optional<std::int32_t> node =
            ForceTarget(Session().Body(), d.m_nodeX, d.m_nodeY, d.m_nodeZ, problem)) {
        Session().Submit(command::SetNodeFixed{*node, d.m_fixNode});
        Session().Submit(command::SetNodeForce{
            *node, {d.m_forceVector[0], d.m_forceVector[1], d.m_forceVector[2]}});
    }
    if (!problem.isEmpty()) {
        ShowMessage(this, problem);
        return;
    }
    RequestRedraw();
}
