#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QSettings;

// The language of the window's texts. German is the source language of every
// text; English comes from the translation compiled into the program.
enum class Language { German, English };

// "de" and "en", as --language and the settings write them.
QString LanguageCode(Language language);
std::optional<Language> LanguageNamed(const QString& code);

// The language the desktop asks for: the first set one of LC_ALL, LC_MESSAGES
// and LANG decides, English for "en..." and German for anything else (also
// the C and POSIX locales and no variable at all). `variable` returns a
// variable's value, empty when it is not set.
Language LanguageOfLocale(const std::function<QByteArray(const char*)>& variable);
// The same over the process environment.
Language LanguageOfEnvironment();

// The value given to "--language" in `arguments` (before a "--"), also one
// that names no language; empty without the option.
std::optional<QString> LanguageArgument(const QStringList& arguments);

// The choice stored by the language menu; empty when none (or none known) is stored.
std::optional<Language> StoredLanguage(const QSettings& settings);
void StoreLanguage(QSettings& settings, Language language);
inline constexpr const char* kLanguageKey = "Settings/Language";

// The command line wins over the stored choice, which wins over the locale.
Language ChooseLanguage(const std::optional<Language>& commandLine,
                        const std::optional<Language>& stored, Language locale);

// Makes `language` the language of every text looked up from now on, for the
// whole application: installs its translation (none for German), lets
// numbers follow it where the system locale speaks another language, and
// turns the texts on screen to it (KeepTranslated). False when the
// translation could not be loaded; the texts then stay German.
bool InstallLanguage(Language language);
// The language installed last; German before any.
Language InstalledLanguage();
