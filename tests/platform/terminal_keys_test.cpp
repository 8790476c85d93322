// The Escape key from a terminal: which bytes are a press, and how a press reads.
#include "platform/terminal/keys.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Bytes {
    const char *what;
    std::vector<std::string> chunks;  // as read(2) returns them, with a pause after the last
    int presses;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const Bytes &c, std::ostream *out) { *out << c.what; }

class TerminalKeysTest : public ::testing::TestWithParam<Bytes> {};

TEST_P(TerminalKeysTest, CountsOnlyLoneEscapes)
{
    layer::TerminalKeys keys;
    int presses = 0;
    for (const std::string &chunk : GetParam().chunks)
        presses += keys.Feed(reinterpret_cast<const unsigned char *>(chunk.data()), chunk.size());
    presses += keys.Pause();
    EXPECT_EQ(presses, GetParam().presses);
    EXPECT_FALSE(keys.AwaitingAfterEscape());
}

INSTANTIATE_TEST_SUITE_P(
    Input, TerminalKeysTest,
    ::testing::Values(Bytes{"LoneEscape", {"\x1b"}, 1}, Bytes{"Letters", {"abc\r\n"}, 0},
                      Bytes{"ArrowUp", {"\x1b[A"}, 0}, Bytes{"FunctionKeySingleShift", {"\x1bOP"}, 0},
                      Bytes{"ControlArrowWithParameters", {"\x1b[1;5C"}, 0}, Bytes{"DeleteKey", {"\x1b[3~"}, 0},
                      Bytes{"SequenceSplitOverReads", {"\x1b", "[2", "4~"}, 0}, Bytes{"TwoEscapes", {"\x1b\x1b"}, 2},
                      Bytes{"EscapeBeforeArrow", {"\x1b\x1b[B"}, 1}, Bytes{"EscapeThenLetter", {"\x1bx"}, 1},
                      Bytes{"EscapeAmongText", {"a\x1b", "b\x1b"}, 2}, Bytes{"EscapeAfterSequence", {"\x1b[A\x1b"}, 1}),
    [](const auto &info) { return std::string(info.param.what); });

// A tap must differ from any baseline at least once: down with the press bit on the first
// read, released on the next.
TEST(TerminalKeyTap, ReadsDownOnceThenReleased)
{
    user::ReleaseAllKeys();
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    user::TapKey(VK_ESCAPE);
    EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(VK_ESCAPE)), 0x8001u);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    // A key held down by hand is not let go by the reads.
    user::TapKey(VK_ESCAPE);
    user::SetKey(VK_ESCAPE, true);
    EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(VK_ESCAPE)), 0x8001u);
    EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(VK_ESCAPE)), 0x8000u);
    user::ReleaseAllKeys();
}

}  // namespace
