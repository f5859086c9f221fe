/*
 * Checks a parameter set before the simulation gets it and words the first problem found for the
 * user. FindParameterProblem runs through the checks in a fixed order and returns at the first
 * failure, so later checks may rely on earlier ones: the node product on bounded sizes, the sign
 * checks on finite numbers. A problem carries the id of the control to correct, and
 * ParameterFieldLabel turns such an id into the field's name for the message. Texts are translated
 * at each call and so follow the installed language.
 */
#include "app/dialogs/ParameterCheck.h"

#include "res/CommandIds.h"

#include <QCoreApplication>
#include <QString>
#include <cmath>
#include <utility>

namespace {

// A message in the installed language, UTF-8.
std::string Tr(const char* source, const QString& a = {}, const QString& b = {}) {
    // A null argument means "not given", so `b` counts only together with `a`. Both go in with one
    // arg call, which replaces the markers in a single pass: a "%2" inside `a` would stay as it
    // is.
    QString text = QCoreApplication::translate("ParameterCheck", source);
    if (!a.isNull()) {
        text = b.isNull() ? text.arg(a) : text.arg(a, b);
    }
    return text.toStdString();
}

struct FloatField {
    int controlId;
    float value;
};

} // namespace

std::string ParameterFieldLabel(int controlId) {
    struct Label {
        int controlId;
        const char* text;
    };
    // Holds the source texts only. QT_TRANSLATE_NOOP marks them for the translation tools and
    // leaves the literal unchanged; the lookup below translates it. A new edit field needs a row
    // here, or messages about it carry an empty name.
    static constexpr Label kLabels[] = {
        {res::IDC_PARAM_SIZE_X, QT_TRANSLATE_NOOP("ParameterCheck", "Größe x")},
        {res::IDC_PARAM_SIZE_Y, QT_TRANSLATE_NOOP("ParameterCheck", "Größe y")},
        {res::IDC_PARAM_SIZE_Z, QT_TRANSLATE_NOOP("ParameterCheck", "Größe z")},
        {res::IDC_PARAM_NODE_MASS, QT_TRANSLATE_NOOP("ParameterCheck", "Knotenmasse")},
        {res::IDC_PARAM_SPRING_CONSTANT, QT_TRANSLATE_NOOP("ParameterCheck", "Federkonstante")},
        {res::IDC_PARAM_DAMPING, QT_TRANSLATE_NOOP("ParameterCheck", "Dämpfung")},
        {res::IDC_PARAM_PRETENSION, QT_TRANSLATE_NOOP("ParameterCheck", "Vorspannung")},
        {res::IDC_PARAM_TIME_INCREMENT, QT_TRANSLATE_NOOP("ParameterCheck", "Zeitinkrement")},
        {res::IDC_PARAM_NODE_SIZE, QT_TRANSLATE_NOOP("ParameterCheck", "Knotengröße")},
        {res::IDC_PARAM_MIN_NODE_FORCE, QT_TRANSLATE_NOOP("ParameterCheck", "min. Knotenkraft")},
        {res::IDC_PARAM_GRAVITY, QT_TRANSLATE_NOOP("ParameterCheck", "Schwerkraft")},
        {res::IDC_PARAM_DRAG, QT_TRANSLATE_NOOP("ParameterCheck", "Luftwiderstand")},
        {res::IDC_PARAM_TEAR_STRAIN, QT_TRANSLATE_NOOP("ParameterCheck", "Reißdehnung")},
        {res::IDC_PARAM_YOUNG, QT_TRANSLATE_NOOP("ParameterCheck", "Elastizitätsmodul")},
        {res::IDC_PARAM_POISSON, QT_TRANSLATE_NOOP("ParameterCheck", "Querkontraktionszahl")},
        {res::IDC_PARAM_DENSITY, QT_TRANSLATE_NOOP("ParameterCheck", "Dichte")},
        {res::IDC_PARAM_GRAB_RADIUS, QT_TRANSLATE_NOOP("ParameterCheck", "Griffweite")},
    };
    for (const Label& label : kLabels) {
        if (label.controlId == controlId) {
            return QCoreApplication::translate("ParameterCheck", label.text).toStdString();
        }
    }
    return {};
}

