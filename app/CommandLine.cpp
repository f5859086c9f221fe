/*
 * Turns the argument list into one CommandLineInfo, carrying out nothing itself: CGelvoraApp acts
 * on the result later. ParseCommandLine walks the list once and handles each option in place,
 * through a Read… helper, or through ReadStaging for the options that set up the picture. Helpers
 * find their values relative to the option's index, and that index must end on the last value
 * used, because the loop then steps past it. The first problem sets info.error and ends the walk,
 * so the other fields may be half filled and the error has to be checked first.
 */
#include "app/CommandLine.h"

#include "budget/MemoryBudget.h"
#include "network/MeshMemory.h"
#include "network/SimulationParameters.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "session/scenes/DemoNames.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Entry i names kAllSpeeds[i], so both lists must keep the same order; the assertion below
// compares only their lengths.
constexpr const char* kSpeedNames[] = {"viertel", "echtzeit", "4x", "16x", "maximal"};
static_assert(std::size(kSpeedNames) == kAllSpeeds.size());

QString SpeedList(const QString& separator) {
    QStringList names;
    for (const char* name : kSpeedNames) {
        names.append(QString::fromLatin1(name));
    }
    return names.join(separator);
}

// Upper and lower case count as equal, so "4X" matches entry 2 and gives kAllSpeeds[2]. An unknown
// name gives nullopt, which ReadSpeed turns into the error.
std::optional<PropagationSpeed> SpeedFromName(const QString& name) {
    for (std::size_t i = 0; i < kAllSpeeds.size(); ++i) {
        if (name.compare(QLatin1String(kSpeedNames[i]), Qt::CaseInsensitive) == 0) {
            return kAllSpeeds[i];
        }
    }
    return std::nullopt;
}

// True when option `arguments[at]` is followed by `count` values; otherwise
// false with info.error set.
bool HasValues(const QStringList& arguments, int at, int count, CommandLineInfo& info,
               const QString& what) {
    // The last value sits at index at + count. With --lattice at 0 and three values the list needs
    // four entries: 3 < 4 passes, 3 < 3 does not. Only the number of entries is checked, so a
    // following option counts as a value here and is left to the conversion to refuse.
    if (at + count < arguments.size()) {
        return true;
    }
    // Both texts go into one arg call, so a "%2" typed by the user is not taken for a placeholder.
    info.error = res::QtString(res::IDS_OPTION_NEEDS).arg(arguments[at], what);
    return false;
}

bool ReadLattice(const QStringList& arguments, int at, CommandLineInfo& info) {
    const QString what = res::QtString(res::IDS_LATTICE_VALUES);
    if (!HasValues(arguments, at, 3, info, what)) {
        return false;
    }
    std::array<int, 3> sizes{};
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const int size = arguments[at + 1 + k].toInt(&ok);
        // Sizes below 1 must stop here, since a negative one would become a huge number in the
        // unsigned product below.
        if (!ok || size < 1) {
            info.error = res::QtString(res::IDS_OPTION_NEEDS_NOT)
                             .arg(arguments[at], what, arguments[at + 1 + k]);
            return false;
        }
        sizes[static_cast<std::size_t>(k)] = size;
    }
    // Whatever the memory budget holds, as in the runner (the parameter dialog
    // keeps its own limit).
    const SimulationParameters defaults;
    // Three large sizes can wrap around even in 64 bits, so this product is used only when the
    // floating-point check below finds it countable.
    const auto nodes = static_cast<std::uint64_t>(sizes[0]) * static_cast<std::uint64_t>(sizes[1]) *
                       static_cast<std::uint64_t>(sizes[2]);
    // Past 10^15 nodes no machine holds the lattice (and the counts could overflow).
    const bool countable = static_cast<double>(sizes[0]) * sizes[1] * sizes[2] <= 1e15;
    // An uncountable lattice gets the largest 64-bit value, which exceeds every smaller budget and
    // so takes the same error path; the message then shows 2^64 / 2^20 = 17592186044416 MiB.
    const std::uint64_t needed =
        countable ? EstimateMeshBytes(nodes, LatticeSpringCount(sizes[0], sizes[1], sizes[2],
                                                                defaults.diagonalSprings))
                  : std::numeric_limits<std::uint64_t>::max();
    // InitInstance sets the cap from the settings before it parses the command line, so that the
    // cap is in place when the budget is asked for here.
    const std::uint64_t budget = MemoryBudgetBytes();
    if (needed > budget) {
        constexpr double kMiB = 1024.0 * 1024.0;
        info.error = res::QtString(res::IDS_LATTICE_TOO_LARGE)
                         .arg(sizes[0])
                         .arg(sizes[1])
                         .arg(sizes[2])
                         .arg(static_cast<double>(needed) / kMiB, 0, 'f', 0)
                         .arg(static_cast<double>(budget) / kMiB, 0, 'f', 0);
        return false;
    }
    // Stored only after every check, so a refused lattice leaves info.lattice empty.
    info.lattice = sizes;
    return true;
}

