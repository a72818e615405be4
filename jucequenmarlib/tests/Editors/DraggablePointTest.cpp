// The draggable point of the curve and envelope editors: every mouse event
// reaches its owner with the point itself and its index (the wheel goes on
// to the parent only when the owner leaves it), a drag asks for the press
// centre moved by the pointer's travel, kept inside the owner, and the disc it
// draws follows the owner's colour and highlight.

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../Sliders/SliderImagesTestSupport.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "widgets/editors/BendableSegment.h"
#include "widgets/editors/DraggablePoint.h"
#include "widgets/editors/RandomnessMarker.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kIndex = 3;
constexpr int kSize = 12;
constexpr int kReference = 26;

/// The component that owns its points; records each callback as "name index x y"
/// (x and y where it has a point) and the point it named.
class RecordingOwner : public juce::Component, public DraggablePoint::Owner
{
public:
    void PointDragged(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent&) override
    {
        Record(point, "dragged", index, centre);
    }
    void PointReleased(DraggablePoint& point, int index, juce::Point<int> centre,
                       const juce::MouseEvent&) override
    {
        Record(point, "released", index, centre);
    }
    void PointPressed(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent&) override
    {
        Record(point, "pressed", index, centre);
    }
    void PointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent&) override
    {
        Record(point, "double-clicked", index);
    }
    void PointMouseEnter(DraggablePoint& point, int index, const juce::MouseEvent&) override
    {
        Record(point, "hover-in", index);
    }
    void PointMouseExit(DraggablePoint& point, int index, const juce::MouseEvent&) override
    {
        Record(point, "hover-out", index);
    }
    bool PointMouseWheelMoved(DraggablePoint& point, int index, const juce::MouseEvent&,
                              const juce::MouseWheelDetails&) override
    {
        Record(point, "wheel", index);
        return mTakesWheel;
    }
    /// The wheel a point passes on to its parent, this owner.
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override
    {
        mCalls.push_back("parent wheel");
    }

    std::vector<std::string> mCalls;
    std::vector<const DraggablePoint*> mPoints;
    bool mTakesWheel = true;

private:
    void Record(const DraggablePoint& point, const std::string& name, int index,
                std::optional<juce::Point<int>> at = std::nullopt)
    {
        std::string call = name + " " + std::to_string(index);
        if (at)
            call += " " + std::to_string(at->x) + " " + std::to_string(at->y);
        mCalls.push_back(call);
        mPoints.push_back(&point);
    }
};

juce::MouseEvent At(juce::Component& target, float x, float y, float downX, float downY, int modifiers = 0)
{
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = x;
    spec.mY = y;
    spec.mMouseDownX = downX;
    spec.mMouseDownY = downY;
    spec.mEventComponent = &target;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier | modifiers;
    return DeclarativeUI::MakeMouseEvent(spec);
}

/// An owner that only follows drags: every other gesture is ignored.
class DragOnlyOwner : public juce::Component, public DraggablePoint::Owner
{
public:
    void PointDragged(DraggablePoint&, int, juce::Point<int> centre, const juce::MouseEvent&) override
    {
        mCentre = centre;
    }
    juce::Point<int> mCentre;
};

/// Counts the presses and double clicks a component tells its listeners of.
class ClickListener : public DeclarativeUI::ISmartComponentListener
{
public:
    ClickListener() : ISmartComponentListener("clicks_Listener") {}
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
    {
        ++mDowns;
    }
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
    {
        ++mDoubleClicks;
    }
    int mDowns = 0;
    int mDoubleClicks = 0;
};

class DraggablePointTest : public ::testing::Test
{
protected:
    DraggablePointTest()
    {
        mOwner.setSize(200, 100);
        mOwner.addAndMakeVisible(mPoint);
        mPoint.setSize(kSize, kSize);
        mPoint.SetCentrePosition(50, 40);
    }

    /// The owner is also the point's parent, as in every editor.
    RecordingOwner mOwner;
    DraggablePoint mPoint{"Point 3", mOwner, kIndex, {50, 40}};
};

