// Gives a fixed 2, where the engine folder's Probe.cpp gives 1.
int ProbeBoard() { return 2; }
