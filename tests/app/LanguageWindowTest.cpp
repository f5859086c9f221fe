// The language of the window: chosen from the locale, the stored choice and
// --language; the texts of menus, dialogs and help in it; the choice from the
// menu turns the whole window at once and is stored for the next start.

#include "AppTestSupport.h"
#include "app/GelvoraDoc.h"
#include "app/frame/EnergyPanel.h"
#include "app/help/HelpWindow.h"
#include "app/language/Language.h"
#include "res/CommandIds.h"

#include <QAbstractButton>
#include <QAbstractSeries>
#include <QChart>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QValueAxis>
#include <QtTest>
#include <array>
#include <optional>

using namespace apptest;

namespace {

// Checks which language the window starts in and that switching it from the menu reaches each
// text. A test sets up what the choice depends on, locale variables through ScopedLocale, the
// stored code through StoreChoice and arguments for Start, and must do so before Start. --language
// wins over the stored code, that over the locale, and German is the fallback. For the live
// switch, AllTexts lists the frame's texts, and the lists before, after and from a fresh start in
// English are compared. The installed language belongs to the process, not to one application
// object, so cleanup puts German back.
constexpr std::array kLocaleVariables = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the locale variables for one test and puts the old values back after it.
class ScopedLocale {
public:
    // The arguments stand in the order of kLocaleVariables, since both are walked by one index. An
    // empty string means that the variable is to be unset, not set to nothing.
    ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        const std::array values = {lcAll, lcMessages, lang};
        for (std::size_t i = 0; i < kLocaleVariables.size(); ++i) {
            // The old value is saved before it is changed. nullopt stands for a variable that was
            // not set, which differs from one set to an empty text, and the destructor restores
            // either case as it was.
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
    // A copy would restore the variables a second time, perhaps in the middle of another test.
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    // The 3 has to match the number of names in kLocaleVariables, because that number bounds the
    // loops that index this array.
    std::array<std::optional<QByteArray>, 3> m_saved;
};

// The titles keep their & for the access key, so expected values are written as "&State".
QStringList MenuTitles(CMainFrame& frame) {
    QStringList titles;
    for (const QAction* popup : frame.menuBar()->actions()) {
        titles.append(popup->text());
    }
    return titles;
}

// Files from the source tree's import data; the name is plain ASCII, so Latin-1 is enough.
QString Sample(const char* name) {
    return QStringLiteral(GELVORA_SOURCE_DATA_DIR "/import/") + QLatin1String(name);
}

// Every text the frame and what it owns show, in the order Qt keeps them: the
// title, each action's text and tips, each widget's title, tips and text, the
// choices' entries, the help's page and the energy chart's names. Two windows
// in one state and one language give the same list. A dialog not shown is
// left out: it fills its controls when it opens.
QStringList AllTexts(CMainFrame& frame) {
    QStringList texts{frame.windowTitle()};
    // Each entry carries class, object name and kind of text, so a difference tells where it is.
    // The four values go into one arg call: a text that itself contains something like %1 is then
    // not filled in again.
    const auto add = [&texts](const QObject* object, const QString& what, const QString& text) {
        if (!text.isEmpty()) {
            texts.append(QStringLiteral("%1 %2 %3: %4")
                             .arg(QLatin1String(object->metaObject()->className()),
                                  object->objectName(), what, text));
        }
    };
    // Goes through the children at all depths. The casts below are not alternatives: a QMenu, for
    // one, is taken as a widget with its tips and again as a menu with its title.
    for (const QObject* object : frame.findChildren<QObject*>()) {
        if (const auto* widget = qobject_cast<const QWidget*>(object);
            widget != nullptr && qobject_cast<const QDialog*>(widget->window()) != nullptr &&
            !widget->window()->isVisible()) {
            // Tested on the widget's window, so the labels and buttons inside a hidden dialog are
            // left out along with the dialog itself.
            continue;
        }
        if (const auto* action = qobject_cast<const QAction*>(object)) {
            add(action, QStringLiteral("text"), action->text());
            add(action, QStringLiteral("tip"), action->toolTip());
            add(action, QStringLiteral("status"), action->statusTip());
        }
        if (const auto* widget = qobject_cast<const QWidget*>(object)) {
            add(widget, QStringLiteral("title"), widget->windowTitle());
            add(widget, QStringLiteral("tip"), widget->toolTip());
            add(widget, QStringLiteral("status"), widget->statusTip());
        }
        if (const auto* menu = qobject_cast<const QMenu*>(object)) {
            add(menu, QStringLiteral("menu"), menu->title());
        }
        if (const auto* label = qobject_cast<const QLabel*>(object)) {
            add(label, QStringLiteral("label"), label->text());
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(object)) {
            add(button, QStringLiteral("button"), button->text());
        }
        if (const auto* choice = qobject_cast<const QComboBox*>(object)) {
            // Takes all entries, not just the current one, so a choice left untranslated further
            // down is found too.
            for (int i = 0; i < choice->count(); ++i) {
                add(choice, QStringLiteral("entry"), choice->itemText(i));
            }
        }
        if (const auto* browser = qobject_cast<const QTextBrowser*>(object)) {
            // The page's address stands for its contents, since each language has a page of its
            // own.
            add(browser, QStringLiteral("page"), browser->source().toString());
        }
    }
    // Chart, series and axes are QObjects but not widgets, so the casts above pass them by and
    // their names have to be fetched here.
    if (const CEnergyPanel* panel = frame.EnergyPanel()) {
        const QChart* chart = panel->Chart();
        add(chart, QStringLiteral("chart"), chart->title());
        for (const QAbstractSeries* series : chart->series()) {
            add(series, QStringLiteral("series"), series->name());
        }
        for (const QAbstractAxis* axis : chart->axes()) {
            add(axis, QStringLiteral("axis"), axis->titleText());
        }
    }
    return texts;
}

// The first line where `got` and `want` part, for the failure message.
QString FirstDifference(const QStringList& got, const QStringList& want) {
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i) {
        const QString a = i < got.size() ? got[i] : QStringLiteral("(none)");
        const QString b = i < want.size() ? want[i] : QStringLiteral("(none)");
        if (a != b) {
            // The number is filled in first and both texts in one call after it, so that a %3
            // inside the first text is not replaced by the second.
            return QStringLiteral("line %1: got \"%2\", want \"%3\"").arg(i).arg(a, b);
        }
    }
    return {};
}

} // namespace

