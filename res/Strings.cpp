/*
 * Maps numeric ids to the program's texts and hands them out whole or split at line feeds. Every
 * lookup ends in Find, a binary search over one constant table whose order is checked at compile
 * time. Two families of functions build on it: those returning string_view give pieces of the
 * source text without copying, and those returning QString translate the whole row first and cut
 * it afterwards. An id without a row gives an empty text in both families, so a caller that must
 * notice a missing row asks HasResourceString.
 */
#include "res/Strings.h"

#include "res/CommandIds.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <iterator>

namespace res {
namespace {

// The translation context of the table's rows.
constexpr const char* kContext = "Strings";

// One row of the table. The text is both what is shown without a translation and the key under
// which the translation is found, so changing a single character of it detaches the existing
// translation until the translation files are updated too.
struct StringRow {
    // The search key. Command rows use the command's own id, so a menu item, key or button finds
    // its prompt and tool tip without a second mapping: ID_FILE_NEW in the File menu is also the
    // id of its row here.
    int id;
    // Must end where its literal ends, because QtString passes on only data() and the length is
    // lost there. A view cut from the front of a longer literal would be looked up together with
    // the characters behind it.
    std::string_view text;
};

// Shared by the sixteen rows for recent files, from ID_FILE_MRU_FILE1 + 0 to ID_FILE_MRU_LAST, so
// the text is marked for translation once. It has no line feed, so the prompt is the whole text
// and the tool tip is empty.
constexpr std::string_view kRecentFilePrompt = QT_TRANSLATE_NOOP("Strings", "Open this Document.");

// Sorted by id.
constexpr std::array kTable = {
    StringRow{IDR_MAINFRAME, "Gelvora\n\nGelvor\n\n\nGelvora.Document\nGelvor Document"},
    StringRow{IDS_THREAD_FAILED,
              QT_TRANSLATE_NOOP(
                  "Strings",
                  "Die Propagation konnte nicht gestartet werden: Das System hat keinen weiteren "
                  "Thread zugelassen. Beenden Sie andere Programme und versuchen Sie es erneut.")},
    StringRow{IDS_LATTICE_NO_MEMORY,
              QT_TRANSLATE_NOOP(
                  "Strings",
                  "Für ein Gitter von %1 × %2 × %3 Knoten reicht der Arbeitsspeicher nicht. Das "
                  "Gitter ist jetzt leer; wählen Sie im Parameterfenster eine kleinere Größe.")},
    StringRow{IDS_UNSTABLE,
              QT_TRANSLATE_NOOP(
                  "Strings",
                  "Die Simulation ist instabil geworden: Mindestens ein Knoten hat keine endliche "
                  "Position oder Geschwindigkeit mehr. Die Propagation wurde angehalten.\n\n"
                  "Abhilfe: ein kleineres \"Zeitinkrement\", mehr \"Dämpfung\" oder eine kleinere "
                  "\"Federkonstante\" im Parameterfenster, dann das Gitter neu aufbauen oder die "
                  "Datei neu öffnen.")},
    StringRow{
        IDS_FILE_NO_MEMORY,
        QT_TRANSLATE_NOOP(
            "Strings",
            "Für das Netz aus %1 reicht der Arbeitsspeicher nicht. Das Netz ist jetzt leer.")},
    StringRow{IDS_LATTICE_TOO_LARGE,
              QT_TRANSLATE_NOOP("Strings",
                                "--lattice %1 %2 %3 braucht etwa %4 MiB Arbeitsspeicher; das "
                                "Speicherbudget beträgt %5 MiB.")},
    StringRow{IDS_OPTION_NEEDS, QT_TRANSLATE_NOOP("Strings", "%1 braucht %2.")},
    StringRow{IDS_OPTION_NEEDS_NOT, QT_TRANSLATE_NOOP("Strings", "%1 braucht %2, nicht „%3“.")},
    StringRow{IDS_LATTICE_VALUES,
              QT_TRANSLATE_NOOP("Strings", "drei ganze Zahlen ab 1 (Knoten längs x, y und z)")},
    StringRow{IDS_SPEED_VALUE, QT_TRANSLATE_NOOP("Strings", "eine Geschwindigkeit (%1)")},
    StringRow{IDS_SECONDS_VALUE,
              QT_TRANSLATE_NOOP("Strings", "eine Zahl von Sekunden größer als 0")},
    StringRow{
        IDS_QUIT_AFTER_NOT,
        QT_TRANSLATE_NOOP("Strings", "--quit-after braucht %1 (höchstens 86400), nicht „%2“.")},
    StringRow{IDS_SCREENSHOT_NEEDS,
              QT_TRANSLATE_NOOP("Strings", "--screenshot braucht den Namen einer PNG-Datei.")},
    StringRow{IDS_ONE_FILE_ONLY,
              QT_TRANSLATE_NOOP("Strings", "Es kann nur eine Datei geöffnet werden.")},
    StringRow{IDS_UNKNOWN_OPTION, QT_TRANSLATE_NOOP("Strings", "Unbekannte Option: %1. %2")},
    StringRow{
        IDS_USAGE,
        QT_TRANSLATE_NOOP(
            "Strings",
            "Aufruf: gelvora [--lattice NX NY NZ] [--propagate %1] [--quit-after "
            "SEKUNDEN] [--screenshot BILD.png] [--record VIDEO.mp4] [--tear-strain S] "
            "[--demo NAME] [--force KNOTEN FX FY FZ] [--turn AY AX] [--fit] [--cut X1 Y1 X2 Y2] "
            "[--passes N] [--strain] [--language de|en] [Netzdatei]")},
    StringRow{IDS_NO_GL_VIEW,
              QT_TRANSLATE_NOOP("Strings", "Die OpenGL-Ansicht konnte nicht eingerichtet werden.")},
    StringRow{IDS_NO_FRAME_DRAWN, QT_TRANSLATE_NOOP("Strings", "Es wurde kein Bild gezeichnet.")},
    StringRow{IDS_CANNOT_WRITE, QT_TRANSLATE_NOOP("Strings", "%1 kann nicht geschrieben werden.")},
    StringRow{IDS_DEMO_TOO_FEW_NODES,
              QT_TRANSLATE_NOOP("Strings",
                                "Die Kräfte der Demonstration wurden nicht angelegt: Das "
                                "Netz hat %1 Knoten, nötig sind mindestens %2.")},
    StringRow{
        IDS_FORCE_NO_NODES,
        QT_TRANSLATE_NOOP("Strings", "Das Netz hat keine Knoten; es wurde keine Kraft angelegt.")},
    StringRow{
        IDS_FORCE_NO_SUCH_NODE,
        QT_TRANSLATE_NOOP(
            "Strings",
            "Den Knoten (%1, %2, %3) gibt es nicht: Das Gitter hat %4 × %5 × %6 Knoten, gezählt "
            "ab 0. Es wurde keine Kraft angelegt.")},
    StringRow{IDS_NODE, QT_TRANSLATE_NOOP("Strings", "Knoten %1")},
    StringRow{IDS_NODE_POSITION, QT_TRANSLATE_NOOP("Strings", "Position: ")},
    StringRow{IDS_NODE_VELOCITY, QT_TRANSLATE_NOOP("Strings", "Geschwindigkeit: ")},
    StringRow{IDS_NODE_MASS, QT_TRANSLATE_NOOP("Strings", "Masse: %1")},
    StringRow{IDS_NODE_FIXED, QT_TRANSLATE_NOOP("Strings", "festgesetzt: ja")},
    StringRow{IDS_NODE_FREE, QT_TRANSLATE_NOOP("Strings", "festgesetzt: nein")},
    StringRow{IDS_ENERGY_PANEL, QT_TRANSLATE_NOOP("Strings", "Energie")},
    StringRow{IDS_ENERGY_AXIS, QT_TRANSLATE_NOOP("Strings", "Energie (Modelleinheiten)")},
    StringRow{IDS_ENERGY_KINETIC, QT_TRANSLATE_NOOP("Strings", "Kinetische Energie")},
    StringRow{IDS_ENERGY_SPRING, QT_TRANSLATE_NOOP("Strings", "Federenergie")},
    StringRow{IDS_ENERGY_TOTAL, QT_TRANSLATE_NOOP("Strings", "Gesamtenergie")},
    StringRow{IDS_ENERGY_TIME_AXIS, QT_TRANSLATE_NOOP("Strings", "Simulierte Zeit (s)")},
    StringRow{IDS_ENERGY_LOGARITHMIC, QT_TRANSLATE_NOOP("Strings", "Energieachse logarithmisch")},
    StringRow{
        IDS_ENERGY_LOGARITHMIC_TIP,
        QT_TRANSLATE_NOOP("Strings",
                          "Zeigt das exponentielle Anwachsen vor einem Zusammenbruch als Gerade")},
    StringRow{
        IDS_ENERGY_NOT_FINITE,
        QT_TRANSLATE_NOOP("Strings",
                          "Nicht mehr endlich bei t = %1 s: die Simulation ist instabil geworden")},
    StringRow{IDS_STRAIN_BAR, QT_TRANSLATE_NOOP("Strings", "Dehnung (L − L₀) / L₀")},
    StringRow{IDS_DEMO_VALUE, QT_TRANSLATE_NOOP("Strings", "eine Demonstration (%1)")},
    StringRow{IDS_FORCE_VALUES,
              QT_TRANSLATE_NOOP("Strings", "einen Knoten ab 0 und drei Kraftkomponenten")},
    StringRow{
        IDS_CUT_VALUES,
        QT_TRANSLATE_NOOP("Strings", "vier ganze Zahlen (X1 Y1 X2 Y2 in Pixeln der Ansicht)")},
    StringRow{IDS_PASSES_VALUE, QT_TRANSLATE_NOOP("Strings", "eine Zahl von Schritten ab 1")},
    StringRow{IDS_TEAR_STRAIN_VALUE, QT_TRANSLATE_NOOP("Strings", "eine Dehnung größer als 0")},
    StringRow{IDS_TURN_VALUES, QT_TRANSLATE_NOOP("Strings", "zwei Winkel in Grad (um y, um x)")},
    StringRow{IDS_STATE_MENU, QT_TRANSLATE_NOOP("Strings", "&Zustand")},
    StringRow{IDS_STATE_FILTER, QT_TRANSLATE_NOOP("Strings", "Gelvora-Zustand (*.vtu)")},
    StringRow{IDS_STATE_SAVE_FAILED,
              QT_TRANSLATE_NOOP("Strings", "Der Zustand wurde nicht gespeichert.\n\n%1")},
    StringRow{
        IDS_STATE_LOAD_FAILED,
        QT_TRANSLATE_NOOP("Strings",
                          "Der Zustand wurde nicht geladen; das Netz bleibt, wie es war.\n\n%1")},
    StringRow{
        IDS_STATE_BUSY,
        QT_TRANSLATE_NOOP("Strings", "Eine Zustandsdatei wird noch geschrieben oder gelesen.")},
    StringRow{IDS_RECORD_FILTER,
              QT_TRANSLATE_NOOP("Strings", "MP4-Video (*.mp4);;PNG-Bildfolge (*.png)")},
    StringRow{IDS_RECORD_FAILED,
              QT_TRANSLATE_NOOP("Strings", "Die Aufnahme wurde nicht gestartet oder nicht fertig "
                                           "geschrieben.\n\n%1")},
    StringRow{IDS_RECORD_NOTE, QT_TRANSLATE_NOOP("Strings", "%1 s")},
    StringRow{IDS_RECORD_NOTE_DROPPED,
              QT_TRANSLATE_NOOP("Strings", "%1 s (%2 Bilder ausgelassen)")},
    StringRow{
        IDS_RECORD_NEEDS,
        QT_TRANSLATE_NOOP("Strings", "--record braucht den Namen einer MP4- oder PNG-Datei.")},
    StringRow{IDS_RESET_NO_MEMORY,
              QT_TRANSLATE_NOOP("Strings",
                                "Für das zurückgesetzte Netz reicht der Arbeitsspeicher nicht. "
                                "Das Netz ist jetzt leer.")},
    StringRow{IDS_WORLD_MENU, QT_TRANSLATE_NOOP("Strings", "&Welt")},
    StringRow{
        IDS_WORLD_ADD_FAILED,
        QT_TRANSLATE_NOOP(
            "Strings", "Der Körper wurde nicht hinzugefügt; die Welt bleibt, wie sie war.\n\n%1")},
    StringRow{
        IDS_SCENE_OPEN_FAILED,
        QT_TRANSLATE_NOOP("Strings",
                          "Die Szene wurde nicht geöffnet; die Welt bleibt, wie sie war.\n\n%1")},
    StringRow{IDS_INTEGRATOR_EXPLICIT, QT_TRANSLATE_NOOP("Strings", "explizit")},
    StringRow{IDS_INTEGRATOR_SYMPLECTIC, QT_TRANSLATE_NOOP("Strings", "symplektisch")},
    StringRow{IDS_INTEGRATOR_IMPLICIT, QT_TRANSLATE_NOOP("Strings", "implizit")},
    StringRow{IDS_INTEGRATOR_PROJECTIVE, QT_TRANSLATE_NOOP("Strings", "projektiv")},
    StringRow{IDS_INTEGRATOR_LABEL, QT_TRANSLATE_NOOP("Strings", "Verfahren")},
    StringRow{IDS_INTEGRATOR_TIP,
              QT_TRANSLATE_NOOP("Strings",
                                "Das Verfahren, mit dem der Körper in der Zeit fortschreitet")},
    StringRow{
        IDS_COMPARED_INTEGRATOR_TIP,
        QT_TRANSLATE_NOOP("Strings",
                          "Das Verfahren der Kopie, die \"Vergleichen\" neben den Körper stellt")},
    StringRow{IDS_GRAVITY_LABEL, QT_TRANSLATE_NOOP("Strings", "Schwerkraft")},
    StringRow{IDS_DRAG_LABEL, QT_TRANSLATE_NOOP("Strings", "Luftwiderstand")},
    StringRow{IDS_TEAR_STRAIN_LABEL, QT_TRANSLATE_NOOP("Strings", "Reißdehnung")},
    StringRow{IDS_GRAVITY_UNIT, QT_TRANSLATE_NOOP("Strings", "m/s² nach −y")},
    StringRow{IDS_DRAG_UNIT, QT_TRANSLATE_NOOP("Strings", "kg/s")},
    StringRow{IDS_TEAR_STRAIN_OFF, QT_TRANSLATE_NOOP("Strings", "∞")},
    StringRow{IDS_STABLE_STEP, QT_TRANSLATE_NOOP("Strings", "Stabilitätsgrenze %1 s")},
    StringRow{IDS_STABLE_STEP_ANY, QT_TRANSLATE_NOOP("Strings", "Stabil bei jedem Zeitinkrement")},
    StringRow{IDS_STABILITY_WARNING,
              QT_TRANSLATE_NOOP(
                  "Strings",
                  "Zeitinkrement %1 s liegt über der Stabilitätsgrenze %2 s dieses Verfahrens")},
    StringRow{IDS_STABILITY_WARNING_NOTE,
              QT_TRANSLATE_NOOP("Strings", "Die Propagation läuft trotzdem.")},
    StringRow{
        IDS_FIELD_NOT_A_NUMBER,
        QT_TRANSLATE_NOOP(
            "Strings",
            "„%2“ ist keine Zahl. Geben Sie für „%1“ eine Zahl ein; Dezimalstellen trennt ein "
            "Komma oder ein Punkt.")},
    StringRow{IDS_FIELD_NEGATIVE,
              QT_TRANSLATE_NOOP("Strings",
                                "„%1“ ist negativ (%2): Die Federn schieben dann, statt zu "
                                "ziehen, oder fachen Schwingungen an. Der Wert wird "
                                "übernommen.")},
    StringRow{IDS_ENERGY_TOTAL_OF, QT_TRANSLATE_NOOP("Strings", "Gesamtenergie %1")},
    StringRow{IDS_COMPARED_STOPPED, QT_TRANSLATE_NOOP("Strings", "%1: instabil, angehalten")},
    StringRow{IDS_ELEMENT_STRAIN_BAR, QT_TRANSLATE_NOOP("Strings", "FEM: größte Hauptdehnung ε₁")},
    StringRow{IDS_MATERIAL_SPRINGS, QT_TRANSLATE_NOOP("Strings", "Federn")},
    StringRow{IDS_MATERIAL_ELASTIC, QT_TRANSLATE_NOOP("Strings", "FEM")},
    StringRow{ID_SET_PARAMETERS, QT_TRANSLATE_NOOP("Strings", "\nParameter einstellen")},
    StringRow{ID_SET_FORCE_VECTOR, QT_TRANSLATE_NOOP("Strings", "\nKraftvektor festsetzen")},
    StringRow{ID_PROPAGATE, QT_TRANSLATE_NOOP("Strings", "\nPropagieren")},
    StringRow{ID_FIX_PLANE_XY, QT_TRANSLATE_NOOP("Strings", "\nxy-Ebene festsetzen")},
    StringRow{ID_FIX_PLANE_XZ, QT_TRANSLATE_NOOP("Strings", "\nxz-Ebene festsetzen")},
    StringRow{ID_FIX_PLANE_YZ, QT_TRANSLATE_NOOP("Strings", "\nyz-Ebene festsetzen")},
    StringRow{ID_FIX_PLANE_XY_BOTTOM,
              QT_TRANSLATE_NOOP("Strings", "\nxy-Ebene festsetzen (unten)")},
    StringRow{ID_FIX_PLANE_XZ_BOTTOM,
              QT_TRANSLATE_NOOP("Strings", "\nxz-Ebene festsetzen (unten)")},
    StringRow{ID_FIX_PLANE_YZ_BOTTOM,
              QT_TRANSLATE_NOOP("Strings", "\nyz-Ebene festsetzen (unten)")},
    StringRow{ID_INIT_LATTICE, QT_TRANSLATE_NOOP("Strings", "\nGitter initialisieren")},
    StringRow{ID_SPEED_QUARTER,
              QT_TRANSLATE_NOOP("Strings", "Die simulierte Zeit läuft mit einem Viertel der "
                                           "Uhrzeit.\nGeschwindigkeit ¼× (Strg+1)")},
    StringRow{ID_SPEED_REALTIME,
              QT_TRANSLATE_NOOP("Strings",
                                "Die simulierte Zeit läuft mit der Uhrzeit.\nEchtzeit (Strg+2)")},
    StringRow{ID_SPEED_FOUR,
              QT_TRANSLATE_NOOP("Strings", "Die simulierte Zeit läuft viermal so schnell wie die "
                                           "Uhrzeit.\nGeschwindigkeit 4× (Strg+3)")},
    StringRow{ID_SPEED_SIXTEEN,
              QT_TRANSLATE_NOOP("Strings",
                                "Die simulierte Zeit läuft sechzehnmal so schnell wie die "
                                "Uhrzeit.\nGeschwindigkeit 16× (Strg+4)")},
    StringRow{ID_SPEED_MAXIMUM,
              QT_TRANSLATE_NOOP(
                  "Strings",
                  "Die Zeitschritte laufen ohne Pause so schnell wie möglich.\nMaximal (Strg+5)")},
    StringRow{
        ID_VIEW_SIMULATION_TOOLBAR,
        QT_TRANSLATE_NOOP("Strings", "Blendet die Leiste Simulation ein oder aus.\nSimulation")},
    StringRow{ID_COMPARE,
              QT_TRANSLATE_NOOP(
                  "Strings", "Stellt eine Kopie des Körpers daneben, die mit dem zweiten Verfahren "
                             "fortschreitet.\nVergleichen")},
    StringRow{ID_CONTACT,
              QT_TRANSLATE_NOOP(
                  "Strings", "Die Körper berühren sich: keiner dringt in einen anderen oder in "
                             "sich selbst ein, der Boden trägt sie, Reibung bremst sie.\nKontakt")},
    StringRow{
        ID_STATE_RESET,
        QT_TRANSLATE_NOOP("Strings",
                          "Setzt den Körper auf den Stand zurück, mit dem er aufgebaut, geöffnet "
                          "oder eingerichtet wurde.\nZurücksetzen (Strg+R)")},
    StringRow{ID_STATE_SINGLE_STEP,
              QT_TRANSLATE_NOOP(
                  "Strings",
                  "Führt bei angehaltener Propagation einen Zeitschritt aus.\nEinzelschritt (F7)")},
    StringRow{ID_STATE_SAVE,
              QT_TRANSLATE_NOOP("Strings",
                                "Speichert den ganzen Zustand in eine Datei.\nZustand speichern")},
    StringRow{ID_STATE_LOAD,
              QT_TRANSLATE_NOOP("Strings", "Lädt einen gespeicherten Zustand.\nZustand laden")},
    StringRow{
        ID_STATE_RECORD,
        QT_TRANSLATE_NOOP(
            "Strings",
            "Startet oder beendet die Aufnahme der Ansicht als Video oder Bildfolge.\nAufnahme")},
    StringRow{ID_WORLD_ADD_BODY,
              QT_TRANSLATE_NOOP("Strings",
                                "Fügt der Welt einen Körper aus einer Datei hinzu, über den "
                                "anderen.\nKörper hinzufügen")},
    StringRow{ID_WORLD_ADD_LATTICE,
              QT_TRANSLATE_NOOP("Strings",
                                "Fügt der Welt ein Gitter der eingestellten Größe hinzu, über "
                                "den anderen.\nGitter hinzufügen")},
    StringRow{ID_VIEW_DRAW_MODE,
              QT_TRANSLATE_NOOP("Strings",
                                "Zeichnet den Körper als Netz, als beleuchtete Oberfläche oder "
                                "beides.\nDarstellung wechseln")},
    StringRow{ID_VIEW_STRAIN,
              QT_TRANSLATE_NOOP("Strings",
                                "Färbt jede Feder und Fläche nach ihrer Dehnung: blau gestaucht, "
                                "schwarz in Ruhe, rot gedehnt.\nDehnung")},
    StringRow{ID_LESSON_SAVE,
              QT_TRANSLATE_NOOP("Strings", "Speichert den Anfangszustand und alles, was seither "
                                           "geschah, als Lektion.\nLektion speichern")},
    StringRow{ID_LESSON_PLAY,
              QT_TRANSLATE_NOOP("Strings", "Spielt eine Lektion ab und hält bei jedem Eingriff "
                                           "an.\nLektion abspielen")},
    StringRow{ID_VIEW_TIMELINE,
              QT_TRANSLATE_NOOP("Strings", "Zeigt die Zeitleiste des Laufs unter der "
                                           "Ansicht.\nZeitleiste")},
    StringRow{IDS_APP_TITLE, QT_TRANSLATE_NOOP("Strings", "Gelvora")},
    StringRow{IDS_IDLE_MESSAGE, QT_TRANSLATE_NOOP("Strings", "Bereit")},
    StringRow{ID_FILE_NEW, QT_TRANSLATE_NOOP("Strings", "Erstellt ein neues Dokument.\nNeu")},
    StringRow{ID_FILE_OPEN,
              QT_TRANSLATE_NOOP("Strings", "Öffnet ein bestehendes Dokument.\nÖffnen")},
    StringRow{ID_FILE_CLOSE,
              QT_TRANSLATE_NOOP("Strings", "Schließt das aktive Dokument.\nSchließen")},
    StringRow{ID_FILE_SAVE,
              QT_TRANSLATE_NOOP("Strings", "Speichert das aktive Dokument.\nSpeichern")},
    StringRow{
        ID_FILE_SAVE_AS,
        QT_TRANSLATE_NOOP(
            "Strings", "Speichert das aktive Dokument unter einem neuen Namen.\nSpeichern unter")},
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
    StringRow{ID_EDIT_CLEAR, QT_TRANSLATE_NOOP("Strings", "Löscht die Markierung.\nLöschen")},
    StringRow{ID_EDIT_CLEAR_ALL, QT_TRANSLATE_NOOP("Strings", "Löscht alles.\nAlles löschen")},
    StringRow{
        ID_EDIT_COPY,
        QT_TRANSLATE_NOOP("Strings", "Kopiert die Markierung in die Zwischenablage.\nKopieren")},
    StringRow{ID_EDIT_CUT,
              QT_TRANSLATE_NOOP("Strings",
                                "Verschiebt die Markierung in die Zwischenablage.\nAusschneiden")},
    StringRow{ID_EDIT_FIND, QT_TRANSLATE_NOOP("Strings", "Sucht den angegebenen Text.\nSuchen")},
    StringRow{ID_EDIT_PASTE,
              QT_TRANSLATE_NOOP("Strings", "Fügt den Inhalt der Zwischenablage ein.\nEinfügen")},
    StringRow{ID_EDIT_REPEAT,
              QT_TRANSLATE_NOOP("Strings", "Wiederholt die letzte Aktion.\nWiederholen")},
    StringRow{ID_EDIT_REPLACE,
              QT_TRANSLATE_NOOP("Strings", "Ersetzt einen Text durch einen anderen.\nErsetzen")},
    StringRow{ID_EDIT_SELECT_ALL,
              QT_TRANSLATE_NOOP("Strings", "Markiert das gesamte Dokument.\nAlles markieren")},
    StringRow{ID_EDIT_UNDO,
              QT_TRANSLATE_NOOP("Strings", "Macht die letzte Aktion rückgängig.\nRückgängig")},
    StringRow{ID_EDIT_REDO,
              QT_TRANSLATE_NOOP(
                  "Strings",
                  "Stellt die zuletzt rückgängig gemachte Aktion wieder her.\nWiederherstellen")},
    StringRow{
        ID_EDIT_PASTE_SPECIAL,
        QT_TRANSLATE_NOOP(
            "Strings",
            "Fügt den Inhalt der Zwischenablage in einem wählbaren Format ein.\nInhalte einfügen")},
    StringRow{ID_APP_ABOUT, QT_TRANSLATE_NOOP("Strings", "Zeigt Programminformationen an.\nInfo")},
    StringRow{ID_APP_EXIT, QT_TRANSLATE_NOOP("Strings", "Beendet die Anwendung.\nBeenden")},
    StringRow{ID_NEXT_PANE,
              QT_TRANSLATE_NOOP("Strings",
                                "Wechselt zum nächsten Fensterausschnitt.\nNächster Ausschnitt")},
    StringRow{ID_PREV_PANE,
              QT_TRANSLATE_NOOP(
                  "Strings", "Wechselt zum vorherigen Fensterausschnitt.\nVorheriger Ausschnitt")},
    StringRow{ID_INDICATOR_EXT, QT_TRANSLATE_NOOP("Strings", "ER")},
    StringRow{ID_INDICATOR_CAPS, QT_TRANSLATE_NOOP("Strings", "UF")},
    StringRow{ID_INDICATOR_NUM, QT_TRANSLATE_NOOP("Strings", "NUM")},
    StringRow{ID_INDICATOR_SCRL, QT_TRANSLATE_NOOP("Strings", "RF")},
    StringRow{ID_INDICATOR_OVR, QT_TRANSLATE_NOOP("Strings", "ÜB")},
    StringRow{ID_INDICATOR_REC, QT_TRANSLATE_NOOP("Strings", "MA")},
    StringRow{
        ID_VIEW_TOOLBAR,
        QT_TRANSLATE_NOOP("Strings",
                          "Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein-/ausschalten")},
    StringRow{IDS_UNTITLED, QT_TRANSLATE_NOOP("Strings", "Unbenannt")},
    StringRow{IDS_OPEN_FILE_TITLE, QT_TRANSLATE_NOOP("Strings", "Öffnen")},
    StringRow{IDS_ALL_FILES_FILTER, QT_TRANSLATE_NOOP("Strings", "Alle Dateien (*.*)")},
    StringRow{IDS_FILE_NOT_FOUND, QT_TRANSLATE_NOOP("Strings", "%1 wurde nicht gefunden.")},
    StringRow{IDS_FILE_NOT_OPENED, QT_TRANSLATE_NOOP("Strings", "%1 kann nicht gelesen werden.")},
};

// A row in the wrong place would make the binary search miss rows without any error, so the build
// stops instead. Order follows the numeric ids, not the names: a new id 291 belongs between
// IDS_COMPARED_STOPPED (290) and IDS_ELEMENT_STRAIN_BAR (320). Renumbering an id can therefore
// mean moving its row. Two rows with equal ids pass this check, and Find then returns the first of
// them.
static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const StringRow& a, const StringRow& b) { return a.id < b.id; }),
              "the string table is looked up by binary search");

