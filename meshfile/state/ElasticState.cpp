/*
 * Reads a state's elastic material and its four-node elements out of the FieldData arrays and
 * checks them before they reach the simulation. StateArrays keeps the first failure and lets later
 * reads come back empty, so several arrays are read in a row and Failed() is asked once after
 * them. ReadElements needs mesh.nodes filled beforehand, as node indices are checked against its
 * size, and it sets mesh.elastic only when the last element has passed. ElementBytes is arithmetic
 * alone and touches no state.
 */
#include "ElasticState.h"

#include "MeshSnapshot.h"
#include "StateArrays.h"
#include "StateLayout.h"
#include "network/SimulationParameters.h"
#include "network/fem/ElasticElements.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace layout = state_layout;

// A unit quaternion read back differs from 1 by rounding only.
constexpr double kUnitTolerance = 1e-9;

// Needed because std::from_chars takes the words inf and nan for numbers, so a well-formed array
// can still hold them.
bool Finite(const double* values, std::size_t count) {
    return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
}

// Five stored values make one material, handed over in their stored order: 10 values give two
// materials, the second from values 5 to 9. Doubles returns exactly components times tuples
// values, so nothing is left over by the division.
std::vector<fem::Material> Materials(const std::vector<double>& values) {
    std::vector<fem::Material> materials(values.size() / 5);
    for (std::size_t m = 0; m < materials.size(); ++m) {
        const double* v = &values[5 * m];
        materials[m] = fem::Material{v[0], v[1], v[2], v[3], v[4]};
    }
    return materials;
}

} // namespace

// The parsed share is 19 values of 8 bytes, 152 bytes per element; the indices count 8 bytes each
// because StateArrays::Integers returns them as 64-bit numbers before they are narrowed.
std::uint64_t ElementBytes(std::uint64_t elements) {
    // Parsed: 4 + 1 integers and 9 + 1 + 4 doubles; kept: the element, its
    // rotation, four corner values and corner entries.
    constexpr std::uint64_t kParsed = std::uint64_t{5 + 14} * 8;
    constexpr std::uint64_t kCorners = 4 * (sizeof(fem::Vector3) + sizeof(std::int32_t));
    constexpr std::uint64_t kPerElement =
        kParsed + sizeof(fem::Element) + sizeof(fem::Quaternion) + kCorners;
    // Dividing the limit first finds an overflow before the multiplication: a product past the
    // largest 64-bit value comes out as that value and does not wrap round to a small one.
    return elements > std::numeric_limits<std::uint64_t>::max() / kPerElement
               ? std::numeric_limits<std::uint64_t>::max()
               : elements * kPerElement;
}

void ReadMaterialParameters(StateArrays& arrays, SimulationParameters& p) {
    // Null means an absent array, which leaves p untouched, or a doubled one, which Find has noted
    // as a failure; the caller tells them apart by Failed().
    if (arrays.Find("FieldData", layout::kMaterial) == nullptr) {
        return;
    }
    const std::string name = arrays.Name(layout::kMaterial);
    const std::optional<fem::MaterialKind> kind = fem::MaterialFromName(name);
    // A failed read gives an empty name, which must not be reported as an unknown material.
    if (!arrays.Failed() && !kind) {
        arrays.Fail("unknown material '" + name + "'");
        return;
    }
    // Springs is used only after a failed read; the OptionalDouble calls below then return their
    // defaults.
    p.material = kind.value_or(fem::MaterialKind::Springs);
    const fem::Material defaults;
    p.elastic.young = arrays.OptionalDouble(layout::kYoung, defaults.young);
    p.elastic.poisson = arrays.OptionalDouble(layout::kPoisson, defaults.poisson);
    p.elastic.density = arrays.OptionalDouble(layout::kDensity, defaults.density);
    p.elastic.massDamping = arrays.OptionalDouble(layout::kMassDamping, defaults.massDamping);
    p.elastic.stiffnessDamping =
        arrays.OptionalDouble(layout::kStiffnessDamping, defaults.stiffnessDamping);
    // Checked with all five values in place, since a default filled in for an absent array has to
    // go together with the values that were given.
    if (!arrays.Failed() && !p.elastic.Valid()) {
        arrays.Fail("the parameters' elastic material is not a stable material");
    }
}

