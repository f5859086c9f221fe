// The language of the window: chosen from the locale, the stored choice and
// --language; the texts of menus, dialogs and help in it; the choice from the
// menu stored for the next start.

#include "AppTestSupport.h"
#include "app/help/HelpWindow.h"
#include "app/language/Language.h"
#include "res/CommandIds.h"

#include <QMenuBar>
#include <QTextBrowser>
#include <QtTest>
#include <array>
#include <optional>

using namespace apptest;

namespace {

constexpr std::array kLocaleVariables = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the locale variables for one test and puts the old values back after it.
class ScopedLocale {
public:
    ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        const std::array values = {lcAll, lcMessages, lang};
        for (std::size_t i = 0; i < kLocaleVariables.size(); ++i) {
            m_saved[i] = qEnvironmentVariableIsSet(kLocaleVariables[i])
                             ? std::optional(qgetenv(kLocaleVariables[i]))
                             : std::nullopt;
            if (*values[i] == '\0') {
                qunsetenv(kLocaleVariables[i]);
            } else {
                qputenv(kLocaleVariables[i], values[i]);
            }
        }
    }
    ~ScopedLocale() {
        for (std::size_t i = 0; i < kLocaleVariables.size(); ++i) {
            if (m_saved[i]) {
                qputenv(kLocaleVariables[i], *m_saved[i]);
            } else {
                qunsetenv(kLocaleVariables[i]);
            }
        }
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    std::array<std::optional<QByteArray>, 3> m_saved;
};

QStringList MenuTitles(CMainFrame& frame) {
    QStringList titles;
    for (const QAction* popup : frame.menuBar()->actions()) {
        titles.append(popup->text());
    }
    return titles;
}

} // namespace

class LanguageWindowTest : public AppWindowTest {
    Q_OBJECT

private:
    static void StoreChoice(const QString& code) {
        QSettings settings(QString::fromLatin1(CGelvoraApp::kCompanyKey),
                           QString::fromLatin1(CGelvoraApp::kAppName));
        settings.clear();
        if (!code.isEmpty()) {
            settings.setValue(QLatin1String(kLanguageKey), code);
        }
    }

    // The title of the dialog that `command` shows, answered at once.
    QString DialogTitleOf(int command) {
        m_dialogs->Clear();
        m_dialogs->SetAnswer([](QDialog&) { return int(QDialog::Rejected); });
        Frame()->OnCommand(command);
        return m_dialogs->Seen().empty() ? QString() : m_dialogs->Seen().back().title;
    }

private slots:
    void init() {
        StoreChoice({});
        BeginDialogs();
    }

    void cleanup() {
        EndApp();
        InstallLanguage(Language::German);
    }

    void chosenFromLocaleSettingAndCommandLine_data() {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("english");
        const QStringList none;
        QTest::newRow("C locale") << ""
                                  << ""
                                  << "C"
                                  << "" << none << false;
        QTest::newRow("no locale at all") << ""
                                          << ""
                                          << ""
                                          << "" << none << false;
        QTest::newRow("English desktop") << ""
                                         << ""
                                         << "en_US.UTF-8"
                                         << "" << none << true;
        QTest::newRow("German desktop") << ""
                                        << ""
                                        << "de_DE.UTF-8"
                                        << "" << none << false;
        QTest::newRow("other language") << ""
                                        << ""
                                        << "fr_FR.UTF-8"
                                        << "" << none << false;
        QTest::newRow("LC_MESSAGES over LANG") << ""
                                               << "en_GB.UTF-8"
                                               << "de_DE.UTF-8"
                                               << "" << none << true;
        QTest::newRow("LC_ALL over both") << "de_DE.UTF-8"
                                          << "en_US.UTF-8"
                                          << "en_US.UTF-8"
                                          << "" << none << false;
        QTest::newRow("setting over locale") << ""
                                             << ""
                                             << "en_US.UTF-8"
                                             << "de" << none << false;
        QTest::newRow("setting English under C") << ""
                                                 << ""
                                                 << "C"
                                                 << "en" << none << true;
        QTest::newRow("--language over setting") << ""
                                                 << ""
                                                 << "C"
                                                 << "de" << QStringList{"--language", "en"} << true;
        QTest::newRow("--language de on an English desktop")
            << ""
            << ""
            << "en_US.UTF-8"
            << "en" << QStringList{"--language", "de"} << false;
    }

