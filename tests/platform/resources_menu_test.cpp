// The menu compiled from pelorix.rc: its pop-ups, items, separators and command numbers.
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <strings.h>

namespace {

// One line per item, depth shown by indentation: "text=id", "-" for a separator,
// "text>" for a pop-up, so a wrong order, nesting or number shows in one diff.
std::string Outline(const layer::ResMenuItem *items, int count, const std::string &indent)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        const layer::ResMenuItem &item = items[i];
        if (!item.text) {
            EXPECT_EQ(item.id, 0);
            EXPECT_EQ(item.popupItems, nullptr);
            out += indent + "-\n";
        } else if (item.popupItems) {
            EXPECT_EQ(item.id, 0);
            out += indent + item.text + ">\n" + Outline(item.popupItems, item.popupCount, indent + "  ");
        } else {
            out += indent + item.text + "=" + std::to_string(item.id) + "\n";
        }
    }
    return out;
}

TEST(ResourcesMenu, GenericMenuHasEveryItemWithItsCommandNumber)
{
    const layer::ResourceTable &t = layer::ProgramResources;
    ASSERT_EQ(t.menuCount, 1);
    EXPECT_EQ(strcasecmp(t.menus[0].name, "GenericMenu"), 0);
    EXPECT_EQ(Outline(t.menus[0].items, t.menus[0].itemCount, ""),
              "  &Options>\n"
              "  &Run Tests...=12\n"
              "  -\n"
              "  &Display Results...>\n"
              "    &Last Results......=10\n"
              "    -\n"
              "    &Select Results....=15\n"
              "    -\n"
              "  -\n"
              "  &Exit...=9\n"
              "  &Help>\n"
              "  &About The Tests...=1\n"
              "  -\n"
              "  &Version Info...=5\n"
              "  -\n"
              "  &Description...=3\n"
              "  -\n"
              "  &Batch Parameters...=4\n");
}

}  // namespace
