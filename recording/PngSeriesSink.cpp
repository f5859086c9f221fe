/*
 * Writes each frame as a PNG file of its own. Open checks the folder and sets up one encoder and
 * one converter, which every later frame shares; Add then converts, encodes and writes a picture
 * before it returns. Nothing is left pending between calls, which is why finishing has no work to
 * do.
 */
#include "PngSeriesSink.h"

#include "FfmpegError.h"
#include "FrameConverter.h"
#include "meshfile/ReplaceFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <filesystem>
#include <system_error>

// Owns the FFmpeg objects. Its destructor accepts members that are still null, so Open can return
// at any step and leave nothing behind.
struct PngSeriesSink::State {
    std::string fileName;
    AVCodecContext* encoder = nullptr;
    AVPacket* packet = nullptr;
    std::unique_ptr<FrameConverter> converter;
    std::int64_t next = 0;

    ~State() {
        avcodec_free_context(&encoder);
        av_packet_free(&packet);
    }
};

PngSeriesSink::PngSeriesSink(std::unique_ptr<State> state) : m_state(std::move(state)) {}

// Defaulted here, where State is complete, as deleting through the unique_ptr requires.
PngSeriesSink::~PngSeriesSink() = default;

std::unique_ptr<PngSeriesSink> PngSeriesSink::Open(const std::string& fileName, int width,
                                                   int height, std::string& error) {
    auto state = std::make_unique<State>();
    state->fileName = fileName;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (codec == nullptr) {
        error = "this FFmpeg has no PNG encoder";
        return nullptr;
    }
    // The series goes where the first picture would: a missing folder fails now.
    const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    std::error_code missing;
    // A bare name such as "shot.png" has an empty parent path, meaning the current folder, and
    // skips the check. The error_code overload reports a missing folder as false instead of
    // throwing.
    if (!folder.empty() && !std::filesystem::is_directory(folder, missing)) {
        error = "cannot create " + CFrameRecorder::PngFrameName(fileName, 0);
        return nullptr;
    }
    state->encoder = avcodec_alloc_context3(codec);
    state->packet = av_packet_alloc();
    if (state->encoder == nullptr || state->packet == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    state->encoder->width = width;
    state->encoder->height = height;
    state->encoder->pix_fmt = AV_PIX_FMT_RGB24;
    state->encoder->time_base = AVRational{1, CFrameRecorder::kFramesPerSecond};
    // zlib's fastest level: a rendered view compresses well anyway, and a
    // series must keep up with 25 frames a second.
    state->encoder->compression_level = 1;
    if (const int code = avcodec_open2(state->encoder, codec, nullptr); code < 0) {
        error = "cannot start the PNG encoder: " + FfmpegError(code);
        return nullptr;
    }
    // Size and pixel format must equal those given to the encoder above, since Add hands the
    // converter's picture straight to it.
    state->converter = std::make_unique<FrameConverter>(width, height, AV_PIX_FMT_RGB24);
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<PngSeriesSink>(new PngSeriesSink(std::move(state)));
}

std::string PngSeriesSink::Add(const FrameView& frame) {
    State& s = *m_state;
    std::string error;
    AVFrame* picture = s.converter->Convert(frame, error);
    if (picture == nullptr) {
        return error;
    }
    picture->pts = s.next;
    // Named before encoding so that the encoder's errors can say which picture failed.
    const std::string name = CFrameRecorder::PngFrameName(s.fileName, s.next);
    if (const int code = avcodec_send_frame(s.encoder, picture); code < 0) {
        return "cannot encode " + name + ": " + FfmpegError(code);
    }
    // The PNG encoder gives one packet, a whole file, per picture.
    if (const int code = avcodec_receive_packet(s.encoder, s.packet); code < 0) {
        // No second try is made: an encoder that asks for more input also ends up here as an
        // error.
        return "cannot encode " + name + ": " + FfmpegError(code);
    }
    error = WriteWholeFile(name, s.packet->data, static_cast<std::size_t>(s.packet->size));
    // Only after the write, because the packet owns the bytes being written.
    av_packet_unref(s.packet);
    ++s.next;
    return error;
}
