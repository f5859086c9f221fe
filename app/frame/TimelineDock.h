#pragma once

#include <QDockWidget>
#include <QTimer>

class CMainFrame;
class CSession;
class CSceneView;
class QLabel;
class QSlider;

// "Zeitleiste", a dock under the view (hidden until chosen in Bearbeiten or
// the toolbar area's menu): the run's recorded passes from where its history
// began to where it ends, with the simulated time now and the number of
// interactions. Dragging the handle takes the world to that pass
// (CSession::GoTo) and shows it; the run goes on from where it is let go.
// Looks at the history only while shown.
class CTimelineDock : public QDockWidget {
    Q_OBJECT
public:
    CTimelineDock(CSession& session, CSceneView& view, QWidget* parent);

private:
    void Refresh();

    CSession& m_session;
    CSceneView& m_view;
    QSlider* m_slider = nullptr;
    QLabel* m_label = nullptr;
    QTimer m_refresh;
};

CTimelineDock* AddTimelineDock(CMainFrame& frame, CSession& session, CSceneView& view);