// Returns the row with exactly this id, or nullptr if there is none. The pointer refers to the
// static table, so it stays valid for the whole run and the caller must not free it.
const StringRow* Find(int id) {
    // Finds the first row whose id is not less than the one wanted, which need not be a match. The
    // comparison takes the row first and the plain id second, the argument order lower_bound calls
    // it with.
    const auto it = std::lower_bound(kTable.begin(), kTable.end(), id,
                                     [](const StringRow& row, int key) { return row.id < key; });
    // The end test has to come first, since an id above the last row's yields end(), which must
    // not be dereferenced. The id test rejects gaps: for 243 the search stops at IDS_STATE_MENU
    // (250), the row after IDS_TURN_VALUES (242), and the result is nullptr.
    return it != kTable.end() && it->id == id ? &*it : nullptr;
}

} // namespace

// Gives the source text, never a translation, as a view into the table. Nothing is copied, and the
// view may be kept for as long as the program runs. Place markers such as %1 are still in it.
std::string_view ResourceString(int id) {
    const StringRow* row = Find(id);
    // A missing row becomes an empty view, so PromptOf, ToolTipOf and DocumentTypeField can cut
    // the result without testing for it first.
    return row ? row->text : std::string_view{};
}

// Tells a missing row from a row whose text is empty, which the result of ResourceString alone
// cannot do.
bool HasResourceString(int id) {
    return Find(id) != nullptr;
}

