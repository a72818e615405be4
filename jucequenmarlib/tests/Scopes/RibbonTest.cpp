// The ribbon: edge snapping of the press, the value relative to it, the
// release to the centre, the marker hidden only after a second at the
// centre, and the creation errors.

#include <gtest/gtest.h>

#include "../Displays2/Displays2TestSupport.h"
#include "graphics/QuenmarImageManager.h"
#include "widgets/scopes/Ribbon.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class RibbonTest : public Displays2Fixture
{
protected:
    static constexpr int kWidth = 201;

    Ribbon& Strip(const std::string& image, int width = kWidth)
    {
        mModel.mParams[5].value = Ribbon::kCentre;
        return Build<Ribbon>(R"(<ribbon x="0" y="0" w=")" + std::to_string(width) +
                             R"(" h="20" param="5" image=")" + image + R"("/>)");
    }

    // The image manager keeps what it loaded; it goes with the session.
    ~RibbonTest() override { QuenmarImageManager::Destroy(); }

    std::string Marker()
    {
        WritePng(mResources / "images" / "ribbon-marker.png", 10, 10, juce::Colour(0xFF40FF40));
        return "images/ribbon-marker.png";
    }
};

TEST_F(RibbonTest, TheValueFollowsTheDragFromTheSnappedPress)
{
    struct Case
    {
        const char* what;
        float press, drag;
        int pressX;
        float value;
    };
    const Case cases[] = {
        {"a press near the left edge counts as 0, dragged to the right edge", 3.0f, 200.0f, 0, 1.0f},
        {"a press near the right edge counts as the width", 198.0f, 200.0f, kWidth, 0.5f - 0.5f / 200.0f},
        {"a press in the middle without movement", 100.0f, 100.0f, 100, 0.5f},
        {"dragged half the width to the left", 150.0f, 50.0f, 150, 0.25f},
        {"beyond the strip the pointer is clamped", 100.0f, -80.0f, 100, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Ribbon& ribbon = Strip("");
        ribbon.mouseDown(At(ribbon, c.press, 5.0f, c.press, 5.0f));
        EXPECT_EQ(ribbon.GetPressX(), c.pressX);
        ribbon.mouseDrag(At(ribbon, c.drag, 5.0f, c.press, 5.0f));
        EXPECT_FLOAT_EQ(mModel.mParams[5].value, c.value);
        ribbon.mouseUp(At(ribbon, c.drag, 5.0f, c.press, 5.0f));
        EXPECT_FLOAT_EQ(mModel.mParams[5].value, Ribbon::kCentre) << "the release always sends the centre";
        EXPECT_EQ(mModel.mParams[5].edits.front(), "begin");
        EXPECT_EQ(mModel.mParams[5].edits.back(), "end");
        mModel.mParams[5].edits.clear();
    }
}

TEST_F(RibbonTest, TheMarkerHidesOnlyASecondAfterTheValueIsBackAtTheCentre)
{
    Ribbon& ribbon = Strip(Marker());
    EXPECT_FALSE(ribbon.IsImageVisible());
    mModel.Change(5, 1.0f);
    EXPECT_TRUE(ribbon.IsImageVisible()) << "a value from elsewhere shows the marker";
    EXPECT_EQ(ribbon.MarkerX(), kWidth - 1 - 10) << "at the right end, less the marker's width";
    ribbon.timerCallback();
    EXPECT_TRUE(ribbon.IsImageVisible()) << "not centred: stays";
    mModel.Change(5, 0.50005f);
    EXPECT_TRUE(ribbon.isTimerRunning()) << "within the tolerance of the centre: the hiding timer runs";
    EXPECT_TRUE(ribbon.IsImageVisible());
    ribbon.timerCallback();
    EXPECT_FALSE(ribbon.IsImageVisible());
    EXPECT_EQ(ribbon.GetPressX(), -1);

    ribbon.mouseDown(At(ribbon, 100.0f, 5.0f, 100.0f, 5.0f));
    mModel.Change(5, 0.5f);
    ribbon.timerCallback();
    EXPECT_TRUE(ribbon.IsImageVisible()) << "held: never hidden";
    ribbon.mouseUp(At(ribbon, 100.0f, 5.0f, 100.0f, 5.0f));
}

TEST_F(RibbonTest, CreationNeedsAnImageAttributeThatCanBeFound)
{
    EXPECT_EQ(BuildError(R"(<ribbon x="0" y="0" w="100" h="20" param="5"/>)")
                  .find("Attribute (image) required not defined"),
              0u);
    EXPECT_NE(BuildError(R"(<ribbon x="0" y="0" w="100" h="20" param="5" image="/no/such/marker.png"/>)")
                  .find("Can't find image /no/such/marker.png for ribbon "),
              std::string::npos);
    Ribbon& ribbon = Strip("");
    ribbon.mouseDown(At(ribbon, 100.0f, 5.0f, 100.0f, 5.0f));
    ribbon.mouseDrag(At(ribbon, 150.0f, 5.0f, 100.0f, 5.0f));
    EXPECT_GT(mModel.mParams[5].value, 0.5f) << "without an image it still edits";
    ribbon.mouseUp(At(ribbon, 150.0f, 5.0f, 100.0f, 5.0f));
}

// A strip one pixel wide has no width to drag along: the drag sends no value
// and the marker stays at the left edge (either would be 0 / 0).
TEST_F(RibbonTest, AStripWithoutUsableWidthSendsNoValueWhenDragged)
{
    Ribbon& ribbon = Strip(Marker(), 1);
    ribbon.mouseDown(At(ribbon, 0.0f, 5.0f, 0.0f, 5.0f));
    EXPECT_EQ(ribbon.MarkerX(), 0) << "held at the press";
    ribbon.mouseDrag(At(ribbon, 0.0f, 5.0f, 0.0f, 5.0f));
    EXPECT_FLOAT_EQ(mModel.mParams[5].value, Ribbon::kCentre);
    EXPECT_EQ(ribbon.MarkerX(), 0) << "dragged";
    ribbon.mouseUp(At(ribbon, 0.0f, 5.0f, 0.0f, 5.0f));
    EXPECT_FLOAT_EQ(mModel.mParams[5].value, Ribbon::kCentre);
    EXPECT_EQ(ribbon.MarkerX(), 0) << "released, back at the press";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
