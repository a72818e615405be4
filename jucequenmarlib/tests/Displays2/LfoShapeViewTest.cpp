// The LFO shape screen in a real editor window drawn through OpenGL with
// the function tracer shader: the curve's crest and trough where the
// waveform puts them, and the oscillator's position as a dot on the curve.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../DeclarativeViews/ViewsTestSupport.h"
#include "widgets/displays2/LfoShapeScreen.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

const juce::Colour kCurve{0xFF40E0FFu};

class LfoShapeViewTest : public ViewsTest
{
protected:
    /// True when a pixel near (x, y) of the window has the curve colour.
    static bool CurveNear(const juce::Image& shot, int x, int y, int radius = 4)
    {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (NearColour(shot.getPixelAt(x + dx, y + dy), kCurve, 40))
                    return true;
        return false;
    }

    JuceQuenmarLib::Testing::ParamModel mModel;
};

TEST_F(LfoShapeViewTest, TheSineCrestTroughAndPositionAreDrawn)
{
    using Screen = LfoShapeScreen;
    const std::vector<int> ids{1, 2, 3};
    const std::vector<std::string> names{"Shape", "Symmetry", "PhaseFeedback"};
    mModel.mParams[1].value = 0.0f;
    mModel.mParams[2].value = 0.5f;
    auto owned = std::make_unique<Screen>("lfo", &mModel, ids, names);
    Screen& screen = *owned;
    for (int id : ids)
        mModel.mParams[id].view = &screen;
    screen.GetCurrentDrawable().GetOverlay().SetColour(kCurve);
    screen.setBounds(0, 0, kWidth, kHeight);
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(owned));
    OpenEditor(std::move(content));
    screen.UpdateAfterChildrenLoading();
    screen.LayoutChildren();
    mModel.Change(3, 0.5f);
    ASSERT_TRUE(WaitForFrames());
    const juce::Image shot = Screenshot("lfo-shape-screen.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    // Sine and triangle are aligned: the sine starts at 0, its crest a quarter of the way (y = H - margin).
    const int margin = kHeight / 10;
    EXPECT_TRUE(CurveNear(shot, kWidth / 4, margin)) << "the crest";
    EXPECT_TRUE(CurveNear(shot, 3 * kWidth / 4, kHeight - margin)) << "the trough";
    EXPECT_FALSE(CurveNear(shot, kWidth / 4, kHeight - margin, 2)) << "nothing below the crest's column";
    EXPECT_TRUE(NearColour(shot.getPixelAt(kWidth / 2, kHeight / 2), kCurve, 40)) << "the position dot";
    EXPECT_TRUE(NearColour(shot.getPixelAt(kWidth / 2 + 10, kHeight / 2 - 6), kCurve, 60))
        << "the dot is a disc";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
