// Private to platform/presenter: the presenters there are to choose from.
#pragma once

#include "platform/presenter/presenter.h"

namespace layer {

const Presenter &HeadlessPresenter();

}  // namespace layer