TEST_F(DraggablePointTest, EveryMouseEventReachesTheOwnerWithThePointAndItsIndex)
{
    ASSERT_EQ(mPoint.GetCentre(), juce::Point<int>(50, 40));
    const juce::MouseWheelDetails wheel{0.0f, 0.5f, false, false, false};
    ClickListener listener;
    mPoint.AddListener(&listener);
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
        {[](DraggablePoint& p) { p.mouseUp(At(p, 38, -16, 8, 4)); }, "released 3 50 40"},
        {[](DraggablePoint& p) { p.mouseDoubleClick(At(p, 6, 6, 6, 6)); }, "double-clicked 3"},
        {[](DraggablePoint& p) { p.mouseEnter(At(p, 6, 6, 6, 6)); }, "hover-in 3"},
        {[](DraggablePoint& p) { p.mouseExit(At(p, 20, 6, 6, 6)); }, "hover-out 3"},
        {[&](DraggablePoint& p) { p.mouseWheelMove(At(p, 6, 6, 6, 6), wheel); }, "wheel 3"},
    };
    for (const Case& c : cases)
    {
        mOwner.mCalls.clear();
        mOwner.mPoints.clear();
        c.act(mPoint);
        EXPECT_EQ(mOwner.mCalls, std::vector<std::string>{c.expected}) << "the owner took the wheel";
        EXPECT_EQ(mOwner.mPoints, std::vector<const DraggablePoint*>{&mPoint})
            << c.expected << ": the point itself";
    }
    mOwner.mCalls.clear();
    mOwner.mTakesWheel = false;
    mPoint.mouseWheelMove(At(mPoint, 6, 6, 6, 6), wheel);
    EXPECT_EQ(mOwner.mCalls, (std::vector<std::string>{"wheel 3", "parent wheel"}))
        << "a wheel the owner leaves goes on to the parent";
    // Every gesture but the double click goes through the component's own handler first.
    EXPECT_EQ(listener.mDowns, 1);
    EXPECT_EQ(listener.mDoubleClicks, 0) << "a double click goes to the owner alone";
}

TEST_F(DraggablePointTest, DragsAreKeptInsideTheOwnerAndSlowedByCtrl)
{
    // The point is centred on (50, 40) of a 200 x 100 owner, pressed on its centre (6, 6).
    const struct
    {
        const char* what;
        float dx, dy;
        int modifiers;
        juce::Point<int> expected;
    } cases[] = {
        {"plain travel", 10, -5, 0, {60, 35}},
        {"a quarter with Ctrl, truncated", 10, 10, juce::ModifierKeys::ctrlModifier, {52, 42}},
        {"a quarter of a negative travel", -10, -3, juce::ModifierKeys::ctrlModifier, {48, 40}},
        {"past the right and bottom edges", 500, 500, 0, {200, 100}},
        {"past the left and top edges", -500, -500, 0, {0, 0}},
    };
    for (const auto& c : cases)
    {
        mOwner.mCalls.clear();
        mPoint.mouseDown(At(mPoint, 6, 6, 6, 6));
        mPoint.mouseDrag(At(mPoint, 6 + c.dx, 6 + c.dy, 6, 6, c.modifiers));
        EXPECT_EQ(mOwner.mCalls.back(),
                  "dragged 3 " + std::to_string(c.expected.x) + " " + std::to_string(c.expected.y))
            << c.what;
        EXPECT_EQ(mPoint.GetCentre(), juce::Point<int>(50, 40)) << c.what << ": the owner moves the point";
    }
    // An owner with nothing but drags takes clicks, hover and the wheel silently.
    DragOnlyOwner dragOnly;
    dragOnly.setSize(200, 100);
    DraggablePoint point("p", dragOnly, 0, {20, 20});
    dragOnly.addAndMakeVisible(point);
    point.setSize(kSize, kSize);
    point.SetCentrePosition(20, 20);
    point.mouseDown(At(point, 6, 6, 6, 6));
    point.mouseDoubleClick(At(point, 6, 6, 6, 6));
    point.mouseEnter(At(point, 6, 6, 6, 6));
    point.mouseExit(At(point, 6, 6, 6, 6));
    point.mouseDrag(At(point, 16, 6, 6, 6));
    EXPECT_EQ(dragOnly.mCentre, juce::Point<int>(30, 20));
    EXPECT_EQ(dragOnly.GetLastPointPosition(), 0.0f);
}