bool ReadElements(StateArrays& arrays, MeshSnapshot& mesh, std::uint64_t maxElements) {
    const VtuArray* found = arrays.Find("FieldData", layout::kElementNodes);
    const VtuArray* materialsFound = arrays.Find("FieldData", layout::kElasticMaterials);
    if (found == nullptr) {
        // No elements is a valid state and returns true with mesh.elastic unchanged; a doubled
        // array returns false.
        return !arrays.Failed();
    }
    // Both tuple counts are bounded before anything is sized by them.
    if (found->tuples < 1 || static_cast<std::uint64_t>(found->tuples) > maxElements) {
        arrays.Fail("array elementNodes of FieldData has no valid NumberOfTuples");
        return false;
    }
    const std::int64_t count = found->tuples;
    if (materialsFound == nullptr || materialsFound->tuples < 1 ||
        static_cast<std::uint64_t>(materialsFound->tuples) > maxElements) {
        arrays.Fail("the elements have no valid elasticMaterials");
        return false;
    }
    const std::int64_t materialCount = materialsFound->tuples;
    // With no nodes this is -1, and the range from 0 to -1 then admits no index at all.
    const auto last = static_cast<std::int64_t>(mesh.nodes.size()) - 1;
    const std::vector<double> materialValues =
        arrays.Doubles("FieldData", layout::kElasticMaterials, 5, materialCount);
    const std::vector<std::int64_t> nodes =
        arrays.Integers("FieldData", layout::kElementNodes, 4, count, 0, last);
    const std::vector<std::int64_t> materialOf =
        arrays.Integers("FieldData", layout::kElementMaterial, 1, count, 0, materialCount - 1);
    const std::vector<double> restInverse =
        arrays.Doubles("FieldData", layout::kElementRestInverse, 9, count);
    const std::vector<double> volume =
        arrays.Doubles("FieldData", layout::kElementVolume, 1, count);
    const std::vector<double> rotation =
        arrays.Doubles("FieldData", layout::kElementRotation, 4, count);
    // Past this point each vector has its full length, so the indexing below stays inside them.
    if (arrays.Failed()) {
        return false;
    }
    std::vector<fem::Material> materials = Materials(materialValues);
    for (std::size_t m = 0; m < materials.size(); ++m) {
        if (!materials[m].Valid()) {
            arrays.Fail("elastic material " + std::to_string(m) + " is not a stable material");
            return false;
        }
    }
    std::vector<fem::Element> elements(static_cast<std::size_t>(count));
    std::vector<fem::Quaternion> rotations(elements.size());
    for (std::size_t e = 0; e < elements.size(); ++e) {
        fem::Element& element = elements[e];
        for (std::size_t a = 0; a < 4; ++a) {
            element.nodes[a] = static_cast<std::int32_t>(nodes[4 * e + a]);
        }
        std::copy_n(&restInverse[9 * e], 9, element.restInverse.begin());
        element.volume = volume[e];
        element.material = static_cast<std::int32_t>(materialOf[e]);
        std::copy_n(&rotation[4 * e], 4, rotations[e].begin());
        const fem::Quaternion& q = rotations[e];
        // This is the squared length, so the tolerance applies to the square: a quaternion of
        // length 1.000001 gives about 1.000002 and is refused.
        const double norm = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
        // Sorting a copy brings equal indices together, 7 2 7 5 becoming 2 5 7 7, while the
        // element keeps its own corner order.
        fem::Tetrahedron sorted = element.nodes;
        std::sort(sorted.begin(), sorted.end());
        std::string fault;
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
            fault = "has a node twice";
        } else if (!Finite(element.restInverse.data(), 9) || !std::isfinite(element.volume) ||
                   !(element.volume > 0.0)) {
            fault = "has no valid rest shape";
        } else if (!Finite(q.data(), 4) || !(std::abs(norm - 1.0) <= kUnitTolerance)) {
            fault = "has no valid rotation";
        }
        if (!fault.empty()) {
            arrays.Fail("element " + std::to_string(e) + " " + fault);
            return false;
        }
    }
    mesh.elastic = std::make_shared<const fem::ElasticElements>(fem::ElasticElements::FromParts(
        std::move(elements), std::move(materials), std::move(rotations)));
    return true;
}
