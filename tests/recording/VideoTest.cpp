// Recorded videos decode, with FFmpeg's own libraries, to the frames given,
// at their size and at 25 frames per second.
#include "DecodeSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Each entry becomes one run of the suite. The name ends up both in the test's name, where
// GoogleTest accepts only letters, digits and underscores, and in the name of its directory, so it
// has to be unique.
struct Layout {
    const char* name;
    FramePixels pixels;
    std::size_t padding; // bytes after each row
};

class Video : public ::testing::TestWithParam<Layout> {};

// The mean difference over all channels of two RGB24 pictures.
double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // The loop follows the length of a, so b must hold at least as many bytes. An empty a would
    // end in 0 / 0, which is NaN and fails a less-than check.
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(int(a[i]) - int(b[i]));
    }
    return sum / double(a.size());
}

TEST_P(Video, DecodesToTheFramesGivenAtTheirSizeAndRate) {
    const Layout layout = GetParam();
    constexpr int kWidth = 64;
    constexpr int kHeight = 48;
    constexpr int kFrames = 30;
    RecordingDir dir(std::string("video-") + layout.name);
    const std::string file = dir.File("clip.mp4");
    // The distance in bytes from one row to the next, padding included: 64 * 3 + 0 = 192 for Rgb,
    // 64 * 4 + 12 = 268 for RgbaPaddedRows. A recorder that ignored it would slant the padded
    // picture by 12 bytes a row.
    const std::size_t rowBytes =
        std::size_t{kWidth} * (layout.pixels == FramePixels::Rgba ? 4 : 3) + layout.padding;
    {
        CFrameRecorder recorder;
        ASSERT_EQ(recorder.Open(file, kWidth, kHeight), "");
        for (int frame = 0; frame < kFrames; ++frame) {
            const std::vector<std::uint8_t> pixels =
                TestPicture(kWidth, kHeight, frame, layout.pixels, rowBytes);
            ASSERT_EQ(recorder.AddFrame({pixels.data(), kWidth, kHeight, layout.pixels, rowBytes}),
                      "");
        }
        EXPECT_EQ(recorder.FrameCount(), kFrames);
        // 30 frames at 25 per second last 30 / 25 = 1.2 seconds.
        EXPECT_DOUBLE_EQ(recorder.RecordedSeconds(), 1.2);
        // One entry during the recording and just clip.mp4 after Close: the unfinished file is
        // neither joined by a second one nor left behind.
        EXPECT_EQ(dir.Names().size(), 1u) << "the video is written under a temporary name";
        ASSERT_EQ(recorder.Close(), "");
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"clip.mp4"});

    const DecodedFile decoded = DecodeFile(file);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.codec, "h264");
    EXPECT_EQ(decoded.width, kWidth);
    EXPECT_EQ(decoded.height, kHeight);
    EXPECT_EQ(decoded.frames, kFrames);
    EXPECT_DOUBLE_EQ(decoded.framesPerSecond, 25.0);
    // The first and the last frame, since the picture moves with the frame number: a dropped,
    // repeated or delayed frame would shift the last one.
    for (const int frame : {0, kFrames - 1}) {
        const std::vector<std::uint8_t>& rgb = decoded.rgb[frame];
        // Built as packed RGB whichever layout was recorded, because the decoder hands back RGB24
        // rows without padding.
        const std::vector<std::uint8_t> given =
            TestPicture(kWidth, kHeight, frame, FramePixels::Rgb);
        // H.264 at these settings need not return the exact bytes, so the pictures are compared by
        // their mean, with 6 of 255 steps allowed.
        EXPECT_LT(MeanDifference(rgb, given), 6.0) << "frame " << frame;
        // Rows top-down and channels in order: white top left, black bottom right.
        const auto at = [&](int x, int y) { return &rgb[(std::size_t(y) * kWidth + x) * 3]; };
        // The lambda finds a pixel in packed rows: (4, 4) starts at byte (4 * 64 + 4) * 3 = 780.
        // Four pixels in from the corner keeps clear of the block's blurred edges. The three
        // channels must add up to more than 690 of 765.
        EXPECT_GT(at(4, 4)[0] + at(4, 4)[1] + at(4, 4)[2], 3 * 230);
        EXPECT_LT(at(kWidth - 4, kHeight - 4)[0] + at(kWidth - 4, kHeight - 4)[1], 2 * 25);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, Video,
                         ::testing::Values(Layout{"Rgb", FramePixels::Rgb, 0},
                                           Layout{"RgbaPaddedRows", FramePixels::Rgba, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// There is no call to Close here: the inner block ends the recorder's life, and the file is
// decoded after that, so its frames can be there only if the destructor completed it.
TEST(VideoFinish, TheDestructorFinishesTheFile) {
    RecordingDir dir("video-destructor");
    const std::string file = dir.File("left open.mp4");
    {
        CFrameRecorder recorder;
        ASSERT_EQ(recorder.Open(file, 32, 32), "");
        for (int frame = 0; frame < 10; ++frame) {
            const std::vector<std::uint8_t> pixels = TestPicture(32, 32, frame, FramePixels::Rgb);
            // The layout and the row length are left to their defaults, which have to mean packed
            // RGB, as TestPicture makes it here.
            ASSERT_EQ(recorder.AddFrame({pixels.data(), 32, 32}), "");
        }
    }
    const DecodedFile decoded = DecodeFile(file);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.frames, 10);
}

// H.264 in yuv420p needs even sizes; other frame sizes are scaled to the recording's.
TEST(VideoFinish, OddSizesLoseTheirLastColumnAndRowAndOtherSizesAreScaled) {
    RecordingDir dir("video-odd");
    const std::string file = dir.File("odd.mp4");
    CFrameRecorder recorder;
    ASSERT_EQ(recorder.Open(file, 65, 49), "");
    // Both sizes are rounded down to even numbers, 65 to 64 and 49 to 48, and the recorder reports
    // the rounded ones.
    EXPECT_EQ(recorder.Width(), 64);
    EXPECT_EQ(recorder.Height(), 48);
    const std::vector<std::uint8_t> odd = TestPicture(65, 49, 0, FramePixels::Rgb);
    const std::vector<std::uint8_t> large = TestPicture(130, 98, 0, FramePixels::Rgb);
    ASSERT_EQ(recorder.AddFrame({odd.data(), 65, 49}), "");
    // Twice the opening size in both directions. It must be accepted and become the second frame
    // of the same 64 x 48 video.
    ASSERT_EQ(recorder.AddFrame({large.data(), 130, 98}), "");
    ASSERT_EQ(recorder.Close(), "");
    const DecodedFile decoded = DecodeFile(file);
    EXPECT_EQ(decoded.width, 64);
    EXPECT_EQ(decoded.height, 48);
    EXPECT_EQ(decoded.frames, 2);
}

TEST(VideoFinish, FailuresComeBackAsMessages) {
    RecordingDir dir("video-failures");
    // One recorder goes through all the failures in turn, which also shows that a failed Open
    // leaves it able to open the next file.
    CFrameRecorder recorder;
    const std::vector<std::uint8_t> pixels = TestPicture(16, 16, 0, FramePixels::Rgb);
    EXPECT_EQ(recorder.AddFrame({pixels.data(), 16, 16}), "no recording is open");
    // Closing with nothing open counts as success, so callers may close without asking first.
    EXPECT_EQ(recorder.Close(), "");

    const std::string missing = dir.File("no such folder/clip.mp4");
    // Looks for a part of the message only, so a reason may stand before or after it.
    EXPECT_NE(recorder.Open(missing, 16, 16).find("cannot create " + missing), std::string::npos);
    EXPECT_FALSE(recorder.IsOpen());
    // A width of 1 rounded down to an even number would leave no columns, so Open has to refuse
    // it.
    EXPECT_NE(recorder.Open(dir.File("tiny.mp4"), 1, 16), "");
    EXPECT_FALSE(recorder.IsOpen());

    ASSERT_EQ(recorder.Open(dir.File("clip.mp4"), 16, 16), "");
    // A frame without pixels ends the recording: the recorder is closed afterwards, not waiting
    // for a better frame.
    EXPECT_EQ(recorder.AddFrame({nullptr, 16, 16}), "an empty frame");
    EXPECT_FALSE(recorder.IsOpen());
    // The list also proves that the refused tiny.mp4 left no entry.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"clip.mp4"})
        << "the frames before a failure are kept, no temporary file is left";
}

} // namespace

namespace {

// A name that is no regular file is written directly; a link's target is replaced.
TEST(VideoFinish, ADeviceIsWrittenNotReplacedAndALinksTargetIsReplaced) {
    const std::vector<std::uint8_t> pixels = TestPicture(16, 16, 0, FramePixels::Rgb);
    {
        CFrameRecorder recorder;
        ASSERT_EQ(recorder.Open("/dev/null", 16, 16), "");
        ASSERT_EQ(recorder.AddFrame({pixels.data(), 16, 16}), "");
        EXPECT_EQ(recorder.Close(), "");
    }
    // Finishing by renaming a temporary file over the name would have turned the device into a
    // regular file.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    RecordingDir dir("video-link");
    const std::string link = dir.File("link.mp4");
    // The link dangles at this point, as clip.mp4 does not exist yet; the recording has to create
    // it.
    std::filesystem::create_symlink(dir.File("clip.mp4"), link);
    CFrameRecorder recorder;
    ASSERT_EQ(recorder.Open(link, 16, 16), "");
    ASSERT_EQ(recorder.AddFrame({pixels.data(), 16, 16}), "");
    ASSERT_EQ(recorder.Close(), "");
    // Both checks are needed: renaming over the link itself would keep a playable file at link.mp4
    // but lose the link and leave no clip.mp4.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(DecodeFile(dir.File("clip.mp4")).frames, 1);
}

// A link planted where a temporary file could be guessed never redirects a
// recording: neither the video's nor a picture's of a series.
TEST(VideoFinish, ALinkPlantedBesideTheFileIsNeverFollowed) {
    const std::vector<std::uint8_t> pixels = TestPicture(16, 16, 0, FramePixels::Rgb);
    RecordingDir dir("video-planted");
    const std::string victim = dir.File("victim.txt");
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // any recording starts.
    std::ofstream(victim) << "victim";
    const std::string pid = std::to_string(::getpid());
    for (const std::string& name : {std::string("rec.mp4"), std::string("rec.png")}) {
        SCOPED_TRACE(name);
        // A .png name stands for a numbered series, so the file to look for is that of picture 0;
        // a video is written under the name given.
        const std::string first = name.ends_with(".png")
                                      ? CFrameRecorder::PngFrameName(dir.File(name), 0)
                                      : dir.File(name);
        std::string link = first;
        // Gives a name such as rec.mp4.part-1234. The recorder runs in this process, so a
        // temporary name made from the process id would be exactly this one.
        link.append(".part-").append(pid);
        // A relative target is resolved from the link's own directory, so this points at the
        // victim beside it.
        std::filesystem::create_symlink("victim.txt", link);
        {
            CFrameRecorder recorder;
            ASSERT_EQ(recorder.Open(dir.File(name), 16, 16), "");
            ASSERT_EQ(recorder.AddFrame({pixels.data(), 16, 16}), "");
            ASSERT_EQ(recorder.Close(), "");
        }
        std::ifstream text(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(text), {}), "victim");
        EXPECT_TRUE(std::filesystem::is_regular_file(first));
        EXPECT_GT(std::filesystem::file_size(first), 0u);
    }
    EXPECT_EQ(DecodeFile(dir.File("rec.mp4")).frames, 1);
    // Nothing but the files, the victim and the planted links is left.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.File(""))) {
        ++entries;
    }
    // victim.txt, rec.mp4, the first picture of the series and the two planted links.
    EXPECT_EQ(entries, 5);
}

} // namespace
