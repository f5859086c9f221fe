#include "app/frame/TimelineDock.h"

#include "app/frame/MainFrame.h"
#include "app/language/KeepTranslated.h"
#include "render/view/SceneView.h"
#include "session/Session.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int kRefreshMs = 250;

} // namespace

CTimelineDock::CTimelineDock(CSession& session, CSceneView& view, QWidget* parent)
    : QDockWidget(tr("Zeitleiste"), parent), m_session(session), m_view(view) {
    setObjectName(QStringLiteral("timeline"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    m_slider = new QSlider(Qt::Horizontal, content);
    m_slider->setTracking(true);
    m_label = new QLabel(content);
    layout->addWidget(m_slider);
    layout->addWidget(m_label);
    setWidget(content);
    connect(m_slider, &QSlider::sliderMoved, this, [this](int passes) {
        m_session.GoTo(passes);
        m_view.RequestRedraw();
        Refresh();
    });
    connect(&m_refresh, &QTimer::timeout, this, &CTimelineDock::Refresh);
    OnLanguageChange(*this, [this] {
        setWindowTitle(tr("Zeitleiste"));
        Refresh();
    });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) {
            Refresh();
            m_refresh.start(kRefreshMs);
        } else {
            m_refresh.stop();
        }
    });
}

void CTimelineDock::Refresh() {
    const CSession::HistoryInfo info = m_session.History();
    const bool dragging = m_slider->isSliderDown();
    m_slider->setEnabled(info.enabled);
    if (!dragging) {
        m_slider->blockSignals(true);
        m_slider->setRange(int(info.startPasses), int(std::max(info.endPasses, info.passes)));
        m_slider->setValue(int(info.passes));
        m_slider->blockSignals(false);
    }
    m_label->setText(tr("Zeit %1 s, Durchgang %2 von %3, %4 Eingriffe")
                         .arg(double(info.time), 0, 'f', 2)
                         .arg(info.passes)
                         .arg(std::max(info.endPasses, info.passes))
                         .arg(info.markPasses.size()));
}

CTimelineDock* AddTimelineDock(CMainFrame& frame, CSession& session, CSceneView& view) {
    auto* dock = new CTimelineDock(session, view, &frame);
    frame.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();
    if (auto* menu = frame.findChild<QMenu*>(QStringLiteral("editMenu"))) {
        menu->addSeparator();
        menu->addAction(dock->toggleViewAction());
    }
    return dock;
}
