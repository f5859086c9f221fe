#pragma once

#include "RecordingSink.h"

#include <memory>
#include <string>

// An MP4 file with one H.264 video stream (libx264 where FFmpeg has it, else
// FFmpeg's own H.264 encoder), yuv420p, one frame per 1/fps s.
class VideoSink final : public RecordingSink {
public:
    // Null, with the message in `error`, when the file cannot be started.
    static std::unique_ptr<VideoSink> Open(const std::string& fileName, int width, int height,
                                           int framesPerSecond, std::string& error);
    ~VideoSink() override; // an unfinished file is removed
    std::string Add(const FrameView& frame) override;
    std::string Finish() override;

    struct State;

private:
    explicit VideoSink(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};
