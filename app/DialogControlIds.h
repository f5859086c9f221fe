#pragma once

// Control ids of the parameter dialog (130) and the force vector dialog
// (132). The dialogs carry each id as the control's object name.

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

namespace ParameterDlgId {
inline constexpr int kDialog = 130;
inline constexpr int kDefaults = 3; // "Standardwerte"
inline constexpr int kDiagonalSprings = 1001;
inline constexpr int kNodeMass = 1002;
inline constexpr int kSizeX = 1003;
inline constexpr int kPreTension = 1004;
inline constexpr int kDamping = 1005;
inline constexpr int kSpringConstant = 1006;
inline constexpr int kTimeIncrement = 1007;
inline constexpr int kNodeSize = 1008;
inline constexpr int kSizeY = 1009;
inline constexpr int kSizeZ = 1010;
inline constexpr int kMinNodeForce = 1011;
} // namespace ParameterDlgId

namespace ForceVectorDlgId {
inline constexpr int kDialog = 132;
inline constexpr int kForceX = 1003;
inline constexpr int kForceY = 1004;
inline constexpr int kForceZ = 1005;
inline constexpr int kNodeX = 1006;
inline constexpr int kNodeY = 1007;
inline constexpr int kNodeZ = 1008;
inline constexpr int kFixNode = 1009;
inline constexpr int kTimeSteps = 1010;
} // namespace ForceVectorDlgId
