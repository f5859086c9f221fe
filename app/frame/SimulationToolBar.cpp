/*
 * Builds a dockable toolbar from a table of commands and can append integrator selectors and two
 * checkable commands to it. The actions come from the caller's `makeAction`, and no command is
 * tied to its effect here, so what a button or a selection does is decided by the caller.
 * AddIntegratorChoice needs a toolbar that already exists and adds its controls behind what is
 * there. Texts are set in functions handed to KeepTranslated, which runs them at once and again
 * after each language change.
 */
#include "app/frame/SimulationToolBar.h"

#include "app/dialogs/IntegratorChoice.h"
#include "app/language/KeepTranslated.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "res/Strings.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>

namespace {

// One row per button: `id` selects both the command and its tool tip text, `image` is a resource
// path and `key` is a bare key without modifiers.
struct SimulationButton {
    int id;
    const char* image;
    Qt::Key key;
};

constexpr SimulationButton kButtons[] = {
    {res::ID_SET_PARAMETERS, ":/res/images/toolbar_parameters.png", Qt::Key_F2},
    {res::ID_SET_FORCE_VECTOR, ":/res/images/toolbar_force_vector.png", Qt::Key_F3},
    {res::ID_INIT_LATTICE, ":/res/images/toolbar_init_lattice.png", Qt::Key_F4},
};

// Keys for the buttons of the main toolbar, which has none of its own; F6 and
// Shift+F6 belong to the pane commands of the accelerator table.
struct CommandKey {
    int id;
    QKeyCombination key;
};

// QKeyCombination carries the modifier along with the key, so F5 and Shift+F5 can be two rows for
// two commands.
constexpr CommandKey kMainToolbarKeys[] = {
    {res::ID_PROPAGATE, QKeyCombination(Qt::Key_F5)},
    {res::ID_STOP, QKeyCombination(Qt::ShiftModifier, Qt::Key_F5)},
    {res::ID_CLEAR_FORCES, QKeyCombination(Qt::Key_F8)},
};

} // namespace

QToolBar* AddSimulationToolBar(QMainWindow& frame, const CommandActionMaker& makeAction) {
    auto* toolBar = new QToolBar(&frame);
    KeepTranslated(*toolBar, [toolBar] {
        toolBar->setWindowTitle(QCoreApplication::translate("SimulationToolBar", "Simulation"));
    });
    // QMainWindow::saveState and restoreState tell toolbars apart by object name, so this has to
    // stay unique within the frame and the same from run to run.
    toolBar->setObjectName(QStringLiteral("toolbar%1").arg(res::ID_VIEW_SIMULATION_TOOLBAR));
    toolBar->setIconSize(QSize(res::kToolbarImageWidth, res::kToolbarImageHeight));
    toolBar->setMovable(true);
    toolBar->setFloatable(true);
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (const SimulationButton& button : kButtons) {
        // As on toolbar 128, the action's text is the command's tool tip.
        QAction* action = NewTranslatedAction(
            makeAction, button.id, [id = button.id] { return res::QtToolTip(id); }, toolBar);
        // The tool tip names the key, as the speed choices' do.
        KeepTranslated(*action, [action, button] {
            // Both markers are filled by one arg call, so a percent sign in the tip is not taken
            // for a marker. The row with Qt::Key_F2 gives the tip followed by "(F2)".
            action->setToolTip(QStringLiteral("%1 (%2)").arg(
                res::QtToolTip(button.id),
                QKeySequence(button.key).toString(QKeySequence::NativeText)));
        });
        action->setIcon(QIcon(QString::fromLatin1(button.image)));
        action->setShortcut(QKeySequence(button.key));
        // The key fires while the window of a visible widget that holds the action is active,
        // hence the frame as a second holder below.
        action->setShortcutContext(Qt::WindowShortcut);
        toolBar->addAction(action);
        // Also on the frame, so that the key works while the toolbar is hidden.
        frame.addAction(action);
    }
    for (const CommandKey& command : kMainToolbarKeys) {
        // Frame-only actions: the main toolbar's buttons stay as they are.
        QAction* action = makeAction(command.id, QString(), &frame);
        // These actions get no text, icon or tool tip here, because they serve only as carriers of
        // a key.
        action->setShortcut(QKeySequence(command.key));
        action->setShortcutContext(Qt::WindowShortcut);
        frame.addAction(action);
    }
    frame.addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}

IntegratorControls AddIntegratorChoice(QToolBar& toolBar, const CommandActionMaker& makeAction) {
    IntegratorControls controls;
    toolBar.addSeparator();
    auto* label = new QLabel(&toolBar);
    KeepTranslated(*label, [label] {
        label->setText(res::QtString(res::IDS_INTEGRATOR_LABEL) + QLatin1Char(' '));
    });
    toolBar.addWidget(label);
    controls.integrator = new QComboBox(&toolBar);
    controls.integrator->setObjectName(QStringLiteral("integratorChoice"));
    // The lambda copies the pointer instead of referring to `controls`, because it runs again on a
    // language change, when this function's local has long gone.
    KeepTranslated(*controls.integrator, [choice = controls.integrator] {
        choice->setToolTip(res::QtString(res::IDS_INTEGRATOR_TIP));
    });
    controls.integrator->setFocusPolicy(Qt::NoFocus); // the keys stay with the view
    FillIntegratorChoice(*controls.integrator);
    toolBar.addWidget(controls.integrator);

    controls.compare = NewTranslatedAction(
        makeAction, res::ID_COMPARE, [] { return res::QtToolTip(res::ID_COMPARE); }, &toolBar);
    controls.compare->setCheckable(true);
    KeepTranslated(*controls.compare, [compare = controls.compare] {
        compare->setToolTip(res::QtToolTip(res::ID_COMPARE));
    });
    toolBar.addAction(controls.compare);

    controls.comparedIntegrator = new QComboBox(&toolBar);
    controls.comparedIntegrator->setObjectName(QStringLiteral("comparedIntegratorChoice"));
    KeepTranslated(*controls.comparedIntegrator, [choice = controls.comparedIntegrator] {
        choice->setToolTip(res::QtString(res::IDS_COMPARED_INTEGRATOR_TIP));
    });
    controls.comparedIntegrator->setFocusPolicy(Qt::NoFocus);
    FillIntegratorChoice(*controls.comparedIntegrator);
    // Comes after FillIntegratorChoice, since an entry has to be there to be selected. The first
    // box keeps whatever selection FillIntegratorChoice leaves.
    SelectIntegrator(*controls.comparedIntegrator, Integrator::Implicit);
    toolBar.addWidget(controls.comparedIntegrator);

    controls.contact = NewTranslatedAction(
        makeAction, res::ID_CONTACT, [] { return res::QtToolTip(res::ID_CONTACT); }, &toolBar);
    controls.contact->setCheckable(true);
    KeepTranslated(*controls.contact, [contact = controls.contact] {
        contact->setToolTip(res::QtToolTip(res::ID_CONTACT));
    });
    toolBar.addAction(controls.contact);
    return controls;
}
