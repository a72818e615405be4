// A filter screen in a real editor window drawn through OpenGL: its curve is
// seen where the response peaks, and a drag with synthetic mouse events moves
// the cutoff and with it the peak.

#include <cmath>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "ViewsTestSupport.h"
#include "widgets/IFilterScreen.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

const juce::Colour kCurve{0xFF40E0FFu};
constexpr int kDriveId = 1;
constexpr int kResonanceId = 2;

/// A resonant two-pole low-pass, its resonance a Q of 0.5 to 10.5.
class PeakScreen : public IFilterScreen
{
public:
    using IFilterScreen::IFilterScreen;
    bool mThrowOnResponse = false;

protected:
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override
    {
        if (mThrowOnResponse)
            throw std::runtime_error("response failed");
        const double q = 0.5 + 10.0 * mResonance;
        for (std::size_t i = 0; i < frequencies.size(); ++i)
        {
            const double w = frequencies[i] / mCutoff;
            values[i] =
                static_cast<float>(-10.0 * std::log10(std::pow(1.0 - w * w, 2.0) + std::pow(w / q, 2.0)));
        }
    }
    void OnScreenParameterChanged(int, bool&) override {}
};

class FilterScreenViewTest : public ViewsTest
{
protected:
    /// The column whose curve pixel is the highest in the window, -1 when none is seen.
    static int PeakColumn(const juce::Image& shot)
    {
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
                if (NearColour(shot.getPixelAt(x, y), kCurve, 40))
                    return x;
        return -1;
    }

    juce::MouseEvent At(juce::Component& target, int x, int y)
    {
        MouseEventSpec spec;
        spec.mX = static_cast<float>(x);
        spec.mY = static_cast<float>(y);
        spec.mMouseDownX = kPressX;
        spec.mMouseDownY = kPressY;
        spec.mEventComponent = &target;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        return MakeMouseEvent(spec);
    }

    static constexpr int kPressX = 200;
    static constexpr int kPressY = 150;
    JuceQuenmarLib::Testing::ParamModel mModel;
};

TEST_F(FilterScreenViewTest, CurvePeaksAtTheCutoffAndADragMovesIt)
{
    IViewControlledWithParamList::ParamListArgs args;
    args.generator = &mModel;
    // One parameter drives both the drawn and the dragged cutoff, as the engine's echo would.
    args.ids = {kDriveId, kDriveId, kResonanceId, kResonanceId};
    args.titles = {"Cutoff", "Cutoff_Cont", "Resonance", "Resonance_Cont"};
    mModel.mParams[kDriveId].value = 0.5f;
    mModel.mParams[kResonanceId].value = 0.6f;
    auto owned = std::make_unique<PeakScreen>("screen", args);
    PeakScreen& screen = *owned;
    char element[] = "<filterscreen line-thickness=\"3\"/>";
    rapidxml::xml_document<> document;
    document.parse<0>(element);
    SShared shared;
    screen.ReadXmlAttributes(*document.first_node(), shared);
    mModel.mParams[kDriveId].view = &screen;
    mModel.mParams[kResonanceId].view = &screen;
    screen.GetCurrentDrawable().GetOverlay().SetColour(kCurve);
    screen.GetCurrentDrawable().GetBackground().SetColour(juce::Colour(0xFF808080u));
    screen.SetAlphaColor("FF204060");
    screen.setBounds(0, 0, kWidth, kHeight);
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(owned));
    OpenEditor(std::move(content));
    screen.UpdateAfterChildrenLoading();
    screen.LayoutChildren();
    ASSERT_TRUE(WaitForFrames());

    const juce::Image before = Screenshot("filter-screen-before-drag.png");
    ASSERT_TRUE(before.isValid()) << "no screenshot";
    const int peakBefore = PeakColumn(before);
    const float expectedBefore = static_cast<float>(kWidth) * std::log10(screen.GetCutoff() / 20.0f) / 3.0f;
    EXPECT_NEAR(static_cast<float>(peakBefore), expectedBefore, 6.0f) << "the peak sits at the cutoff";

    screen.mouseDown(At(screen, kPressX, kPressY));
    screen.mouseDrag(At(screen, kPressX + 20, kPressY));
    screen.mouseDrag(At(screen, kPressX + 95, kPressY));
    screen.mouseUp(At(screen, kPressX + 95, kPressY));
    EXPECT_NEAR(mModel.mParams[kDriveId].value, 0.6f, 1e-4f) << "75 pixels right after the lock";
    EXPECT_NEAR(mModel.mParams[kResonanceId].value, 0.6f, 1e-6f);
    ASSERT_TRUE(WaitForFrames());

    const juce::Image after = Screenshot("filter-screen-after-drag.png");
    const int peakAfter = PeakColumn(after);
    const float expectedAfter = static_cast<float>(kWidth) * std::log10(screen.GetCutoff() / 20.0f) / 3.0f;
    EXPECT_GT(peakAfter, peakBefore + 20);
    EXPECT_NEAR(static_cast<float>(peakAfter), expectedAfter, 6.0f);
}

TEST_F(FilterScreenViewTest, AResponseThatThrowsIsLoggedAndTheEditorKeepsDrawing)
{
    IViewControlledWithParamList::ParamListArgs args;
    args.generator = &mModel;
    auto owned = std::make_unique<PeakScreen>("screen", args);
    PeakScreen& screen = *owned;
    screen.mThrowOnResponse = true;
    screen.setBounds(0, 0, kWidth, kHeight);
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(owned));
    OpenEditor(std::move(content));
    screen.LayoutChildren();
    EXPECT_TRUE(WaitForFrames(4)) << "the render pass survives the failing screen";
    EXPECT_TRUE(screen.GetStrokeStrip().empty());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
