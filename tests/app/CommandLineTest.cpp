// The window's command line: what each option sets, and that every bad value
// is refused with a one-line message.
#include "app/CommandLine.h"

#include "res/CommandIds.h"
#include "session/scenes/DemoNames.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Builds the argument list as the parser takes it, without a program name in front. Each word
// stays one element, even an empty one, so a missing value and an empty value can be tested apart.
QStringList Args(std::initializer_list<const char*> words) {
    QStringList list;
    for (const char* word : words) {
        list.append(QString::fromUtf8(word));
    }
    return list;
}

// Mixes options of three, one and no leading words: the parser must take exactly as many values as
// each option needs, or the trailing a.dat would be swallowed by --record or a number read as the
// file.
TEST(CommandLineTest, OptionsAndFileTogether) {
    const CommandLineInfo info =
        ParseCommandLine(Args({"--lattice", "32", "16", "8", "--propagate", "maximal",
                               "--quit-after", "2.5", "--record", "run.mp4", "a.dat"}));
    ASSERT_TRUE(info.error.isEmpty()) << info.error.toStdString();
    ASSERT_TRUE(info.lattice.has_value());
    EXPECT_EQ(*info.lattice, (std::array<int, 3>{32, 16, 8}));
    EXPECT_EQ(info.propagate, PropagationSpeed::Maximum);
    EXPECT_EQ(info.quitAfter, 2.5);
    EXPECT_EQ(info.fileName, QStringLiteral("a.dat"));
    EXPECT_TRUE(info.screenshotPath.isEmpty());
    EXPECT_EQ(info.recordPath, QStringLiteral("run.mp4"));
}

