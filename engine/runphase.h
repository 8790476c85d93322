// RunPhase: one phase of the per-size test sequence; its phases fill results/sizeresults.h.
#pragma once

// The phases of a run by the numbers that Phase and the log's trace lines carry: 1 to 12
// test one size, 13 ends the run (the end-of-run block and the panel); 0 is no run.
enum RunPhaseNumber {
    NoRunPhase = 0,
    PhasePrepareEnlargement = 1,
    PhaseEnlarge = 2,
    PhaseMakeEnlargementBitmap = 3,
    PhaseDisplayEnlargement = 4,
    PhaseSave = 5,
    PhaseLoad = 6,
    PhaseDisplayLoaded = 7,
    PhaseScroll = 8,
    PhasePrepareRotation = 9,
    PhaseRotate = 10,
    PhaseShowRotated = 11,
    PhaseReportSize = 12,
    EndOfRunPhase = 13,
};

// 1 when the phase is done or had nothing to do; 0 after the fatal error path ran.
[[nodiscard]] int RunPhase();
