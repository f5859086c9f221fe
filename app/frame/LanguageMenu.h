#pragma once

#include "app/language/Language.h"

class CMainFrame;

// The menu "Sprache / Language" (before the help menu), named in both
// languages so that anyone finds it: "Deutsch" and "English", the one of
// `chosen` checked. Each issues its command (ID_LANGUAGE_GERMAN, _ENGLISH).
void AddLanguageMenu(CMainFrame& frame, Language chosen);
// Checks the entry of `language`.
void CheckLanguage(CMainFrame& frame, Language language);

// "Hilfe" at the head of the help menu, on F1: issues ID_HELP_CONTENTS.
void AddHelpEntry(CMainFrame& frame);