// Cuts and passes share one list because their order matters: a cut made after five passes meets a
// different mesh than one made before. The other options land in fields of their own and leave no
// entry in that list. Negative values such as -1 and -20 must be read as numbers, not as the start
// of another option.
TEST(CommandLineTest, StagingOptionsKeepTheirOrder) {
    // Each option with its values.
    const QStringList args =
        Args({"--tear-strain", "0.3"}) + Args({"--demo", "full-gall-bladder"}) +
        Args({"--force", "7", "-1", "0", "2.5"}) + Args({"--turn", "30", "-20", "--fit"}) +
        Args({"--cut", "10", "20", "-30", "40"}) + Args({"--passes", "5"}) +
        Args({"--cut", "1", "2", "3", "4"}) + Args({"--strain"});
    const CommandLineInfo info = ParseCommandLine(args);
    ASSERT_TRUE(info.error.isEmpty()) << info.error.toStdString();
    // 0.3 has no exact binary form, so the expected value is the float literal; a double 0.3 would
    // not compare equal to it.
    EXPECT_EQ(info.tearStrain, 0.3f);
    ASSERT_TRUE(info.demo.has_value());
    ASSERT_EQ(info.forces.size(), 1u);
    EXPECT_EQ(info.forces[0].node, 7);
    EXPECT_EQ(info.forces[0].force, (std::array<float, 3>{-1.0f, 0.0f, 2.5f}));
    EXPECT_EQ(info.turn, (std::array<float, 2>{30.0f, -20.0f}));
    EXPECT_TRUE(info.fit);
    // Fatal on a wrong size, since the indexing below would otherwise run past the end.
    ASSERT_EQ(info.stage.size(), 3u);
    EXPECT_EQ(info.stage[0].stroke, (std::array<int, 4>{10, 20, -30, 40}));
    EXPECT_EQ(info.stage[1].passes, 5);
    // An entry of passes carries no stroke, which is how it is told from a cut.
    EXPECT_FALSE(info.stage[1].stroke.has_value());
    EXPECT_EQ(info.stage[2].stroke, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_TRUE(info.strain);
    EXPECT_TRUE(info.fileName.isEmpty());
}

// The window takes any lattice the machine can hold, beyond the parameter
// dialog's 100,000 nodes.
TEST(CommandLineTest, LatticeLargerThanTheDialogAllows) {
    // 64 x 64 x 64 is 262,144 nodes, well over the dialog's limit.
    const CommandLineInfo info = ParseCommandLine(Args({"--lattice", "64", "64", "64"}));
    ASSERT_TRUE(info.error.isEmpty()) << info.error.toStdString();
    EXPECT_EQ(*info.lattice, (std::array<int, 3>{64, 64, 64}));
    // 4000 cubed is 64 billion nodes, a count that no longer fits in 32 bits. The message has to
    // speak of memory, so a plain "bad number" error would not pass.
    const CommandLineInfo huge = ParseCommandLine(Args({"--lattice", "4000", "4000", "4000"}));
    EXPECT_TRUE(huge.error.contains(QStringLiteral("MiB"))) << huge.error.toStdString();
}

TEST(CommandLineTest, EverySpeedByItsName) {
    // Five speeds in six rows: the last repeats real time with a capital letter, so the name must
    // be matched without regard to that difference.
    const std::pair<const char*, PropagationSpeed> speeds[] = {
        {"viertel", PropagationSpeed::Quarter}, {"echtzeit", PropagationSpeed::RealTime},
        {"4x", PropagationSpeed::Four},         {"16x", PropagationSpeed::Sixteen},
        {"maximal", PropagationSpeed::Maximum}, {"Echtzeit", PropagationSpeed::RealTime},
    };
    for (const auto& [name, speed] : speeds) {
        const CommandLineInfo info = ParseCommandLine(Args({"--propagate", name}));
        EXPECT_TRUE(info.error.isEmpty()) << name;
        EXPECT_EQ(info.propagate, speed) << name;
    }
}

TEST(CommandLineTest, NothingGivenRunsTheDefaultWindow) {
    const CommandLineInfo info = ParseCommandLine({});
    EXPECT_TRUE(info.error.isEmpty());
    // One check covers three optionals: the expression is false only when all of them are empty,
    // so an option left out stays distinct from one given.
    EXPECT_FALSE(info.lattice || info.propagate || info.quitAfter);
    EXPECT_TRUE(info.fileName.isEmpty());
}

TEST(CommandLineTest, BadValuesAreRefusedInOneLine) {
    // The rows cover missing values, too few values, text that is no number, fractions where
    // integers are needed, numbers out of range, unknown names and a second file. The words nan
    // and inf can be read as floating-point numbers, so a successful conversion alone is not
    // enough to accept them. A force may have negative components, but its node may not be
    // negative.
    const std::initializer_list<const char*> bad[] = {
        {"--lattice"},
        {"--lattice", "4", "4"},
        {"--lattice", "4", "x", "4"},
        {"--lattice", "0", "4", "4"},
        {"--lattice", "-2", "4", "4"},
        {"--lattice", "100000", "100000", "100000"}, // more than any machine holds
        {"--lattice", "4.5", "4", "4"},
        {"--propagate"},
        {"--propagate", "schnell"},
        {"--quit-after"},
        {"--quit-after", "0"},
        {"--quit-after", "-1"},
        {"--quit-after", "abc"},
        {"--quit-after", "nan"},
        {"--quit-after", "inf"},
        {"--screenshot"},
        {"--record"},
        {"--record", ""},
        {"--speed", "4x"},
        {"--tear-strain", "0"},
        {"--tear-strain", "x"},
        {"--demo", "explode"},
        {"--force", "-1", "0", "0", "1"},
        {"--force", "3", "0", "nan", "1"},
        {"--force", "3", "0", "1"},
        {"--cut", "1", "2", "3"},
        {"--cut", "1", "2", "3", "4.5"},
        {"--passes", "0"},
        {"--turn", "30"},
        {"--turn", "30", "inf"},
        {"a.dat", "b.dat"},
    };
    for (const auto& words : bad) {
        const QStringList args = Args(words);
        const CommandLineInfo info = ParseCommandLine(args);
        // Not fatal, so the remaining rows still run; the joined words in the message tell which
        // row failed.
        EXPECT_FALSE(info.error.isEmpty()) << args.join(' ').toStdString();
        EXPECT_FALSE(info.error.contains('\n')) << info.error.toStdString();
    }
}

// Every name of the demonstrations' table runs one of the Demos menu's
// commands, each name its own.
TEST(CommandLineTest, EveryNameOfTheDemonstrationTableRunsItsOwnMenuCommand) {
    std::set<int> commands;
    for (const DemonstrationName& entry : kDemonstrationNames) {
        const CommandLineInfo info =
            ParseCommandLine({QStringLiteral("--demo"), QString::fromLatin1(entry.name)});
        ASSERT_TRUE(info.error.isEmpty()) << info.error.toStdString();
        ASSERT_TRUE(info.demo.has_value()) << entry.name;
        // The set drops duplicates, so the comparison below fails both when one of the four
        // commands is reached by no name and when a name leads to a command outside them.
        commands.insert(*info.demo);
    }
    EXPECT_EQ(commands,
              (std::set<int>{res::ID_DEMO_ROTATION, res::ID_DEMO_CRASH,
                             res::ID_DEMO_FULL_GALL_BLADDER, res::ID_DEMO_EMPTY_GALL_BLADDER}));
}

} // namespace
