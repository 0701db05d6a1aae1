#pragma once

namespace report {

// Lengths of a design are report units: pixels at 96 per inch, whatever the screen's
// resolution. Page sizes and margins are millimetres; font sizes are points.
constexpr double kUnitsPerInch = 96.0;
constexpr double kMillimetresPerInch = 25.4;

constexpr double millimetresToUnits(double mm) { return mm * kUnitsPerInch / kMillimetresPerInch; }

} // namespace report
