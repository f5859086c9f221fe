#pragma once

#include <QDockWidget>
#include <QTimer>
#include <cstdint>
#include <optional>

class CPropagationControl;
class CSession;
class CSceneView;
class CTimelineSlider;
class QLabel;
class QMainWindow;

// "Zeitleiste", a dock under the view (hidden until chosen in Bearbeiten or
// the toolbar area's menu): the run's recorded passes from where its history
// began to where it ends, a mark at each interaction, with the simulated
// time now and the number of interactions. Moving the handle takes the world
// to that pass (CSession::GoTo) and shows it, as often as the world can be
// rebuilt: moves that come in meanwhile make one. A running worker holds
// while the handle is dragged and goes on from where it is let go. Looks at
// the history only while shown.
class CTimelineDock : public QDockWidget {
    Q_OBJECT
public:
    CTimelineDock(CSession& session, CSceneView& view, CPropagationControl& worker,
                  QWidget* parent);

    CTimelineSlider& Slider() const { return *m_slider; }
    // Takes the world to the pass last asked for, if any, and shows it.
    void ShowAskedPass();

private:
    void Refresh();
    void Ask(int value);

    CSession& m_session;
    CSceneView& m_view;
    CPropagationControl& m_worker;
    CTimelineSlider* m_slider = nullptr;
    QLabel* m_label = nullptr;
    QTimer m_refresh;
    std::optional<std::int64_t> m_asked; // a pass not yet shown
    bool m_resume = false;               // the worker ran when the drag began
};

CTimelineDock* AddTimelineDock(QMainWindow& frame, CSession& session, CSceneView& view,
                               CPropagationControl& worker);
