#pragma once

// Numeric ids of the resources: commands, menus, toolbars, dialogs, controls
// and strings. Commands are identified by these numbers everywhere (menu
// actions, toolbar buttons, accelerators and the frame's dispatch table).

namespace res {

// Resource 128: menu, accelerators, toolbar, icon and document-type string.
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDR_DOCUMENT_ICON = 129; // icon of the document type

// File commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_MRU_FILE1 = 57616; // recent files 57616..57631
inline constexpr int ID_FILE_MRU_LAST = 57631;

// Edit and pane commands: accelerators only, no handler.
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EDIT_CLEAR_ALL = 57633;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_FIND = 57636;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_REPEAT = 57640;
inline constexpr int ID_EDIT_REPLACE = 57641;
inline constexpr int ID_EDIT_SELECT_ALL = 57642;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_EDIT_PASTE_SPECIAL = 57653;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

// Application commands.
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;

// Toolbar window id, also the "&Toolbar" command of the View menu.
inline constexpr int ID_VIEW_TOOLBAR = 59392;

// The view's own commands.
inline constexpr int ID_SET_PARAMETERS = 32771;
inline constexpr int ID_SET_FORCE_VECTOR = 32773;
inline constexpr int ID_PROPAGATE = 32774;
// Plane prompts: strings only, no menu entry, button or handler.
inline constexpr int ID_FIX_PLANE_XY = 32775;
inline constexpr int ID_FIX_PLANE_XZ = 32776;
inline constexpr int ID_FIX_PLANE_YZ = 32777;
inline constexpr int ID_FIX_PLANE_XY_BOTTOM = 32778;
inline constexpr int ID_FIX_PLANE_XZ_BOTTOM = 32779;
inline constexpr int ID_FIX_PLANE_YZ_BOTTOM = 32780;
inline constexpr int ID_INIT_LATTICE = 32783;
inline constexpr int ID_DEMO_ROTATION = 32786;
inline constexpr int ID_DEMO_CRASH = 32787;
inline constexpr int ID_DEMO_FULL_GALL_BLADDER = 32788;
inline constexpr int ID_DEMO_EMPTY_GALL_BLADDER = 32789;
inline constexpr int ID_STOP = 32791;
inline constexpr int ID_CLEAR_FORCES = 32793;

// Speed choice of the propagation (second toolbar "Simulation").
inline constexpr int ID_SPEED_QUARTER = 32800;
inline constexpr int ID_SPEED_REALTIME = 32801;
inline constexpr int ID_SPEED_FOUR = 32802;
inline constexpr int ID_SPEED_SIXTEEN = 32803;
inline constexpr int ID_SPEED_MAXIMUM = 32804;
inline constexpr int ID_VIEW_SIMULATION_TOOLBAR = 32810; // window id of the second toolbar
// "Vergleichen": a copy of the body beside it, stepped with a second integrator (checkable).
inline constexpr int ID_COMPARE = 32811;
// "Kontakt": the bodies touch each other, themselves and the floor (checkable).
inline constexpr int ID_CONTACT = 32812;
// "Material vergleichen": "Vergleichen" with the copy made of the other
// material, springs beside finite elements (checkable).
inline constexpr int ID_COMPARE_MATERIAL = 32813;

// The "Zustand" menu: reset, single step, state files and recording.
inline constexpr int ID_STATE_RESET = 32830;
inline constexpr int ID_STATE_SINGLE_STEP = 32831;
inline constexpr int ID_STATE_SAVE = 32832;
inline constexpr int ID_STATE_LOAD = 32833;
inline constexpr int ID_STATE_RECORD = 32834;

// The "Welt" menu: bodies added to the current world.
inline constexpr int ID_WORLD_ADD_BODY = 32840; // "Körper hinzufügen…": any file Gelvora reads
inline constexpr int ID_WORLD_ADD_LATTICE = 32841; // "Gitter hinzufügen": the parameters' lattice

// The "Bearbeiten" menu beside Rückgängig (ID_EDIT_UNDO) and Wiederherstellen (ID_EDIT_REDO).
inline constexpr int ID_LESSON_SAVE = 32860; // "Lektion speichern…": the run's history as a file
inline constexpr int ID_LESSON_PLAY = 32861; // "Lektion abspielen…": a lesson replayed in the view
inline constexpr int ID_VIEW_TIMELINE = 32862; // "Zeitleiste": the dock under the view

// Drawing of the body (toolbar "Darstellung").
inline constexpr int ID_VIEW_DRAW_MODE = 32850; // Netz, Oberfläche, Netz und Oberfläche in turn
inline constexpr int ID_VIEW_DRAWING_TOOLBAR = 32851; // window id of the drawing toolbar
inline constexpr int ID_VIEW_STRAIN = 32852;          // "Dehnung": strain colours on and off

// Dialogs.
// The language menu and the help window.
inline constexpr int ID_LANGUAGE_GERMAN = 32880;
inline constexpr int ID_LANGUAGE_ENGLISH = 32881;
inline constexpr int ID_HELP_CONTENTS = 32882; // F1: the help window

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_PARAMETERS = 130;
inline constexpr int IDD_FORCE_VECTOR = 132;
inline constexpr int IDD_ERROR = 134;

// Standard buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_DEFAULTS = 3; // "Standardwerte" of dialog 130

// Controls of the parameter dialog 130.
inline constexpr int IDC_PARAM_DIAGONAL = 1001;
inline constexpr int IDC_PARAM_NODE_MASS = 1002;
inline constexpr int IDC_PARAM_SIZE_X = 1003;
inline constexpr int IDC_PARAM_PRETENSION = 1004;
inline constexpr int IDC_PARAM_DAMPING = 1005;
inline constexpr int IDC_PARAM_SPRING_CONSTANT = 1006;
inline constexpr int IDC_PARAM_TIME_INCREMENT = 1007;
inline constexpr int IDC_PARAM_NODE_SIZE = 1008;
inline constexpr int IDC_PARAM_SIZE_Y = 1009;
inline constexpr int IDC_PARAM_SIZE_Z = 1010;
inline constexpr int IDC_PARAM_MIN_NODE_FORCE = 1011;
inline constexpr int IDC_PARAM_INTEGRATOR = 1012; // choice of the integrator
inline constexpr int IDC_PARAM_GRAVITY = 1013;
inline constexpr int IDC_PARAM_DRAG = 1014;
inline constexpr int IDC_PARAM_TEAR_STRAIN = 1015; // empty or "∞": springs never tear
inline constexpr int IDC_PARAM_STABLE_STEP = 1016; // the stability estimate (a label)
inline constexpr int IDC_PARAM_MATERIAL = 1017;    // springs or finite elements
inline constexpr int IDC_PARAM_YOUNG = 1018;       // Young's modulus, Pa
inline constexpr int IDC_PARAM_POISSON = 1019;     // Poisson's ratio
inline constexpr int IDC_PARAM_DENSITY = 1020;     // kg/m^3
inline constexpr int IDC_PARAM_GRAB_RADIUS = 1030; // "Griffweite", model units

// Controls of the force-vector dialog 132.
inline constexpr int IDC_FORCE_X = 1003;
inline constexpr int IDC_FORCE_Y = 1004;
inline constexpr int IDC_FORCE_Z = 1005;
inline constexpr int IDC_FORCE_NODE_X = 1006;
inline constexpr int IDC_FORCE_NODE_Y = 1007;
inline constexpr int IDC_FORCE_NODE_Z = 1008;
inline constexpr int IDC_FORCE_FIX_NODE = 1009;
inline constexpr int IDC_FORCE_TIME_STEPS = 1010;

// Controls of the error dialog 134.
inline constexpr int IDC_ERROR_FUNCTION = 1015;
inline constexpr int IDC_ERROR_MESSAGE = 1016;
inline constexpr int IDC_ERROR_LINE = 1017;

// Strings without a command: the application title and the idle prompt.
inline constexpr int IDS_APP_TITLE = 57344;
inline constexpr int IDS_IDLE_MESSAGE = 57345;
// Keyboard-state indicators 59136..59141.
inline constexpr int ID_INDICATOR_EXT = 59136;
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;
inline constexpr int ID_INDICATOR_OVR = 59140;
inline constexpr int ID_INDICATOR_REC = 59141;

// The platform's own texts (file dialog, file errors, document name), 61184 upward.
inline constexpr int IDS_UNTITLED = 61184;         // "Unbenannt"
inline constexpr int IDS_OPEN_FILE_TITLE = 61185;  // "Öffnen"
inline constexpr int IDS_ALL_FILES_FILTER = 61186; // "Alle Dateien (*.*)"
inline constexpr int IDS_FILE_NOT_FOUND = 61187;   // "%1 wurde nicht gefunden."
inline constexpr int IDS_FILE_NOT_OPENED = 61188;  // a file that exists but cannot be read

} // namespace res
