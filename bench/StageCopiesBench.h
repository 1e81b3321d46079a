#pragma once

// Flies Stage_3 with one copy of its walls and with 64, not drawn and drawn, in alternating
// rounds (best round of each, so a busy machine slows both alike), and prints the mean frame of
// each and the ratios. False, with a message, when a flight misses the goal or the copies change
// its state hash.
bool reportStageCopyRatios();