std::optional<ParameterProblem> FindParameterProblem(const SimulationParameters& p, float nodeSize,
                                                     float grabRadius) {
    const std::pair<int, std::int32_t> sizes[] = {{res::IDC_PARAM_SIZE_X, p.sizeX},
                                                  {res::IDC_PARAM_SIZE_Y, p.sizeY},
                                                  {res::IDC_PARAM_SIZE_Z, p.sizeZ}};
    // The lower bound is checked for all three directions before the upper one: with x = 200000
    // and y = 0 the problem reported is y.
    for (const auto& [id, size] : sizes) {
        if (size < 1) {
            return ParameterProblem{
                id,
                Tr(QT_TRANSLATE_NOOP("ParameterCheck",
                                     "Die Gittergröße muss in jeder Richtung mindestens 1 sein."))};
        }
    }
    const QString limit = QString::number(kMaxLatticeNodes);
    for (const auto& [id, size] : sizes) {
        if (size > kMaxLatticeNodes) {
            return ParameterProblem{
                id, Tr(QT_TRANSLATE_NOOP("ParameterCheck",
                                         "Das Gitter darf höchstens %1 Knoten haben."),
                       limit)};
        }
    }
    // Each size is at most the limit now, so the product fits in 64 bits.
    const std::int64_t nodes = std::int64_t{p.sizeX} * p.sizeY * p.sizeZ;
    // Sizes that pass one by one can still be too many together: 100 · 100 · 11 gives 110000
    // nodes, above 100000. The problem is pinned to the x field, as no single direction is to
    // blame.
    if (nodes > kMaxLatticeNodes) {
        return ParameterProblem{
            res::IDC_PARAM_SIZE_X,
            Tr(QT_TRANSLATE_NOOP("ParameterCheck",
                                 "Das Gitter darf höchstens %1 Knoten haben; x · y · z ergibt %2."),
               limit, QString::number(nodes))};
    }
    // The tear strain is left out because infinity is a valid value there and means no tearing.
    // The elastic constants are checked further down, and only when they are used.
    const FloatField floats[] = {
        {res::IDC_PARAM_NODE_MASS, p.nodeMass},
        {res::IDC_PARAM_SPRING_CONSTANT, p.springConstant},
        {res::IDC_PARAM_DAMPING, p.damping},
        {res::IDC_PARAM_PRETENSION, p.preTension},
        {res::IDC_PARAM_TIME_INCREMENT, p.timeIncrement},
        {res::IDC_PARAM_NODE_SIZE, nodeSize},
        {res::IDC_PARAM_MIN_NODE_FORCE, p.minNodeForce},
        {res::IDC_PARAM_GRAVITY, p.gravity},
        {res::IDC_PARAM_DRAG, p.drag},
        {res::IDC_PARAM_GRAB_RADIUS, grabRadius},
    };
    for (const FloatField& field : floats) {
        if (!std::isfinite(field.value)) {
            return ParameterProblem{
                field.controlId,
                Tr(QT_TRANSLATE_NOOP("ParameterCheck",
                                     "Der Wert für „%1“ liegt außerhalb des Zahlenbereichs."),
                   QString::fromStdString(ParameterFieldLabel(field.controlId)))};
        }
    }
    // Written as a negated comparison so that NaN is refused too, since it fails every comparison.
    // Positive infinity passes.
    if (!(p.tearStrain >= 0.0f)) {
        return ParameterProblem{
            res::IDC_PARAM_TEAR_STRAIN,
            Tr(QT_TRANSLATE_NOOP("ParameterCheck",
                                 "Die %1 darf nicht negativ sein; leer oder „∞“: keine."),
               QString::fromStdString(ParameterFieldLabel(res::IDC_PARAM_TEAR_STRAIN)))};
    }
    // A plain comparison is enough here: NaN and infinity were turned away by the loop above.
    if (grabRadius < 0.0f) {
        return ParameterProblem{
            res::IDC_PARAM_GRAB_RADIUS,
            Tr(QT_TRANSLATE_NOOP("ParameterCheck",
                                 "Die Griffweite darf nicht negativ sein; 0: nur der Knoten."))};
    }
    if (!(p.nodeMass > 0.0f)) {
        return ParameterProblem{
            res::IDC_PARAM_NODE_MASS,
            Tr(QT_TRANSLATE_NOOP("ParameterCheck", "Die Knotenmasse muss größer als 0 sein."))};
    }
    if (!(p.timeIncrement > 0.0f)) {
        return ParameterProblem{
            res::IDC_PARAM_TIME_INCREMENT,
            Tr(QT_TRANSLATE_NOOP("ParameterCheck", "Das Zeitinkrement muss größer als 0 sein."))};
    }
    // With springs chosen the elastic constants are not looked at, so unusable ones do not block
    // the set.
    if (p.material == fem::MaterialKind::Elastic) {
        const fem::Material& m = p.elastic;
        if (!(m.young > 0.0) || !std::isfinite(m.young)) {
            return ParameterProblem{
                res::IDC_PARAM_YOUNG,
                Tr(QT_TRANSLATE_NOOP("ParameterCheck",
                                     "Der Elastizitätsmodul muss größer als 0 Pa sein."))};
        }
        // Both bounds are excluded. Linear elasticity divides by (1 + nu)(1 - 2 nu), which is 0 at
        // -1 and at 0.5; 0.49 still gives 1.49 · 0.02 = 0.0298. NaN and infinities fail the range
        // test as well, so no isfinite is needed.
        if (!(m.poisson > -1.0 && m.poisson < 0.5)) {
            return ParameterProblem{
                res::IDC_PARAM_POISSON,
                Tr(QT_TRANSLATE_NOOP("ParameterCheck",
                                     "Die Querkontraktionszahl muss zwischen -1 und 0,5 liegen."))};
        }
        if (!(m.density > 0.0) || !std::isfinite(m.density)) {
            return ParameterProblem{
                res::IDC_PARAM_DENSITY,
                Tr(QT_TRANSLATE_NOOP("ParameterCheck",
                                     "Die Dichte muss größer als 0 kg/m³ sein."))};
        }
    }
    return std::nullopt;
}
