#pragma once

#include <string>
#include <vector>

// The per-stage figures of every shipped stage (Stage_N, Trophy_N; `only` narrows them to the
// scenes named), each from its committed hand-made flight: the headless whole process against
// its Box2D steps alone, the frames drawn at 1280 × 720 on the software renderer, and the scene's
// load with its preparation; printed as a table with the goals each stage misses. False when a
// stage could not be measured.
bool reportStageFigures(const std::vector<std::string>& only);
