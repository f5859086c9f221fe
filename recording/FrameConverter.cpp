/*
 * Converts each incoming RGB or RGBA frame to the encoder's size and pixel format with libswscale.
 * The scaler context and output picture are kept between calls, so a run of like frames allocates
 * little. Convert checks the frame first, then readies the context and picture, and writes last.
 */
#include "FrameConverter.h"

#include "FfmpegError.h"

extern "C" {
#include <libswscale/swscale.h>
}

FrameConverter::FrameConverter(int width, int height, AVPixelFormat target)
    : m_width(width), m_height(height), m_target(target) {}

FrameConverter::~FrameConverter() {
    sws_freeContext(m_context);
    av_frame_free(&m_picture);
}

AVFrame* FrameConverter::Convert(const FrameView& frame, std::string& error) {
    if (frame.pixels == nullptr || frame.width < 1 || frame.height < 1) {
        error = "an empty frame";
        return nullptr;
    }
    const int pixelBytes = frame.layout == FramePixels::Rgba ? 4 : 3;
    const std::size_t rowBytes =
        frame.rowBytes != 0 ? frame.rowBytes : std::size_t(frame.width) * pixelBytes;
    // The upper bound lets the row length fit the int stride passed to sws_scale below.
    if (rowBytes < std::size_t(frame.width) * pixelBytes || rowBytes > 0x7fffffff) {
        error = "a frame whose rows are shorter than its width";
        return nullptr;
    }
    // Cropping one column or row keeps every other pixel as it is.
    const bool crop = (frame.width == m_width || frame.width == m_width + 1) &&
                      (frame.height == m_height || frame.height == m_height + 1);
    // A 641 x 481 frame for a 640 x 480 picture is read as 640 x 480; the stride still spans 641
    // pixels, so each row starts in the right place.
    const int sourceWidth = crop ? m_width : frame.width;
    const int sourceHeight = crop ? m_height : frame.height;
    const AVPixelFormat source =
        frame.layout == FramePixels::Rgba ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
    // Reuses the context while all parameters match and replaces it otherwise. A cropped frame has
    // equal source and target sizes, so no resampling filter is needed.
    m_context =
        sws_getCachedContext(m_context, sourceWidth, sourceHeight, source, m_width, m_height,
                             m_target, crop ? SWS_POINT : SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (m_context == nullptr) {
        error = "the frame cannot be converted";
        return nullptr;
    }
    if (m_picture == nullptr) {
        m_picture = av_frame_alloc();
        if (m_picture == nullptr) {
            error = "out of memory";
            return nullptr;
        }
        m_picture->format = m_target;
        m_picture->width = m_width;
        m_picture->height = m_height;
        if (const int code = av_frame_get_buffer(m_picture, 0); code < 0) {
            error = FfmpegError(code);
            // Also sets m_picture to null, so the next call allocates afresh instead of using a
            // frame without a buffer.
            av_frame_free(&m_picture);
            return nullptr;
        }
    }
    // The encoder may still hold the previous picture.
    if (const int code = av_frame_make_writable(m_picture); code < 0) {
        error = FfmpegError(code);
        return nullptr;
    }
    const std::uint8_t* const planes[] = {frame.pixels};
    const int strides[] = {static_cast<int>(rowBytes)};
    sws_scale(m_context, planes, strides, 0, sourceHeight, m_picture->data, m_picture->linesize);
    return m_picture;
}
