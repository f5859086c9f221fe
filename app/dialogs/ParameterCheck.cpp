#include "app/dialogs/ParameterCheck.h"

#include "res/CommandIds.h"

#include <cmath>
#include <utility>

namespace {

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
    static constexpr Label kLabels[] = {
        {res::IDC_PARAM_SIZE_X, "Größe x"},
        {res::IDC_PARAM_SIZE_Y, "Größe y"},
        {res::IDC_PARAM_SIZE_Z, "Größe z"},
        {res::IDC_PARAM_NODE_MASS, "Knotenmasse"},
        {res::IDC_PARAM_SPRING_CONSTANT, "Federkonstante"},
        {res::IDC_PARAM_DAMPING, "Dämpfung"},
        {res::IDC_PARAM_PRETENSION, "Vorspannung"},
        {res::IDC_PARAM_TIME_INCREMENT, "Zeitinkrement"},
        {res::IDC_PARAM_NODE_SIZE, "Knotengröße"},
        {res::IDC_PARAM_MIN_NODE_FORCE, "min. Knotenkraft"},
        {res::IDC_PARAM_GRAVITY, "Schwerkraft"},
        {res::IDC_PARAM_DRAG, "Luftwiderstand"},
        {res::IDC_PARAM_TEAR_STRAIN, "Reißdehnung"},
    };
    for (const Label& label : kLabels) {
        if (label.controlId == controlId) {
            return label.text;
        }
    }
    return {};
}

std::optional<ParameterProblem> FindParameterProblem(const SimulationParameters& p,
                                                     float nodeSize) {
    const std::pair<int, std::int32_t> sizes[] = {{res::IDC_PARAM_SIZE_X, p.sizeX},
                                                  {res::IDC_PARAM_SIZE_Y, p.sizeY},
                                                  {res::IDC_PARAM_SIZE_Z, p.sizeZ}};
    for (const auto& [id, size] : sizes) {
        if (size < 1) {
            return ParameterProblem{id,
                                    "Die Gittergröße muss in jeder Richtung mindestens 1 sein."};
        }
    }
    const std::string tooLarge =
        "Das Gitter darf höchstens " + std::to_string(kMaxLatticeNodes) + " Knoten haben";
    for (const auto& [id, size] : sizes) {
        if (size > kMaxLatticeNodes) {
            return ParameterProblem{id, tooLarge + "."};
        }
    }
    // Each size is at most the limit now, so the product fits in 64 bits.
    const std::int64_t nodes = std::int64_t{p.sizeX} * p.sizeY * p.sizeZ;
    if (nodes > kMaxLatticeNodes) {
        return ParameterProblem{res::IDC_PARAM_SIZE_X,
                                tooLarge + "; x · y · z ergibt " + std::to_string(nodes) + "."};
    }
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
    };
    for (const FloatField& field : floats) {
        if (!std::isfinite(field.value)) {
            return ParameterProblem{field.controlId, "Der Wert für „" +
                                                         ParameterFieldLabel(field.controlId) +
                                                         "“ liegt außerhalb des Zahlenbereichs."};
        }
    }
    if (!(p.tearStrain >= 0.0f)) {
        return ParameterProblem{res::IDC_PARAM_TEAR_STRAIN,
                                "Die " + ParameterFieldLabel(res::IDC_PARAM_TEAR_STRAIN) +
                                    " darf nicht negativ sein; leer oder „∞“: keine."};
    }
    if (!(p.nodeMass > 0.0f)) {
        return ParameterProblem{res::IDC_PARAM_NODE_MASS,
                                "Die Knotenmasse muss größer als 0 sein."};
    }
    if (!(p.timeIncrement > 0.0f)) {
        return ParameterProblem{res::IDC_PARAM_TIME_INCREMENT,
                                "Das Zeitinkrement muss größer als 0 sein."};
    }
    return std::nullopt;
}
