// The progress panels as the user meets them: on the screen before the work they announce,
// which dispatches no messages and so gives the panel no other chance to paint.
#include "imageops/progress.h"
#include "tests/app_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ProgressPanelTest : public apptest::ProgramTest {
protected:
    void SetUp() override
    {
        BringUp("NOVESA");
        testdesk::DispatchPending();
    }
    void TearDown() override { CloseProgressPanel(); }
};

struct PanelCase {
    const char *name;
    std::function<void()> open;
};

TEST_F(ProgressPanelTest, EachPanelIsPaintedBeforeTheWorkStarts)
{
    const PanelCase cases[] = {
        {"bar panel", [] { ASSERT_EQ(startProgress(5, "Display Rotated Image 1 Second"), 1); }},
        {"text panel", [] { OpenTextPanel("Display Rotated Image 1 Second"); }},
    };
    for (const PanelCase &c : cases) {
        c.open();
        ASSERT_NE(PanelWindow, nullptr) << c.name;
        RECT panel;
        GetWindowRect(PanelWindow, &panel);
        // A corner of the client area that no control covers.
        const int x = panel.right - 5, y = panel.bottom - 5;
        const unsigned beforeAnyDispatch = testdesk::ScreenPixel(x, y);
        testdesk::DispatchPending();
        EXPECT_EQ(beforeAnyDispatch, testdesk::ScreenPixel(x, y)) << c.name;
        CloseProgressPanel();
        testdesk::DispatchPending();
    }
}

}  // namespace