TEST_F(DraggablePointTest, TheOwnersStyleIsReadOnceAndCopiedByEachPoint)
{
    DeclarativeUI::SShared shared;
    auto read = [&](const std::string& element)
    {
        std::vector<char> text(element.begin(), element.end());
        text.push_back('\0');
        rapidxml::xml_document<> document;
        document.parse<0>(text.data());
        DragOnlyOwner owner;
        owner.ReadPointStyle(*document.first_node(), shared);
        return owner.GetPointStyle();
    };
    const DraggablePoint::PointStyle defaults = read("<e/>");
    EXPECT_EQ(defaults.mShape, DraggablePoint::PointShape::Circle);
    EXPECT_EQ(defaults.mColour, juce::Colour(0xffffffffu));
    EXPECT_FLOAT_EQ(defaults.mShadowSize, 1.5f) << "read from XML without the attribute";
    EXPECT_FLOAT_EQ(defaults.mBorderThickness, 2.0f);
    EXPECT_EQ(defaults.mShadowColour, juce::Colour(0xff000000u));
    EXPECT_FALSE(defaults.mCircled);
    EXPECT_EQ(read(R"(<e pt-shape="triangle"/>)").mShape, DraggablePoint::PointShape::Circle);
    // The shape may be a string constant of the GUI, as the image path may.
    shared.AddStringConstant("SHAPE", "square", false);
    shared.SetSyntaxVersion(2);
    EXPECT_EQ(read(R"(<e pt-shape="${SHAPE}"/>)").mShape, DraggablePoint::PointShape::Square);
    shared.SetSyntaxVersion(1);
    const DraggablePoint::PointStyle set = read(
        R"(<e pt-shape="square" pt-fill="1" pt-color="ff102030" pt-fill-color="80ff0000" circled-pt="1" )"
        R"(circled-pt-color="ffffc000" pt-dot-size="3" pt-dot-color="ff000000" pt-border-thickness="1.5" )"
        R"(display-pt-on-hover="1" pt-shadow-x="2"/>)");
    EXPECT_EQ(set.mShape, DraggablePoint::PointShape::Square);
    EXPECT_TRUE(set.mFill);
    EXPECT_EQ(set.mColour, juce::Colour(0xff102030u));
    EXPECT_EQ(set.mFillColour, juce::Colour(0x80ff0000u));
    EXPECT_TRUE(set.mCircled);
    EXPECT_EQ(set.mCircleColour, juce::Colour(0xffffc000u));
    EXPECT_FLOAT_EQ(set.mDotSize, 3.0f);
    EXPECT_FLOAT_EQ(set.mBorderThickness, 1.5f);
    EXPECT_TRUE(set.mDisplayOnHover);
    EXPECT_FLOAT_EQ(set.mShadowX, 2.0f);

    // A point keeps the style it was made with; its ring is its own.
    const std::string element = R"(<e pt-shape="square" pt-color="ffff0000" pt-border-thickness="2"/>)";
    std::vector<char> text(element.begin(), element.end());
    text.push_back('\0');
    rapidxml::xml_document<> document;
    document.parse<0>(text.data());
    DragOnlyOwner owner;
    owner.ReadPointStyle(*document.first_node(), shared);
    DraggablePoint styled("s", owner, 0, {});
    styled.setSize(kSize, kSize);
    DraggablePoint other("t", owner, 1, {});
    styled.SetCircled(true);
    EXPECT_TRUE(styled.IsCircled());
    EXPECT_FALSE(other.IsCircled());
    EXPECT_EQ(styled.GetStyle().mShape, DraggablePoint::PointShape::Square);
    // The square of 10.4 pixels in the middle of 26: its outline in the point colour, its
    // inside in that colour at alpha 76 (not filled, not hovered), the rim around it empty.
    const juce::Image image = other.createComponentSnapshot(other.getLocalBounds());
    EXPECT_EQ(image.getPixelAt(7, 13), juce::Colour(0xffff0000u));
    EXPECT_EQ(image.getPixelAt(13, 13).getAlpha(), 76);
    EXPECT_EQ(image.getPixelAt(13, 13).getRed(), 255);
    EXPECT_EQ(image.getPixelAt(3, 3).getAlpha(), 0);
}

