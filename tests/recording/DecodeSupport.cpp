/*
 * Reads recorded files back through FFmpeg, paints the pictures that get recorded and compares
 * pixels, so that a test can hold a recording against its input. DecodeFile opens the container,
 * picks a video stream and feeds its packets to the codec; a local Decoder owns the FFmpeg objects
 * and appends each frame that comes out to the DecodedFile as RGB24. Failures to open come back as
 * text in its error field. RecordingDir gives a test a directory named after its tag and the
 * process id.
 */
#include "DecodeSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {

struct Decoder {
    AVFormatContext* input = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* toRgb = nullptr;
    ~Decoder() {
        sws_freeContext(toRgb);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&input);
    }

    void Keep(DecodedFile& out) {
        // The context is reused while size and pixel format stay the same and rebuilt when they
        // change. Source and target sizes are equal, so nothing is resized.
        toRgb = sws_getCachedContext(
            toRgb, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
            frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
        std::vector<std::uint8_t> rgb(std::size_t(frame->width) * frame->height * 3);
        std::uint8_t* planes[] = {rgb.data()};
        // Rows are packed without padding: a frame 40 pixels wide has a stride of 120 bytes, the
        // same as TestPicture gives for Rgb with rowBytes 0.
        const int strides[] = {frame->width * 3};
        sws_scale(toRgb, frame->data, frame->linesize, 0, frame->height, planes, strides);
        out.rgb.push_back(std::move(rgb));
        ++out.frames;
    }
    void Drain(DecodedFile& out) {
        // A packet may yield no frame or several, so frames are taken until the codec returns
        // anything but 0.
        while (avcodec_receive_frame(codec, frame) == 0) {
            Keep(out);
        }
    }
};

} // namespace

DecodedFile DecodeFile(const std::string& fileName) {
    DecodedFile out;
    Decoder d;
    if (avformat_open_input(&d.input, fileName.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(d.input, nullptr) < 0) {
        out.error = "cannot open " + fileName;
        return out;
    }
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(d.input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || codec == nullptr) {
        out.error = "no video stream";
        return out;
    }
    const AVStream* stream = d.input->streams[index];
    d.codec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(d.codec, stream->codecpar);
    if (avcodec_open2(d.codec, codec, nullptr) < 0) {
        out.error = "cannot open the decoder";
        return out;
    }
    out.codec = codec->name;
    out.width = d.codec->width;
    out.height = d.codec->height;
    out.framesPerSecond = av_q2d(stream->avg_frame_rate);
    while (av_read_frame(d.input, d.packet) >= 0) {
        if (d.packet->stream_index == index) {
            avcodec_send_packet(d.codec, d.packet);
            d.Drain(out);
        }
        av_packet_unref(d.packet);
    }
    // A null packet tells the codec that the input has ended. Frames it held back for reordering
    // come out only now, so without this step the last ones could be missing.
    avcodec_send_packet(d.codec, nullptr);
    d.Drain(out);
    return out;
}

std::vector<std::uint8_t> TestPicture(int width, int height, int frame, FramePixels layout,
                                      std::size_t rowBytes) {
    const int pixelBytes = layout == FramePixels::Rgba ? 4 : 3;
    if (rowBytes == 0) {
        rowBytes = std::size_t(width) * pixelBytes;
    }
    // Bytes between the last pixel and the end of a row keep 0x5a, so a reader that ignores the
    // row length picks up wrong colours.
    std::vector<std::uint8_t> pixels(rowBytes * height, 0x5a);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[y * rowBytes + std::size_t(x) * pixelBytes];
            // For 40 x 30 the white block covers x below 10 and y below 7, the black one x from 30
            // and y from 23.
            const bool topLeft = x < width / 4 && y < height / 4;
            const bool bottomRight = x >= width - width / 4 && y >= height - height / 4;
            // The cast wraps at 256: x = 63 in frame 29 gives 252 + 232 = 484, stored as 228.
            p[0] = topLeft ? 255 : bottomRight ? 0 : static_cast<std::uint8_t>(4 * x + 8 * frame);
            p[1] = topLeft ? 255 : bottomRight ? 0 : static_cast<std::uint8_t>(4 * y);
            p[2] = topLeft ? 255 : bottomRight ? 0 : 128;
            if (pixelBytes == 4) {
                p[3] = static_cast<std::uint8_t>(x); // alpha is not recorded
            }
        }
    }
    return pixels;
}

int LargestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) {
        // One more than two bytes can differ, so pictures of unequal size fail even the loosest
        // limit.
        return 256;
    }
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    }
    return largest;
}

RecordingDir::RecordingDir(const std::string& tag)
    : m_path(std::filesystem::temp_directory_path() /
             ("gelvora-recording-" + tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

RecordingDir::~RecordingDir() {
    std::error_code ignored;
    // The overload with an error code reports failure without throwing a filesystem error out of
    // the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> RecordingDir::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory is listed in no particular order, so sorting lets tests compare against a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}
