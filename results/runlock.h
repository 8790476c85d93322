// One run per start folder: an exclusive lock on the results log, taken before a run writes or
// deletes anything in the folder and held until the program ends, so that two runs never mix
// their lines in the log or delete each other's image files.
#pragma once

enum class FolderClaim {
    Ours,      // this program holds the lock
    OtherRun,  // another run holds it
    NoLog,     // the log cannot be opened to lock it; whatever opens it next will say why
};

// Takes the lock unless this program holds it already, creating the log when it is missing.
FolderClaim ClaimStartFolder();
// False while another run holds the folder. Without a log no run is at work; with one, the
// lock is taken here if it is free. The cleanup deletes what earlier runs left only then.
bool NoOtherRunInFolder();
// Gives the lock up (a fresh start of the program).
void ReleaseStartFolder();
