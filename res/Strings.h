#pragma once

#include <QString>
#include <string_view>

// The string table. Each command string is a status prompt, a line feed
// and a tool tip; either part may be empty. Texts are UTF-8 and German, the
// source language of the translations (context "Strings").

namespace res {

// Texts of the application itself (no command).
inline constexpr int IDS_THREAD_FAILED = 200;     // the worker thread could not be created
inline constexpr int IDS_LATTICE_NO_MEMORY = 201; // %1 %2 %3: the lattice sizes
inline constexpr int IDS_UNSTABLE = 202;          // the simulation has become unstable
inline constexpr int IDS_FILE_NO_MEMORY = 203;    // %1: the mesh file
inline constexpr int IDS_LATTICE_TOO_LARGE =
    204; // %1 %2 %3: the sizes, %4 %5: MiB needed and in the budget
inline constexpr int IDS_OPTION_NEEDS = 205; // %1: the option, %2: what it needs
inline constexpr int IDS_OPTION_NEEDS_NOT =
    206;                                       // %1: the option, %2: what it needs, %3: what it got
inline constexpr int IDS_LATTICE_VALUES = 207; // what --lattice needs
inline constexpr int IDS_SPEED_VALUE = 208;    // %1: the speed names
inline constexpr int IDS_SECONDS_VALUE = 209;  // what --quit-after needs
inline constexpr int IDS_QUIT_AFTER_NOT = 210; // %1: what it needs, %2: what it got
inline constexpr int IDS_SCREENSHOT_NEEDS = 211;
inline constexpr int IDS_ONE_FILE_ONLY = 212;
inline constexpr int IDS_UNKNOWN_OPTION = 213; // %1: the option, %2: the usage
inline constexpr int IDS_USAGE = 214;          // %1: the speed names
inline constexpr int IDS_NO_GL_VIEW = 215;
inline constexpr int IDS_NO_FRAME_DRAWN = 216;
inline constexpr int IDS_CANNOT_WRITE = 217;       // %1: the file
inline constexpr int IDS_DEMO_TOO_FEW_NODES = 218; // %1: nodes held, %2: nodes needed
inline constexpr int IDS_FORCE_NO_NODES = 219;
inline constexpr int IDS_FORCE_NO_SUCH_NODE =
    220;                             // %1 %2 %3: the node, %4 %5 %6: the lattice sizes
inline constexpr int IDS_NODE = 221; // %1: the node index
inline constexpr int IDS_NODE_POSITION = 222;
inline constexpr int IDS_NODE_VELOCITY = 223;
inline constexpr int IDS_NODE_MASS = 224; // %1: the mass
inline constexpr int IDS_NODE_FIXED = 225;
inline constexpr int IDS_NODE_FREE = 226;
inline constexpr int IDS_ENERGY_PANEL = 227; // the panel's title
inline constexpr int IDS_ENERGY_AXIS = 228;
inline constexpr int IDS_ENERGY_KINETIC = 229;
inline constexpr int IDS_ENERGY_SPRING = 230;
inline constexpr int IDS_ENERGY_TOTAL = 231;
inline constexpr int IDS_ENERGY_TIME_AXIS = 232;
inline constexpr int IDS_ENERGY_LOGARITHMIC = 233;
inline constexpr int IDS_ENERGY_LOGARITHMIC_TIP = 234;
inline constexpr int IDS_ENERGY_NOT_FINITE = 235; // %1: the simulated time
inline constexpr int IDS_STRAIN_BAR = 236;        // the title of the strain colour bar
inline constexpr int IDS_DEMO_VALUE = 237;        // %1: the demonstrations' names
inline constexpr int IDS_FORCE_VALUES = 238;      // what --force needs
inline constexpr int IDS_CUT_VALUES = 239;        // what --cut needs
inline constexpr int IDS_PASSES_VALUE = 240;      // what --passes needs
inline constexpr int IDS_TEAR_STRAIN_VALUE = 241; // what --tear-strain needs
inline constexpr int IDS_TURN_VALUES = 242;       // what --turn needs

// The "Zustand" menu's texts.
inline constexpr int IDS_STATE_MENU = 250;
inline constexpr int IDS_STATE_FILTER = 251;
inline constexpr int IDS_STATE_SAVE_FAILED = 252; // %1: the reason
inline constexpr int IDS_STATE_LOAD_FAILED = 253; // %1: the reason
inline constexpr int IDS_STATE_BUSY = 254;
inline constexpr int IDS_RECORD_FILTER = 255;
inline constexpr int IDS_RECORD_FAILED = 256;       // %1: the reason
inline constexpr int IDS_RECORD_NOTE = 257;         // %1: recorded seconds
inline constexpr int IDS_RECORD_NOTE_DROPPED = 258; // %1: seconds, %2: frames left out
inline constexpr int IDS_RECORD_NEEDS = 259;
inline constexpr int IDS_RESET_NO_MEMORY = 260;

// The "Welt" menu's texts.
inline constexpr int IDS_WORLD_MENU = 262;
inline constexpr int IDS_WORLD_ADD_FAILED = 263;  // %1: the reason
inline constexpr int IDS_SCENE_OPEN_FAILED = 264; // %1: the reason

// Integrators, field forces and the comparison of two integrators.
inline constexpr int IDS_INTEGRATOR_EXPLICIT = 270; // names, in the order of enum Integrator
inline constexpr int IDS_INTEGRATOR_SYMPLECTIC = 271;
inline constexpr int IDS_INTEGRATOR_IMPLICIT = 272;
inline constexpr int IDS_INTEGRATOR_PROJECTIVE = 273;
inline constexpr int IDS_INTEGRATOR_LABEL = 274;
inline constexpr int IDS_INTEGRATOR_TIP = 275;
inline constexpr int IDS_COMPARED_INTEGRATOR_TIP = 276;
inline constexpr int IDS_GRAVITY_LABEL = 277;
inline constexpr int IDS_DRAG_LABEL = 278;
inline constexpr int IDS_TEAR_STRAIN_LABEL = 279;
inline constexpr int IDS_GRAVITY_UNIT = 280;
inline constexpr int IDS_DRAG_UNIT = 281;
inline constexpr int IDS_TEAR_STRAIN_OFF = 282;   // shown for a spring that never tears
inline constexpr int IDS_STABLE_STEP = 283;       // %1: seconds
inline constexpr int IDS_STABLE_STEP_ANY = 284;   // no limit
inline constexpr int IDS_STABILITY_WARNING = 285; // %1: the increment, %2: the limit, s
inline constexpr int IDS_STABILITY_WARNING_NOTE = 286;
inline constexpr int IDS_FIELD_NOT_A_NUMBER = 287; // %1: the field's label, %2: the text
inline constexpr int IDS_FIELD_NEGATIVE = 288;     // %1: the field's label, %2: the value
inline constexpr int IDS_ENERGY_TOTAL_OF = 289;    // %1: the integrator's name
inline constexpr int IDS_COMPARED_STOPPED = 290;   // %1: the integrator's name
inline constexpr int IDS_ELEMENT_STRAIN_BAR = 320; // the title of an elastic body's strain bar
inline constexpr int IDS_MATERIAL_SPRINGS = 321;   // a compared body's material: springs
inline constexpr int IDS_MATERIAL_ELASTIC = 322;   // a compared body's material: finite elements

// The text of string `id`; empty when the table has no such row.
std::string_view ResourceString(int id);
bool HasResourceString(int id);
// The status prompt: the text before the first line feed.
std::string_view PromptOf(int id);
// The tool tip: the text after the first line feed; empty without one.
std::string_view ToolTipOf(int id);
// Field `index` (0 to 6) of the document-type string 128: window title,
// document name, new-file type, filter name, extension, type id, description.
std::string_view DocumentTypeField(int index);

// The row in the installed language: translated whole, then split.
QString QtString(int id);
QString QtPrompt(int id);
QString QtToolTip(int id);

} // namespace res
