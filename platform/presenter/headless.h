// Private to platform/presenter: the presenters there are to choose from.
#pragma once

#include "platform/presenter/presenter.h"

#include <string>

namespace layer {

// The mirror: every status line and panel line on standard error, each once where it is not a
// terminal; on a terminal the panel's bar is drawn in place. The X11 presenter mirrors to it.
const Presenter &HeadlessPresenter();
// The terminal view (terminalview.cpp): the run's header and results table as they form, and
// one live line; where standard error is a terminal.
const Presenter &TerminalViewPresenter();
// The headless presenter for this process's standard error, chosen once: the terminal view on
// a terminal, unless the variable below asks for the mirror ("mirror"); the mirror elsewhere.
constexpr char kTerminalViewVariable[] = "PELRX_TERMINAL";
const Presenter &ChosenHeadlessPresenter();

// True when a progress line was left open on the terminal, which then counts as ended: a
// signal handler writes its line break itself. Async-signal-safe.
bool TakeOpenHeadlessLine();

// "[message] caption: text -> button", each on one line: what a box nobody answers says.
std::string MessageBoxLine(const char *text, const char *caption, int button);

}  // namespace layer
