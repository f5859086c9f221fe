#pragma once

#include "recording/FrameRecorder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What FFmpeg reads back from a recorded file.
struct DecodedFile {
    std::string error; // empty when the file decoded
    std::string codec;
    int width = 0;
    int height = 0;
    int frames = 0;
    double framesPerSecond = 0.0;
    std::vector<std::vector<std::uint8_t>> rgb; // every frame as RGB24, rows top-down
};
// Demuxes and decodes every frame of the file's first video stream.
DecodedFile DecodeFile(const std::string& fileName);

// A test picture: a colour ramp that moves with `frame`, with a white top-left
// pixel block and a black bottom-right one, so that flips and swaps show.
std::vector<std::uint8_t> TestPicture(int width, int height, int frame, FramePixels layout,
                                      std::size_t rowBytes = 0);

// The largest difference of any channel of two RGB24 pictures.
int LargestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

// A fresh directory removed after the test.
class RecordingDir {
public:
    explicit RecordingDir(const std::string& tag);
    RecordingDir(const RecordingDir&) = delete;
    RecordingDir& operator=(const RecordingDir&) = delete;
    ~RecordingDir();
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    // Names of the files in the directory, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path m_path;
};