class LanguageWindowTest : public AppWindowTest {
    Q_OBJECT

private:
    // Drops all stored settings, not just the language; an empty code leaves none stored. The
    // settings object ends with the function, which writes the values out before a following Start
    // reads them.
    static void StoreChoice(const QString& code) {
        QSettings settings(QString::fromLatin1(CGelvoraApp::kCompanyKey),
                           QString::fromLatin1(CGelvoraApp::kAppName));
        settings.clear();
        if (!code.isEmpty()) {
            settings.setValue(QLatin1String(kLanguageKey), code);
        }
    }

    // The window as the switch test looks at it: a body imported (the status
    // bar's note), the energy panel, the timeline and the help shown, the
    // strain colours and their bar on.
    void ShowEverything() {
        // A QVERIFY that fails in here leaves only this helper. The calling test runs on and is
        // reported as failed.
        QVERIFY(m_app->OpenDocumentFile(Sample("cube.vtk")));
        Frame()->EnergyPanel()->show();
        for (QDockWidget* dock : Frame()->findChildren<QDockWidget*>()) {
            dock->show();
        }
        // The strain bar has a title drawn into the view's picture, which is what makes the German
        // and English frames differ.
        Frame()->OnCommand(res::ID_VIEW_STRAIN);
        Frame()->OnCommand(res::ID_HELP_CONTENTS);
        // The help opens as a window of its own. Waiting for it and then working off pending
        // events lets titles and layouts settle before texts and picture are taken.
        QVERIFY(QTest::qWaitForWindowExposed(m_app->HelpWindow()));
        QCoreApplication::processEvents();
    }

    // The dialog that `command` shows, answered at once.
    SeenDialog DialogOf(int command) {
        // Cleared first, so that the last dialog seen is this command's. It is rejected in order
        // to leave the values alone. With no dialog the result is empty, and a comparison with a
        // title fails. The result is a copy and outlives the next Clear.
        m_dialogs->Clear();
        m_dialogs->SetAnswer([](QDialog&) { return int(QDialog::Rejected); });
        Frame()->OnCommand(command);
        return m_dialogs->Seen().empty() ? SeenDialog{} : m_dialogs->Seen().back();
    }
    QString DialogTitleOf(int command) { return DialogOf(command).title; }

private slots:
    void init() {
        // No stored code at the start, so a test that wants one has to store it itself.
        StoreChoice({});
        BeginDialogs();
    }

