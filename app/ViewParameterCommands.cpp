#include "app/GelvoraView.h"
#include "app/dialogs/ForceVectorDlg.h"
#include "app/dialogs/ModalDialogs.h"
#include "app/dialogs/ParameterDlg.h"
#include "res/Strings.h"

#include <QDialog>
#include <QString>
#include <mutex>

// The parameter and force-vector commands.

namespace {

// The node that the force dialog's coordinates name: on a lattice the node at
// (x, y, z), on a mesh read from a file the first node. Null, with the reason
// in `problem`, when there is no such node.
CNode* ForceTarget(CMesh* mesh, int x, int y, int z, QString& problem) {
    if (mesh == nullptr || mesh->m_nodeCount <= 0) {
        problem = res::QtString(res::IDS_FORCE_NO_NODES);
        return nullptr;
    }
    if (mesh->m_isLattice && (x < 0 || x >= mesh->m_sizeX || y < 0 || y >= mesh->m_sizeY || z < 0 ||
                              z >= mesh->m_sizeZ)) {
        problem = res::QtString(res::IDS_FORCE_NO_SUCH_NODE)
                      .arg(x)
                      .arg(y)
                      .arg(z)
                      .arg(mesh->m_sizeX)
                      .arg(mesh->m_sizeY)
                      .arg(mesh->m_sizeZ);
        return nullptr;
    }
    return mesh->LatticeNode(x, y, z);
}

} // namespace

void CGelvoraView::OnSetParameters() {
    // A rebuild compares with the diagonal setting from before the dialog,
    // which "Standardwerte" may already have changed.
    const bool diagonalBefore = Session().Parameters().diagonalSprings;
    if (m_parameterDialog->DoModal() != QDialog::Accepted) {
        RequestRedraw();
        return;
    }
    bool rebuild = false;
    {
        const std::lock_guard lock(Session().MeshMutex());
        const SimulationParameters& p = Session().Parameters();
        CMesh* mesh = Session().Mesh();
        rebuild = mesh != nullptr && mesh->m_isLattice &&
                  (p.sizeX != mesh->m_sizeX || p.sizeY != mesh->m_sizeY ||
                   p.sizeZ != mesh->m_sizeZ || p.diagonalSprings != diagonalBefore);
        if (!rebuild && mesh != nullptr) {
            mesh->SetParameters(p.nodeMass, p.springConstant, p.damping, p.preTension);
            // A compared copy is the same body: it takes the same constants.
            if (CMesh* copy = Session().ComparedMesh()) {
                copy->SetParameters(p.nodeMass, p.springConstant, p.damping, p.preTension);
            }
        }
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
    {
        const std::lock_guard lock(Session().MeshMutex());
        if (CNode* node = ForceTarget(Session().Mesh(), d.m_nodeX, d.m_nodeY, d.m_nodeZ, problem)) {
            node->m_fixed = d.m_fixNode;
            node->m_externalForce.Set(d.m_forceVector[0], d.m_forceVector[1], d.m_forceVector[2]);
        }
    }
    if (!problem.isEmpty()) {
        ShowMessage(this, problem);
        return;
    }
    RequestRedraw();
}
