// InitCommonControls: the progress bar class is registered with the other controls already.
#include "platform/user/user.h"

void WINAPI InitCommonControls(void) { user::EnsureStarted(); }
