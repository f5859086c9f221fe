// A name ending in .png records a numbered series of pictures that read back
// exactly as given.
#include "DecodeSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PngSeries, WritesNumberedPicturesThatReadBackExactly) {
    RecordingDir dir("png");
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    // Each row is 168 bytes long, of which 160 hold pixels, so the recorder has to step by the row
    // length and not by the width.
    constexpr std::size_t kRowBytes = kWidth * 4 + 8;
    CFrameRecorder recorder;
    ASSERT_EQ(recorder.Open(dir.File("shot.png"), kWidth, kHeight), "");
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<std::uint8_t> pixels =
            TestPicture(kWidth, kHeight, frame, FramePixels::Rgba, kRowBytes);
        ASSERT_EQ(recorder.AddFrame({pixels.data(), kWidth, kHeight, FramePixels::Rgba, kRowBytes}),
                  "");
    }
    ASSERT_EQ(recorder.Close(), "");
    // The whole listing is compared, so an extra or leftover file fails as well as a missing one.
    EXPECT_EQ(dir.Names(),
              (std::vector<std::string>{"shot-0000.png", "shot-0001.png", "shot-0002.png"}));
    for (int frame = 0; frame < 3; ++frame) {
        const DecodedFile decoded =
            DecodeFile(CFrameRecorder::PngFrameName(dir.File("shot.png"), frame));
        ASSERT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.codec, "png");
        EXPECT_EQ(decoded.width, kWidth);
        EXPECT_EQ(decoded.height, kHeight);
        // This has to stop the test on failure, since rgb[0] is read next.
        ASSERT_EQ(decoded.frames, 1);
        // The input was padded Rgba, the comparison picture is packed Rgb. Both share the first
        // three channels, and PNG is lossless, so a difference of 0 can be demanded.
        EXPECT_EQ(LargestDifference(decoded.rgb[0],
                                    TestPicture(kWidth, kHeight, frame, FramePixels::Rgb)),
                  0)
            << "frame " << frame;
    }
}

TEST(PngSeries, NamesAndFailures) {
    EXPECT_TRUE(CFrameRecorder::IsPngSeries("a/Shot.PNG"));
    EXPECT_FALSE(CFrameRecorder::IsPngSeries("clip.mp4"));
    EXPECT_FALSE(CFrameRecorder::IsPngSeries("png"));
    EXPECT_EQ(CFrameRecorder::PngFrameName("a b/shot.png", 7), "a b/shot-0007.png");
    // Four digits are a minimum: 7 becomes 0007, while 12345 is written in full. The extension
    // keeps its case.
    EXPECT_EQ(CFrameRecorder::PngFrameName("x.PNG", 12345), "x-12345.PNG");

    RecordingDir dir("png-failures");
    CFrameRecorder recorder;
    const std::string missing = dir.File("no such folder/shot.png");
    // The message names the first numbered picture, not the series name that was passed in.
    EXPECT_EQ(recorder.Open(missing, 8, 8),
              "cannot create " + dir.File("no such folder/shot-0000.png"));
    EXPECT_FALSE(recorder.IsOpen());
}

} // namespace
