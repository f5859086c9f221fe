/*
 * Tests a parameter set and returns the first failure as a control id with a German message, or
 * nullopt when every test passes. The order is fixed: sizes, node total, finite floats, then the
 * signs of mass and time increment.
 */
#include "ParameterCheck.h"

#include "DialogControlIds.h"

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
    using namespace ParameterDlgId;
    for (const auto& [id, size] :
         {std::pair{kSizeX, p.sizeX}, std::pair{kSizeY, p.sizeY}, std::pair{kSizeZ, p.sizeZ}}) {
        if (size < 1) {
            return ParameterProblem{id,
                                    "Die Gittergröße muss in jeder Richtung mindestens 1 sein."};
        }
    }
    // Widening the first factor makes the whole product 64-bit: 2000 x 2000 x 2000 gives
    // 8,000,000,000, too large for a 32-bit int. Sizes below 1 are gone by now, so two negative
    // ones cannot multiply to a plausible total.
    const std::int64_t nodes = std::int64_t{p.sizeX} * p.sizeY * p.sizeZ;
    if (nodes > kMaxLatticeNodes) {
        return ParameterProblem{
            kSizeX, "Das Gitter darf höchstens " + std::to_string(kMaxLatticeNodes) +
                        " Knoten haben; x · y · z ergibt " + std::to_string(nodes) + "."};
    }
    const FloatField floats[] = {
        {kNodeMass, "Knotenmasse", p.nodeMass},
        {kSpringConstant, "Federkonstante", p.springConstant},
        {kDamping, "Dämpfung", p.damping},
        {kPreTension, "Vorspannung", p.preTension},
        {kTimeIncrement, "Zeitinkrement", p.timeIncrement},
        {kNodeSize, "Knotengröße", p.nodeSize},
        {kMinNodeForce, "min. Knotenkraft", p.minNodeForce},
    };
    for (const FloatField& field : floats) {
        if (!std::isfinite(field.value)) {
            return ParameterProblem{field.controlId, std::string("Der Wert für „") + field.label +
                                                         "“ liegt außerhalb des Zahlenbereichs."};
        }
    }
    // Infinity was caught above; it would pass this comparison.
    if (!(p.nodeMass > 0.0f)) {
        return ParameterProblem{kNodeMass, "Die Knotenmasse muss größer als 0 sein."};
    }
    if (!(p.timeIncrement > 0.0f)) {
        return ParameterProblem{kTimeIncrement, "Das Zeitinkrement muss größer als 0 sein."};
    }
    return std::nullopt;
}
