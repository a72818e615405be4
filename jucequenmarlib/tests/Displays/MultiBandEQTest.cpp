// The multi-band EQ view built from its tag: creation errors, the band
// responses against the analogue shelf and peak prototypes, the total curve
// in rows, inactive bands, the point gestures (drag, right-drag, wheel,
// double click, press selecting the edited band), the wheel over a point in
// a scrolled view, and the painted curve under the scale parameter.

#include <cmath>
#include <complex>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "MappedParamModel.h"
#include "widgets/displays/MultiBandEQ.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Complex = std::complex<double>;
constexpr int kEditedId = 101;
constexpr int kScaleId = 102;
constexpr int kWidth = 301;
constexpr int kHeight = 121;
const juce::Colour kBorder{0xFF40E0FFu};

bool Near(juce::Colour actual, juce::Colour expected)
{
    return std::abs(actual.getRed() - expected.getRed()) <= 40 &&
           std::abs(actual.getGreen() - expected.getGreen()) <= 40 &&
           std::abs(actual.getBlue() - expected.getBlue()) <= 40;
}

std::string Param(int id, const char* title)
{
    return "<multiple_params param=\"" + std::to_string(id) + "\" title=\"" + title + "\"/>";
}

/// A band of the given type on parameters first (Freq), first + 1 (Gain), first + 2 (Q), first + 3 (Active).
std::string BandNode(const char* type, int first, bool withQ = true, bool withActive = false)
{
    std::string params = Param(first, "Freq") + Param(first + 1, "Gain");
    if (withQ)
        params += Param(first + 2, "Q");
    if (withActive)
        params += Param(first + 3, "Active");
    return std::string("<band type=\"") + type +
           R"(" default-freq-mapping="1" default-gain-mapping="1" default-q-mapping="1">)" + params +
           "</band>";
}

/// |H| of the analogue low shelf, high shelf and peak of gain g dB and quality q at w = f / f0.
double Prototype(Band::Type type, double w, double g, double q)
{
    const double a = std::pow(10.0, g / 40.0);
    const Complex s(0.0, w);
    const double r = std::sqrt(a) / q;
    switch (type)
    {
    case Band::kLowShelf:
        return std::abs(a * (s * s + r * s + a) / (a * s * s + r * s + 1.0));
    case Band::kHighShelf:
        return std::abs(a * (a * s * s + r * s + 1.0) / (s * s + r * s + a));
    default:
        return std::abs((s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0));
    }
}

class MultiBandEQTest : public ButtonFixture
{
protected:
    MultiBandEQTest() { mRegistry.SetParamControllerGenerator(&mMapped); }

    MultiBandEQ& Make(const std::string& content, const std::string& attributes = {})
    {
        auto& view = Build<MultiBandEQ>(std::string(R"(<multibandeq x="0" y="0" w=")") +
                                        std::to_string(kWidth) + "\" h=\"" + std::to_string(kHeight) + "\" " +
                                        attributes + ">" + content + "</multibandeq>");
        view.setSize(kWidth, kHeight);
        view.UpdateAfterChildrenLoading();
        view.LayoutChildren();
        return view;
    }

    juce::MouseEvent Event(juce::Component& target, float y, int buttons)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mY = y;
        spec.mEventComponent = &target;
        spec.mModifiers = buttons;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    /// Gain normalized value of g dB on the built-in -15..15 dB mapping.
    static float GainKnob(float g) { return (g + 15.0f) / 30.0f; }

    MappedParamModel mMapped;
};