bool ReadSpeed(const QStringList& arguments, int at, CommandLineInfo& info) {
    const QString what = res::QtString(res::IDS_SPEED_VALUE).arg(SpeedList(QStringLiteral(", ")));
    if (!HasValues(arguments, at, 1, info, what)) {
        return false;
    }
    info.propagate = SpeedFromName(arguments[at + 1]);
    if (!info.propagate) {
        info.error =
            res::QtString(res::IDS_OPTION_NEEDS_NOT).arg(arguments[at], what, arguments[at + 1]);
        return false;
    }
    return true;
}

bool ReadQuitAfter(const QStringList& arguments, int at, CommandLineInfo& info) {
    const QString what = res::QtString(res::IDS_SECONDS_VALUE);
    if (!HasValues(arguments, at, 1, info, what)) {
        return false;
    }
    bool ok = false;
    // The conversion accepts "nan" as a number, and NaN fails neither range comparison, hence the
    // separate test for finite values. Exactly 86400 is still accepted.
    const double seconds = arguments[at + 1].toDouble(&ok);
    // Past a day a timer of milliseconds no longer holds it.
    if (!ok || !std::isfinite(seconds) || seconds <= 0.0 || seconds > 86400.0) {
        info.error = res::QtString(res::IDS_QUIT_AFTER_NOT).arg(what, arguments[at + 1]);
        return false;
    }
    info.quitAfter = seconds;
    return true;
}

// The Demos menu's command of each demonstration.
int DemoCommand(Demonstration demonstration) {
    switch (demonstration) {
    case Demonstration::Rotation:
        return res::ID_DEMO_ROTATION;
    case Demonstration::Crash:
        return res::ID_DEMO_CRASH;
    case Demonstration::FullGallBladder:
        return res::ID_DEMO_FULL_GALL_BLADDER;
    case Demonstration::EmptyGallBladder:
        return res::ID_DEMO_EMPTY_GALL_BLADDER;
    }
    return res::ID_DEMO_ROTATION;
}

// Reads `count` numbers after option `arguments[at]` with `read` (a QString
// to-number call taking an ok flag); false with info.error set when one is
// missing, not a number or refused by `accept`.
template <class T, class Read, class Accept>
bool ReadNumbers(const QStringList& arguments, int at, int count, const QString& what,
                 CommandLineInfo& info, T* values, Read read, Accept accept) {
    if (!HasValues(arguments, at, count, info, what)) {
        return false;
    }
    // Values are written one at a time, so a failure at the second leaves the first already
    // overwritten. Callers therefore pass local variables and copy them into info only on success.
    for (int k = 0; k < count; ++k) {
        bool ok = false;
        const QString& text = arguments[at + 1 + k];
        const T value = read(text, &ok);
        if (!ok || !accept(k, value)) {
            info.error = res::QtString(res::IDS_OPTION_NEEDS_NOT).arg(arguments[at], what, text);
            return false;
        }
        values[k] = value;
    }
    return true;
}

