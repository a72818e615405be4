// The parameter cursor: where the bar, the tint and the handle sit for a
// value, which step a drag selects and when it writes, the hit area, the
// margins it refuses, and the cursor seen in a window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../Displays2/Displays2TestSupport.h"
#include "widgets/cursor/Cursor.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::HasSubstr;

constexpr int kParam = 7;

class CursorTest : public Displays2Fixture
{
protected:
    /// A cursor of the given size on parameter 7 (discrete with count values unless 0).
    Cursor& Make(const std::string& attributes, int w = 200, int h = 40, int count = 5, float value = 0.0f,
                 const std::string& children = "")
    {
        if (count > 0)
            mModel.Discrete(kParam, count, value);
        else
        {
            mModel.mParams[kParam].items.clear();
            mModel.mParams[kParam].value = value;
        }
        const std::string name = "b" + std::to_string(mCount);
        std::string xml = R"(<cursor x="0" y="0" w=")" + std::to_string(w) + R"(" h=")" + std::to_string(h) +
                          R"(" param="7" )" + attributes + ">";
        if (children == "selector")
            xml += R"(<smartcomponent title=")" + name +
                   R"(_CursorSelector" x="0" y="0" w="16" h="16" bg-color="0xFF40C040"/>)";
        xml += "</cursor>";
        return Build<Cursor>(xml);
    }
    std::vector<std::string>& Edits() { return mModel.mParams[kParam].edits; }
    void Drag(Cursor& cursor, float x, float y) { cursor.mouseDrag(At(cursor, x, y)); }
};

TEST_F(CursorTest, TheBarSitsAtItsStepOnEitherAxis)
{
    struct Case
    {
        const char* attributes;
        int w, h;
        float value;
        juce::Rectangle<float> line, overlay;
    };
    const Case cases[] = {
        // Horizontal, 5 px thick: the centre at 0, 50 ... 200 of a 200 px track.
        {R"(horizontal="1")", 200, 40, 0.0f, {-2.5f, 0, 5, 40}, {0, 0, 200, 40}},
        {R"(horizontal="1")", 200, 40, 0.25f, {47.5f, 0, 5, 40}, {50, 0, 150, 40}},
        {R"(horizontal="1")", 200, 40, 1.0f, {197.5f, 0, 5, 40}, {200, 0, 0, 40}},
        // Margins shorten the track at both ends.
        {R"(horizontal="1" margin-left="20" margin-right="20")",
         200,
         40,
         0.5f,
         {97.5f, 0, 5, 40},
         {100, 0, 80, 40}},
        // Clamped, 10 px thick: value 0 keeps the bar at the left edge.
        {R"(horizontal="1" cursor-thickness="10" selector-clamp-to-edges="1")",
         200,
         40,
         0.0f,
         {0, 0, 10, 40},
         {0, 0, 200, 40}},
        {R"(horizontal="1" cursor-thickness="10" selector-clamp-to-edges="1")",
         200,
         40,
         1.0f,
         {190, 0, 10, 40},
         {200, 0, 0, 40}},
        // Vertical: value 1 at the top, value 0 at the bottom; the tint below the bar.
        {"", 40, 200, 1.0f, {0, -2.5f, 40, 5}, {0, 0, 40, 200}},
        {"", 40, 200, 0.0f, {0, 197.5f, 40, 5}, {0, 200, 40, 0}},
        {R"(margin-top="10")", 40, 210, 0.75f, {0, 57.5f, 40, 5}, {0, 60, 40, 150}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.attributes << " value " << c.value);
        Cursor& cursor = Make(c.attributes, c.w, c.h, 5, c.value);
        EXPECT_EQ(cursor.GetLineRect(), c.line);
        EXPECT_EQ(cursor.GetOverlayRect(), c.overlay);
    }
}

