#include "app/dialogs/ParameterCheck.h"

#include "res/CommandIds.h"

#include <cmath>
#include <utility>

namespace {

struct FloatField {
    int controlId;
    const char* label;
    float value;
};

} // namespace

std::optional<ParameterProblem> FindParameterProblem(const SimulationParameters& p) {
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
        {res::IDC_PARAM_NODE_MASS, "Knotenmasse", p.nodeMass},
        {res::IDC_PARAM_SPRING_CONSTANT, "Federkonstante", p.springConstant},
        {res::IDC_PARAM_DAMPING, "Dämpfung", p.damping},
        {res::IDC_PARAM_PRETENSION, "Vorspannung", p.preTension},
        {res::IDC_PARAM_TIME_INCREMENT, "Zeitinkrement", p.timeIncrement},
        {res::IDC_PARAM_NODE_SIZE, "Knotengröße", p.nodeSize},
        {res::IDC_PARAM_MIN_NODE_FORCE, "min. Knotenkraft", p.minNodeForce},
    };
    for (const FloatField& field : floats) {
        if (!std::isfinite(field.value)) {
            return ParameterProblem{field.controlId, std::string("Der Wert für „") + field.label +
                                                         "“ liegt außerhalb des Zahlenbereichs."};
        }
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
