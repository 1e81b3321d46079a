#pragma once

#include <string>
#include <vector>

// Runs the game's own program headless, as a whole process, for every committed flight: the
// flight's 120 s against a start that plays one frame and exits, in alternating pairs, and
// prints the median ratio of their processor times (the start-up share of the run).
void reportStartupShares();

// User plus system seconds of one run of a program (its output thrown away), with `extraEnv`
// ("NAME=value") set before the rest of the environment; a negative number when it failed.
double processSeconds(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {});
