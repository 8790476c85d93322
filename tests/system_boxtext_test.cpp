// The message-box form of the usage text: paragraphs and items become single lines, the
// rest keeps its lines.
#include "system/boxtext.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxForm, JoinsParagraphsAndItemsKeepsHeadingsAndLinesOfTheirOwn)
{
    const char text[] =
        "Usage: tool [WORDS]\n"
        "       tool --help\n"
        "\n"
        "A paragraph that\n"
        "goes on here.\n"
        "\n"
        "Options:\n"
        "  -x            cross it\n"
        "  LONG NAME     wraps onto\n"
        "                a second line\n"
        "  LONELY TERM\n"
        "                described below it\n"
        "Plain text after the list,\n"
        "joined.\n"
        "  tool -x example\n"
        "\n"
        "Stopping:\n"
        "Press a key.\n";
    EXPECT_EQ(MessageBoxForm(text),
              "Usage: tool [WORDS]\n"
              "       tool --help\n"
              "\n"
              "A paragraph that goes on here.\n"
              "\n"
              "Options:\n"
              "-x - cross it\n"
              "LONG NAME - wraps onto a second line\n"
              "LONELY TERM - described below it\n"
              "Plain text after the list, joined.\n"
              "tool -x example\n"
              "\n"
              "Stopping:\n"
              "Press a key.\n");
}

}  // namespace
