#pragma once

// False once a drawn frame of a flight took longer than the 8 ms budget in any run.
bool flightFramesWithinBudget();