TEST_F(DraggablePointTest, HoverGrowsThePointAPixelATickAndLeavingShrinksItBack)
{
    DraggablePoint point("p", mOwner, 0, {});
    EXPECT_FLOAT_EQ(point.GetDiameter(), 10.4f);
    const juce::MouseEvent event = At(point, 13, 13, 13, 13);
    auto run = [&](int ticks)
    {
        for (int i = 0; i < ticks && point.IsHoverAnimating(); ++i)
            point.StepHoverAnimation();
    };
    point.mouseEnter(event);
    EXPECT_TRUE(point.IsHoverAnimating());
    run(3);
    EXPECT_FLOAT_EQ(point.GetDiameter(), 13.4f);
    // Leaving before the growth ends: it finishes growing, then shrinks.
    point.mouseExit(event);
    run(3);
    EXPECT_FLOAT_EQ(point.GetDiameter(), 15.6f) << "capped at 0.6 of the height";
    run(1);
    EXPECT_FLOAT_EQ(point.GetDiameter(), 14.6f);
    run(100);
    EXPECT_FLOAT_EQ(point.GetDiameter(), 10.4f);
    EXPECT_FALSE(point.IsHoverAnimating()) << "the timer stops once both requests are served";
}

/// Records the segment callbacks in order.
class SegmentOwner : public BendableSegment::Owner
{
public:
    int GetSegmentPointY(int pointIndex) const override { return pointIndex == 0 ? mStartY : mEndY; }
    void CommitSegmentBend(int) override { mCalls.push_back("commit"); }
    void ApplySegmentBend(int index) override { mCalls.push_back("apply " + std::to_string(index)); }
    void UpdateSegment(int index) override { mCalls.push_back("update " + std::to_string(index)); }
    void OnSegmentReset(int index, bool flag) override
    {
        mCalls.push_back("reset " + std::to_string(index) + (flag ? " true" : " false"));
    }
    void OnSegmentDragged(BendableSegment&, int, juce::Point<int>, const juce::MouseEvent&) override {}
    int mStartY = 80;
    int mEndY = 10;
    std::vector<std::string> mCalls;
};

TEST(BendableSegmentTest, BendsStayWithinTheMaximumAndFineDragsAreSlower)
{
    SegmentOwner owner;
    BendableSegment segment("s", owner, 0);
    EXPECT_EQ(segment.getWidth(), BendableSegment::kWidth);
    const struct
    {
        float bend;
        float stored;
    } clamps[] = {{0.5f, 0.5f}, {2.0f, 0.95f}, {-2.0f, -0.95f}, {-0.95f, -0.95f}};
    for (const auto& c : clamps)
    {
        segment.SetBend(c.bend);
        EXPECT_FLOAT_EQ(segment.GetBend(), c.stored) << c.bend;
    }
    // 10 pixels up: a step of 0.2 in log space, a tenth of it when fine.
    for (const bool fine : {false, true})
    {
        segment.SetBend(0.0f);
        segment.SetLastDragY(0.0f);
        segment.UpdateBendFromDrag(-10.0f, fine);
        const float step = fine ? 0.02f : 0.2f;
        // The end point is higher than the start (smaller y): the bend goes negative.
        EXPECT_NEAR(segment.GetBend(), std::expm1(-step), 1e-5) << fine;
    }
    owner.mStartY = 10;
    owner.mEndY = 80;
    segment.SetBend(0.0f);
    segment.SetLastDragY(0.0f);
    segment.UpdateBendFromDrag(-10.0f, false);
    EXPECT_NEAR(segment.GetBend(), std::expm1(0.2f), 1e-5) << "a falling segment bends the other way";
    // A double click resets the bend, then applies, updates and reports it, in that order.
    segment.mouseDoubleClick(At(segment, 5, 5, 5, 5));
    EXPECT_FLOAT_EQ(segment.GetBend(), 0.0f);
    EXPECT_EQ(owner.mCalls, (std::vector<std::string>{"apply 0", "update 0", "reset 0 true"}));
}

TEST_F(DraggablePointTest, TheDiscFollowsTheOwnersColourAndHighlight)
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
    EXPECT_FALSE(mPoint.IsPointHighlighted());
    mPoint.SetPointHighlighted(true);
    EXPECT_TRUE(mPoint.IsPointHighlighted());
    EXPECT_EQ(pixel(6, 6), highlight);
    EXPECT_EQ(pixel(2, 6).getAlpha(), 0);
}

