// The reasons the Qt-free code gives for a file it could not read, said in
// German and in English: each made by the code that reports it.
#include "app/ReasonText.h"

#include "app/language/Language.h"
#include "meshfile/state/StateFile.h"
#include "network/LatticeFromParameters.h"
#include "session/bodies/BodySource.h"
#include "session/bodies/SceneFile.h"
#include "session/history/LessonFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A file of `text` in a folder of its own; gone with the object.
class ScratchFile {
public:
    // The file is opened without QIODevice::Text, so line ends reach the disk as written, on
    // Windows too.
    ScratchFile(const char* name, const std::string& text) {
        m_path = m_dir.filePath(QString::fromLatin1(name)).toStdString();
        QFile file(QString::fromStdString(m_path));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.data(), static_cast<qint64>(text.size()));
        }
    }
    const std::string& Path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    std::string m_path;
};

// A state as the program writes it; `change` may spoil its settings first.
std::string StateText(const std::function<void(StateSettings&)>& change = {}) {
    StateSettings settings;
    settings.integrator = "explicit";
    // An empty std::function throws when called, so the default has to be tested. The change runs
    // last and may overwrite the integrator too; the lattice below comes from default parameters
    // of its own and does not see it.
    if (change) {
        change(settings);
    }
    return FormatState(*NewLatticeFrom(SimulationParameters{}), settings);
}

