#include "app/RotationPlayback.h"

#include "session/Session.h"
#include "session/scenes/DemoHost.h"
#include "session/scenes/Demonstrations.h"

#include <chrono>

CRotationPlayback::CRotationPlayback(DemoHost& host) : m_host(host) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { OnTimer(); });
}

void CRotationPlayback::Start(double factor) {
    End();
    // The whole playback, its forces pass by pass, is one step back.
    m_host.Session().BeginGesture();
    BeginRotationDemo(m_host);
    m_pass = 0;
    if (factor > 0.0) {
        m_pacer.Restart(factor, CPacer::Clock::now());
        Schedule();
        return;
    }
    PlayAll();
}

void CRotationPlayback::SetPace(double factor) {
    if (!IsPlaying()) {
        return;
    }
    if (factor > 0.0) {
        m_pacer.Restart(factor, CPacer::Clock::now());
        return;
    }
    m_timer.stop();
    PlayAll();
}

void CRotationPlayback::End() {
    if (!IsPlaying()) {
        return;
    }
    m_timer.stop();
    EndRotationDemo(m_host);
    Over();
    m_host.RequestRedraw();
}

bool CRotationPlayback::PlayPass() {
    if (!RunRotationPass(m_host, m_pass)) {
        Over(); // no mesh to turn: over, as RunRotationDemo is
        return false;
    }
    if (++m_pass < kRotationPasses) {
        return true;
    }
    EndRotationDemo(m_host);
    Over();
    return false;
}

void CRotationPlayback::Over() {
    m_pass = -1;
    m_host.Session().EndGesture();
}

void CRotationPlayback::PlayAll() {
    while (PlayPass()) {
    }
}

void CRotationPlayback::OnTimer() {
    if (IsPlaying() && PlayPass()) {
        Schedule();
    }
}

void CRotationPlayback::Schedule() {
    // A pass runs when the simulated time at its end is due: the last one at
    // 70 increments (7 s at Echtzeit with the default increment).
    const auto wait =
        m_pacer.AfterPass(m_host.Session().CurrentParameters().timeIncrement, CPacer::Clock::now());
    // Rounded up: a pass never comes before its simulated time is due.
    const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait);
    m_timer.start(static_cast<int>(waitMs.count()));
}