TEST_F(MultiBandEQTest, CreationErrorsNameTheirCause)
{
    const struct
    {
        std::string content;
        const char* message;
    } cases[] = {
        {"<band type=\"Peak\">" + Param(200, "Freq") + Param(201, "Gain") + Param(202, "Q") +
             Param(203, "Active") + Param(204, "FreqControl") + Param(205, "Other") + "</band>",
         "[MultiBandEQ] Too many parameters for a band."},
        {"<band type=\"Peak\">" + Param(201, "Gain") + "</band>",
         "[MultiBandEQ] Unable to find mandatory parameter(s) : Freq."},
        {"<band type=\"Peak\">" + Param(200, "Freq") + "</band>",
         "[MultiBandEQ] Unable to find mandatory parameter(s) : Gain."},
        {"<band type=\"Notch\">" + Param(200, "Freq") + Param(201, "Gain") + "</band>",
         "[MultiBandEQ] Unknown band type : Notch."},
        {"<band>" + Param(200, "Freq") + Param(201, "Gain") + "</band>", "type"},
        {Param(kEditedId, "EditedBand") + BandNode("Peak", 200) + BandNode("Peak", 210) +
             BandNode("Peak", 220),
         ": the number of bands (3) must match the number of values in the EditedBand param (4)."},
    };
    mMapped.Discrete(kEditedId, 4);
    for (const auto& c : cases)
    {
        const std::string error =
            BuildError(R"(<multibandeq x="0" y="0" w="100" h="50">)" + c.content + "</multibandeq>");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.message << "\n" << error;
    }
}

TEST_F(MultiBandEQTest, BandsAreTheAnalogueShelfAndPeakPrototypes)
{
    for (const Band::Type type : {Band::kLowShelf, Band::kHighShelf, Band::kPeak})
        for (const double g : {-12.0, -6.0, 3.0, 9.0})
            for (const double q : {0.3, 0.7, 2.0})
                for (const double w : {0.05, 0.5, 1.0, 1.7, 20.0})
                    EXPECT_NEAR(Band::Magnitude(type, static_cast<float>(1000.0 * w), 1000.0f,
                                                static_cast<float>(g), static_cast<float>(q)),
                                Prototype(type, w, g, q), 1e-4)
                        << type << " " << g << " " << q << " " << w;
    EXPECT_FLOAT_EQ(Band::Magnitude(static_cast<Band::Type>(7), 100.0f, 1000.0f, 6.0f, 1.0f), 1.0f);
}

TEST_F(MultiBandEQTest, TheTotalCurveSumsActiveBandsInRowsAndInactiveBandsHideTheirPoint)
{
    mMapped.mParams[200].value = 0.5f;
    mMapped.mParams[201].value = GainKnob(6.0f);
    mMapped.mParams[210].value = 0.2f;
    mMapped.mParams[211].value = GainKnob(-6.0f);
    mMapped.mParams[213].value = 0.0f;
    auto& view = Make(BandNode("Peak", 200, false) + BandNode("LowShelf", 210, true, true));
    ASSERT_EQ(view.GetBandCount(), 2u);
    EXPECT_FALSE(view.GetBand(1).IsActive());
    EXPECT_FALSE(view.GetPoint(1).isVisible()) << "an inactive band's point is hidden";
    EXPECT_TRUE(view.GetPoint(0).isVisible());
    const Band& peak = view.GetBand(0);
    EXPECT_NEAR(peak.GetGain(), 6.0f, 1e-4f);
    // The column of the peak's frequency: +6 dB is row (1 - 21/30) x (h - 1).
    const float t = (std::log10(peak.GetFrequency()) - 1.0f) / 3.4771214f;
    const auto column = static_cast<std::size_t>(std::lround(t * (kWidth - 1)));
    EXPECT_NEAR(view.GetCurveRows()[column], (1.0f - 21.0f / 30.0f) * (kHeight - 1), 0.3f);
    EXPECT_NEAR(view.GetCurveRows().front(), (kHeight - 1) / 2.0f, 0.2f) << "0 dB far from the peak";
    const juce::Point<int> centre = view.GetPoint(0).GetCentre();
    EXPECT_NEAR(centre.x, t * (kWidth - 1), 1.0f);
    EXPECT_NEAR(centre.y, (1.0f - 21.0f / 30.0f) * (kHeight - 1), 1.0f);

    // The low shelf switched on: the product of both bands, towards -6 dB at 10 Hz and 0 dB at 30 kHz.
    mMapped.Change(213, 1.0f);
    EXPECT_TRUE(view.GetPoint(1).isVisible());
    const Band& shelf = view.GetBand(1);
    const double low =
        20.0 * std::log10(Prototype(Band::kLowShelf, 10.0 / shelf.GetFrequency(), -6.0, shelf.GetQ()) *
                          Prototype(Band::kPeak, 10.0 / peak.GetFrequency(), 6.0, 0.7));
    EXPECT_LT(low, -4.0);
    EXPECT_NEAR(view.GetCurveRows().front(), (1.0 - (low + 15.0) / 30.0) * (kHeight - 1), 0.2);
    EXPECT_NEAR(view.GetCurveRows().back(), (kHeight - 1) / 2.0f, 0.2f);
}