    void chosenFromLocaleSettingAndCommandLine() {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(QString, stored);
        QFETCH(QStringList, arguments);
        QFETCH(bool, english);
        const ScopedLocale locale(qPrintable(lcAll), qPrintable(lcMessages), qPrintable(lang));
        StoreChoice(stored);
        Start(arguments);
        QCOMPARE(InstalledLanguage(), english ? Language::English : Language::German);
        // Menus, toolbar tips, the title and a dialog in the language; the resource's own
        // English menus are the same in both.
        const QStringList menus = MenuTitles(*Frame());
        QVERIFY2(menus.contains(english ? QStringLiteral("&State") : QStringLiteral("&Zustand")),
                 qPrintable(menus.join(QLatin1Char(' '))));
        QVERIFY(menus.contains(QStringLiteral("&File")));
        QCOMPARE(Frame()->windowTitle(), english ? QStringLiteral("Untitled - Gelvora")
                                                 : QStringLiteral("Unbenannt - Gelvora"));
        QCOMPARE(Frame()->ToolbarAction(res::ID_PROPAGATE)->text(),
                 english ? QStringLiteral("Propagate") : QStringLiteral("Propagieren"));
        QCOMPARE(DialogTitleOf(res::ID_SET_PARAMETERS),
                 english ? QStringLiteral("Parameter window") : QStringLiteral("Parameterfenster"));
        QCOMPARE(DialogTitleOf(res::ID_SET_FORCE_VECTOR),
                 english ? QStringLiteral("Enter force vector")
                         : QStringLiteral("Kraftvektor eingeben"));
    }

    void aWrongLanguageIsRefused() {
        const ScopedLocale locale("", "", "C");
        CGelvoraApp app;
        QVERIFY(!app.InitInstance({QStringLiteral("--language"), QStringLiteral("fr")}));
        QCOMPARE(app.CommandLine().error,
                 QStringLiteral("--language braucht eine Sprache (de, en), nicht „fr“."));
    }

    void theMenuStoresTheChoiceForTheNextStart() {
        const ScopedLocale locale("", "", "C");
        Start();
        QVERIFY(Frame()->MenuAction(res::ID_LANGUAGE_GERMAN)->isChecked());
        Frame()->OnCommand(res::ID_LANGUAGE_ENGLISH);
        QVERIFY(Frame()->MenuAction(res::ID_LANGUAGE_ENGLISH)->isChecked());
        // Told in both languages; the texts on screen stay until the next start.
        QCOMPARE(m_dialogs->Seen().size(), std::size_t{1});
        QVERIFY(m_dialogs->Seen()[0].texts.contains(QStringLiteral("next start")));
        QVERIFY(m_dialogs->Seen()[0].texts.contains(QStringLiteral("nächsten Start")));
        QCOMPARE(InstalledLanguage(), Language::German);
        EndApp();

        BeginDialogs();
        Start();
        QCOMPARE(InstalledLanguage(), Language::English);
        QVERIFY(Frame()->MenuAction(res::ID_LANGUAGE_ENGLISH)->isChecked());
        Frame()->OnCommand(res::ID_LANGUAGE_GERMAN); // and back
        EndApp();

        BeginDialogs();
        Start();
        QCOMPARE(InstalledLanguage(), Language::German);
    }

    void helpOpensOnF1InTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("heading");
        QTest::newRow("de") << "de"
                            << "Tasten";
        QTest::newRow("en") << "en"
                            << "Keys";
    }

    void helpOpensOnF1InTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, heading);
        Start({QStringLiteral("--language"), code});
        Activate();
        QTest::keyClick(Frame(), Qt::Key_F1);
        CHelpWindow* help = m_app->HelpWindow();
        QVERIFY(help != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QCOMPARE(help->Browser()->source(), CHelpWindow::PageOf(*LanguageNamed(code)));
        const QString text = help->Browser()->toPlainText();
        QVERIFY(text.contains(heading));
        QVERIFY(text.contains(QStringLiteral("--language")));
        QVERIFY(text.contains(QStringLiteral("Ctrl+Shift")) || text.contains("Strg+Umschalt"));
    }
};

QTEST_MAIN(LanguageWindowTest)
#include "LanguageWindowTest.moc"
