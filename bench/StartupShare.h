#pragma once

// Runs the game's own program headless, as a whole process, for every committed flight: the
// flight's 120 s against a start that plays one frame and exits, in alternating pairs, and
// prints the median ratio of their processor times (the start-up share of the run).
void reportStartupShares();
