/*
 * Turns an importer's English message into a sentence for the user by searching it for known
 * fragments. The kind of file, told from its name, gives a fallback, the first matching table row
 * replaces it, and a known line number is appended last. The table holds texts only marked for
 * translation; the lookup happens at each call and so follows the language installed then.
 */
#include "app/ImportReason.h"

#include "meshfile/import/Import.h"
#include "session/bodies/BodySource.h"

#include <QCoreApplication>
#include <iterator>
#include <string_view>

namespace {

// Must equal the literal context in the QT_TRANSLATE_NOOP marks below: texts are collected under
// that name, and a lookup under another one would find no translation.
constexpr char kContext[] = "ImportReason";

// One row of the table. The fragment is matched with case and anywhere in the message, so "no
// tetrahedr" covers both "no tetrahedron" and "no tetrahedra".
struct Reason {
    std::string_view says; // part of the importer's words
    const char* text;      // German, through the translation
};

// First match wins: the file's own troubles before its content's.
constexpr Reason kReasons[] = {
    {"TetGen partner",
     QT_TRANSLATE_NOOP("ImportReason", "Die zweite Datei des TetGen-Netzes (.node und .ele "
                                       "gehören zusammen) fehlt oder lässt sich nicht lesen.")},
    {"cannot open the file",
     QT_TRANSLATE_NOOP("ImportReason", "Die Datei lässt sich nicht öffnen.")},
    {"cannot read the file",
     QT_TRANSLATE_NOOP("ImportReason", "Die Datei lässt sich nicht lesen.")},
    {"is larger than", QT_TRANSLATE_NOOP("ImportReason", "Die Datei ist zu groß.")},
    {"the file is empty", QT_TRANSLATE_NOOP("ImportReason", "Die Datei ist leer.")},
    {"memory", QT_TRANSLATE_NOOP("ImportReason", "Für den Körper reicht der Speicher nicht.")},
    {"could not be read",
     QT_TRANSLATE_NOOP("ImportReason",
                       "Die Datei ist keine lesbare Oberfläche (STL, OBJ, PLY oder OFF).")},
    {"ends early",
     QT_TRANSLATE_NOOP("ImportReason", "Die Datei endet, bevor das Netz vollständig ist.")},
    {"shorter than",
     QT_TRANSLATE_NOOP("ImportReason", "Die Datei endet, bevor das Netz vollständig ist.")},
    {"expected $End",
     QT_TRANSLATE_NOOP("ImportReason", "Die Datei endet, bevor das Netz vollständig ist.")},
    {"not finite", QT_TRANSLATE_NOOP("ImportReason", "Eine Koordinate ist keine endliche Zahl.")},
    {"names point",
     QT_TRANSLATE_NOOP("ImportReason", "Ein Element nennt einen Punkt, den die Datei nicht hat.")},
    {"names node",
     QT_TRANSLATE_NOOP("ImportReason", "Ein Element nennt einen Knoten, den die Datei nicht hat.")},
    {"names a point",
     QT_TRANSLATE_NOOP("ImportReason", "Ein Element nennt einen Punkt, den die Datei nicht hat.")},
    {"no triangle",
     QT_TRANSLATE_NOOP("ImportReason", "Die Oberfläche hat kein Dreieck mit einer Fläche.")},
    {"degenerate", QT_TRANSLATE_NOOP("ImportReason", "Kein Tetraeder der Datei hat ein Volumen.")},
    {"no tetrahedr", QT_TRANSLATE_NOOP("ImportReason", "Die Datei enthält keine Tetraeder.")},
    {"too many", QT_TRANSLATE_NOOP("ImportReason",
                                   "Die Datei hat mehr Punkte oder Elemente, als gelesen werden.")},
    {"budget", QT_TRANSLATE_NOOP("ImportReason", "Für den Körper reicht der Speicher nicht.")},
};

// Without an installed translation this gives back the German source text, so the result is not
// empty.
QString Translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

// The reason when none of the words above is found: what the file should have been.
QString ByKind(const std::string& fileName) {
    switch (ImportKindOf(fileName)) {
    case ImportKind::GmshMesh:
        return Translated(
            QT_TRANSLATE_NOOP("ImportReason", "Der Inhalt ist kein gültiges Gmsh-Netz."));
    case ImportKind::Vtk:
        return Translated(QT_TRANSLATE_NOOP(
            "ImportReason", "Der Inhalt ist kein gültiges VTK-Netz aus Tetraedern."));
    case ImportKind::TetGen:
        return Translated(QT_TRANSLATE_NOOP(
            "ImportReason", "Der Inhalt ist kein gültiges TetGen-Netz (.node und .ele)."));
    case ImportKind::Surface:
    case ImportKind::MeshDefinition:
        break;
    }
    // Reached by the two kinds that break above, and by a value that no case names.
    return Translated(
        QT_TRANSLATE_NOOP("ImportReason", "Der Inhalt ist keine gültige Oberfläche."));
}

} // namespace

QString ImportFailureReason(const MadeBody& body, const std::string& fileName) {
    // The bare reason is preferred because `error` can begin with the file's name, as
    // MakeWithProgress writes it: a file called "memory.stl" would then match the "memory" row
    // whatever went wrong.
    const std::string& says = body.reason.empty() ? body.error : body.reason;
    QString reason = ByKind(fileName);
    // A message with both "cannot read the file" and "memory" gets the reading reason, whose row
    // stands earlier. Widening an early fragment can therefore hide rows further down.
    for (const Reason& known : kReasons) {
        if (says.find(known.says) != std::string::npos) {
            reason = Translated(known.text);
            break;
        }
    }
    // An errorLine of 12 appends " (Zeile 12)"; zero or less means no line is known and adds
    // nothing.
    if (body.errorLine > 0) {
        reason += QCoreApplication::translate(kContext, " (Zeile %1)").arg(body.errorLine);
    }
    return reason;
}
