// The terminal byte parser that tells the Escape key from the sequences of other keys.
#include "platform/terminal/keys.h"

namespace layer {
namespace {

constexpr unsigned char kEscape = 0x1B;

// A control sequence ends with its final byte, 0x40 to 0x7E; parameters come before it.
bool FinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

int TerminalKeys::Feed(const unsigned char *bytes, size_t count)
{
    int presses = 0;
    for (size_t i = 0; i < count; ++i) {
        unsigned char byte = bytes[i];
        switch (state_) {
        case State::Text:
            if (byte == kEscape) state_ = State::Escape;
            break;
        case State::Escape:
            if (byte == '[') {
                state_ = State::ControlSequence;
            } else if (byte == 'O') {
                state_ = State::SingleShift;
            } else {
                ++presses;  // the ESC before stood alone; this byte may start the next one
                state_ = byte == kEscape ? State::Escape : State::Text;
            }
            break;
        case State::ControlSequence:
            if (FinalByte(byte)) state_ = State::Text;
            break;
        case State::SingleShift: state_ = State::Text; break;
        }
    }
    return presses;
}

int TerminalKeys::Pause()
{
    if (state_ != State::Escape) return 0;
    state_ = State::Text;
    return 1;
}

}  // namespace layer