// Meant for command rows. A message row may hold line feeds of its own, and the cut would lose
// text there: of IDS_STATE_SAVE_FAILED only the first sentence would remain, without the blank
// line and the reason in %1. Read such rows whole.
std::string_view PromptOf(int id) {
    // Positions in this view count UTF-8 bytes, not characters. Searching for the line feed byte
    // still cannot split a character, because UTF-8 uses no byte of that value inside a longer
    // sequence.
    const std::string_view text = ResourceString(id);
    // Without a line feed find returns npos, which substr takes as "up to the end", so "Bereit"
    // comes back whole. With a line feed at the start, as in "\nPropagieren", the count is 0 and
    // the prompt is empty.
    return text.substr(0, text.find('\n'));
}

// Counterpart of PromptOf on the same row: the two results and the one line feed between them make
// up the whole text. Only the first line feed separates; later ones stay in the tool tip.
std::string_view ToolTipOf(int id) {
    const std::string_view text = ResourceString(id);
    // For ID_FILE_NEW the text is "Erstellt ein neues Dokument.\nNeu": the line feed is at 28, so
    // the tool tip starts at 29 and is "Neu".
    const std::size_t feed = text.find('\n');
    // The npos case needs its own branch: npos + 1 wraps round to 0, and substr(0) would return
    // the whole prompt as the tool tip. A line feed at the very end needs none, since substr
    // accepts a start equal to the length and gives an empty view.
    return feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
}