TEST(RandomnessMarkerTest, WedgesShowOnlyTheRangesThatReachPastThePoint)
{
    RandomnessMarker marker("m", 2, {50, 50});
    marker.setSize(100, 100);
    marker.SetColour(juce::Colour(0xffffffffu));
    marker.SetCoreSize(20);
    bool self = true;
    bool children = true;
    marker.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    auto alpha = [&](int x, int y)
    { return marker.createComponentSnapshot(marker.getLocalBounds()).getPixelAt(x, y).getAlpha(); };
    EXPECT_EQ(alpha(50, 35), 0) << "both ranges 0: nothing";
    const struct
    {
        float rangeX, rangeY;
        bool above, left;
    } cases[] = {
        {0.0f, 0.8f, true, false},
        {0.8f, 0.0f, false, true},
        {0.15f, 0.8f, true, false}, // 15 pixels do not reach past the 20-pixel core
        {0.8f, 0.8f, true, true},
    };
    for (const auto& c : cases)
    {
        marker.SetRanges(c.rangeX, c.rangeY);
        EXPECT_EQ(alpha(50, 20) > 0, c.above) << c.rangeX << " " << c.rangeY;
        EXPECT_EQ(alpha(50, 80) > 0, c.above) << "the mirrored wedge below";
        EXPECT_EQ(alpha(20, 50) > 0, c.left) << c.rangeX << " " << c.rangeY;
        EXPECT_EQ(alpha(80, 50) > 0, c.left) << "the turned wedge on the right";
    }
}

/// An owner whose style is read from one element.
class StyledOwner : public DragOnlyOwner
{
public:
    explicit StyledOwner(const std::string& element)
    {
        std::vector<char> text(element.begin(), element.end());
        text.push_back('\0');
        rapidxml::xml_document<> document;
        document.parse<0>(text.data());
        DeclarativeUI::SShared shared;
        ReadPointStyle(*document.first_node(), shared);
    }
};

TEST_F(DraggablePointTest, ADisabledPointLetsTheMouseThroughUnlessItReactsWhileDisabled)
{
    const struct
    {
        bool parentEnabled;
        bool pointEnabled;
        bool reactWhenDisabled;
        bool takesMouse;
    } cases[] = {
        {true, true, false, true}, {true, false, false, false}, {false, true, false, false},
        {true, false, true, true}, {false, true, true, true},   {false, false, true, true},
    };
    mOwner.setVisible(true);
    for (const auto& c : cases)
    {
        mOwner.setEnabled(c.parentEnabled);
        mPoint.setEnabled(c.pointEnabled);
        mPoint.SetReactToMouseWhenDisabled(c.reactWhenDisabled);
        EXPECT_EQ(mPoint.hitTest(13, 13), c.takesMouse)
            << "parent " << c.parentEnabled << ", point " << c.pointEnabled << ", react "
            << c.reactWhenDisabled;
        // The parent finds the point under the pointer only when it takes the mouse.
        EXPECT_EQ(mOwner.getComponentAt(50, 40) == &mPoint, c.takesMouse);
    }
}

TEST_F(DraggablePointTest, ThePointsLabelIsDrawnOnlyWhileTextDisplayIsOn)
{
    StyledOwner owner(R"(<e pt-color="ffff2020"/>)");
    DraggablePoint point("label", owner, 0, {});
    point.setSize(52, 52);
    point.SetText("8");
    // Opaque point-coloured pixels well inside the outline (the fill alone is at alpha 76).
    const auto inkInside = [&]
    {
        const juce::Image image = point.createComponentSnapshot(point.getLocalBounds());
        int ink = 0;
        for (int y = 20; y < 32; ++y)
            for (int x = 20; x < 32; ++x)
                if (image.getPixelAt(x, y).getAlpha() > 200 && image.getPixelAt(x, y).getRed() > 200)
                    ++ink;
        return ink;
    };
    EXPECT_EQ(inkInside(), 0) << "a point shows no label by default";
    point.SetTextDisplay(true);
    EXPECT_GT(inkInside(), 4) << "the label in the point colour";
    SavePng(point.createComponentSnapshot(point.getLocalBounds()), "draggable_point_label.png");
}

