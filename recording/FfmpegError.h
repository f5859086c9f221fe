#pragma once

extern "C" {
#include <libavutil/error.h>
}

#include <string>

// FFmpeg's text for an AVERROR code.
inline std::string FfmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