// Works on the source text, so the fields are the same in each language; the IDR_MAINFRAME row is
// not marked for translation either. An empty result can mean an empty field, such as field 1, or
// an index past the last field.
std::string_view DocumentTypeField(int index) {
    std::string_view rest = ResourceString(IDR_MAINFRAME);
    // Each pass drops one field together with its line feed, so that the wanted field ends up at
    // the front. For index 2, the first pass finds the line feed at 7 and drops "Gelvora\n", the
    // second finds one at 0 and drops the empty field 1, and the rest starts with "Gelvor". Index
    // 0 skips the loop.
    for (int field = 0; field < index; ++field) {
        const std::size_t feed = rest.find('\n');
        // Reached when fewer fields exist than were asked for: with index 7 the seventh pass
        // starts at "Gelvor Document", which has no line feed. Without this exit npos + 1 would
        // wrap to 0, nothing would be removed, and the last field would be returned for every
        // index that is too large.
        if (feed == std::string_view::npos) {
            return {};
        }
        // The + 1 takes the line feed along; if it stayed, the next pass would find it at 0 and
        // count an empty field that is not there.
        rest.remove_prefix(feed + 1);
    }
    // The last field has no line feed behind it; find then returns npos and substr gives all that
    // is left, so field 6 is "Gelvor Document".
    return rest.substr(0, rest.find('\n'));
}

