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
    StringRow{IDS_LATTICE_TOO_LARGE, "--lattice %1 %2 %3 braucht etwa %4 MiB Arbeitsspeicher; das "
                                     "Speicherbudget beträgt %5 MiB."},
    StringRow{IDS_OPTION_NEEDS, "%1 braucht %2."},
    StringRow{IDS_OPTION_NEEDS_NOT, "%1 braucht %2, nicht „%3“."},
    StringRow{IDS_LATTICE_VALUES, "drei ganze Zahlen ab 1 (Knoten längs x, y und z)"},
    StringRow{IDS_SPEED_VALUE, "eine Geschwindigkeit (%1)"},
    StringRow{IDS_SECONDS_VALUE, "eine Zahl von Sekunden größer als 0"},
    StringRow{IDS_QUIT_AFTER_NOT, "--quit-after braucht %1 (höchstens 86400), nicht „%2“."},
    StringRow{IDS_SCREENSHOT_NEEDS, "--screenshot braucht den Namen einer PNG-Datei."},
    StringRow{IDS_ONE_FILE_ONLY, "Es kann nur eine Datei geöffnet werden."},
    StringRow{IDS_UNKNOWN_OPTION, "Unbekannte Option: %1. %2"},
    StringRow{IDS_USAGE,
              "Aufruf: gelvora [--lattice NX NY NZ] [--propagate %1] [--quit-after "
              "SEKUNDEN] [--screenshot BILD.png] [--record VIDEO.mp4] [--tear-strain S] "
              "[--demo NAME] [--force KNOTEN FX FY FZ] [--turn AY AX] [--fit] [--cut X1 Y1 X2 Y2] "
              "[--passes N] [--strain] [Netzdatei]"},
    StringRow{IDS_NO_GL_VIEW, "Die OpenGL-Ansicht konnte nicht eingerichtet werden."},
    StringRow{IDS_NO_FRAME_DRAWN, "Es wurde kein Bild gezeichnet."},
    StringRow{IDS_CANNOT_WRITE, "%1 kann nicht geschrieben werden."},
    StringRow{IDS_DEMO_TOO_FEW_NODES, "Die Kräfte der Demonstration wurden nicht angelegt: Das "
                                      "Netz hat %1 Knoten, nötig sind mindestens %2."},
    StringRow{IDS_FORCE_NO_NODES, "Das Netz hat keine Knoten; es wurde keine Kraft angelegt."},
    StringRow{IDS_FORCE_NO_SUCH_NODE,
              "Den Knoten (%1, %2, %3) gibt es nicht: Das Gitter hat %4 × %5 × %6 Knoten, gezählt "
              "ab 0. Es wurde keine Kraft angelegt."},
    StringRow{IDS_NODE, "Knoten %1"},
    StringRow{IDS_NODE_POSITION, "Position: "},
    StringRow{IDS_NODE_VELOCITY, "Geschwindigkeit: "},
    StringRow{IDS_NODE_MASS, "Masse: %1"},
    StringRow{IDS_NODE_FIXED, "festgesetzt: ja"},
    StringRow{IDS_NODE_FREE, "festgesetzt: nein"},
    StringRow{IDS_ENERGY_PANEL, "Energie"},
    StringRow{IDS_ENERGY_AXIS, "Energie (Modelleinheiten)"},
    StringRow{IDS_ENERGY_KINETIC, "Kinetische Energie"},
    StringRow{IDS_ENERGY_SPRING, "Federenergie"},
    StringRow{IDS_ENERGY_TOTAL, "Gesamtenergie"},
    StringRow{IDS_ENERGY_TIME_AXIS, "Simulierte Zeit (s)"},
    StringRow{IDS_ENERGY_LOGARITHMIC, "Energieachse logarithmisch"},
    StringRow{IDS_ENERGY_LOGARITHMIC_TIP,
              "Zeigt das exponentielle Anwachsen vor einem Zusammenbruch als Gerade"},
    StringRow{IDS_ENERGY_NOT_FINITE,
              "Nicht mehr endlich bei t = %1 s: die Simulation ist instabil geworden"},
    StringRow{IDS_STRAIN_BAR, "Dehnung (L − L₀) / L₀"},
    StringRow{IDS_DEMO_VALUE, "eine Demonstration (%1)"},
    StringRow{IDS_FORCE_VALUES, "einen Knoten ab 0 und drei Kraftkomponenten"},
    StringRow{IDS_CUT_VALUES, "vier ganze Zahlen (X1 Y1 X2 Y2 in Pixeln der Ansicht)"},
    StringRow{IDS_PASSES_VALUE, "eine Zahl von Schritten ab 1"},
    StringRow{IDS_TEAR_STRAIN_VALUE, "eine Dehnung größer als 0"},
    StringRow{IDS_TURN_VALUES, "zwei Winkel in Grad (um y, um x)"},
    StringRow{IDS_STATE_MENU, "&Zustand"},
    StringRow{IDS_STATE_FILTER, "Gelvora-Zustand (*.vtu)"},
    StringRow{IDS_STATE_SAVE_FAILED, "Der Zustand wurde nicht gespeichert.\n\n%1"},
    StringRow{IDS_STATE_LOAD_FAILED,
              "Der Zustand wurde nicht geladen; das Netz bleibt, wie es war.\n\n%1"},
    StringRow{IDS_STATE_BUSY, "Eine Zustandsdatei wird noch geschrieben oder gelesen."},
    StringRow{IDS_RECORD_FILTER, "MP4-Video (*.mp4);;PNG-Bildfolge (*.png)"},
    StringRow{IDS_RECORD_FAILED, "Die Aufnahme wurde nicht gestartet oder nicht fertig "
                                 "geschrieben.\n\n%1"},
    StringRow{IDS_RECORD_NOTE, "%1 s"},
    StringRow{IDS_RECORD_NOTE_DROPPED, "%1 s (%2 Bilder ausgelassen)"},
    StringRow{IDS_RECORD_NEEDS, "--record braucht den Namen einer MP4- oder PNG-Datei."},
    StringRow{IDS_RESET_NO_MEMORY, "Für das zurückgesetzte Netz reicht der Arbeitsspeicher nicht. "
                                   "Das Netz ist jetzt leer."},
    StringRow{IDS_WORLD_MENU, "&Welt"},
    StringRow{IDS_WORLD_ADD_FAILED,
              "Der Körper wurde nicht hinzugefügt; die Welt bleibt, wie sie war.\n\n%1"},
    StringRow{IDS_SCENE_OPEN_FAILED,
              "Die Szene wurde nicht geöffnet; die Welt bleibt, wie sie war.\n\n%1"},
    StringRow{IDS_INTEGRATOR_EXPLICIT, "explizit"},
    StringRow{IDS_INTEGRATOR_SYMPLECTIC, "symplektisch"},
    StringRow{IDS_INTEGRATOR_IMPLICIT, "implizit"},
    StringRow{IDS_INTEGRATOR_PROJECTIVE, "projektiv"},
    StringRow{IDS_INTEGRATOR_LABEL, "Verfahren"},
    StringRow{IDS_INTEGRATOR_TIP, "Das Verfahren, mit dem der Körper in der Zeit fortschreitet"},
    StringRow{IDS_COMPARED_INTEGRATOR_TIP,
              "Das Verfahren der Kopie, die \"Vergleichen\" neben den Körper stellt"},
    StringRow{IDS_GRAVITY_LABEL, "Schwerkraft"},
    StringRow{IDS_DRAG_LABEL, "Luftwiderstand"},
    StringRow{IDS_TEAR_STRAIN_LABEL, "Reißdehnung"},
    StringRow{IDS_GRAVITY_UNIT, "m/s² nach −y"},
    StringRow{IDS_DRAG_UNIT, "kg/s"},
    StringRow{IDS_TEAR_STRAIN_OFF, "∞"},
    StringRow{IDS_STABLE_STEP, "Stabilitätsgrenze %1 s"},
    StringRow{IDS_STABLE_STEP_ANY, "Stabil bei jedem Zeitinkrement"},
    StringRow{IDS_STABILITY_WARNING,
              "Zeitinkrement %1 s liegt über der Stabilitätsgrenze %2 s dieses Verfahrens"},
    StringRow{IDS_STABILITY_WARNING_NOTE, "Die Propagation läuft trotzdem."},
    StringRow{IDS_FIELD_NOT_A_NUMBER,
              "„%2“ ist keine Zahl. Geben Sie für „%1“ eine Zahl ein; Dezimalstellen trennt ein "
              "Komma oder ein Punkt."},
    StringRow{IDS_FIELD_NEGATIVE, "„%1“ ist negativ (%2): Die Federn schieben dann, statt zu "
                                  "ziehen, oder fachen Schwingungen an. Der Wert wird "
                                  "übernommen."},
    StringRow{IDS_ENERGY_TOTAL_OF, "Gesamtenergie %1"},
    StringRow{IDS_COMPARED_STOPPED, "%1: instabil, angehalten"},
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
    StringRow{
        ID_SPEED_QUARTER,
        "Die simulierte Zeit läuft mit einem Viertel der Uhrzeit.\nGeschwindigkeit ¼× (Strg+1)"},
    StringRow{ID_SPEED_REALTIME, "Die simulierte Zeit läuft mit der Uhrzeit.\nEchtzeit (Strg+2)"},
    StringRow{ID_SPEED_FOUR, "Die simulierte Zeit läuft viermal so schnell wie die "
                             "Uhrzeit.\nGeschwindigkeit 4× (Strg+3)"},
    StringRow{ID_SPEED_SIXTEEN, "Die simulierte Zeit läuft sechzehnmal so schnell wie die "
                                "Uhrzeit.\nGeschwindigkeit 16× (Strg+4)"},
    StringRow{ID_SPEED_MAXIMUM,
              "Die Zeitschritte laufen ohne Pause so schnell wie möglich.\nMaximal (Strg+5)"},
    StringRow{ID_VIEW_SIMULATION_TOOLBAR,
              "Blendet die Leiste Simulation ein oder aus.\nSimulation"},
    StringRow{ID_COMPARE, "Stellt eine Kopie des Körpers daneben, die mit dem zweiten Verfahren "
                          "fortschreitet.\nVergleichen"},
    StringRow{ID_STATE_RESET,
              "Setzt den Körper auf den Stand zurück, mit dem er aufgebaut, geöffnet "
              "oder eingerichtet wurde.\nZurücksetzen (Strg+R)"},
    StringRow{ID_STATE_SINGLE_STEP,
              "Führt bei angehaltener Propagation einen Zeitschritt aus.\nEinzelschritt (F7)"},
    StringRow{ID_STATE_SAVE, "Speichert den ganzen Zustand in eine Datei.\nZustand speichern"},
    StringRow{ID_STATE_LOAD, "Lädt einen gespeicherten Zustand.\nZustand laden"},
    StringRow{ID_STATE_RECORD,
              "Startet oder beendet die Aufnahme der Ansicht als Video oder Bildfolge.\nAufnahme"},
    StringRow{ID_WORLD_ADD_BODY, "Fügt der Welt einen Körper aus einer Datei hinzu, über den "
                                 "anderen.\nKörper hinzufügen"},
    StringRow{ID_WORLD_ADD_LATTICE, "Fügt der Welt ein Gitter der eingestellten Größe hinzu, über "
                                    "den anderen.\nGitter hinzufügen"},
    StringRow{ID_VIEW_DRAW_MODE, "Zeichnet den Körper als Netz, als beleuchtete Oberfläche oder "
                                 "beides.\nDarstellung wechseln"},
    StringRow{ID_VIEW_STRAIN, "Färbt jede Feder und Fläche nach ihrer Dehnung: blau gestaucht, "
                              "schwarz in Ruhe, rot gedehnt.\nDehnung"},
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