    void cleanup() {
        EndApp();
        // Tests may end with English installed, and ending the application does not by itself
        // promise German to the next one.
        InstallLanguage(Language::German);
    }

    // The first three columns are the locale variables, with an empty text for unset; then come
    // the stored code, the arguments and whether English is expected.
    void chosenFromLocaleSettingAndCommandLine_data() {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("english");
        const QStringList none;
        // The C locale names no language and counts like no locale at all: German.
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
        // A language the window does not have falls back to German here, while the same language
        // given to --language is refused.
        QTest::newRow("other language") << ""
                                        << ""
                                        << "fr_FR.UTF-8"
                                        << "" << none << false;
        QTest::newRow("LC_MESSAGES over LANG") << ""
                                               << "en_GB.UTF-8"
                                               << "de_DE.UTF-8"
                                               << "" << none << true;
        // LC_ALL decides alone: de_DE wins although both other variables say en_US.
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
        // Locale and stored code both say English, so German can only come from the argument.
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
        // The pointers from qPrintable live until the end of this statement. That is enough,
        // because the constructor hands the values to the environment and keeps only the old ones.
        const ScopedLocale locale(qPrintable(lcAll), qPrintable(lcMessages), qPrintable(lang));
        StoreChoice(stored);
        Start(arguments);
        QCOMPARE(InstalledLanguage(), english ? Language::English : Language::German);
        // Menus, toolbar tips, the title and a dialog in the language; the resource's own
        // English menus are the same in both.
        const QStringList menus = MenuTitles(*Frame());
        QVERIFY2(menus.contains(english ? QStringLiteral("&State") : QStringLiteral("&Zustand")),
                 qPrintable(menus.join(QLatin1Char(' '))));
        // A menu that is the same in both languages: a switch must neither lose nor translate it.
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
        // Under the C locale the window speaks German, and so does the refusal checked below.
        CGelvoraApp app;
        // Works on an application object of its own rather than through Start, because here
        // InitInstance has to return false.
        QVERIFY(!app.InitInstance({QStringLiteral("--language"), QStringLiteral("fr")}));
        QCOMPARE(app.CommandLine().error,
                 QStringLiteral("--language braucht eine Sprache (de, en), nicht „fr“."));
    }

    // German, English and German again from the menu: every place of the
    // window in each language at once, the same texts as a start in it shows,
    // and the German frame as it was, pixel for pixel.
    void theMenuTurnsTheWholeWindowAtOnce() {
        // Makes the first start German whatever the desktop's locale is.
        const ScopedLocale locale("", "", "C");
        Start();
        ShowEverything();
        const QStringList german = AllTexts(*Frame());
        // Compared pixel for pixel after two switches, so nothing in the view may move until then.
        const QImage germanFrame = View()->GrabFrame();
        QVERIFY(!germanFrame.isNull());

        Frame()->OnCommand(res::ID_LANGUAGE_ENGLISH);
        QCOMPARE(InstalledLanguage(), Language::English);
        QVERIFY(m_dialogs->Seen().empty()); // nothing to tell: the window shows it
        QVERIFY(Frame()->MenuAction(res::ID_LANGUAGE_ENGLISH)->isChecked());
        // A sample of each place: menus, toolbars and their tips, docks, the
        // energy panel, the status bar, the help, a dialog opened afterwards.
        QVERIFY(MenuTitles(*Frame()).contains(QStringLiteral("&State")));
        QCOMPARE(Frame()->MenuAction(res::ID_STATE_RESET)->text(), QStringLiteral("&Reset"));
        QCOMPARE(Frame()->ToolbarAction(res::ID_PROPAGATE)->text(), QStringLiteral("Propagate"));
        QCOMPARE(Frame()->SimulationToolBar()->windowTitle(), QStringLiteral("Simulation"));
        QCOMPARE(Frame()->ToolBar()->windowTitle(), QStringLiteral("Toolbar"));
        QVERIFY(
            Frame()->MenuAction(res::ID_STATE_RESET)->statusTip().startsWith("Resets the body"));
        CEnergyPanel* panel = Frame()->EnergyPanel();
        QCOMPARE(panel->windowTitle(), QStringLiteral("Energy"));
        QCOMPARE(panel->KineticSeries()->name(), QStringLiteral("Kinetic energy"));
        // The note was written by the import while the window was German, so it has to be worded
        // anew on a switch, not just kept.
        QVERIFY2(Frame()->ImportNote().startsWith(QStringLiteral("Imported with")),
                 qPrintable(Frame()->ImportNote()));
        QCOMPARE(Frame()->windowTitle(), QStringLiteral("cube.vtk - Gelvora"));
        QCOMPARE(m_app->HelpWindow()->windowTitle(), QStringLiteral("Gelvora – Help"));
        QCOMPARE(m_app->HelpWindow()->Browser()->source(), CHelpWindow::PageOf(Language::English));
        // Kept for the comparison with a fresh start at the end. Opening the two dialogs must not
        // disturb the lists: should the frame still own them afterwards, AllTexts skips them while
        // they are hidden.
        const SeenDialog parametersLive = DialogOf(res::ID_SET_PARAMETERS);
        QCOMPARE(parametersLive.title, QStringLiteral("Parameter window"));
        const SeenDialog forceLive = DialogOf(res::ID_SET_FORCE_VECTOR);
        QCOMPARE(forceLive.title, QStringLiteral("Enter force vector"));
        const QStringList englishLive = AllTexts(*Frame());
        const QImage englishFrame = View()->GrabFrame();
        QVERIFY(englishFrame != germanFrame); // the strain bar's title

        Frame()->OnCommand(res::ID_LANGUAGE_GERMAN);
        QCOMPARE(InstalledLanguage(), Language::German);
        const QStringList germanAgain = AllTexts(*Frame());
        // Also finds a text that was German at the start but is not set again by a switch, since
        // it would still be English here.
        QVERIFY2(germanAgain == german, qPrintable(FirstDifference(germanAgain, german)));
        QVERIFY(View()->GrabFrame() == germanFrame);
        EndApp();

        // A start in English shows what the switch showed.
        BeginDialogs();
        // The last choice made in the menu was German, so English comes from the argument, which
        // goes before the stored code.
        Start({QStringLiteral("--language"), QStringLiteral("en")});
        ShowEverything();
        const QStringList englishStarted = AllTexts(*Frame());
        QVERIFY2(englishLive == englishStarted,
                 qPrintable(FirstDifference(englishLive, englishStarted)));
        // The dialogs the view keeps open as a start in English opens them.
        QCOMPARE(parametersLive.texts, DialogOf(res::ID_SET_PARAMETERS).texts);
        QCOMPARE(forceLive.texts, DialogOf(res::ID_SET_FORCE_VECTOR).texts);
    }

