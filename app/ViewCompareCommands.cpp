/*
 * Passes the integrator, comparison and contact choices to the session and reads their state back
 * from it; the view itself remembers the second integrator in m_comparedIntegrator. Both ways of
 * starting a comparison move the camera only after the session has accepted it. The stability part
 * turns the session's estimate for each body into a line of text and shows the lines in one
 * message box that is reused.
 */
#include "app/GelvoraView.h"
#include "app/dialogs/IntegratorChoice.h"
#include "app/dialogs/StabilityText.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "session/commands/EditParameters.h"

#include <QMessageBox>

// The integrator commands: the body's integrator, "Vergleichen", "Kontakt" and the
// warning before a propagation that the estimate calls unstable.

void CGelvoraView::SetIntegrator(Integrator integrator) {
    Session().Submit(command::SetIntegrator{integrator});
}

Integrator CGelvoraView::GetIntegrator() const {
    return Session().CurrentParameters().integrator;
}

bool CGelvoraView::StartComparison(Integrator second) {
    // Stored before the session is asked, so the choice is kept even when the start is refused.
    m_comparedIntegrator = second;
    if (!Session().StartComparison(second)) {
        return false;
    }
    FitCameraToComparison();
    return true;
}

bool CGelvoraView::StartMaterialComparison(Integrator second) {
    m_comparedIntegrator = second;
    // The second body gets the opposite material: Springs is compared with Elastic, and anything
    // else with Springs.
    const fem::MaterialKind other = Session().BodyMaterial() == fem::MaterialKind::Springs
                                        ? fem::MaterialKind::Elastic
                                        : fem::MaterialKind::Springs;
    if (!Session().StartComparison(second, other)) {
        return false;
    }
    FitCameraToComparison();
    return true;
}

bool CGelvoraView::IsComparingMaterials() {
    const std::optional<CSession::ComparisonInfo> info = Session().Comparison();
    // A comparison that carries no materials gives false, just as no comparison does.
    return info && info->materials.has_value();
}

void CGelvoraView::EndComparison() {
    Session().EndComparison();
    RequestRedraw();
}

void CGelvoraView::SetContact(bool on) {
    EditParameters(Session(), [on](SimulationParameters& p) { p.contact = on; });
}

bool CGelvoraView::IsContactOn() const {
    return Session().CurrentParameters().contact;
}

bool CGelvoraView::IsComparing() {
    return Session().Comparison().has_value();
}

void CGelvoraView::SetComparedIntegrator(Integrator second) {
    m_comparedIntegrator = second;
    Session().SetComparedIntegrator(second);
}

QString CGelvoraView::ComparedLabel(Integrator integrator, bool stopped) const {
    const QString name = IntegratorLabel(integrator);
    return stopped ? res::QtString(res::IDS_COMPARED_STOPPED).arg(name) : name;
}

QStringList CGelvoraView::StabilityWarnings() {
    QStringList warnings;
    const float timeIncrement = Session().CurrentParameters().timeIncrement;
    for (const CSession::BodyStability& body : Session().StableIncrements()) {
        if (const std::optional<QString> warning =
                StabilityWarning(timeIncrement, body.stableIncrement)) {
            // The integrator and the full stop are added here, so the text from StabilityWarning
            // has to come without its own closing stop.
            warnings << *warning + QStringLiteral(" (") + IntegratorLabel(body.integrator) +
                            QStringLiteral(").");
        }
    }
    return warnings;
}

void CGelvoraView::ShowStabilityWarnings() {
    const QStringList warnings = StabilityWarnings();
    if (warnings.isEmpty()) {
        // A box still open from an earlier call would show a warning that no longer holds.
        if (m_stabilityWarning != nullptr) {
            m_stabilityWarning->hide();
        }
        return;
    }
    // Created at the first warning and then kept; the view is its parent and deletes it. Later
    // calls only replace the text.
    if (m_stabilityWarning == nullptr) {
        // Beside the window, never in its way: no answer is waited for and
        // the window keeps the keyboard.
        m_stabilityWarning =
            new QMessageBox(QMessageBox::Warning, res::QtString(res::IDS_APP_TITLE), QString(),
                            QMessageBox::Ok, this);
        m_stabilityWarning->setModal(false);
        m_stabilityWarning->setWindowModality(Qt::NonModal);
        m_stabilityWarning->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    m_stabilityWarning->setText(warnings.join(QLatin1Char('\n')));
    m_stabilityWarning->setInformativeText(res::QtString(res::IDS_STABILITY_WARNING_NOTE));
    m_stabilityWarning->show();
}
