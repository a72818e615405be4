// The multi-mode biquad and steep filter screens side by side in a real
// editor window drawn through OpenGL: the band-pass peaks at its cut-off
// and the steep notch cuts an octave either side of its cut-off.

#include <cmath>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "ViewsTestSupport.h"
#include "widgets/displays/MultiModeBiquadScreen.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

const juce::Colour kCurve{0xFF40E0FFu};
constexpr int kHalf = 300;

class MultiModeBiquadScreenViewTest : public ViewsTest
{
protected:
    /// The topmost curve row of column x, or the height when none.
    static int TopOf(const juce::Image& shot, int x)
    {
        for (int y = 0; y < shot.getHeight(); ++y)
            if (NearColour(shot.getPixelAt(x, y), kCurve, 40))
                return y;
        return shot.getHeight();
    }

    template <class Screen> Screen& Place(std::unique_ptr<Screen> owned, int first, int left)
    {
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
        mContent.push_back(std::move(owned));
        return screen;
    }

    IViewControlledWithParamList::ParamListArgs Args(std::vector<std::string> roles, int first, bool width)
    {
        IViewControlledWithParamList::ParamListArgs args;
        args.generator = &mModel;
        args.roleNames = std::move(roles);
        args.ids = {first, first, first + 1, first + 1};
        args.titles = {"Cutoff", "Cutoff_Cont", "Resonance", "Resonance_Cont"};
        if (width)
        {
            args.ids.push_back(first + 2);
            args.titles.push_back("Width");
        }
        return args;
    }

    /// The column of frequency f on a screen of kHalf columns over 20 Hz .. 20 kHz.
    static int ColumnOf(float f)
    {
        return static_cast<int>(std::lround(kHalf * std::log10(f / 20.0f) / 3.0f));
    }

    JuceQuenmarLib::Testing::ParamModel mModel;
    std::vector<std::unique_ptr<SmartComponent>> mContent;
};

TEST_F(MultiModeBiquadScreenViewTest, TheBandPassPeaksAndTheSteepNotchCutsAtTheCutoff)
{
    for (const int first : {1, 11})
    {
        mModel.mParams[first].value = 0.5f;
        mModel.mParams[first + 1].value = 0.5f;
    }
    mModel.mParams[13].value = 1.0f; // the widest notch
    auto& bandPass = Place(std::make_unique<MultiModeBiquadScreen>(
                               "biquad", Args({"Type", "Family", "Slope"}, 1, false), false, false),
                           1, 0);
    auto& notch =
        Place(std::make_unique<SurgeonFilterScreen>("steep", Args({"Mode", "Width", "Width_Cont"}, 11, true)),
              11, kHalf);
    bandPass.SetModeByName("eBP24");
    OpenEditor(std::move(mContent));
    for (IFilterScreen* screen :
         {static_cast<IFilterScreen*>(&bandPass), static_cast<IFilterScreen*>(&notch)})
    {
        screen->UpdateAfterChildrenLoading();
        screen->LayoutChildren();
    }
    notch.SetModeByName("eNotch");
    ASSERT_FLOAT_EQ(notch.GetWidth(), 50.0f);
    ASSERT_TRUE(WaitForFrames());

    const juce::Image shot = Screenshot("biquad-and-steep-filter-screens.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    const int peak = TopOf(shot, ColumnOf(bandPass.GetCutoff()));
    EXPECT_LT(peak, kHeight) << "the band-pass curve is seen";
    EXPECT_LT(peak + 40, TopOf(shot, ColumnOf(bandPass.GetCutoff() / 8.0f)));
    EXPECT_LT(peak + 40, TopOf(shot, ColumnOf(bandPass.GetCutoff() * 8.0f)));
    const int dip = TopOf(shot, kHalf + ColumnOf(notch.GetCutoff()));
    EXPECT_GT(dip, TopOf(shot, kHalf + ColumnOf(notch.GetCutoff() / 8.0f)) + 40);
    EXPECT_GT(dip, TopOf(shot, kHalf + ColumnOf(notch.GetCutoff() * 8.0f)) + 40);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
