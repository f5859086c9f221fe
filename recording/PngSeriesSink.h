#pragma once

#include "RecordingSink.h"

#include <memory>
#include <string>

// One PNG picture (RGB, 8 bits per channel) per frame, named by
// CFrameRecorder::PngFrameName, each written through a temporary file.
class PngSeriesSink final : public RecordingSink {
public:
    static std::unique_ptr<PngSeriesSink> Open(const std::string& fileName, int width, int height,
                                               std::string& error);
    ~PngSeriesSink() override;
    std::string Add(const FrameView& frame) override;
    std::string Finish() override { return {}; }

    struct State;

private:
    explicit PngSeriesSink(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};