// `text` with the first `from` after `marker` replaced by `to`.
std::string Replaced(std::string text, const std::string& marker, const std::string& from,
                     const std::string& to) {
    // The search starts at the marker, so an equal value earlier in the text stays. With the
    // marker "GelvoraState", the first ">\n1\n" from there on becomes ">\n7\n", turning the stored
    // version 1 into 7. A missing marker gives npos, from which nothing is found, and the text
    // comes back unchanged.
    const std::size_t at = text.find(from, text.find(marker));
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Writes the text to disk and reads it back, since the reason comes from the file reader. The
// reason is taken out in the return statement, before the ScratchFile goes and its folder with it.
FileReason StateReason(const std::string& text) {
    const ScratchFile file("s.vtu", text);
    return ReadStateSnapshot(file.Path()).why;
}

FileReason SceneReason(const std::string& json) {
    const ScratchFile file("scene.json", json);
    const ReadScene read = ReadSceneFile(file.Path());
    // A scene can fail in two steps: while its text is read, or when its bodies are made. A
    // reading error ends it here, before anything is built.
    if (!read.error.empty()) {
        return read.why;
    }
    return BuildSceneWorld(read.scene, file.Path(), SimulationParameters{}, ImportSettings{}).why;
}

// One expected reason. The work sits in a function, so files are written and read when the test
// runs and not while the table is set up before main. The texts are compared byte for byte with
// the UTF-8 of toStdString().
struct Row {
    const char* name;
    std::function<FileReason()> make;
    const char* german;
    const char* english;
};

const Row kRows[] = {
    {"a state that cannot be opened",
     [] { return ReadStateSnapshot("/nonexistent/gelvora/s.vtu").why; },
     "Die Datei lässt sich nicht öffnen.", "The file cannot be opened."},
    {"a state that cannot be written",
     [] {
         FileReason why;
         WriteStateFile("/nonexistent/gelvora/s.vtu", MeshSnapshot{}, StateSettings{}, &why);
         return why;
     },
     "Die Datei lässt sich nicht anlegen.", "The file cannot be created."},
    {"no state at all", [] { return StateReason("hello"); },
     "Die Datei ist kein Zustand von Gelvora.", "The file is no Gelvora state."},
    {"a state of another layout",
     [] { return StateReason(Replaced(StateText(), "\"GelvoraState\"", ">\n1\n", ">\n7\n")); },
     "Der Zustand hat die Aufbauversion 7; dieses Programm liest Version 1.",
     "The state has layout version 7; this program reads version 1."},
    {"a damaged state",
     [] {
         // The first half keeps the head of the file, so it is still known as a state and gives
         // the damaged reason, where "hello" above is no state at all.
         const std::string text = StateText();
         return StateReason(text.substr(0, text.size() / 2));
     },
     "Der Zustand ist beschädigt: Seine Teile passen nicht zusammen.",
     "The state is damaged: its parts do not fit together."},
    {"a state's time increment of 0",
     [] {
         return StateReason(StateText([](StateSettings& s) { s.parameters.timeIncrement = 0; }));
     },
     "Der Wert 0 von „parameterTimeIncrement“ ist im Zustand nicht zulässig.",
     "The value 0 of “parameterTimeIncrement” is not allowed in a state."},
    {"a scene that is no JSON", [] { return SceneReason("{"); }, "Die Szene ist kein JSON-Text.",
     "The scene is no JSON text."},
    {"a scene's position of two numbers",
     [] { return SceneReason(R"({"bodies": [{"lattice": [2, 2, 2], "position": [1, 2]}]})"); },
     "„bodies[0].position“ braucht eine Liste von drei Zahlen.",
     "“bodies[0].position” needs a list of three numbers."},
    {"a scene's unknown key",
     [] { return SceneReason(R"({"bodies": [{"lattice": [2, 2, 2]}], "wind": 1})"); },
     "„wind“ ist kein Schlüssel einer Szene.", "“wind” is no key of a scene."},
    {"a scene's body that cannot be made",
     [] { return SceneReason(R"({"bodies": [{"file": "/nonexistent/gelvora/b.vtk"}]})"); },
     "Der Körper von „bodies[0].file“ lässt sich nicht anlegen. "
     "/nonexistent/gelvora/b.vtk: Die Datei lässt sich nicht öffnen.",
     "The body of “bodies[0].file” cannot be made. "
     "/nonexistent/gelvora/b.vtk: The file cannot be opened."},
    {"no lesson at all", [] { return ParseLesson("hello").why; },
     "Die Datei ist keine Lektion von Gelvora.", "The file is no Gelvora lesson."},
    {"a damaged lesson", [] { return ParseLesson("gelvora-lesson 1\n{}\n").why; },
     "Die Lektion ist beschädigt: Ihre Teile passen nicht zusammen.",
     "The lesson is damaged: its parts do not fit together."},
    {"a TetGen file without its partner",
     [] {
         // The folder is new and holds this one file, so m.ele is surely missing. The text is a
         // TetGen point list, one point with three coordinates, so that the partner is what is
         // lacking.
         const ScratchFile file("m.node", "1 3 0 0\n1 0 0 0\n");
         return MakeBody(BodySource::File(file.Path()), SimulationParameters{}, ImportSettings{})
             .why;
     },
     "Die zweite Datei des TetGen-Netzes (.node und .ele gehören zusammen) fehlt oder lässt sich "
     "nicht lesen.",
     "The second file of the TetGen mesh (.node and .ele belong together) is missing or cannot be "
     "read."},
    {"an import that is no mesh of its kind",
     [] {
         const ScratchFile file("junk.msh", "junk\n");
         return MakeBody(BodySource::File(file.Path()), SimulationParameters{}, ImportSettings{})
             .why;
     },
     "Der Inhalt ist kein gültiges Gmsh-Netz. (Zeile 1)",
     "The content is no valid Gmsh mesh. (line 1)"},
};

class ReasonTextTest : public ::testing::TestWithParam<Row> {
protected:
    // The installed language holds for the whole process and the test ends in English. TearDown
    // also runs after a failed ASSERT, so the next test starts in German either way.
    void TearDown() override { InstallLanguage(Language::German); }
};

TEST_P(ReasonTextTest, SaysTheCodeInEachLanguage) {
    const Row& row = GetParam();
    // The reason is made once and said twice, so it has to carry a code and values and no finished
    // sentence.
    const FileReason reason = row.make();
    ASSERT_NE(reason.code, ReasonCode::Unknown);
    InstallLanguage(Language::German);
    EXPECT_EQ(ReasonText(reason).toStdString(), row.german);
    ASSERT_TRUE(InstallLanguage(Language::English));
    EXPECT_EQ(ReasonText(reason).toStdString(), row.english);
}

INSTANTIATE_TEST_SUITE_P(Reasons, ReasonTextTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // GoogleTest takes letters, digits and underscores in a parameter's
                             // name and wants each name once. "a state's time increment of 0"
                             // becomes "a_state_s_time_increment_of_0"; two rows must therefore
                             // differ in more than their punctuation.
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 // std::isalnum is undefined for negative values, which a plain
                                 // char of a non-ASCII letter can be.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

// Numbers of bytes are sizes in the language's way; the file's name goes before the reason,
// as the English message has it.
TEST(ReasonWithFileTest, NamesTheFileAndWritesSizesAsTheLanguageDoes) {
    InstallLanguage(Language::German);
    // The values travel as decimal text. 1610612736 is 1.5 times 2^30, so it is written in GiB;
    // 805306368 is 768 times 2^20 and stays in MiB.
    const FileReason budget(ReasonCode::OverBudget, {"1610612736", "805306368"});
    // A default QLocale takes the default locale of this moment, so it has to come after
    // InstallLanguage.
    const QLocale numbers;
    EXPECT_EQ(ReasonText(budget),
              QStringLiteral("Dafür wären etwa %1 Arbeitsspeicher nötig; das Speicherbudget "
                             "beträgt %2.")
                  .arg(numbers.formattedDataSize(1610612736, 1),
                       numbers.formattedDataSize(805306368, 1)));
    // Both sides above use the same formatting, so this pins the unit itself; only the first size
    // is large enough for it.
    EXPECT_TRUE(ReasonText(budget).contains(QStringLiteral("GiB")))
        << ReasonText(budget).toStdString();
    FileReason opened(ReasonCode::CannotOpen);
    opened.file = "/tmp/a.vtu";
    EXPECT_EQ(ReasonWithFile(opened).toStdString(),
              QDir::toNativeSeparators(QStringLiteral("/tmp/a.vtu")).toStdString() +
                  ": Die Datei lässt sich nicht öffnen.");
    // A reason without a code says the English message it came with.
    EXPECT_EQ(ReasonWithFile(FileReason{}, "as it was").toStdString(), "as it was");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv); // the translations need one
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
