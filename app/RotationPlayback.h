#pragma once

#include "session/worker/Pacer.h"

#include <QTimer>

class DemoHost;

// The Rotation demonstration played over wall time on the window thread: at
// Maximal its passes run back to back at once; at any other speed a timer
// spreads them so that the simulated time keeps the chosen pace, and the
// window answers in between. Either way the passes, forces and final state
// are those of RunRotationDemo.
class CRotationPlayback {
public:
    explicit CRotationPlayback(DemoHost& host);

    // Begins the demonstration and plays it at `factor` simulated seconds per
    // wall second; 0 plays every pass now.
    void Start(double factor);
    bool IsPlaying() const { return m_pass >= 0; }
    // A new pace from now; 0 plays the rest now. Nothing when not playing.
    void SetPace(double factor);
    // Ends a playing demonstration after the pass already run: its two
    // forces go back to zero and the view is redrawn. Nothing otherwise.
    void End();

private:
    // Runs the next pass; false once the demonstration has ended.
    bool PlayPass();
    void PlayAll();
    // Nothing plays any more; the playback's gesture ends.
    void Over();
    void OnTimer();
    // Starts the timer of the next pass.
    void Schedule();

    DemoHost& m_host;
    int m_pass = -1; // the next pass to run; -1: none playing
    CPacer m_pacer;
    QTimer m_timer;
};
