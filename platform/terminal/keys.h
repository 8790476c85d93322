// Finds Escape keypresses in the bytes a terminal sends: a lone ESC byte is the Escape key,
// while ESC '[' ... and ESC 'O' x are the sequences of other keys (arrows, function keys)
// and are skipped whole.
#pragma once

#include <cstddef>

namespace layer {

class TerminalKeys {
public:
    // Takes the bytes read so far; returns how many Escape presses they completed.
    int Feed(const unsigned char *bytes, size_t count);
    // No more bytes came at once: an ESC still waiting is a lone one. Returns 1 for it.
    int Pause();
    // True when an ESC waits for its next byte, so the reader may wait briefly for it.
    bool AwaitingAfterEscape() const { return state_ == State::Escape; }

private:
    enum class State { Text, Escape, ControlSequence, SingleShift };
    State state_ = State::Text;
};

}  // namespace layer
