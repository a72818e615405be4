// The state-variable and feedback two-pole filter screens side by side in a
// real editor window drawn through OpenGL: the notch dips at the cut-off,
// the two-pole low-pass falls above it, and a drag moves the notch.

#include <cmath>
#include <type_traits>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "ViewsTestSupport.h"
#include "widgets/displays/TwoPoleFilterScreens.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

const juce::Colour kCurve{0xFF40E0FFu};
constexpr int kHalf = 300;

class TwoPoleFilterScreensViewTest : public ViewsTest
{
protected:
    /// The topmost curve row of column x in the screen at left, or the height when none.
    static int TopOf(const juce::Image& shot, int x)
    {
        for (int y = 0; y < shot.getHeight(); ++y)
            if (NearColour(shot.getPixelAt(x, y), kCurve, 40))
                return y;
        return shot.getHeight();
    }

    template <class Screen>
    Screen& Add(std::vector<std::unique_ptr<SmartComponent>>& content, int first, int left)
    {
        IViewControlledWithParamList::ParamListArgs args;
        args.generator = &mModel;
        args.roleNames = {std::is_same_v<Screen, OvalisFilterScreen> ? "Mode" : "Type"};
        args.ids = {first, first, first + 1, first + 1, first + 2};
        args.titles = {"Cutoff", "Cutoff_Cont", "Resonance", "Resonance_Cont",
                       std::is_same_v<Screen, OvalisFilterScreen> ? "Mode" : "Type"};
        auto owned = std::make_unique<Screen>("screen" + std::to_string(first), args);
        Screen& screen = *owned;
        char element[] = "<filterscreen line-thickness=\"3\"/>";
        rapidxml::xml_document<> document;
        document.parse<0>(element);
        SShared shared;
        screen.ReadXmlAttributes(*document.first_node(), shared);
        for (int id = first; id < first + 3; ++id)
            mModel.mParams[id].view = &screen;
        screen.GetCurrentDrawable().GetOverlay().SetColour(kCurve);
        screen.GetCurrentDrawable().GetBackground().SetColour(juce::Colour(0xFF303030u));
        screen.setBounds(left, 0, kHalf, kHeight);
        content.push_back(std::move(owned));
        return screen;
    }

    juce::MouseEvent At(juce::Component& target, int x, int y)
    {
        MouseEventSpec spec;
        spec.mX = static_cast<float>(x);
        spec.mY = static_cast<float>(y);
        spec.mMouseDownX = 150;
        spec.mMouseDownY = 150;
        spec.mEventComponent = &target;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        return MakeMouseEvent(spec);
    }

    /// The column of frequency f on a screen of kHalf columns over 20 Hz .. 20 kHz.
    static int ColumnOf(float f)
    {
        return static_cast<int>(std::lround(kHalf * std::log10(f / 20.0f) / 3.0f));
    }

    JuceQuenmarLib::Testing::ParamModel mModel;
};

TEST_F(TwoPoleFilterScreensViewTest, TheNotchDipsAtTheCutoffAndTheLowPassFallsAboveIt)
{
    mModel.mParams[1].value = 0.5f;    // cut-off
    mModel.mParams[2].value = 0.3f;    // resonance
    mModel.mParams[3].value = 0.5875f; // notch
    mModel.Discrete(13, 2, 1.0f);      // type 1: the low-pass
    mModel.mParams[11].value = 0.5f;
    mModel.mParams[12].value = 0.3f;
    std::vector<std::unique_ptr<SmartComponent>> content;
    auto& notch = Add<OvalisFilterScreen>(content, 1, 0);
    auto& lowPass = Add<Zeta20FilterScreen>(content, 11, kHalf);
    OpenEditor(std::move(content));
    for (SmartComponent* screen :
         {static_cast<SmartComponent*>(&notch), static_cast<SmartComponent*>(&lowPass)})
    {
        screen->UpdateAfterChildrenLoading();
        screen->LayoutChildren();
    }
    ASSERT_FALSE(notch.IsBandPass());
    ASSERT_NEAR(notch.GetMorph(), 0.5f, 1e-5f);
    ASSERT_EQ(lowPass.GetType(), 1);
    ASSERT_TRUE(WaitForFrames());

    const juce::Image shot = Screenshot("two-pole-filter-screens.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    const int cutoff = ColumnOf(notch.GetCutoff());
    // The notch: far below its shoulders at the cut-off.
    EXPECT_GT(TopOf(shot, cutoff), TopOf(shot, ColumnOf(notch.GetCutoff() / 8.0f)) + 60);
    EXPECT_GT(TopOf(shot, cutoff), TopOf(shot, ColumnOf(notch.GetCutoff() * 8.0f)) + 60);
    // The low-pass: flat below its cut-off, lower well above it.
    const int low = TopOf(shot, kHalf + ColumnOf(lowPass.GetCutoff() / 8.0f));
    const int high = TopOf(shot, kHalf + std::min(kHalf - 2, ColumnOf(lowPass.GetCutoff() * 8.0f)));
    EXPECT_LT(low, kHeight) << "the low-pass curve is seen";
    EXPECT_GT(high, low + 20);

    // A drag to the right raises the notch's cut-off and the dip follows.
    notch.mouseDown(At(notch, 150, 150));
    notch.mouseDrag(At(notch, 170, 150));
    notch.mouseDrag(At(notch, 245, 150));
    notch.mouseUp(At(notch, 245, 150));
    EXPECT_NEAR(mModel.mParams[1].value, 0.6f, 1e-4f) << "75 pixels right after the lock";
    ASSERT_TRUE(WaitForFrames());
    const juce::Image after = Screenshot("two-pole-filter-screens-after-drag.png");
    const int moved = ColumnOf(notch.GetCutoff());
    EXPECT_GT(moved, cutoff + 10);
    EXPECT_GT(TopOf(after, moved), TopOf(after, cutoff) + 30) << "the dip moved with the cut-off";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
