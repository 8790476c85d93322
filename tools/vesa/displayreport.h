// The display report of vesa.exe: one fact per line, written by the platform's own survey.
#pragma once

#include <cstdio>

// Writes one line of the report, cut to 79 characters so that the log copies it whole.
void WriteFact(FILE *report, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Creates (or empties) the report file for writing; null with errno set when it cannot.
FILE *CreateReportFile(const char *name);

// Describes the current display mode and the modes the display offers.
void ReportDisplays(FILE *report);
