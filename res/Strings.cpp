#include "res/Strings.h"

#include "res/CommandIds.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace res {
namespace {

struct StringRow {
    int id;
    std::string_view text;
};

constexpr std::string_view kRecentFilePrompt = "Open this Document.";

// Sorted by id.
constexpr std::array kTable = {
    StringRow{IDR_MAINFRAME, "Gelvora\n\nGelvor\n\n\nGelvora.Document\nGelvor Document"},
    StringRow{IDS_THREAD_FAILED,
              "Die Propagation konnte nicht gestartet werden: Das System hat keinen weiteren "
              "Thread zugelassen. Beenden Sie andere Programme und versuchen Sie es erneut."},
    StringRow{IDS_LATTICE_NO_MEMORY,
              "Für ein Gitter von %1 × %2 × %3 Knoten reicht der Arbeitsspeicher nicht. Das "
              "Gitter ist jetzt leer; wählen Sie im Parameterfenster eine kleinere Größe."},
    StringRow{IDS_UNSTABLE,
              "Die Simulation ist instabil geworden: Mindestens ein Knoten hat keine endliche "
              "Position oder Geschwindigkeit mehr. Die Propagation wurde angehalten.\n\n"
              "Abhilfe: ein kleineres \"Zeitinkrement\", mehr \"Dämpfung\" oder eine kleinere "
              "\"Federkonstante\" im Parameterfenster, dann das Gitter neu aufbauen oder die "
              "Datei neu öffnen."},
    StringRow{IDS_FILE_NO_MEMORY,
              "Für das Netz aus %1 reicht der Arbeitsspeicher nicht. Das Netz ist jetzt leer."},
    StringRow{ID_SET_PARAMETERS, "\nParameter einstellen"},
    StringRow{ID_SET_FORCE_VECTOR, "\nKraftvektor festsetzen"},
    StringRow{ID_PROPAGATE, "\nPropagieren"},
    StringRow{ID_FIX_PLANE_XY, "\nxy-Ebene festsetzen"},
    StringRow{ID_FIX_PLANE_XZ, "\nxz-Ebene festsetzen"},
    StringRow{ID_FIX_PLANE_YZ, "\nyz-Ebene festsetzen"},
    StringRow{ID_FIX_PLANE_XY_BOTTOM, "\nxy-Ebene festsetzen (unten)"},
    StringRow{ID_FIX_PLANE_XZ_BOTTOM, "\nxz-Ebene festsetzen (unten)"},
    StringRow{ID_FIX_PLANE_YZ_BOTTOM, "\nyz-Ebene festsetzen (unten)"},
    StringRow{ID_INIT_LATTICE, "\nGitter initialisieren"},
    StringRow{IDS_APP_TITLE, "Gelvora"},
    StringRow{IDS_IDLE_MESSAGE, "Bereit"},
    StringRow{ID_FILE_NEW, "Erstellt ein neues Dokument.\nNeu"},
    StringRow{ID_FILE_OPEN, "Öffnet ein bestehendes Dokument.\nÖffnen"},
    StringRow{ID_FILE_CLOSE, "Schließt das aktive Dokument.\nSchließen"},
    StringRow{ID_FILE_SAVE, "Speichert das aktive Dokument.\nSpeichern"},
    StringRow{ID_FILE_SAVE_AS,
              "Speichert das aktive Dokument unter einem neuen Namen.\nSpeichern unter"},
    StringRow{ID_FILE_MRU_FILE1 + 0, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 1, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 2, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 3, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 4, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 5, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 6, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 7, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 8, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 9, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 10, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 11, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 12, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 13, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_FILE1 + 14, kRecentFilePrompt},
    StringRow{ID_FILE_MRU_LAST, kRecentFilePrompt},
    StringRow{ID_EDIT_CLEAR, "Löscht die Markierung.\nLöschen"},
    StringRow{ID_EDIT_CLEAR_ALL, "Löscht alles.\nAlles löschen"},
    StringRow{ID_EDIT_COPY, "Kopiert die Markierung in die Zwischenablage.\nKopieren"},
    StringRow{ID_EDIT_CUT, "Verschiebt die Markierung in die Zwischenablage.\nAusschneiden"},
    StringRow{ID_EDIT_FIND, "Sucht den angegebenen Text.\nSuchen"},
    StringRow{ID_EDIT_PASTE, "Fügt den Inhalt der Zwischenablage ein.\nEinfügen"},
    StringRow{ID_EDIT_REPEAT, "Wiederholt die letzte Aktion.\nWiederholen"},
    StringRow{ID_EDIT_REPLACE, "Ersetzt einen Text durch einen anderen.\nErsetzen"},
    StringRow{ID_EDIT_SELECT_ALL, "Markiert das gesamte Dokument.\nAlles markieren"},
    StringRow{ID_EDIT_UNDO, "Macht die letzte Aktion rückgängig.\nRückgängig"},
    StringRow{ID_EDIT_REDO,
              "Stellt die zuletzt rückgängig gemachte Aktion wieder her.\nWiederherstellen"},
    StringRow{
        ID_EDIT_PASTE_SPECIAL,
        "Fügt den Inhalt der Zwischenablage in einem wählbaren Format ein.\nInhalte einfügen"},
    StringRow{ID_APP_ABOUT, "Zeigt Programminformationen an.\nInfo"},
    StringRow{ID_APP_EXIT, "Beendet die Anwendung.\nBeenden"},
    StringRow{ID_NEXT_PANE, "Wechselt zum nächsten Fensterausschnitt.\nNächster Ausschnitt"},
    StringRow{ID_PREV_PANE, "Wechselt zum vorherigen Fensterausschnitt.\nVorheriger Ausschnitt"},
    StringRow{ID_INDICATOR_EXT, "ER"},
    StringRow{ID_INDICATOR_CAPS, "UF"},
    StringRow{ID_INDICATOR_NUM, "NUM"},
    StringRow{ID_INDICATOR_SCRL, "RF"},
    StringRow{ID_INDICATOR_OVR, "ÜB"},
    StringRow{ID_INDICATOR_REC, "MA"},
    StringRow{ID_VIEW_TOOLBAR,
              "Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein-/ausschalten"},
    StringRow{IDS_UNTITLED, "Unbenannt"},
    StringRow{IDS_OPEN_FILE_TITLE, "Öffnen"},
    StringRow{IDS_ALL_FILES_FILTER, "Alle Dateien (*.*)"},
    StringRow{IDS_FILE_NOT_FOUND, "%1 wurde nicht gefunden."},
    StringRow{IDS_FILE_NOT_OPENED, "%1 kann nicht gelesen werden."},
};

static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const StringRow& a, const StringRow& b) { return a.id < b.id; }),
              "the string table is looked up by binary search");

