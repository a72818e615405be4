// The draggable point of the curve and envelope editors: every mouse event
// reaches its owner under the point's index (the wheel goes on to the parent
// when the owner leaves it), a drag asks for the press centre moved by the
// pointer's travel, and the disc it draws follows the owner's look and
// highlight.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/MouseEventSpec.h"
#include "widgets/editors/DraggablePoint.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kIndex = 3;
constexpr int kSize = 12;

/// Records each callback as "name index x y" (x and y where it has a point).
class RecordingOwner : public DraggablePoint::Owner
{
public:
    void PointDragged(int index, juce::Point<int> centre, const juce::MouseEvent&) override
    {
        Record("dragged", index, centre);
    }
    void PointReleased(int index, const juce::MouseEvent&) override { Record("released", index); }
    void PointPressed(int index, juce::Point<int> position, const juce::MouseEvent&) override
    {
        Record("pressed", index, position);
    }
    void PointDoubleClicked(int index, const juce::MouseEvent&) override { Record("double-clicked", index); }
    void PointHoverIn(int index, const juce::MouseEvent&) override { Record("hover-in", index); }
    void PointHoverOut(int index, const juce::MouseEvent&) override { Record("hover-out", index); }
    bool PointWheelMoved(int index, const juce::MouseEvent&, const juce::MouseWheelDetails&) override
    {
        Record("wheel", index);
        return mTakesWheel;
    }

    std::vector<std::string> mCalls;
    bool mTakesWheel = true;

private:
    void Record(const std::string& name, int index, std::optional<juce::Point<int>> at = std::nullopt)
    {
        std::string call = name + " " + std::to_string(index);
        if (at)
            call += " " + std::to_string(at->x) + " " + std::to_string(at->y);
        mCalls.push_back(call);
    }
};

class WheelCounter : public juce::Component
{
public:
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++mWheels; }
    int mWheels = 0;
};

juce::MouseEvent At(juce::Component& target, float x, float y, float downX, float downY)
{
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = x;
    spec.mY = y;
    spec.mMouseDownX = downX;
    spec.mMouseDownY = downY;
    spec.mEventComponent = &target;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
    return DeclarativeUI::MakeMouseEvent(spec);
}

class DraggablePointTest : public ::testing::Test
{
protected:
    DraggablePointTest()
    {
        mParent.setSize(200, 100);
        mParent.addAndMakeVisible(mPoint);
        mPoint.SetCentrePosition(50, 40);
    }

    RecordingOwner mOwner;
    WheelCounter mParent;
    DraggablePoint mPoint{"Point 3", mOwner, kIndex, kSize};
};

TEST_F(DraggablePointTest, EveryMouseEventReachesTheOwnerUnderThePointsIndex)
{
    ASSERT_EQ(mPoint.GetCentre(), juce::Point<int>(50, 40));
    const juce::MouseWheelDetails wheel{0.0f, 0.5f, false, false, false};
    struct Case
    {
        std::function<void(DraggablePoint&)> act;
        std::string expected;
    };
    // Pressed 2 px off the centre, the pointer then travels (30, -20): the
    // point is asked to keep its grab, centred 30 right and 20 up.
    const std::vector<Case> cases = {
        {[](DraggablePoint& p) { p.mouseDown(At(p, 8, 4, 8, 4)); }, "pressed 3 50 40"},
        {[](DraggablePoint& p) { p.mouseDrag(At(p, 38, -16, 8, 4)); }, "dragged 3 80 20"},
        {[](DraggablePoint& p) { p.mouseUp(At(p, 38, -16, 8, 4)); }, "released 3"},
        {[](DraggablePoint& p) { p.mouseDoubleClick(At(p, 6, 6, 6, 6)); }, "double-clicked 3"},
        {[](DraggablePoint& p) { p.mouseEnter(At(p, 6, 6, 6, 6)); }, "hover-in 3"},
        {[](DraggablePoint& p) { p.mouseExit(At(p, 20, 6, 6, 6)); }, "hover-out 3"},
        {[&](DraggablePoint& p) { p.mouseWheelMove(At(p, 6, 6, 6, 6), wheel); }, "wheel 3"},
    };
    for (const Case& c : cases)
    {
        mOwner.mCalls.clear();
        c.act(mPoint);
        EXPECT_EQ(mOwner.mCalls, std::vector<std::string>{c.expected});
    }
    EXPECT_EQ(mParent.mWheels, 0) << "the owner took the wheel";
    mOwner.mTakesWheel = false;
    mPoint.mouseWheelMove(At(mPoint, 6, 6, 6, 6), wheel);
    EXPECT_EQ(mParent.mWheels, 1) << "a wheel the owner leaves goes on to the parent";
}

TEST_F(DraggablePointTest, TheDiscFollowsTheOwnersLookAndHighlight)
{
    const juce::Colour colour(0xffffffffu);
    const juce::Colour highlight(0xffffc000u);
    mPoint.SetColour(colour);
    mPoint.SetHighlightColour(highlight);
    const auto pixel = [&](int x, int y)
    { return mPoint.createComponentSnapshot(mPoint.getLocalBounds()).getPixelAt(x, y); };
    // The curve editors' dot: half the point's size (3 px of radius).
    EXPECT_EQ(pixel(6, 6), colour);
    EXPECT_EQ(pixel(2, 6).getAlpha(), 0);
    // The envelope editors' disc: the whole size less a pixel's rim.
    mPoint.SetDiscLook({1.0f, 1.0f});
    EXPECT_EQ(pixel(2, 6), colour);
    EXPECT_EQ(pixel(0, 6).getAlpha(), 0);
    EXPECT_FALSE(mPoint.IsPointHighlighted());
    mPoint.SetPointHighlighted(true);
    EXPECT_TRUE(mPoint.IsPointHighlighted());
    EXPECT_EQ(pixel(6, 6), highlight);
    EXPECT_EQ(pixel(2, 6), highlight);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
