/*
 * Chooses, stores and installs the language of the program's texts. Candidates come from the
 * command line, the settings and the environment, and ChooseLanguage ranks them. InstallLanguage
 * then swaps the translator, adapts the number format and announces the change. What is installed
 * lives in one process-wide object, which InstalledLanguage reads.
 */
#include "app/language/Language.h"

#include "app/language/KeepTranslated.h"
#include "res/ResourceInit.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <memory>

namespace {

// The compiled translation of each language but the source one.
constexpr const char* kEnglishTranslation = ":/i18n/gelvora_en.qm";

// `translator` is set only while English is installed. It is owned here because
// QCoreApplication::installTranslator does not take ownership.
struct InstalledTranslation {
    Language language = Language::German;
    std::unique_ptr<QTranslator> translator;
};

InstalledTranslation& Installed() {
    static InstalledTranslation installed;
    return installed;
}

// Numbers as the language writes them, unless the system locale already speaks it (its
// country's habits then stay) or is the C locale under German (the points stay, as always).
void FollowWithNumbers(Language language) {
    // The system locale is not affected by an earlier setDefault, so each switch starts from the
    // same base. With en_GB as the system locale, English keeps the British habits and German
    // changes to de_DE.
    const QLocale system = QLocale::system();
    if (language == Language::English && system.language() != QLocale::English) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    } else if (language == Language::German && system.language() == QLocale::English) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    } else {
        QLocale::setDefault(system);
    }
}

} // namespace

QString LanguageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("de");
}

std::optional<Language> LanguageNamed(const QString& code) {
    for (const Language language : {Language::German, Language::English}) {
        if (code.compare(LanguageCode(language), Qt::CaseInsensitive) == 0) {
            return language;
        }
    }
    return std::nullopt;
}

Language LanguageOfLocale(const std::function<QByteArray(const char*)>& variable) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = variable(name);
        // The first variable with a value decides, even when it names neither language:
        // LC_ALL=fr_FR with LANG=en_US gives German.
        if (!value.isEmpty()) {
            // "en", "en_US.UTF-8", "en_GB@euro"; not "eo" or "enx".
            const bool english = value == "en" || value.startsWith("en_") ||
                                 value.startsWith("en.") || value.startsWith("en@");
            return english ? Language::English : Language::German;
        }
    }
    return Language::German;
}

Language LanguageOfEnvironment() {
    return LanguageOfLocale([](const char* name) { return qgetenv(name); });
}

// When the option is repeated, the last one wins. An option without a value behind it gives an
// empty string, not nullopt, so the caller can tell it from no option.
std::optional<QString> LanguageArgument(const QStringList& arguments) {
    std::optional<QString> value;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) {
            break;
        }
        if (arguments[i] == QLatin1String("--language")) {
            value = i + 1 < arguments.size() ? arguments[i + 1] : QString();
            // Skips the value, so that it is not read as an option itself: in "--language --" the
            // second argument is the value and does not end the search.
            ++i;
        }
    }
    return value;
}

// A missing key reads as an empty string, which LanguageNamed turns into nullopt like any unknown
// code.
std::optional<Language> StoredLanguage(const QSettings& settings) {
    return LanguageNamed(settings.value(QLatin1String(kLanguageKey)).toString());
}

void StoreLanguage(QSettings& settings, Language language) {
    settings.setValue(QLatin1String(kLanguageKey), LanguageCode(language));
}

Language ChooseLanguage(const std::optional<Language>& commandLine,
                        const std::optional<Language>& stored, Language locale) {
    return commandLine.value_or(stored.value_or(locale));
}

bool InstallLanguage(Language language) {
    res::InitResources();
    InstalledTranslation& installed = Installed();
    // The old translator is taken out before it is destroyed, also when the same language is
    // installed again.
    if (installed.translator) {
        QCoreApplication::removeTranslator(installed.translator.get());
        installed.translator.reset();
    }
    // German stands until the English translation has loaded, so a failed load leaves language and
    // texts in agreement.
    installed.language = Language::German;
    bool loaded = true;
    if (language == Language::English) {
        auto translator = std::make_unique<QTranslator>();
        loaded = translator->load(QString::fromLatin1(kEnglishTranslation));
        if (loaded) {
            QCoreApplication::installTranslator(translator.get());
            installed.translator = std::move(translator);
            installed.language = Language::English;
        }
    }
    FollowWithNumbers(installed.language);
    // Comes last, because the registered functions look up texts and may ask for
    // InstalledLanguage, and so need the new state. It is sent after a failed load too.
    AnnounceLanguageChange();
    return loaded;
}

Language InstalledLanguage() {
    return Installed().language;
}