TEST_F(CursorTest, ValuesOutsideTheRangeStayOnTheTrack)
{
    const struct
    {
        float value;
        float centre;
    } cases[] = {{1.5f, 200.0f}, {-0.5f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        Cursor& cursor = Make(R"(horizontal="1")", 200, 40, 5, 0.5f);
        mModel.Change(kParam, c.value);
        EXPECT_EQ(cursor.GetLineRect().getCentreX(), c.centre);
        EXPECT_GE(cursor.GetValue(), 0.0f);
        EXPECT_LE(cursor.GetValue(), 1.0f);
    }
}

TEST_F(CursorTest, ADragSelectsTheNearestStepAndWritesOnlyOnAChange)
{
    struct Case
    {
        const char* attributes;
        int w, h;
        float x, y;
        float expected;
    };
    const Case cases[] = {
        {R"(horizontal="1")", 200, 40, 74, 20, 0.25f},
        {R"(horizontal="1")", 200, 40, 76, 20, 0.5f},
        {R"(horizontal="1")", 200, 40, 5000, 20, 1.0f}, // far beyond the end
        {R"(horizontal="1")", 200, 40, -5000, 20, 0.0f},
        {"", 40, 200, 20, 0, 1.0f},    // top
        {"", 40, 200, 20, 149, 0.25f}, // line of step 1 at 150
        // With a top margin the line's own position selects the step it shows.
        {R"(margin-top="10")", 40, 210, 20, 60, 0.75f},
        {R"(margin-top="10")", 40, 210, 20, 210, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.attributes << " at " << c.x << "," << c.y);
        Cursor& cursor = Make(c.attributes, c.w, c.h, 5, 0.5f == c.expected ? 0.0f : 0.5f);
        Edits().clear();
        Drag(cursor, c.x, c.y);
        EXPECT_EQ(mModel.mParams[kParam].value, c.expected);
        ASSERT_EQ(Edits().size(), 3u);
        EXPECT_EQ(Edits().front(), "begin");
        EXPECT_EQ(Edits().back(), "end");
        // The model told the view: the bar follows the write.
        EXPECT_EQ(cursor.GetValue(), c.expected);
        // A drag that stays on the step writes nothing more.
        Drag(cursor, c.x - 1.0f, c.y);
        EXPECT_EQ(Edits().size(), 3u);
    }
}

TEST_F(CursorTest, AContinuousOrSingleValueParameterIsNotDragged)
{
    for (const int count : {0, 1})
    {
        SCOPED_TRACE(count);
        Cursor& cursor = Make(R"(horizontal="1")", 200, 40, count, 0.3f);
        Edits().clear();
        Drag(cursor, 190, 20);
        EXPECT_TRUE(Edits().empty());
        EXPECT_FLOAT_EQ(cursor.GetValue(), 0.3f);
    }
    // A parameter name the plug-in does not know binds nothing: the cursor
    // stays at 0 and a drag on it, on the bar or the handle, is ignored
    // instead of failing inside the host's event loop.
    Cursor& unbound = Build<Cursor>(R"(<cursor x="0" y="0" w="200" h="40" param="NoSuchParameter" )"
                                    R"(horizontal="1"></cursor>)");
    EXPECT_EQ(unbound.GetValue(), 0.0f);
    EXPECT_NO_THROW(Drag(unbound, 190, 20));
    EXPECT_NO_THROW(unbound.mouseDown(At(unbound, 190, 20)));
    EXPECT_NO_THROW(unbound.mouseUp(At(unbound, 190, 20)));
    EXPECT_EQ(unbound.GetValue(), 0.0f);
}

TEST_F(CursorTest, TheHandleFollowsTheBarAndWidensTheHitArea)
{
    Cursor& cursor = Make(R"(horizontal="1")", 200, 40, 5, 0.5f, "selector");
    ASSERT_NE(cursor.GetSelector(), nullptr);
    EXPECT_EQ(cursor.GetSelector()->getBounds().getCentreX(), 100);
    EXPECT_TRUE(cursor.hitTest(100, 20));
    EXPECT_TRUE(cursor.hitTest(107, 5)); // on the handle, beside the bar
    EXPECT_FALSE(cursor.hitTest(120, 20));
    EXPECT_FALSE(cursor.hitTest(20, 20));

    // A drag on the handle moves the parameter like one on the cursor.
    Edits().clear();
    cursor.onSmartComponentMouseDrag(cursor.GetSelector(), At(*cursor.GetSelector(), 60.0f, 8.0f));
    EXPECT_EQ(mModel.mParams[kParam].value, 0.75f);
    EXPECT_EQ(cursor.GetSelector()->getBounds().getCentreX(), 150);

    // Without a handle only the bar is hit.
    Cursor& bare = Make(R"(horizontal="1")", 200, 40, 5, 0.5f);
    EXPECT_EQ(bare.GetSelector(), nullptr);
    EXPECT_TRUE(bare.hitTest(101, 39));
    EXPECT_FALSE(bare.hitTest(104, 20));
}

TEST_F(CursorTest, AHoverOnlyHandleShowsWhileThePointerIsOverTheCursor)
{
    Cursor& cursor = Make(R"(horizontal="1" selector-hover-only="1")", 200, 40, 5, 0.5f, "selector");
    DeclarativeUI::SmartComponent& handle = *cursor.GetSelector();
    EXPECT_FALSE(handle.isVisible());
    cursor.mouseEnter(At(cursor, 100, 20));
    EXPECT_TRUE(handle.isVisible());
    // Leaving over the handle keeps it; leaving elsewhere hides it.
    cursor.mouseExit(At(cursor, 105, 5));
    EXPECT_TRUE(handle.isVisible());
    cursor.mouseExit(At(cursor, 150, 20));
    EXPECT_FALSE(handle.isVisible());
}

TEST_F(CursorTest, MarginsAcrossTheDragAxisAreRefused)
{
    EXPECT_THAT(
        BuildError(R"(<cursor x="0" y="0" w="100" h="20" param="7" horizontal="1" margin-top="4"/>)"),
        HasSubstr(
            ": you cannot use margin-top or margin-bottom attr if cursor drag direction is horizontal"));
    EXPECT_THAT(
        BuildError(R"(<cursor x="0" y="0" w="20" h="100" param="7" margin-right="2"/>)"),
        HasSubstr(": you cannot use margin-left or margin-right attr if cursor drag direction is vertical"));
    EXPECT_EQ(BuildError(R"(<cursor x="0" y="0" w="20" h="100" param="7" margin-bottom="2"/>)"), "");
}

TEST_F(CursorTest, AfterADragThePointerComesBackOnTheBar)
{
    const struct
    {
        const char* attributes;
        int w, h;
        juce::Point<float> down, release;
        juce::Point<int> back; // in the cursor: the bar's centre on the drag axis, the press across it
    } cases[] = {
        {R"(horizontal="1")", 200, 40, {10, 20}, {150, 35}, {150, 20}},
        {"", 40, 200, {12, 190}, {30, 48}, {12, 50}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        Cursor& cursor = Make(c.attributes, c.w, c.h, 5, 0.0f);
        cursor.setTopLeftPosition(40, 60);
        if (!mDesktop.isOnDesktop())
            Show(juce::Colours::black);
        DeclarativeUI::Testing::PumpMessages(50);
        cursor.mouseDown(At(cursor, c.down.x, c.down.y, c.down.x, c.down.y));
        cursor.mouseDrag(At(cursor, c.release.x, c.release.y, c.down.x, c.down.y));
        cursor.mouseUp(At(cursor, c.release.x, c.release.y, c.down.x, c.down.y));
        DeclarativeUI::Testing::PumpMessages(50);
        EXPECT_EQ(cursor.GetValue(), 0.75f);
        EXPECT_EQ(juce::Desktop::getMousePosition(), cursor.localPointToGlobal(c.back));
        cursor.setVisible(false);
    }
}

TEST_F(CursorTest, TheCursorIsDrawnInAWindow)
{
    Cursor& cursor = Make(R"(horizontal="1" cursor-thickness="6" cursor-color="0xFFFF2020" )"
                          R"(upper-overlay-color="0x802020FF" cursor-corner-size="2")",
                          200, 40, 5, 0.25f, "selector");
    cursor.setTopLeftPosition(40, 60);
    const juce::Image screen = Screen("cursor.png", juce::Colours::black);
    ASSERT_TRUE(screen.isValid());
    const juce::Colour line = Pixel(screen, cursor, 50, 30);
    EXPECT_GT(line.getRed(), 200);
    EXPECT_LT(line.getGreen(), 60);
    // The tinted track right of the bar, the untinted one left of it.
    EXPECT_GT(Pixel(screen, cursor, 120, 30).getBlue(), 80);
    EXPECT_LT(Pixel(screen, cursor, 20, 30).getBlue(), 20);
    // The handle centred on the bar.
    EXPECT_GT(Pixel(screen, cursor, 50, 12).getGreen(), 150);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
