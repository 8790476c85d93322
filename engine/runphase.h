// RunPhase: one phase of the per-size test sequence; its phases fill results/sizeresults.h.
#pragma once

// Phases 1 to 12 test one size; this one ends the run (the end-of-run block and the panel).
constexpr int EndOfRunPhase = 13;

// 1 when the phase is done or had nothing to do; 0 after the fatal error path ran.
int RunPhase();