// These wrappers give the conversions the read(text, &ok) form that ReadNumbers calls; toInt and
// toFloat are member functions and can't be passed that way directly.
const auto kReadInt = [](const QString& text, bool* ok) { return text.toInt(ok); };
const auto kReadFloat = [](const QString& text, bool* ok) { return text.toFloat(ok); };
// toFloat reports success for "inf" and "nan" too, so they have to be refused separately.
const auto kFinite = [](int, float value) { return std::isfinite(value); };

// The staging options; false when `argument` is none of them. `i` moves past the values.
bool ReadStaging(const QStringList& arguments, int& i, CommandLineInfo& info) {
    // True means only that the option was recognised: bad values also return true, with info.error
    // set, and the caller must look at it. `i` moves on even then, which does no harm because
    // parsing stops at the error.
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--strain")) {
        info.strain = true;
    } else if (argument == QLatin1String("--fit")) {
        info.fit = true;
    } else if (argument == QLatin1String("--tear-strain")) {
        float strain = 0.0f;
        if (ReadNumbers(arguments, i, 1, res::QtString(res::IDS_TEAR_STRAIN_VALUE), info, &strain,
                        kReadFloat, [](int, float v) { return v > 0.0f; })) {
            info.tearStrain = strain;
        }
        i += 1;
    } else if (argument == QLatin1String("--demo")) {
        const QString what =
            res::QtString(res::IDS_DEMO_VALUE).arg(QString::fromStdString(DemonstrationNameList()));
        if (HasValues(arguments, i, 1, info, what)) {
            if (const std::optional<Demonstration> demonstration =
                    DemonstrationNamed(arguments[i + 1].toStdString())) {
                // Kept as a menu command id because StageCommandLinePicture hands it to the
                // frame's OnCommand.
                info.demo = DemoCommand(*demonstration);
            }
            if (!info.demo) {
                info.error =
                    res::QtString(res::IDS_OPTION_NEEDS_NOT).arg(argument, what, arguments[i + 1]);
            }
        }
        i += 1;
    } else if (argument == QLatin1String("--force")) {
        int node = 0;
        CommandLineInfo::Force force;
        const QString what = res::QtString(res::IDS_FORCE_VALUES);
        // The node is an integer and the components are floats, so they are read in two calls. In
        // "--force 12 0 0 -5" the first reads 12 at i + 1, the second starts from there and reads
        // 0, 0, -5 at i + 2 to i + 4. If the node is refused, && skips the second call and the
        // first error stays.
        if (ReadNumbers(arguments, i, 1, what, info, &node, kReadInt,
                        [](int, int v) { return v >= 0; }) &&
            ReadNumbers(arguments, i + 1, 3, what, info, force.force.data(), kReadFloat, kFinite)) {
            force.node = node;
            // Repeated --force options add up, whereas a repeated --turn or --tear-strain replaces
            // the earlier value.
            info.forces.push_back(force);
        }
        i += 4;
    } else if (argument == QLatin1String("--turn")) {
        std::array<float, 2> angles{};
        if (ReadNumbers(arguments, i, 2, res::QtString(res::IDS_TURN_VALUES), info, angles.data(),
                        kReadFloat, kFinite)) {
            info.turn = angles;
        }
        i += 2;
    } else if (argument == QLatin1String("--cut")) {
        std::array<int, 4> stroke{};
        if (ReadNumbers(arguments, i, 4, res::QtString(res::IDS_CUT_VALUES), info, stroke.data(),
                        kReadInt, [](int, int) { return true; })) {
            // Strokes and passes share one list to keep their order: a cut, "--passes 10" and
            // another cut become three steps. Each step fills one member and leaves the other at
            // nullopt or 0, so that the staging loop does one thing per step.
            info.stage.push_back({stroke, 0});
        }
        i += 4;
    } else if (argument == QLatin1String("--passes")) {
        int passes = 0;
        if (ReadNumbers(arguments, i, 1, res::QtString(res::IDS_PASSES_VALUE), info, &passes,
                        kReadInt, [](int, int v) { return v >= 1; })) {
            info.stage.push_back({std::nullopt, passes});
        }
        i += 1;
    } else {
        // Neither `i` nor info has changed at this point, so ParseCommandLine can go on trying its
        // remaining branches.
        return false;
    }
    return true;
}

} // namespace

