/*
 * Turns a FileReason into text in the window's language. The code picks a German sentence from a
 * constant table, Qt translates it, and the reason's arguments, line number and causes are filled
 * in or appended. ReasonText and ReasonWithFile call each other for nested causes, so one message
 * can name several files. A code without a row in the table falls back to the English message that
 * came with the call. The functions keep no state; the result depends on the reason, the installed
 * translation and the default locale.
 */
#include "app/ReasonText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// One row of the table that ReasonText searches. The context must equal the one in the
// QT_TRANSLATE_NOOP beside it: lupdate files the sentence under the macro's context, the lookup at
// run time uses this field, and if they differ the German text stays untranslated. A new
// ReasonCode needs a row to be shown in the window's language.
struct Sentence {
    ReasonCode code;
    const char* context;
    const char* text; // German, through the translation; %1, %2, ... the reason's arguments
};

// The reasons of an imported file keep the context they were written in.
constexpr Sentence kSentences[] = {
    {ReasonCode::CannotOpen, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Die Datei lässt sich nicht öffnen.")},
    {ReasonCode::CannotRead, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Die Datei lässt sich nicht lesen.")},
    {ReasonCode::CannotCreate, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Die Datei lässt sich nicht anlegen.")},
    {ReasonCode::CannotWrite, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Die Datei lässt sich nicht schreiben.")},
    {ReasonCode::TooLarge, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Die Datei ist zu groß.")},
    {ReasonCode::OverBudget, "ReasonText",
     QT_TRANSLATE_NOOP(
         "ReasonText",
         "Dafür wären etwa %1 Arbeitsspeicher nötig; das Speicherbudget beträgt %2.")},
    {ReasonCode::OutOfMemory, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Der Arbeitsspeicher reicht dafür nicht aus.")},
    {ReasonCode::NotAState, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Die Datei ist kein Zustand von Gelvora.")},
    {ReasonCode::StateVersion, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText",
                       "Der Zustand hat die Aufbauversion %1; dieses Programm liest Version %2.")},
    {ReasonCode::DamagedState, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText",
                       "Der Zustand ist beschädigt: Seine Teile passen nicht zusammen.")},
    {ReasonCode::StateValue, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Der Wert %2 von „%1“ ist im Zustand nicht zulässig.")},
    {ReasonCode::NotJson, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Die Szene ist kein JSON-Text.")},
    {ReasonCode::SceneNeedsNumber, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "„%1“ braucht eine endliche Zahl.")},
    {ReasonCode::SceneNeedsPositive, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "„%1“ braucht eine Zahl größer als 0.")},
    {ReasonCode::SceneNeedsTriple, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "„%1“ braucht eine Liste von drei Zahlen.")},
    {ReasonCode::SceneNeedsFileName, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "„%1“ braucht einen Dateinamen.")},
    {ReasonCode::SceneNeedsIntegrator, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "„%1“ braucht ein Verfahren: „explicit“, „symplectic“, "
                                     "„implicit“ oder „projective“.")},
    {ReasonCode::SceneUnknownKey, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "„%1“ ist kein Schlüssel einer Szene.")},
    {ReasonCode::SceneNeedsOneSource, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText",
                       "„%1“ braucht genau eines von „lattice“, „file“ und „state“.")},
    {ReasonCode::SceneNoBodies, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "„%1“ braucht eine Liste von mindestens einem Körper.")},
    {ReasonCode::SceneValue, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Der Wert von „%1“ passt nicht an seine Stelle.")},
    {ReasonCode::SceneBody, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Der Körper von „%1“ lässt sich nicht anlegen.")},
    {ReasonCode::SceneBodyInside, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Der Körper „%1“ beginnt in „%2“: Mit Kontakt müssen die "
                                     "Körper getrennt beginnen.")},
    {ReasonCode::NotALesson, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Die Datei ist keine Lektion von Gelvora.")},
    {ReasonCode::DamagedLesson, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText",
                       "Die Lektion ist beschädigt: Ihre Teile passen nicht zusammen.")},
    {ReasonCode::LessonBodyByCode, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Das Journal enthält einen Körper, den Programmcode gebaut "
                                     "hat; für ihn gibt es keinen Text.")},
    {ReasonCode::NoHistory, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Die Welt führt keine Geschichte, aus der eine Lektion "
                                     "werden könnte.")},
    {ReasonCode::HistoryStartUnfit, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Die Geschichte begann ohne Körper, mit einem gehaltenen "
                                     "Knoten oder während eines Vergleichs.")},
    {ReasonCode::MeshDefinition, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Die Netzdatei ist fehlerhaft (Fehler %1).")},
    {ReasonCode::LatticeTooLarge, "ReasonText",
     QT_TRANSLATE_NOOP("ReasonText", "Ein Gitter von %1 × %2 × %3 Knoten bräuchte etwa %4 "
                                     "Arbeitsspeicher; das Speicherbudget beträgt %5.")},
    {ReasonCode::TetGenPartner, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Die zweite Datei des TetGen-Netzes (.node und .ele "
                                       "gehören zusammen) fehlt oder lässt sich nicht lesen.")},
    {ReasonCode::EmptyFile, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Die Datei ist leer.")},
    {ReasonCode::NotASurface, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason",
                       "Die Datei ist keine lesbare Oberfläche (STL, OBJ, PLY oder OFF).")},
    {ReasonCode::EndsEarly, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Die Datei endet, bevor das Netz vollständig ist.")},
    {ReasonCode::NotFinite, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Eine Koordinate ist keine endliche Zahl.")},
    {ReasonCode::NamesMissingPoint, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Ein Element nennt einen Punkt, den die Datei nicht hat.")},
    {ReasonCode::NamesMissingNode, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Ein Element nennt einen Knoten, den die Datei nicht hat.")},
    {ReasonCode::NoTriangle, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Die Oberfläche hat kein Dreieck mit einer Fläche.")},
    {ReasonCode::NoVolume, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Kein Tetraeder der Datei hat ein Volumen.")},
    {ReasonCode::NoTetrahedra, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Die Datei enthält keine Tetraeder.")},
    {ReasonCode::TooManyItems, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason",
                       "Die Datei hat mehr Punkte oder Elemente, als gelesen werden.")},
    {ReasonCode::NotGmsh, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Der Inhalt ist kein gültiges Gmsh-Netz.")},
    {ReasonCode::NotVtk, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason", "Der Inhalt ist kein gültiges VTK-Netz aus Tetraedern.")},
    {ReasonCode::NotTetGen, "ImportReason",
     QT_TRANSLATE_NOOP("ImportReason",
                       "Der Inhalt ist kein gültiges TetGen-Netz (.node und .ele).")},
};

// An argument as the language writes it: byte counts of the budget as sizes.
QString Argument(const FileReason& reason, std::size_t index) {
    // An index without an argument gives an empty text instead of a read past the end.
    if (index >= reason.args.size()) {
        return {};
    }
    const QString text = QString::fromStdString(reason.args[index]);
    // Indices count from 0, the markers from 1. In OverBudget both arguments are sizes; in
    // LatticeTooLarge 0 to 2 are the node counts for %1 to %3 and stay plain numbers, while 3 and
    // 4, shown at %4 and %5, are sizes.
    const bool bytes = (reason.code == ReasonCode::OverBudget && index <= 1) ||
                       (reason.code == ReasonCode::LatticeTooLarge && index >= 3);
    bool ok = false;
    const qulonglong count = text.toULongLong(&ok);
    // A size that does not parse as a whole number, or lies above the range of qint64, keeps its
    // original text; without the bound the cast could turn it negative. Otherwise 1536 becomes 1.5
    // KiB, with one decimal and the locale's decimal sign.
    return bytes && ok && count <= qulonglong(std::numeric_limits<qint64>::max())
               ? QLocale().formattedDataSize(qint64(count), 1)
               : text;
}

// The bytes are read in the encoding Qt uses for file names, so umlauts in a path survive; on
// Windows slashes become backslashes.
QString FileName(const std::string& file) {
    return QDir::toNativeSeparators(QFile::decodeName(file.c_str()));
}

} // namespace

QString ReasonText(const FileReason& reason, const std::string& english) {
    const auto found = std::find_if(std::begin(kSentences), std::end(kSentences),
                                    [&](const Sentence& s) { return s.code == reason.code; });
    if (found == std::end(kSentences)) {
        // Arguments, line and causes are left out here: the English message stands as it was
        // written.
        return QString::fromStdString(english);
    }
    QString text = QCoreApplication::translate(found->context, found->text);
    for (std::size_t i = 0; i < reason.args.size(); ++i) {
        // An arg() call fills the lowest-numbered marker still in the text, so the arguments must
        // go in by rising index. In StateValue the first argument lands at %1 although %2 stands
        // earlier in the sentence; a translation may reorder the markers in the same way.
        text = text.arg(Argument(reason, i));
    }
    if (reason.line > 0) {
        text += QCoreApplication::translate("ImportReason", " (Zeile %1)").arg(reason.line);
    }
    // A cause may have causes of its own; the calls end at reasons with an empty list. No English
    // message goes along, so a cause needs a code from the table to say anything.
    for (const FileReason& cause : reason.cause) {
        text += QLatin1Char(' ') + ReasonWithFile(cause);
    }
    return text;
}

QString ReasonWithFile(const FileReason& reason, const std::string& english) {
    // Unknown has no sentence, so the English message is passed through without a file name in
    // front.
    if (reason.code == ReasonCode::Unknown || reason.file.empty()) {
        return ReasonText(reason, english);
    }
    // Both values go into one arg() call, which does not look for markers inside the inserted
    // text: a file called a%2.stl keeps its name. `english` is not passed on, so a code that gets
    // here needs a row in the table.
    return QCoreApplication::translate("ReasonText", "%1: %2")
        .arg(FileName(reason.file), ReasonText(reason));
}
