#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// How the bytes of a frame's pixel are laid out.
enum class FramePixels {
    Rgb,  // R, G, B
    Rgba, // R, G, B, A; alpha is ignored
};

// A frame to record: rows top-down, each row left to right.
struct FrameView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    FramePixels layout = FramePixels::Rgb;
    std::size_t rowBytes = 0; // bytes from one row to the next; 0: width * bytes per pixel
};

class RecordingSink;

// Records frames into a video file (MP4, H.264) or, when the name ends in
// ".png", into a numbered PNG series: "shot.png" gives shot-0000.png,
// shot-0001.png, ..., frame k showing the moment k / frames-per-second after
// the start. Every call reports a failure as its message (empty: success);
// after a failure the recording is closed, with the frames before it where
// the file can still be finished.
//
// Files appear complete or not at all: the video is written to a temporary
// file beside it and renamed by Close, each picture likewise. Close and the
// destructor finish the file; a recorder is used from one thread at a time.
class CFrameRecorder {
public:
    static constexpr int kFramesPerSecond = 25;

    CFrameRecorder();
    CFrameRecorder(const CFrameRecorder&) = delete;
    CFrameRecorder& operator=(const CFrameRecorder&) = delete;
    ~CFrameRecorder(); // Close

    // Starts a recording of frames of width x height pixels (each at least
    // 2). H.264 needs even sizes: an odd width or height of a video loses its
    // last column or row. Closes any recording still open first.
    std::string Open(const std::string& fileName, int width, int height,
                     int framesPerSecond = kFramesPerSecond);
    // Adds the next frame; a frame of another size is scaled to the recording's.
    std::string AddFrame(const FrameView& frame);
    // Finishes the file. Nothing to do when no recording is open.
    std::string Close();

    bool IsOpen() const { return m_sink != nullptr; }
    std::int64_t FrameCount() const { return m_frames; }
    // The recorded length: frames / frames per second.
    double RecordedSeconds() const;
    // The size of the recorded pictures (a video's rounded down to even).
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    static bool IsPngSeries(const std::string& fileName);
    // "shot.png", 7 -> "shot-0007.png".
    static std::string PngFrameName(const std::string& fileName, std::int64_t frame);

private:
    std::unique_ptr<RecordingSink> m_sink;
    std::int64_t m_frames = 0;
    int m_framesPerSecond = kFramesPerSecond;
    int m_width = 0;
    int m_height = 0;
};
