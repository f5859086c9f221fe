/*
 * Encodes frames as H.264 and packs them into an MP4 output that is put in place once complete.
 * Open builds container, encoder and output file inside one State; Add converts a frame, stamps it
 * with the next frame number and hands it to Encode; Finish drains the encoder, writes the trailer
 * and closes the output. A State destroyed before that point frees what it holds and discards the
 * target.
 */
#include "VideoSink.h"

#include "FfmpegError.h"
#include "FrameConverter.h"
#include "meshfile/ReplaceFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

struct VideoSink::State {
    std::string fileName;
    FileTarget target;
    AVFormatContext* container = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
    std::unique_ptr<FrameConverter> converter;
    std::int64_t nextPts = 0;
    bool fileOpen = false;
    bool finished = false;

    // Runs after a failure at any stage of Open as well, so members may still be null; the FFmpeg
    // free functions accept that. avformat_free_context does not close the output, hence the
    // separate close before it.
    ~State() {
        avcodec_free_context(&encoder);
        av_packet_free(&packet);
        if (container != nullptr) {
            if (fileOpen) {
                avio_closep(&container->pb);
            }
            avformat_free_context(container);
        }
        if (!finished) {
            Discard(target);
        }
    }

    // Sends `frame` (null: the end) and writes every packet the encoder gives back.
    std::string Encode(const AVFrame* frame) {
        if (const int code = avcodec_send_frame(encoder, frame); code < 0) {
            return "cannot encode a frame of " + fileName + ": " + FfmpegError(code);
        }
        // One frame may yield no packet or several. EAGAIN means the encoder wants more input and
        // EOF that it is drained; both are success. Emptying it here each time lets the next
        // avcodec_send_frame be accepted.
        for (;;) {
            const int code = avcodec_receive_packet(encoder, packet);
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) {
                return {};
            }
            if (code < 0) {
                return "cannot encode a frame of " + fileName + ": " + FfmpegError(code);
            }
            // The muxer may have replaced the stream's time base while writing the header. If it
            // chose 1/12800, time stamp 3 in units of 1/25 becomes 1536.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so the same one serves the
            // next round.
            if (const int written = av_interleaved_write_frame(container, packet); written < 0) {
                return "cannot write " + fileName + ": " + FfmpegError(written);
            }
        }
    }
};

namespace {

const AVCodec* FindH264Encoder() {
    if (const AVCodec* x264 = avcodec_find_encoder_by_name("libx264")) {
        return x264;
    }
    return avcodec_find_encoder(AV_CODEC_ID_H264);
}

} // namespace

VideoSink::VideoSink(std::unique_ptr<State> state) : m_state(std::move(state)) {}

// Defaulted here, where State is a complete type, because unique_ptr needs that to delete it.
VideoSink::~VideoSink() = default;

