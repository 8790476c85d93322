// Live-object counters of the layer, so tests can prove a run gives back all it took.
#include "platform/layer.h"

#include <array>

namespace layer {

namespace {
std::array<long, static_cast<size_t>(Kind::Count)> liveObjects{};
}

void CountUp(Kind kind) { ++liveObjects[static_cast<size_t>(kind)]; }

void CountDown(Kind kind) { --liveObjects[static_cast<size_t>(kind)]; }

long LiveCount(Kind kind) { return liveObjects[static_cast<size_t>(kind)]; }

}  // namespace layer
