#pragma once

#include "FrameRecorder.h"

#include <string>

// Where a recorder's frames go. Frames reach it at the recording's size, as
// converted by FrameConverter; errors come back as messages, empty: success.
class RecordingSink {
public:
    virtual ~RecordingSink() = default;
    virtual std::string Add(const FrameView& frame) = 0;
    // Finishes the file; called once.
    virtual std::string Finish() = 0;
};