    void theMenuStoresTheChoiceForTheNextStart() {
        const ScopedLocale locale("", "", "C");
        Start();
        // With no stored code and the C locale the mark must already stand at German, though
        // nobody has chosen it.
        QVERIFY(Frame()->MenuAction(res::ID_LANGUAGE_GERMAN)->isChecked());
        Frame()->OnCommand(res::ID_LANGUAGE_ENGLISH);
        QVERIFY(Frame()->MenuAction(res::ID_LANGUAGE_ENGLISH)->isChecked());
        EndApp();

        BeginDialogs();
        // No arguments and still the C locale, so only the stored choice can lead to English.
        Start();
        QCOMPARE(InstalledLanguage(), Language::English);
        QVERIFY(Frame()->MenuAction(res::ID_LANGUAGE_ENGLISH)->isChecked());
        Frame()->OnCommand(res::ID_LANGUAGE_GERMAN); // and back
        EndApp();

        BeginDialogs();
        Start();
        // English was stored before. Had the second choice not replaced it, this start would be
        // English again.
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
        // The argument goes before locale and stored code, so this test needs no ScopedLocale.
        Start({QStringLiteral("--language"), code});
        // Shortcuts reach only the active window, so the frame has to be active before F1 is
        // pressed.
        Activate();
        QTest::keyClick(Frame(), Qt::Key_F1);
        CHelpWindow* help = m_app->HelpWindow();
        QVERIFY(help != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // Dereferenced without a check, since both rows hold codes that --language accepts.
        QCOMPARE(help->Browser()->source(), CHelpWindow::PageOf(*LanguageNamed(code)));
        const QString text = help->Browser()->toPlainText();
        QVERIFY(text.contains(heading));
        QVERIFY(text.contains(QStringLiteral("--language")));
        // The German page may name the keys as on a German keyboard; either spelling passes for
        // either language.
        QVERIFY(text.contains(QStringLiteral("Ctrl+Shift")) || text.contains("Strg+Umschalt"));
    }
};

// As the test class is defined in this .cpp file, the moc code for its slots has to be included
// below it.
QTEST_MAIN(LanguageWindowTest)
#include "LanguageWindowTest.moc"
