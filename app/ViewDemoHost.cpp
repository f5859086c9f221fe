/*
 * Passes each request of a demonstration straight on to the view and keeps only a reference to it,
 * so the view has to outlive this object.
 */
#include "app/ViewDemoHost.h"

#include "app/GelvoraDoc.h"
#include "app/GelvoraView.h"

#include <QString>

void CViewDemoHost::InitLattice() {
    m_view.OnInitLattice();
}

void CViewDemoHost::StopWorker() {
    m_view.StopWorker();
}

bool CViewDemoHost::OpenDocument(const std::string& path) {
    CGelvoraDoc* document = m_view.GetDocument();
    // fromStdString reads the path as UTF-8.
    return document != nullptr && document->OpenDocument(QString::fromStdString(path));
}

void CViewDemoHost::BuildFloorList(float h) {
    m_view.BuildFloorList(h);
}

void CViewDemoHost::DeleteFloorList() {
    m_view.DeleteFloorList();
}

void CViewDemoHost::RequestRedraw() {
    m_view.RequestRedraw();
}

CSession& CViewDemoHost::Session() {
    return m_view.Session();
}
