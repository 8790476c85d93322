// The display report: runs vesa.exe and copies its "whatvesa.txt" into the log.
#pragma once

// 1 when both files were handled; 0 when one of them could not be opened.
[[nodiscard]] int VesaReport();

// Where the last report's block begins and ends in the log, in bytes, for the summary of an
// unattended run; -1 before the first report.
extern long ReportStartOffset;
extern long ReportEndOffset;
