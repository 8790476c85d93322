// GetAsyncKeyState over the key states that the test desktop and the terminal set.
#include "platform/user/user.h"
#include "platform/layer.h"
#include "platform/presenter/presenter.h"
#include "platform/terminal/session.h"

#include <array>

namespace user {
namespace {

struct KeyState {
    bool down = false;
    bool pressedSinceRead = false;
    bool releaseAfterRead = false;  // a tap: held down until one read has seen it
};
std::array<KeyState, 256> keys;

// The program asks for the Escape key after every row of its work, tens of thousands of times
// a second, and each look at the terminal or the display is a system call or two (Windows
// reads a table it keeps). A person cannot tell a millisecond; between two looks a key reads
// as the last look left it.
constexpr long long kKeyLookIntervalNs = 1000000;

bool KeyLookDue()
{
    static long long lastLookNs = 0;
    const long long nowNs = layer::MonotonicNanos();
    if (lastLookNs != 0 && nowNs - lastLookNs < kKeyLookIntervalNs) return false;
    lastLookNs = nowNs;
    return true;
}

}  // namespace

void SetKey(int virtualKey, bool down)
{
    if (virtualKey < 0 || virtualKey >= static_cast<int>(keys.size())) return;
    KeyState &k = keys[static_cast<size_t>(virtualKey)];
    if (down) k.pressedSinceRead = true;
    k.down = down;
    k.releaseAfterRead = false;
}

void TapKey(int virtualKey)
{
    SetKey(virtualKey, true);
    if (virtualKey >= 0 && virtualKey < static_cast<int>(keys.size()))
        keys[static_cast<size_t>(virtualKey)].releaseAfterRead = true;
}

void ReleaseAllKeys() { keys.fill(KeyState{}); }

}  // namespace user

// Bit 15: the key is down now; bit 0: it was pressed since the previous call, which clears it.
// A key tapped on the terminal reads as a keyboard reports a short press: down with bit 0 on
// the first read, released from then on.
SHORT WINAPI GetAsyncKeyState(int vKey)
{
    if (vKey < 0 || vKey >= static_cast<int>(user::keys.size())) return 0;
    const bool look = user::KeyLookDue();
    layer::PollTerminal(vKey, look);
    if (look) layer::TakeDisplayInput(0);  // a key pressed on the display
    user::KeyState &k = user::keys[static_cast<size_t>(vKey)];
    unsigned bits = (k.down ? 0x8000u : 0u) | (k.pressedSinceRead ? 1u : 0u);
    k.pressedSinceRead = false;
    if (k.releaseAfterRead) k.down = k.releaseAfterRead = false;
    return static_cast<SHORT>(static_cast<uint16_t>(bits));
}

// Bit 15: the key is down as far as the messages read so far tell (the same state here).
SHORT WINAPI GetKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey >= static_cast<int>(user::keys.size())) return 0;
    return static_cast<SHORT>(user::keys[static_cast<size_t>(nVirtKey)].down ? 0x8000u : 0u);
}
