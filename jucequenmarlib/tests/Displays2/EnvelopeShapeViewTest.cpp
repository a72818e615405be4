// The grain and trance-gate shape screens in a real editor window drawn
// through OpenGL: the curve's stroke, and under it the fill's cover fading
// from the top of the drawing area down to clear, the grain's the stronger.

#include <cstdlib>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../DeclarativeViews/ViewsTestSupport.h"
#include "widgets/displays2/EnvelopeShapeScreen.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

const juce::Colour kFill{0xFF40E0FFu};

class EnvelopeShapeViewTest : public ViewsTest
{
protected:
    static constexpr int kScreenWidth = kWidth / 2;

    template <class Screen> Screen& Add(int x, std::vector<std::unique_ptr<SmartComponent>>& content)
    {
        IViewControlledWithParamList::ParamListArgs args;
        args.roleNames = EnvelopeShapeScreen::RoleNames();
        args.titles = {"env-type", "env-param", "env-param-cont"};
        args.ids = {1, 2, 3};
        args.generator = &mModel;
        auto owned = std::make_unique<Screen>("shape" + std::to_string(x), args, std::vector<int>{0});
        Screen& screen = *owned;
        screen.GetMainDrawable().GetBackground().SetColour(kFill);
        screen.setBounds(x, 0, kScreenWidth, kHeight);
        content.push_back(std::move(owned));
        return screen;
    }

    /// How far a pixel's blue-to-red spread went towards the fill's.
    static int Spread(juce::Colour c) { return static_cast<int>(c.getBlue()) - static_cast<int>(c.getRed()); }

    JuceQuenmarLib::Testing::ParamModel mModel;
};

TEST_F(EnvelopeShapeViewTest, TheFillCoverFadesDownToTheBottomMargin)
{
    mModel.mParams[1].value = 0.0f;
    mModel.mParams[2].value = 0.5f;
    std::vector<std::unique_ptr<SmartComponent>> content;
    GrainShapeScreen& grain = Add<GrainShapeScreen>(0, content);
    TranceGateShapeScreen& gate = Add<TranceGateShapeScreen>(kScreenWidth, content);
    OpenEditor(std::move(content));
    for (EnvelopeShapeScreen* screen :
         {static_cast<EnvelopeShapeScreen*>(&grain), static_cast<EnvelopeShapeScreen*>(&gate)})
    {
        mModel.mParams[1].view = screen;
        screen->UpdateAfterChildrenLoading();
        screen->LayoutChildren();
        screen->UpdateViewFromModel(-1);
    }
    ASSERT_TRUE(WaitForFrames());
    const juce::Image shot = Screenshot("envelope-shape-screens.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    // Shape 0 is a ramp down from the top left: the fill lies under it.
    const int top = 40;
    const int low = kHeight - 50;
    const int grainTop = Spread(shot.getPixelAt(10, top));
    const int gateTop = Spread(shot.getPixelAt(kScreenWidth + 10, top));
    EXPECT_GT(gateTop, 20) << "the gate's cover shows at the top";
    EXPECT_GT(grainTop, gateTop + 10) << "the grain's cover is the stronger";
    EXPECT_LT(Spread(shot.getPixelAt(10, low)), grainTop / 4) << "the grain's cover fades downwards";
    EXPECT_LT(Spread(shot.getPixelAt(kScreenWidth + 10, low)), gateTop / 4) << "the gate's too";
    EXPECT_LE(std::abs(Spread(shot.getPixelAt(kScreenWidth - 50, top))), 2) << "nothing above the ramp";
    EXPECT_TRUE(NearColour(shot.getPixelAt(kScreenWidth / 2, kHeight / 2), kFill, 40)) << "the stroke";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
