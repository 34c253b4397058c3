// The widget gallery: built, drawn, and photographed (MAHJONG_WIDGETS_PNG names the file).

#include "UiFixture.h"

#include <cstdlib>
#include <set>

#include "app/WidgetGallery.h"
#include "utils/Log.h"

using namespace engine;

namespace uitest {
namespace {

TEST_F(UiTest, WidgetGalleryDrawsEveryWidgetWithoutComplaint) {
    Start(1080, 1920, 540, 960);
    Mahjong::LogCapture log;
    Node* gallery = Mahjong::App::BuildWidgetGallery();
    game().StepFrames(8);
    EXPECT_TRUE(gallery->Find("Ribbon/Title"));
    EXPECT_FALSE(log.Contains("not found")) << log.Text();
    EXPECT_FALSE(log.Contains("no such")) << log.Text();
    // Something of each colour band was drawn: the frame is not one flat colour.
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(game().ReadPixels(px, w, h));
    std::set<std::uint32_t> colours(px.begin(), px.end());
    EXPECT_GT(colours.size(), 1000u);
    if (const char* out = std::getenv("MAHJONG_WIDGETS_PNG")) {
        // At the design size, for the README.
        Start(1080, 1920, 1080, 1920);
        Mahjong::App::BuildWidgetGallery();
        game().StepFrames(8);
        ASSERT_TRUE(game().SaveScreenshot(out));
    }
}

}  // namespace
}  // namespace uitest