CommandLineInfo ParseCommandLine(const QStringList& arguments) {
    CommandLineInfo info;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--screenshot")) {
            // An empty path is refused because an empty screenshotPath means that no screenshot
            // was asked for.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                info.error = res::QtString(res::IDS_SCREENSHOT_NEEDS);
                return info;
            }
            info.screenshotPath = arguments[++i];
        } else if (argument == QLatin1String("--lesson-out") ||
                   argument == QLatin1String("--state-out")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                info.error =
                    QCoreApplication::translate("CommandLine", "%1 braucht den Namen einer Datei.")
                        .arg(argument);
                return info;
            }
            (argument == QLatin1String("--lesson-out") ? info.lessonOut : info.stateOut) =
                arguments[++i];
        } else if (argument == QLatin1String("--record")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                info.error = res::QtString(res::IDS_RECORD_NEEDS);
                return info;
            }
            info.recordPath = arguments[++i];
        } else if (argument == QLatin1String("--lattice")) {
            if (!ReadLattice(arguments, i, info)) {
                return info;
            }
            // ReadLattice gets the index by value, so its three values are skipped here.
            i += 3;
        } else if (argument == QLatin1String("--propagate")) {
            if (!ReadSpeed(arguments, i, info)) {
                return info;
            }
            ++i;
        } else if (argument == QLatin1String("--language")) {
            const QString what =
                QCoreApplication::translate("CommandLine", "eine Sprache (de, en)");
            if (!HasValues(arguments, i, 1, info, what)) {
                return info;
            }
            // InitInstance has already installed a language by way of LanguageArgument, so the
            // messages here appear in it; this branch checks the name and reports an unknown one.
            info.language = LanguageNamed(arguments[i + 1]);
            if (!info.language) {
                info.error =
                    res::QtString(res::IDS_OPTION_NEEDS_NOT).arg(argument, what, arguments[i + 1]);
                return info;
            }
            ++i;
        } else if (argument == QLatin1String("--quit-after")) {
            if (!ReadQuitAfter(arguments, i, info)) {
                return info;
            }
            ++i;
        } else if (ReadStaging(arguments, i, info)) {
            if (!info.error.isEmpty()) {
                return info;
            }
        } else if (argument == QLatin1String("--")) {
            // Everything after "--" is a file name, even if it starts with "-".
            if (i + 1 < arguments.size()) {
                // Just one name may follow "--", and none if a file was named before it.
                if (!info.fileName.isEmpty() || i + 2 < arguments.size()) {
                    info.error = res::QtString(res::IDS_ONE_FILE_ONLY);
                    return info;
                }
                info.fileName = arguments[i + 1];
            }
            // Nothing after "--" is read as an option; a "--" at the very end changes nothing.
            return info;
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // This test has to follow all the known options and "--", which begin with a dash as
            // well. A lone "-" has length 1 and is taken as a file name below.
            info.error = res::QtString(res::IDS_UNKNOWN_OPTION).arg(argument, CommandLineUsage());
            return info;
        } else if (!info.fileName.isEmpty()) {
            info.error = res::QtString(res::IDS_ONE_FILE_ONLY);
            return info;
        } else {
            info.fileName = argument;
        }
    }
    return info;
}

QString CommandLineUsage() {
    // The speeds come from the same table the parser searches, giving
    // "viertel|echtzeit|4x|16x|maximal".
    return res::QtString(res::IDS_USAGE).arg(SpeedList(QStringLiteral("|")));
}
