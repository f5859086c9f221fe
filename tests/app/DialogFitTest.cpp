/*
 * Opens dialogs in German and in English and fails when a text does not fit its control or, for a
 * label, lies under another control. The data function crosses the two languages with six dialog
 * factories. For each row the test installs the language, builds the dialog on a fresh parameter
 * set, shows it and only then measures it, so that the sizes are those of the opened dialog. The
 * cut texts are gathered in a list rather than checked one by one, so one failing row names them
 * all.
 */
#include "DialogFitTest.h"

#include "DialogTestSupport.h"
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/ErrorDlg.h"
#include "app/dialogs/ForceVectorDlg.h"
#include "app/dialogs/ImportDlg.h"
#include "app/dialogs/ParameterDlg.h"
#include "app/language/Language.h"
#include "network/SimulationParameters.h"
#include "session/frame/Frame.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <functional>
#include <memory>

namespace {

// The parameter set a parameter dialog of the test edits.
struct Parameters {
    SimulationParameters values;
    float nodeSize = kDefaultNodeSize;
    // The callbacks hold `this`, so the object must stay where it is and outlive every dialog that
    // was given the store. The flag is copied into its own callback.
    ParameterStore Store(bool bodyKeepsConstants) {
        return {[this] { return values; },
                [this](const SimulationParameters& edited) { values = edited; },
                [this] { return nodeSize; }, [this](float size) { nodeSize = size; },
                [bodyKeepsConstants] { return bodyKeepsConstants; }};
    }
};

using MakeDialog = std::function<std::unique_ptr<QDialog>(Parameters&)>;

// The first control of the dialog other than `control` that covers part of `text`, a
// rectangle in the dialog's coordinates; null when none does.
const QWidget* Covering(const QDialog& dialog, const QWidget* control, const QRect& text) {
    // Only direct children are asked, because geometry() is relative to the parent and just for
    // them matches the dialog's coordinates of `text`.
    for (const QWidget* other : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != control && other->isVisibleTo(&dialog) && other->geometry().intersects(text)) {
            return other;
        }
    }
    return nullptr;
}

// "Label: text" for each control of `dialog` whose text its control cuts.
QStringList CutTexts(const QDialog& dialog) {
    QStringList cut;
    const auto note = [&cut](const QWidget* control, const QString& text) {
        cut << QStringLiteral("%1 (%2 px): %3")
                   .arg(QString::fromLatin1(control->metaObject()->className()))
                   .arg(control->width())
                   .arg(text);
    };
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&dialog) || label->text().isEmpty()) {
            continue;
        }
        const QRect room = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // Measures in a rectangle as wide as the label but 100000 px high, so wrapped text can
        // grow downwards freely. Too many lines then show as excess height, and a word that cannot
        // be wrapped as excess width.
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(room.topLeft(), QSize(room.width(), 100000)), flags, label->text());
        // A pixel of height is the rounding of dialog units; the line's leading stays blank.
        if (needed.width() > room.width() || needed.height() > room.height() + 1) {
            note(label, label->text());
        } else if (label->parentWidget() == &dialog) {
            // Only a label placed directly in the dialog gets here, since its pos() is then in
            // dialog coordinates. A text at (0, 0) of 80 by 12 px in a label at (10, 20) is looked
            // up at (10, 20) with the same size.
            const QRect placed = label->fontMetrics().boundingRect(room, flags, label->text());
            const QRect shown = placed.intersected(room).translated(label->pos());
            if (const QWidget* other = Covering(dialog, label, shown)) {
                note(label, label->text() + QStringLiteral(" under ") +
                                QString::fromLatin1(other->metaObject()->className()));
            }
        }
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&dialog) || button->text().isEmpty()) {
            continue;
        }
        // The room the style leaves for the text beside a check box's indicator or inside a
        // push button's frame.
        QStyleOptionButton option;
        // Takes the button's rectangle, font and state into the option; the style computes the
        // text's room from these.
        option.initFrom(button);
        option.text = button->text();
        const bool box = qobject_cast<const QCheckBox*>(button) != nullptr;
        const QRect room = button->style()->subElementRect(
            box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
        if (button->fontMetrics().horizontalAdvance(button->text()) > room.width()) {
            note(button, button->text());
        }
    }
    // The pointer is not const because ShowsWholeText moves the cursor and repaints the field; the
    // text itself stays as it is.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (edit->isVisibleTo(&dialog) && !edit->text().isEmpty() && !ShowsWholeText(*edit)) {
            note(edit, edit->text());
        }
    }
    for (const QComboBox* choice : dialog.findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        option.initFrom(choice);
        const QRect room = choice->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, choice);
        // Every choice is measured, not just the current one, since a longer one further down the
        // list would be cut only once it is chosen.
        for (int i = 0; i < choice->count(); ++i) {
            if (choice->fontMetrics().horizontalAdvance(choice->itemText(i)) > room.width()) {
                note(choice, choice->itemText(i));
            }
        }
    }
    return cut;
}

} // namespace

// Runs after each data row, also after a failed one, so an English row does not leave its language
// to whatever runs next.
void DialogFitTest::cleanup() {
    InstallLanguage(Language::German);
}

void DialogFitTest::noTextIsCut_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<MakeDialog>("make");
    const std::pair<const char*, MakeDialog> dialogs[] = {
        {"parameters",
         [](Parameters& p) { return std::make_unique<CParameterDlg>(p.Store(false)); }},
        {"parameters of a body with its own values",
         [](Parameters& p) { return std::make_unique<CParameterDlg>(p.Store(true)); }},
        {"force vector", [](Parameters&) { return std::make_unique<CForceVectorDlg>(); }},
        {"about", [](Parameters&) { return std::make_unique<CAboutDlg>(); }},
        {"error", [](Parameters&) { return std::make_unique<CErrorDlg>(); }},
        {"import", [](Parameters&) { return std::make_unique<CImportDlg>(ImportSettings{}); }},
    };
    // Gives twelve rows, named like "de, force vector", so a failure tells both the language and
    // the dialog.
    for (const char* language : {"de", "en"}) {
        for (const auto& [name, make] : dialogs) {
            QTest::newRow(qPrintable(
                QStringLiteral("%1, %2").arg(QLatin1String(language), QLatin1String(name))))
                << QString::fromLatin1(language) << make;
        }
    }
}

void DialogFitTest::noTextIsCut() {
    QFETCH(QString, language);
    QFETCH(MakeDialog, make);
    // Installed before the dialog is made, so texts set while it is built are already in the row's
    // language. The rows may carry only names that LanguageNamed knows, as its result is
    // dereferenced here.
    QVERIFY(InstallLanguage(*LanguageNamed(language)));
    // Declared before the dialog and therefore destroyed after it, because the dialog's store
    // calls back into this object.
    Parameters parameters;
    const std::unique_ptr<QDialog> dialog = make(parameters);
    if (auto* withFields = qobject_cast<CParameterDlg*>(dialog.get())) {
        // One fixed estimate for every integrator and step, so the measured dialog does not depend
        // on a computed number.
        withFields->SetStabilityEstimator([](Integrator, float) { return 0.0123; });
    }
    Open(*dialog);
    const QStringList cut = CutTexts(*dialog);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
}
