#include "app/CommandLine.h"

#include "app/dialogs/ParameterCheck.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kSpeedNames[] = {"viertel", "echtzeit", "4x", "16x", "maximal"};
static_assert(std::size(kSpeedNames) == kAllSpeeds.size());

QString SpeedList(const QString& separator) {
    QStringList names;
    for (const char* name : kSpeedNames) {
        names.append(QString::fromLatin1(name));
    }
    return names.join(separator);
}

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
    if (at + count < arguments.size()) {
        return true;
    }
    info.error = QStringLiteral("%1 braucht %2.").arg(arguments[at], what);
    return false;
}

bool ReadLattice(const QStringList& arguments, int at, CommandLineInfo& info) {
    const QString what = QStringLiteral("drei ganze Zahlen ab 1 (Knoten längs x, y und z)");
    if (!HasValues(arguments, at, 3, info, what)) {
        return false;
    }
    std::array<int, 3> sizes{};
    std::int64_t nodes = 1;
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const int size = arguments[at + 1 + k].toInt(&ok);
        if (!ok || size < 1) {
            info.error = QStringLiteral("--lattice braucht %1, nicht „%2“.")
                             .arg(what, arguments[at + 1 + k]);
            return false;
        }
        sizes[static_cast<std::size_t>(k)] = size;
        nodes *= size;
        if (nodes > kMaxLatticeNodes) {
            info.error = QStringLiteral("--lattice: höchstens %1 Knoten.").arg(kMaxLatticeNodes);
            return false;
        }
    }
    info.lattice = sizes;
    return true;
}

bool ReadSpeed(const QStringList& arguments, int at, CommandLineInfo& info) {
    const QString what =
        QStringLiteral("eine Geschwindigkeit (%1)").arg(SpeedList(QStringLiteral(", ")));
    if (!HasValues(arguments, at, 1, info, what)) {
        return false;
    }
    info.propagate = SpeedFromName(arguments[at + 1]);
    if (!info.propagate) {
        info.error =
            QStringLiteral("--propagate braucht %1, nicht „%2“.").arg(what, arguments[at + 1]);
        return false;
    }
    return true;
}

bool ReadQuitAfter(const QStringList& arguments, int at, CommandLineInfo& info) {
    const QString what = QStringLiteral("eine Zahl von Sekunden größer als 0");
    if (!HasValues(arguments, at, 1, info, what)) {
        return false;
    }
    bool ok = false;
    const double seconds = arguments[at + 1].toDouble(&ok);
    // Past a day a timer of milliseconds no longer holds it.
    if (!ok || !std::isfinite(seconds) || seconds <= 0.0 || seconds > 86400.0) {
        info.error = QStringLiteral("--quit-after braucht %1 (höchstens 86400), nicht „%2“.")
                         .arg(what, arguments[at + 1]);
        return false;
    }
    info.quitAfter = seconds;
    return true;
}

} // namespace

CommandLineInfo ParseCommandLine(const QStringList& arguments) {
    CommandLineInfo info;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--screenshot")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                info.error = QStringLiteral("--screenshot braucht den Namen einer PNG-Datei.");
                return info;
            }
            info.screenshotPath = arguments[++i];
        } else if (argument == QLatin1String("--lattice")) {
            if (!ReadLattice(arguments, i, info)) {
                return info;
            }
            i += 3;
        } else if (argument == QLatin1String("--propagate")) {
            if (!ReadSpeed(arguments, i, info)) {
                return info;
            }
            ++i;
        } else if (argument == QLatin1String("--quit-after")) {
            if (!ReadQuitAfter(arguments, i, info)) {
                return info;
            }
            ++i;
        } else if (argument == QLatin1String("--")) {
            // Everything after "--" is a file name, even if it starts with "-".
            if (i + 1 < arguments.size()) {
                if (!info.fileName.isEmpty() || i + 2 < arguments.size()) {
                    info.error = QStringLiteral("Es kann nur eine Datei geöffnet werden.");
                    return info;
                }
                info.fileName = arguments[i + 1];
            }
            return info;
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            info.error =
                QStringLiteral("Unbekannte Option: %1. %2").arg(argument, CommandLineUsage());
            return info;
        } else if (!info.fileName.isEmpty()) {
            info.error = QStringLiteral("Es kann nur eine Datei geöffnet werden.");
            return info;
        } else {
            info.fileName = argument;
        }
    }
    return info;
}

QString CommandLineUsage() {
    return QStringLiteral("Aufruf: gelvora [--lattice NX NY NZ] [--propagate %1] "
                          "[--quit-after SEKUNDEN] [--screenshot BILD.png] [Netzdatei]")
        .arg(SpeedList(QStringLiteral("|")));
}