const StringRow* Find(int id) {
    const auto it = std::lower_bound(kTable.begin(), kTable.end(), id,
                                     [](const StringRow& row, int key) { return row.id < key; });
    return it != kTable.end() && it->id == id ? &*it : nullptr;
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::string_view ResourceString(int id) {
    const StringRow* row = Find(id);
    return row ? row->text : std::string_view{};
}

bool HasResourceString(int id) {
    return Find(id) != nullptr;
}

std::string_view PromptOf(int id) {
    const std::string_view text = ResourceString(id);
    return text.substr(0, text.find('\n'));
}

std::string_view ToolTipOf(int id) {
    const std::string_view text = ResourceString(id);
    const std::size_t feed = text.find('\n');
    return feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
}

std::string_view DocumentTypeField(int index) {
    std::string_view rest = ResourceString(IDR_MAINFRAME);
    for (int field = 0; field < index; ++field) {
        const std::size_t feed = rest.find('\n');
        if (feed == std::string_view::npos) {
            return {};
        }
        rest.remove_prefix(feed + 1);
    }
    return rest.substr(0, rest.find('\n'));
}

QString QtString(int id) {
    return ToQString(ResourceString(id));
}

QString QtToolTip(int id) {
    return ToQString(ToolTipOf(id));
}

} // namespace res
