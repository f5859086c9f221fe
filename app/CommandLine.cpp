#include "app/CommandLine.h"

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
            info.error = QStringLiteral("Unbekannte Option: %1").arg(argument);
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
    return QStringLiteral("Aufruf: gelvora [--screenshot BILD.png] [Netzdatei]");
}