TEST_F(MultiBandEQTest, PointGesturesSetFrequencyGainAndQ)
{
    mMapped.Discrete(kEditedId, 2, 0.0f);
    mMapped.mParams[200].value = 0.5f;
    mMapped.mParams[201].value = GainKnob(3.0f);
    mMapped.mParams[202].value = 0.25f;
    mMapped.mParams[210].value = 0.5f;
    mMapped.mParams[211].value = GainKnob(-3.0f);
    mMapped.mParams[212].value = 0.5f;
    auto& view = Make(Param(kEditedId, "EditedBand") + BandNode("Peak", 200) + BandNode("Peak", 210));
    EXPECT_TRUE(view.GetPoint(0).IsCircled()) << "the edited band's point";
    EXPECT_FALSE(view.GetPoint(1).IsCircled());

    // A press selects the band through the edited-band parameter.
    view.PointPressed(view.GetPoint(1), 1, {},
                      Event(view.GetPoint(1), 0.0f, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ(mMapped.mParams[kEditedId].value, 1.0f);
    EXPECT_TRUE(view.GetPoint(1).IsCircled());
    EXPECT_FALSE(view.GetPoint(0).IsCircled());

    // A left drag: the column's frequency and the row's gain, written to the parameters.
    view.PointDragged(view.GetPoint(0), 0, {(kWidth - 1) / 2, (kHeight - 1) / 4},
                      Event(view, 0.0f, juce::ModifierKeys::leftButtonModifier));
    EXPECT_NEAR(view.GetBand(0).GetFrequency(), MultiBandEQ::ColumnFrequency((kWidth - 1) / 2, kWidth),
                0.01f);
    EXPECT_NEAR(view.GetBand(0).GetGain(), 7.5f, 1e-3f);
    EXPECT_NEAR(mMapped.mParams[201].value, GainKnob(7.5f), 1e-5f);

    // A right drag of 600 pixels down raises the normalized Q by 1 (clamped) on a positive gain,
    // and lowers it on a negative gain.
    view.PointPressed(view.GetPoint(0), 0, {}, Event(view, 10.0f, juce::ModifierKeys::rightButtonModifier));
    view.PointDragged(view.GetPoint(0), 0, {}, Event(view, 310.0f, juce::ModifierKeys::rightButtonModifier));
    EXPECT_NEAR(mMapped.mParams[202].value, 0.75f, 1e-4f);
    view.PointDragged(view.GetPoint(0), 0, {}, Event(view, 610.0f, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FLOAT_EQ(mMapped.mParams[202].value, 1.0f);
    view.PointPressed(view.GetPoint(1), 1, {}, Event(view, 0.0f, juce::ModifierKeys::rightButtonModifier));
    view.PointDragged(view.GetPoint(1), 1, {}, Event(view, 120.0f, juce::ModifierKeys::rightButtonModifier));
    EXPECT_NEAR(mMapped.mParams[212].value, 0.3f, 1e-4f);

    // The wheel moves Q; a double click resets the gain and keeps the frequency.
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 0.1f;
    view.GetPoint(1).mouseWheelMove(Event(view.GetPoint(1), 0.0f, 0), wheel);
    EXPECT_NEAR(mMapped.mParams[212].value, 0.2f, 1e-4f) << "negative gain, not reversed: against the wheel";
    wheel.isReversed = true;
    view.GetPoint(1).mouseWheelMove(Event(view.GetPoint(1), 0.0f, 0), wheel);
    EXPECT_NEAR(mMapped.mParams[212].value, 0.3f, 1e-4f);
    const float frequency = view.GetBand(1).GetFrequency();
    view.PointDoubleClicked(view.GetPoint(1), 1, Event(view, 0.0f, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ(view.GetBand(1).GetGain(), 0.0f);
    EXPECT_FLOAT_EQ(mMapped.mParams[211].value, 0.5f);
    EXPECT_NEAR(view.GetBand(1).GetFrequency(), frequency, frequency * 1e-4f);
}

TEST_F(MultiBandEQTest, InAScrolledViewTheWheelOverAPointSetsItsQWithoutScrolling)
{
    mMapped.mParams[200].value = 0.3f;
    mMapped.mParams[201].value = GainKnob(6.0f);
    mMapped.mParams[202].value = 0.5f;
    auto& view = Make(BandNode("Peak", 200));
    // The EQ at the top of a content taller than the viewport that shows it.
    juce::Component window;
    juce::Viewport viewport;
    viewport.setBounds(0, 0, kRootWidth + 40, kHeight);
    viewport.setViewedComponent(mRoot.get(), false);
    window.setBounds(40, 40, kRootWidth + 40, kHeight);
    window.addAndMakeVisible(viewport);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return window.isShowing(); }));
    ASSERT_TRUE(viewport.getVerticalScrollBar().isVisible());
    std::int64_t time = 1000;
    const juce::MouseWheelDetails down{0.0f, -0.1f, false, false, false};
    auto wheelAt = [&](juce::Point<int> at)
    {
        window.getPeer()->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, at.toFloat(),
                                           time += 50, down);
    };
    const juce::Point<int> point = view.GetPoint(0).getBounds().getCentre();
    ASSERT_EQ(window.getComponentAt(point), &view.GetPoint(0));
    wheelAt(point);
    EXPECT_NEAR(mMapped.mParams[202].value, 0.4f, 1e-4f) << "the wheel over the point sets its Q";
    EXPECT_EQ(viewport.getViewPositionY(), 0) << "and does not scroll the view";
    // Beside the points the wheel reaches the viewport, which scrolls.
    ASSERT_EQ(window.getComponentAt(3, 3), &view);
    wheelAt({3, 3});
    EXPECT_GT(viewport.getViewPositionY(), 0);
    EXPECT_NEAR(mMapped.mParams[202].value, 0.4f, 1e-4f);
    viewport.setViewedComponent(nullptr, false);
    window.removeFromDesktop();
}

TEST_F(MultiBandEQTest, TheScaleFlattensThePaintedCurveTowardsTheCentreLine)
{
    mMapped.mParams[200].value = 0.5f;
    mMapped.mParams[201].value = GainKnob(12.0f);
    mMapped.mParams[202].value = 0.5f;
    mMapped.mParams[kScaleId].value = 1.0f;
    auto& view = Make(Param(kScaleId, "Scale") + BandNode("Peak", 200), R"(grid-color="FF000000")");
    view.GetCurrentDrawable().GetBorderPart().SetColour(kBorder);
    view.GetCurrentDrawable().GetBackground().SetColour(juce::Colour(0xFF303030u));
    view.GetPoint(0).setVisible(false);
    const float t = (std::log10(view.GetBand(0).GetFrequency()) - 1.0f) / 3.4771214f;
    const int column = static_cast<int>(std::lround(t * (kWidth - 1)));
    const auto topOf = [&](const juce::Image& shot)
    {
        for (int y = 0; y < kHeight; ++y)
            if (Near(shot.getPixelAt(column, y), kBorder))
                return y;
        return kHeight;
    };
    const struct
    {
        float scale;
        float row;
        const char* file;
    } cases[] = {{1.0f, (1.0f - 27.0f / 30.0f) * (kHeight - 1), "multibandeq-scale-1.png"},
                 {0.5f, (kHeight - 1) / 2.0f - 0.5f * (27.0f / 30.0f - 0.5f) * (kHeight - 1),
                  "multibandeq-scale-half.png"},
                 {0.0f, kHeight / 2.0f, "multibandeq-scale-0.png"}};
    for (const auto& c : cases)
    {
        mMapped.Change(kScaleId, c.scale);
        const juce::Image shot = view.createComponentSnapshot(view.getLocalBounds());
        SavePng(shot, c.file);
        EXPECT_NEAR(topOf(shot), c.row, 3.0f) << c.scale;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