// Base of QtPrompt and QtToolTip, and the function to use for messages that are shown whole. The
// result is a string of its own in the language installed at the time of the call, so a text
// fetched earlier does not follow a later change of language. Markers such as %1 are left for the
// caller to fill.
QString QtString(int id) {
    // The rows are whole literals, so their text is terminated; the table's German text is the
    // source of the translation.
    const StringRow* row = Find(id);
    // kContext must equal the context written in the QT_TRANSLATE_NOOP marks of the rows, or no
    // translation is found. In that case translate returns the source text, so a row that lacks a
    // translation still shows up in German. An id without a row gives a null QString.
    return row ? QCoreApplication::translate(kContext, row->text.data()) : QString();
}

// The row is translated before it is cut because the translation is stored under the complete
// source text; the prompt alone would find no entry. A translator therefore has to keep the line
// feed, or the prompt takes in the whole translation.
QString QtPrompt(int id) {
    const QString text = QtString(id);
    // Without a line feed indexOf returns -1, and QString::left gives the entire string for a
    // negative count, so a text of one part comes back whole, as it does in PromptOf.
    return text.left(text.indexOf(QLatin1Char('\n')));
}

// Translates and cuts by the same rule as QtPrompt, so prompt and tool tip of a command come from
// the same translation entry. If a translation has no line feed, the tool tip is empty even though
// the source text has one.
QString QtToolTip(int id) {
    const QString text = QtString(id);
    // The position counts UTF-16 units and differs from the byte position in ToolTipOf once
    // umlauts come before it: in the source text of ID_FILE_OPEN, "Öffnet ein bestehendes
    // Dokument.\nÖffnen", the line feed is at 32 here and at 33 there. Positions must not be
    // passed between the two families.
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    // A missing line feed is -1 here, and -1 + 1 would make mid(0) return the prompt as the tool
    // tip, so that case is answered first. This also covers an id without a row, whose text is
    // empty.
    return feed < 0 ? QString() : text.mid(feed + 1);
}

} // namespace res
