// Gives a fixed 1, where the board folder's Probe.cpp gives 2.
int ProbeEngine() { return 1; }
