// A terminal text in the form a message box shows well: the box wraps long lines itself and
// draws in a proportional font, so the text's own line breaks and aligning blanks would make
// it a column of ragged half lines, taller than the screen.
#pragma once

#include <string>

// Joins the lines of each paragraph and each item's continuation lines into one line, and
// puts " - " between an item's term ("  TERM   text") and its text, since TAB stops in a
// proportional font align nothing. Empty lines, headings and lines of their own (the
// synopsis, an example) stay as they are.
std::string MessageBoxForm(const char *text);
