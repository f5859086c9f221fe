#pragma once

#include <QString>
#include <QStringList>

// The command line: an optional mesh file, and "--screenshot FILE.png" to
// save the first drawn frame and quit.
struct CommandLineInfo {
    QString fileName;       // mesh file to open; empty: a new document
    QString screenshotPath; // empty: run interactively
    QString error;          // non-empty: the command line cannot be carried out
};

// `arguments` without the program name (Qt's own options already removed).
CommandLineInfo ParseCommandLine(const QStringList& arguments);

// One line of usage text, for error messages.
QString CommandLineUsage();