std::unique_ptr<VideoSink> VideoSink::Open(const std::string& fileName, int width, int height,
                                           int framesPerSecond, std::string& error) {
    auto state = std::make_unique<State>();
    State& s = *state;
    s.fileName = fileName;
    s.target = TargetFor(fileName);
    // A code of 0 gives the message alone, a negative one adds FFmpeg's text. The early return
    // then destroys the local State, which cleans up whatever was built so far.
    const auto fail = [&](const std::string& what, int code) {
        error = what + (code < 0 ? ": " + FfmpegError(code) : std::string());
        return nullptr;
    };
    if (s.target.writeName.empty()) {
        return fail("cannot create " + fileName, 0);
    }

    const AVCodec* codec = FindH264Encoder();
    if (codec == nullptr) {
        return fail("this FFmpeg has no H.264 encoder", 0);
    }
    // The temporary name has no .mp4 ending: the container is named.
    if (const int code = avformat_alloc_output_context2(&s.container, nullptr, "mp4", nullptr);
        code < 0 || s.container == nullptr) {
        return fail("cannot start an MP4 file", code);
    }
    s.stream = avformat_new_stream(s.container, nullptr);
    s.encoder = avcodec_alloc_context3(codec);
    s.packet = av_packet_alloc();
    if (s.stream == nullptr || s.encoder == nullptr || s.packet == nullptr) {
        return fail("out of memory", 0);
    }
    s.encoder->width = width;
    s.encoder->height = height;
    s.encoder->time_base = AVRational{1, framesPerSecond};
    s.encoder->framerate = AVRational{framesPerSecond, 1};
    s.encoder->pix_fmt = AV_PIX_FMT_YUV420P; // what common players decode
    s.encoder->gop_size = 2 * framesPerSecond;
    // MP4 stores the codec's parameter sets in its header rather than in the stream. The flag must
    // be set before avcodec_open2, which then produces them as extradata.
    if (s.container->oformat->flags & AVFMT_GLOBALHEADER) {
        s.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // These private options belong to libx264; another encoder keeps its own defaults.
    if (std::string(codec->name) == "libx264") {
        av_opt_set(s.encoder->priv_data, "preset", "veryfast", 0);
        av_opt_set(s.encoder->priv_data, "crf", "20", 0);
    }
    if (const int code = avcodec_open2(s.encoder, codec, nullptr); code < 0) {
        return fail("cannot start the H.264 encoder", code);
    }
    // Copied only after the encoder is open, since the extradata does not exist earlier.
    if (const int code = avcodec_parameters_from_context(s.stream->codecpar, s.encoder); code < 0) {
        return fail("cannot start the H.264 encoder", code);
    }
    s.stream->time_base = s.encoder->time_base;
    s.stream->avg_frame_rate = s.encoder->framerate;
    // The fast-start pass reopens the file by the container's name.
    s.container->url = av_strdup(s.target.writeName.c_str());
    if (s.container->url == nullptr) {
        return fail("out of memory", 0);
    }
    if (const int code = avio_open(&s.container->pb, s.target.writeName.c_str(), AVIO_FLAG_WRITE);
        code < 0) {
        return fail("cannot create " + fileName, code);
    }
    s.fileOpen = true;
    AVDictionary* options = nullptr;
    if (!s.target.direct) {
        // Playable while it downloads; the pass reads the file back, which a pipe cannot.
        av_dict_set(&options, "movflags", "+faststart", 0);
    }
    const int header = avformat_write_header(s.container, &options);
    // avformat_write_header leaves the options it did not use in the dictionary, so it is freed
    // before the result is checked.
    av_dict_free(&options);
    if (header < 0) {
        return fail("cannot write " + fileName, header);
    }
    s.converter = std::make_unique<FrameConverter>(width, height, AV_PIX_FMT_YUV420P);
    return std::unique_ptr<VideoSink>(new VideoSink(std::move(state)));
}

std::string VideoSink::Add(const FrameView& frame) {
    std::string error;
    AVFrame* picture = m_state->converter->Convert(frame, error);
    if (picture == nullptr) {
        return error;
    }
    // Counted in units of 1/framesPerSecond: at 25, frame 50 is shown at 2 s. A failed conversion
    // returns earlier and uses up no number.
    picture->pts = m_state->nextPts++;
    return m_state->Encode(picture);
}

std::string VideoSink::Finish() {
    State& s = *m_state;
    // The null frame makes the encoder release the pictures it was holding back; they must be
    // written before the trailer, which completes the file's index.
    if (std::string error = s.Encode(nullptr); !error.empty()) {
        return error;
    }
    if (const int code = av_write_trailer(s.container); code < 0) {
        return "cannot write " + s.fileName + ": " + FfmpegError(code);
    }
    // Cleared first because avio_closep gives up the handle even when it reports an error. Such an
    // error matters: buffered bytes may fail to reach the disk only now.
    s.fileOpen = false;
    if (const int code = avio_closep(&s.container->pb); code < 0) {
        return "cannot write " + s.fileName + ": " + FfmpegError(code);
    }
    s.finished = true;
    return PutInPlace(s.target, s.fileName);
}