TEST_F(DraggablePointTest, TheImageIsCutToTheCircleAndFillsTheSquare)
{
    // "pt-img" names a picture as every description does: relative to the resources folder.
    const ResourceFolder resources;
    const std::string name = "draggable_point_green.png";
    const juce::Colour green(0xff20c040u);
    {
        juce::Image picture(juce::Image::ARGB, 40, 40, true);
        juce::Graphics(picture).fillAll(green);
        resources.Write(name, picture);
    }
    const auto snapshot = [&](const std::string& shape, const std::string& shown, const std::string& image)
    {
        StyledOwner owner("<e pt-shape=\"" + shape + "\" diplay-pt-img=\"" + shown + "\" pt-img=\"" + image +
                          "\"/>");
        DraggablePoint point("image", owner, 0, {});
        return point.createComponentSnapshot(point.getLocalBounds());
    };
    // Circle: the image covers the disc and its outline (14.4 pixels across), nothing outside the circle.
    const juce::Image circle = snapshot("circle", "1", name);
    SavePng(circle, "draggable_point_image_circle.png");
    EXPECT_EQ(circle.getPixelAt(13, 13), green);
    EXPECT_EQ(circle.getPixelAt(13, 7), green);
    EXPECT_EQ(circle.getPixelAt(6, 6).getAlpha(), 0) << "the corner of the image's square is cut away";
    EXPECT_EQ(circle.getPixelAt(2, 13).getAlpha(), 0);
    EXPECT_NE(snapshot("circle", "0", name).getPixelAt(13, 13), green)
        << "the vector point without diplay-pt-img";
    // Square: the image fills the point's square whether or not it is asked to show.
    const juce::Image square = snapshot("square", "0", name);
    EXPECT_EQ(square.getPixelAt(9, 9), green);
    EXPECT_EQ(square.getPixelAt(3, 3).getAlpha(), 0);
    // A picture outside the resource and shared folders is refused like any
    // description's: the point keeps its vector shape.
    const std::filesystem::path outside = std::filesystem::temp_directory_path() /
                                          ("outside-" + juce::Uuid().toDashedString().toStdString() + ".png");
    std::filesystem::copy_file(resources.Path() / name, outside);
    const juce::Image refused = snapshot("square", "1", outside.string());
    std::filesystem::remove(outside);
    EXPECT_NE(refused.getPixelAt(9, 9), green) << outside;
}

TEST_F(DraggablePointTest, PlacingThePointKeepsItsCentreOverTheOwnersSize)
{
    EXPECT_FLOAT_EQ(mPoint.GetNormX(), 50.0f / 200.0f);
    EXPECT_FLOAT_EQ(mPoint.GetNormY(), 40.0f / 100.0f);
    mPoint.SetCentreX(150);
    EXPECT_FLOAT_EQ(mPoint.GetNormX(), 0.75f);
    EXPECT_EQ(mPoint.GetCentre(), juce::Point<int>(150, 40));
    mPoint.SetCentreY(100);
    EXPECT_FLOAT_EQ(mPoint.GetNormY(), 1.0f);
    EXPECT_EQ(mPoint.GetCentre(), juce::Point<int>(150, 100));
}

TEST_F(DraggablePointTest, ANewPointIsOfReferenceSizeCentredOnItsCentreOverItsOwner)
{
    // Made before it is added: the owner's size already gives its normalised centre.
    DraggablePoint point("new", mOwner, 1, {30, 60});
    EXPECT_EQ(point.getBounds(),
              juce::Rectangle<int>(30 - kReference / 2, 60 - kReference / 2, kReference, kReference));
    EXPECT_EQ(point.GetCentre(), juce::Point<int>(30, 60));
    EXPECT_FLOAT_EQ(point.GetNormX(), 30.0f / 200.0f);
    EXPECT_FLOAT_EQ(point.GetNormY(), 60.0f / 100.0f);
    // A fractional centre keeps its fraction in the normalised position.
    point.SetCentrePosition(50.5f, 25.25f);
    EXPECT_FLOAT_EQ(point.GetNormX(), 50.5f / 200.0f);
    EXPECT_FLOAT_EQ(point.GetNormY(), 25.25f / 100.0f);
    // A point with no owner component keeps its last normalised centre.
    DragOnlyOwner empty;
    DraggablePoint lone("lone", empty, 0, {30, 60});
    EXPECT_FLOAT_EQ(lone.GetNormX(), 1.0f) << "an owner of no width";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
