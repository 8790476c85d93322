// Private to platform/presenter: the presenters there are to choose from.
#pragma once

#include "platform/presenter/presenter.h"

namespace layer {

const Presenter &HeadlessPresenter();
// True when a progress line was left open on the terminal, which then counts as ended: a
// signal handler writes its line break itself. Async-signal-safe.
bool TakeOpenHeadlessLine();

}  // namespace layer
