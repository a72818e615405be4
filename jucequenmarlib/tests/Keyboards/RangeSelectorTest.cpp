// The range selector: handles picked in the top strip, dragged without ever
// crossing, split parameters moving their end, the range checked when built.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "DeclarativeCore/IDrawableComponent.h"
#include "graphics/QuenmarImageManager.h"
#include "widgets/keyboards/RangeSelector.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kStart = 10;
constexpr int kStop = 11;
constexpr int kSplitStop = 12;
constexpr int kSplitStart = 13;

class RangeSelectorTest : public ButtonFixture
{
protected:
    RangeSelector& Selector(const std::string& extra = {})
    {
        mRegistry.GetComponents().clear();
        const std::string text =
            R"(<components><rangeselector title="zone" param-id-start="10" param-id-stop="11" )"
            R"(x="0" y="0" w="128" h="40" )" +
            extra +
            R"(><smartcomponent title="zone_Child" x="0" y="0" w="128" h="40"/>)"
            R"(</rangeselector></components>)";
        mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
        auto* selector = dynamic_cast<RangeSelector*>(mRoot->FindChild("zone", false));
        if (selector == nullptr)
            throw std::runtime_error("no range selector");
        selector->InitAfterAllGUILoaded();
        return *selector;
    }

    std::string BuildError(const std::string& text)
    {
        mRegistry.GetComponents().clear();
        try
        {
            mBuilder.BuildComponentsNode(Parse(text), *mRoot, 0);
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return {};
    }

    static juce::MouseEvent At(juce::Component& target, int x, int y)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = static_cast<float>(x);
        spec.mY = static_cast<float>(y);
        spec.mEventComponent = &target;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    float Value(int id) { return mModel.mParams[id].value; }
};

TEST_F(RangeSelectorTest, HandlesArePickedInTheTopStripAndDraggedWithoutCrossing)
{
    // Values as x / 127 on a 128-pixel child: the handle of v sits at 127 v.
    const struct
    {
        const char* what;
        float start, stop;
        int pressX, pressY;
        std::vector<int> dragXs;
        float endStart, endStop;
        int lastDragged; // 0 none, 1 start, 2 stop
    } cases[] = {
        {"start moved right", 0.0f, 1.0f, 3, 2, {63}, 63.0f / 127, 1.0f, 1},
        {"stop moved left", 0.0f, 1.0f, 125, 5, {100}, 0.0f, 100.0f / 127, 2},
        {"start pushed past the stop carries the stop", 0.2f, 0.5f, 25, 0, {127}, 0.2f, 1.0f, 2},
        {"stop pulled below the start carries the start", 0.4f, 0.6f, 76, 0, {0}, 0.0f, 0.6f, 1},
        {"equal ends: the start is picked, then the stop follows",
         0.5f,
         0.5f,
         63,
         0,
         {100},
         0.5f,
         100.0f / 127,
         2},
        {"too low for a handle", 0.0f, 1.0f, 2, 11, {60}, 0.0f, 1.0f, 0},
        {"too far from a handle", 0.0f, 1.0f, 40, 0, {60}, 0.0f, 1.0f, 0},
        {"dragged off the left clamps to 0", 0.5f, 1.0f, 63, 0, {-50}, 0.0f, 1.0f, 1},
    };
    for (const auto& c : cases)
    {
        mModel.mParams[kStart].value = c.start;
        mModel.mParams[kStop].value = c.stop;
        RangeSelector& selector = Selector();
        selector.mouseDown(At(selector, c.pressX, c.pressY));
        for (int x : c.dragXs)
            selector.mouseDrag(At(selector, x, c.pressY));
        selector.mouseUp(At(selector, c.dragXs.back(), c.pressY));
        EXPECT_NEAR(Value(kStart), c.endStart, 1e-6) << c.what;
        EXPECT_NEAR(Value(kStop), c.endStop, 1e-6) << c.what;
        if (c.lastDragged != 0)
            EXPECT_EQ(selector.GetDraggedParamId(), c.lastDragged == 1 ? kStart : kStop) << c.what;
        EXPECT_FALSE(selector.IsDragging());
        mRoot->DeleteSmartChild(&selector);
    }
    // Each drag is one edit gesture.
    EXPECT_EQ(mModel.mParams[kStart].edits.back(), "end");
}

TEST_F(RangeSelectorTest, PressesOnTheKeyboardChildReachTheHandlesInSelectorCoordinates)
{
    mModel.mParams[kStart].value = 0.0f;
    mModel.mParams[kStop].value = 1.0f;
    RangeSelector& selector = Selector();
    auto& child = *selector.FindChild("zone_Child", false);
    child.setTopLeftPosition(0, 0);
    selector.mouseDown(At(child, 126, 4).getEventRelativeTo(&child));
    EXPECT_TRUE(selector.IsDragging());
    EXPECT_EQ(selector.GetDraggedParamId(), kStop);
}

TEST_F(RangeSelectorTest, SplitParametersMoveTheirEndEvenPastTheOther)
{
    mModel.mParams[kStart].value = 0.2f;
    mModel.mParams[kStop].value = 0.6f;
    RangeSelector& selector = Selector(R"(split-param-stop="12" split-param-start="13")");
    mModel.Change(kSplitStop, 0.1f);
    EXPECT_FLOAT_EQ(Value(kStop), 0.1f);
    mModel.Change(kSplitStart, 0.9f);
    EXPECT_FLOAT_EQ(Value(kStart), 0.9f);
    // The range's own parameters never move the other end.
    mModel.Change(kStart, 0.3f);
    EXPECT_FLOAT_EQ(Value(kStop), 0.1f);
    (void)selector;
}

TEST_F(RangeSelectorTest, BrokenRangesAndDescriptionsAreRefusedWhenBuilt)
{
    const std::string child =
        R"(><smartcomponent title="z_Child" x="0" y="0" w="10" h="10"/></rangeselector></components>)";
    const struct
    {
        float start, stop;
        std::string element;
        std::string message;
    } cases[] = {
        {0.0f, 1.2f,
         R"(<components><rangeselector title="z" param-id-start="10" param-id-stop="11" x="0" y="0" w="10" h="10")" +
             child,
         "Param Value should be normalized 1.200000"},
        {0.5f, 0.4f,
         R"(<components><rangeselector title="z" param-id-start="10" param-id-stop="11" x="0" y="0" w="10" h="10")" +
             child,
         "Value param 11 is lower than value param 10"},
        {0.0f, 1.0f,
         R"(<components><rangeselector title="z" param-id-stop="11" x="0" y="0" w="10" h="10")" + child,
         "z: Attribute (param-id-start) required not defined"},
        {0.0f, 1.0f,
         R"(<components><rangeselector title="z" param-id-start="10" param-id-stop="11" x="0" y="0" w="10" h="10"/></components>)",
         "Midi Zone should have a keyboard child name z_Child"},
    };
    for (const auto& c : cases)
    {
        mModel.mParams[kStart].value = c.start;
        mModel.mParams[kStop].value = c.stop;
        const std::string error = BuildError(c.element);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        if (DeclarativeUI::SmartComponent* z = mRoot->FindChild("z", false))
            mRoot->DeleteSmartChild(z);
    }
}

// A handle image is looked up under its path with the build's constants put in.
TEST_F(RangeSelectorTest, HandleImagePathsTakeTheBuildsConstants)
{
    const std::filesystem::path file = mResources / "zone" / "start.png";
    std::filesystem::create_directories(file.parent_path());
    {
        juce::Image image(juce::Image::ARGB, 6, 4, true);
        image.clear(image.getBounds(), juce::Colours::blue);
        juce::FileOutputStream out(juce::File(file.string()));
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
    QuenmarImageManager::GetInstance().ReloadImage("zone/start.png");
    ASSERT_TRUE(QuenmarImageManager::GetInstance().GetImage("zone/start.png").isValid());
    mRegistry.AddStringConstant("ZONE_START", "zone/start.png", false);
    mModel.mParams[kStart].value = 0.0f;
    mModel.mParams[kStop].value = 1.0f;
    RangeSelector& selector = Selector(R"(selector-img-path1="ZONE_START")");
    const juce::Image shot = selector.createComponentSnapshot(selector.getLocalBounds());
    // The start image is drawn from the handle to its right; without it the
    // selector is clear there.
    const juce::Colour drawn = shot.getPixelAt(2, 20);
    EXPECT_GT(drawn.getAlpha(), 0);
    EXPECT_EQ(drawn.getBlue(), 255);
    EXPECT_EQ(drawn.getRed(), 0);
}

TEST_F(RangeSelectorTest, ToleranceScalesWithTheWidthAndDrawingIsSuspendedWhileDragging)
{
    RangeSelector& selector = Selector();
    EXPECT_FLOAT_EQ(selector.GetHitTolerance(), 10.0f);
    selector.setSize(256, 40);
    selector.LayoutChildren();
    EXPECT_FLOAT_EQ(selector.GetHitTolerance(), 20.0f);

    // A drawing child stops drawing while a handle moves.
    class DrawingChild : public DeclarativeUI::SmartComponent, public DeclarativeUI::IDrawableComponent
    {
    public:
        DrawingChild() : SmartComponent("pad_Child") {}
    };
    mModel.mParams[kStart].value = 0.0f;
    mModel.mParams[kStop].value = 1.0f;
    RangeSelector pad("pad", &mModel, kStart, kStop, -1, -1, {}, juce::Colours::red);
    auto* child = pad.AddSmartChild(std::make_unique<DrawingChild>());
    pad.addAndMakeVisible(child);
    pad.setSize(100, 20);
    child->setBounds(0, 0, 100, 20);
    pad.UpdateAfterChildrenLoading();
    pad.InitAfterAllGUILoaded();
    pad.mouseDown(At(pad, 1, 1));
    EXPECT_FALSE(dynamic_cast<DrawingChild*>(child)->IsDrawingEnabled());
    pad.mouseUp(At(pad, 1, 1));
    EXPECT_TRUE(dynamic_cast<DrawingChild*>(child)->IsDrawingEnabled());
    // Shading and markers: outside the range grey, the markers in their colour.
    mModel.mParams[kStart].value = 0.5f;
    const juce::Image shot = pad.createComponentSnapshot(pad.getLocalBounds());
    EXPECT_EQ(shot.getPixelAt(10, 15).getRed(), shot.getPixelAt(10, 15).getGreen());
    EXPECT_GT(shot.getPixelAt(10, 15).getAlpha(), 100);
    EXPECT_EQ(shot.getPixelAt(49, 1), juce::Colours::red);
    EXPECT_EQ(shot.getPixelAt(70, 15).getAlpha(), 0);
    SavePng(shot, "range_selector.png");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
