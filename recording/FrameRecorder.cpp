/*
 * Forwards a recording to one sink, picked by the file name: a PNG series or a video. A non-null
 * m_sink is what makes the recorder open, and both Close and a failed AddFrame clear it. The frame
 * count and rate outlive the sink, so the recorded length can still be read after Close.
 */
#include "FrameRecorder.h"

#include "PngSeriesSink.h"
#include "VideoSink.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>

CFrameRecorder::CFrameRecorder() = default;

// Close's message is lost here; a caller who must know whether the file was finished calls Close
// first.
CFrameRecorder::~CFrameRecorder() {
    Close();
}

bool CFrameRecorder::IsPngSeries(const std::string& fileName) {
    const std::string ending = ".png";
    if (fileName.size() < ending.size()) {
        return false;
    }
    // Compares a lower-case copy, ASCII letters only, so "SHOT.PNG" counts as a series too.
    std::string tail = fileName.substr(fileName.size() - ending.size());
    for (char& c : tail) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return tail == ending;
}

std::string CFrameRecorder::PngFrameName(const std::string& fileName, std::int64_t frame) {
    char number[32];
    // Four digits are a minimum: frame 12345 gives "shot-12345.png". A name without the ending
    // gets the number at its end.
    std::snprintf(number, sizeof number, "-%04lld", static_cast<long long>(frame));
    const std::size_t stem = IsPngSeries(fileName) ? fileName.size() - 4 : fileName.size();
    return fileName.substr(0, stem) + number + fileName.substr(stem);
}

std::string CFrameRecorder::Open(const std::string& fileName, int width, int height,
                                 int framesPerSecond) {
    // Runs before the checks, so a refused size or rate also ends the recording that was open.
    Close();
    if (width < 2 || height < 2 || width > 16384 || height > 16384) {
        return "a recording needs a picture size from 2 x 2 to 16384 x 16384";
    }
    if (framesPerSecond < 1 || framesPerSecond > 1000) {
        return "a recording needs 1 to 1000 frames per second";
    }
    // The encoder's statistics and notes stay off standard error; errors still show.
    if (av_log_get_level() == AV_LOG_INFO) {
        // Only FFmpeg's default level is changed; a level the program chose itself stays.
        av_log_set_level(AV_LOG_ERROR);
    }
    std::string error;
    m_frames = 0;
    m_framesPerSecond = framesPerSecond;
    if (IsPngSeries(fileName)) {
        m_width = width;
        m_height = height;
        m_sink = PngSeriesSink::Open(fileName, width, height, error);
    } else {
        // yuv420p halves both sizes of its colour planes.
        m_width = width & ~1;
        // 641 x 481 becomes 640 x 480; the minimum of 2 above keeps either size from reaching 0.
        m_height = height & ~1;
        m_sink = VideoSink::Open(fileName, m_width, m_height, framesPerSecond, error);
    }
    return error;
}

std::string CFrameRecorder::AddFrame(const FrameView& frame) {
    if (!m_sink) {
        return "no recording is open";
    }
    std::string error = m_sink->Add(frame);
    if (!error.empty()) {
        // Keeps the frames before it where the file can still be finished.
        m_sink->Finish();
        // The first error is the one returned. With the sink gone, a later Close does not call
        // Finish again.
        m_sink.reset();
        return error;
    }
    ++m_frames;
    return {};
}

std::string CFrameRecorder::Close() {
    if (!m_sink) {
        return {};
    }
    std::string error = m_sink->Finish();
    m_sink.reset();
    return error;
}

double CFrameRecorder::RecordedSeconds() const {
    // The rate starts at 25 and Open accepts none below 1, so the divisor is never 0; 50 frames at
    // 25 give 2.0.
    return static_cast<double>(m_frames) / m_framesPerSecond;
}
