#pragma once

#include "FrameRecorder.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <string>

struct SwsContext;

// Turns frames of any size and layout into pictures of one size and pixel
// format for an encoder. A frame one column or row larger than the picture
// (a video's odd size rounded down) loses its last column or row; any other
// size is scaled.
class FrameConverter {
public:
    FrameConverter(int width, int height, AVPixelFormat target);
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;
    ~FrameConverter();

    // The converted picture, owned by the converter and valid until the next
    // call; null, with the message in `error`, on failure.
    AVFrame* Convert(const FrameView& frame, std::string& error);

private:
    int m_width;
    int m_height;
    AVPixelFormat m_target;
    SwsContext* m_context = nullptr;
    AVFrame* m_picture = nullptr;
};
