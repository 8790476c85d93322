// Windows keeps no count of live objects that a program can read: the leak checks of the shared
// cases compare nothing here, and the native run of the same cases makes them.
#include "platform/layer.h"

namespace layer {

long LiveCount(Kind) { return 0; }

}  // namespace layer
