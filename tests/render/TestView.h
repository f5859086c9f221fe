#pragma once

#include "render/view/SceneView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdint>

// The view with a clock and context state the test controls.
class TestView : public CSceneView {
public:
    using CSceneView::DrawnFrameCount;
    using CSceneView::m_clientRect;
    using CSceneView::m_palette;
    using CSceneView::OnSize;
    using CSceneView::RenderScene;
    using CSceneView::SetupFailure;

    std::int64_t ProcessClock() const override { return now; }
    SetupFailure ProbeContext() const override {
        return failure != SetupFailure::None ? failure : CSceneView::ProbeContext();
    }

    // A frame drawn now: the clock moves past the throttle first.
    QImage Frame() {
        now += 200;
        return grabFramebuffer();
    }
    // The frame buffer as a paint at the current clock leaves it.
    QImage PaintNow() { return grabFramebuffer(); }

    std::int64_t now = 1000;
    SetupFailure failure = SetupFailure::None;
};

// Answers the next message box: records its caption, text and buttons, then presses OK.
class MessageBoxAnswerer : public QObject {
public:
    MessageBoxAnswerer() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            caption = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            box->button(QMessageBox::Ok)->click();
        });
        m_timer.start(10);
    }

    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;

private:
    QTimer m_timer;
};
