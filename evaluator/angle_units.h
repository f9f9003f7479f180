#pragma once
// Radians per unit and units per radian, from pi to 15 digits (3.14159265358979), not the
// double nearest to pi: the DEG and GRA modes and deg(), gra(), todeg(), togra() share them.

namespace AngleUnits {

inline constexpr double kPi = 3.14159265358979;
inline constexpr double kDegreesToRadians = 0.017453292519943278;
inline constexpr double kGradsToRadians = 0.01570796326794895;
inline constexpr double kRadiansToDegrees = 57.29577951308238;
inline constexpr double kRadiansToGrads = 63.6619772367582;

} // namespace AngleUnits
