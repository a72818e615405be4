// The parametric EQ view ("param-eq") and its arithmetic: band values to
// frequency, gain and width, the section responses against the standard
// shelf and peak gains, the curve and handles following the parameters, the
// handles' drags, right-drags and double-clicks writing them, the selected
// band, the refusals, and a picture.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "EditorWidgetsSupport.h"
#include "math/mapping/RangedPotardMapping.h"
#include "widgets/editors/ParamEQ.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using namespace ParamEQResponse;

constexpr int kWidth = 400;
constexpr int kHeight = 101;
constexpr int kSelected = 19;

TEST(ParamEQResponseTest, ValuesMapToFrequencyGainAndWidth)
{
    const struct
    {
        float value;
        float hz;
    } frequencies[] = {{-0.5f, 20.0f},  {0.0f, 20.0f},    {0.05f, 75.0525f},
                       {0.5f, 2018.0f}, {1.0f, 20000.0f}, {2.0f, 20000.0f}};
    for (const auto& f : frequencies)
    {
        EXPECT_NEAR(BandFrequency(f.value, {}), f.hz, 0.01f) << f.value;
        if (f.value >= 0.0f && f.value <= 1.0f)
        {
            EXPECT_NEAR(FrequencyValue(f.hz, {}), f.value, 1e-5f) << f.value;
        }
    }
    EXPECT_NEAR(BandFrequency(1.0f, {100.0f, 1000.0f}), 1000.0f, 1e-3f);
    EXPECT_NEAR(BandFrequency(0.0f, {100.0f, 1000.0f}), 100.0f, 1e-3f);
    EXPECT_NEAR(FrequencyValue(1000.0f, {100.0f, 1000.0f}), 1.0f, 1e-5f);
    EXPECT_NEAR(BandFrequency(0.5f, {0.0f, 0.0f}), 2018.0f, 1e-3f) << "an empty range is none";

    const struct
    {
        float value, db;
    } gains[] = {
        {0.5f, 0.0f}, {1.0f, 20.0f}, {0.0f, -20.0f}, {-1.0f, -20.0f}, {0.5f + 1.0f / 18.0f, 6.0206f}};
    for (const auto& g : gains)
        EXPECT_NEAR(GainDb(g.value), g.db, 1e-3f) << g.value;
    EXPECT_FLOAT_EQ(WidthQuality(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(WidthQuality(0.5f), 6.0f);
    EXPECT_FLOAT_EQ(WidthQuality(1.0f), 20.0f);
    // The axis: 12 Hz at the left edge, 20 kHz at the right, and back.
    EXPECT_EQ(FreqToX(12.0f, kWidth), 0);
    EXPECT_EQ(FreqToX(20000.0f, kWidth), kWidth - 1);
    EXPECT_NEAR(XFreq(static_cast<float>(FreqToX(1000.0f, kWidth)), kWidth), 1000.0f, 20.0f);
}

TEST(ParamEQResponseTest, SectionsReachTheirGainWhereTheStandardFormsDo)
{
    const struct
    {
        const char* what;
        BandType type;
        float f0, db;
        double at;
        double expected;
    } cases[] = {
        {"a peak at its centre", BandType::Peak, 1000.0f, 12.0f, 1000.0, 12.0},
        {"a cut peak at its centre", BandType::Peak, 1000.0f, -12.0f, 1000.0, -12.0},
        {"a peak far away", BandType::Peak, 1000.0f, 12.0f, 20.0, 0.0},
        {"a low shelf far below", BandType::LowShelf, 2000.0f, 10.0f, 15.0, 10.0},
        {"a low shelf far above", BandType::LowShelf, 200.0f, 10.0f, 15000.0, 0.0},
        {"a high shelf far above", BandType::HighShelf, 500.0f, 10.0f, 18000.0, 10.0},
    };
    for (const auto& c : cases)
    {
        const Coefficients section = Section(c.type, c.f0, c.db, 4.0f);
        EXPECT_NEAR(MagnitudeDb(section, c.db < 0.0f, c.at), c.expected, 0.3) << c.what;
    }
    EXPECT_NEAR(LevelY(30.0f, kHeight), 1.0f, 1e-4f);
    EXPECT_NEAR(LevelY(-30.0f, kHeight), kHeight, 1e-4f);
    EXPECT_NEAR(LevelY(100.0f, kHeight), 1.0f, 1e-4f) << "clamped";
}

class ParamEQTest : public EditorWidgetsFixture
{
protected:
    /// Ids 1..18 (19: the selected band): every band on at 0 dB, the peaks' widths at 0.
    ParamEQ& Eq(const std::string& extra = "", int count = 18)
    {
        for (int id = 1; id <= count; ++id)
            mModel.mParams[id].value = 0.5f;
        for (int id : {3, 7, 11, 15, 18})
            mModel.mParams[id].value = 1.0f;
        for (int id : {6, 10, 14})
            mModel.mParams[id].value = 0.0f;
        mModel.Discrete(kSelected, 5, 0.0f);
        const std::string name = "eq" + std::to_string(mCount++);
        std::string params;
        for (int id = 1; id <= count; ++id)
            params += R"(<multiple_params param=")" + std::to_string(id) + R"("/>)";
        return BuildNamed<ParamEQ>("<param-eq title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" +
                                       std::to_string(kWidth) + "\" h=\"" + std::to_string(kHeight) + "\" " +
                                       extra + ">" + params + "</param-eq>",
                                   name);
    }
    juce::Rectangle<float> CurveBounds(const ParamEQ& eq) { return eq.GetCurvePath().getBounds(); }
    /// Drags band b's handle by (dx, dy).
    void DragHandle(ParamEQ& eq, int band, int dx, int dy, bool right = false)
    {
        DraggablePoint& handle = eq.GetHandle(band);
        const float h = static_cast<float>(handle.getWidth() / 2);
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = h;
        spec.mY = h;
        spec.mMouseDownX = h;
        spec.mMouseDownY = h;
        spec.mEventComponent = &handle;
        spec.mModifiers =
            right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        handle.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
        spec.mX = h + static_cast<float>(dx);
        spec.mY = h + static_cast<float>(dy);
        handle.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
        handle.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    }
    float Value(int id) { return mModel.mParams[id].value; }
};

TEST_F(ParamEQTest, NeutralOrSwitchedOffBandsDrawTheFlatLine)
{
    ParamEQ& eq = Eq();
    const float flat = LevelY(0.0f, kHeight);
    EXPECT_NEAR(CurveBounds(eq).getY(), flat, 1e-3f);
    EXPECT_NEAR(CurveBounds(eq).getHeight(), 0.0f, 1e-3f);
    // A boost switched off changes nothing and hides its handle.
    mModel.mParams[9].value = 1.0f;
    mModel.Change(11, 0.0f);
    EXPECT_NEAR(CurveBounds(eq).getHeight(), 0.0f, 1e-3f);
    EXPECT_FALSE(eq.GetHandle(2).isVisible());
    EXPECT_TRUE(eq.GetHandle(1).isVisible());
}

TEST_F(ParamEQTest, AFullBoostPutsTheHandleAtTheTopAndThePeakFiveSixthsUp)
{
    ParamEQ& eq = Eq();
    mModel.Change(10, 0.0f); // band 2: the widest peak
    mModel.Change(9, 1.0f);  // +20 dB
    EXPECT_EQ(eq.GetHandle(2).GetCentre().y, 1);
    EXPECT_EQ(eq.GetHandle(2).GetCentre().x, FreqToX(2018.0f, kWidth));
    const float peak = LevelY(20.0f, kHeight);
    EXPECT_NEAR(CurveBounds(eq).getY(), peak, 1.5f);
    EXPECT_NEAR(peak, kHeight - 50.0f / 60.0f * (kHeight - 1), 1e-3f);
    // A cut reaches as far down.
    mModel.Change(9, 0.0f);
    EXPECT_NEAR(CurveBounds(eq).getBottom(), LevelY(-20.0f, kHeight), 1.5f);
    EXPECT_EQ(eq.GetHandle(2).GetCentre().y, kHeight);
}

TEST_F(ParamEQTest, HandlesWriteFrequencyGainWidthAndResetTheGain)
{
    ParamEQ& eq = Eq();
    const juce::Point<int> start = eq.GetHandle(2).GetCentre();
    DragHandle(eq, 2, 40, -25);
    EXPECT_NEAR(Value(9), 1.0f - static_cast<float>(start.y - 25 - 1) / (kHeight - 1), 1e-4f);
    EXPECT_NEAR(Value(8), eq.XToValue(static_cast<float>(start.x + 40), 2), 1e-4f);
    EXPECT_GT(Value(8), 0.5f);
    EXPECT_EQ(eq.GetHandle(2).GetCentre().y, start.y - 25) << "the handle follows its parameters";
    // Right-drag up widens a peak's value; the shelves ignore it.
    DragHandle(eq, 2, 0, -20, true);
    EXPECT_NEAR(Value(10), 0.2f, 1e-4f);
    DragHandle(eq, 2, 0, 300, true);
    EXPECT_NEAR(Value(10), 0.0f, 1e-4f) << "clamped";
    for (int band : {0, 4})
    {
        const int first = band == 0 ? 1 : 16;
        const float frequency = Value(first);
        const float gain = Value(first + 1);
        DragHandle(eq, band, 30, -30, true);
        EXPECT_EQ(Value(first), frequency) << band;
        EXPECT_EQ(Value(first + 1), gain) << band;
    }
    // Double-click resets the gain, except with the right button.
    DraggablePoint& handle = eq.GetHandle(2);
    handle.mouseDoubleClick(Event(handle, true));
    EXPECT_NE(Value(9), 0.5f);
    handle.mouseDoubleClick(Event(handle));
    EXPECT_EQ(Value(9), 0.5f);
}

TEST_F(ParamEQTest, AFrequencyDescriptorsRangeBoundsItsBand)
{
    // Band 1's frequency in Hz from 100 to 1000; band 3's a plain 0..1 (no range).
    RangedModel ranged(mModel);
    ranged.mMappings.emplace(4, MappingTools::RangedPotardMapping(100.0f, 1000.0f, 1, 1.0f));
    ranged.mMappings.emplace(12, MappingTools::RangedPotardMapping(0.0f, 1.0f, 1, 1.0f));
    mRegistry.SetParamControllerGenerator(&ranged);
    ParamEQ& eq = Eq();
    // The value 0.5 is 2018 Hz on the table, a tenth of its span: a tenth of the way up a range.
    const struct
    {
        int band;
        float hz;
    } cases[] = {{1, 190.0f}, {3, 2018.0f}, {0, 2018.0f}, {2, 2018.0f}};
    for (const auto& c : cases)
    {
        EXPECT_NEAR(eq.BandFrequency(c.band), c.hz, 0.01f) << c.band;
        EXPECT_NEAR(eq.GetHandle(c.band).GetCentre().x, FreqToX(c.hz, kWidth), 1) << c.band;
    }
    // Dragged past either end of its range, the band writes its highest or lowest value.
    DragHandle(eq, 1, kWidth, 0);
    EXPECT_FLOAT_EQ(Value(4), 1.0f);
    EXPECT_NEAR(eq.BandFrequency(1), 1000.0f, 0.01f);
    DragHandle(eq, 1, -kWidth, 0);
    EXPECT_FLOAT_EQ(Value(4), 0.0f);
    EXPECT_NEAR(eq.BandFrequency(1), 100.0f, 0.01f);
    // In between, the handle lands where it was dropped: the range is read both ways.
    const int middle = FreqToX(550.0f, kWidth);
    DragHandle(eq, 1, middle - eq.GetHandle(1).GetCentre().x, 0);
    EXPECT_NEAR(eq.BandFrequency(1), XFreq(static_cast<float>(middle), kWidth), 0.5f);
    EXPECT_NEAR(eq.GetHandle(1).GetCentre().x, middle, 1);
    mRoot->DeleteAllSmartChildren();
    mRegistry.SetParamControllerGenerator(&mMixed);
}

TEST_F(ParamEQTest, HandlesTakeTheirSizeFromTheGuiScale)
{
    ParamEQ& eq = Eq(R"(point-size="7")");
    DeclarativeUI::GuiScaleSource scale;
    eq.GetMainDrawable().SetScaleSource(&scale);
    // The side is the point size times the GUI scale, truncated; a layout resizes every handle.
    const struct
    {
        float gui;
        int side;
    } cases[] = {{1.0f, 7}, {2.0f, 14}, {1.5f, 10}, {0.5f, 3}};
    for (const auto& c : cases)
    {
        scale.SetGuiScale(c.gui);
        eq.resized();
        for (int band = 0; band < ParamEQ::kBandCount; ++band)
        {
            EXPECT_EQ(eq.GetHandle(band).getWidth(), c.side) << c.gui << " band " << band;
            EXPECT_EQ(eq.GetHandle(band).getHeight(), c.side) << c.gui << " band " << band;
        }
    }
    eq.GetMainDrawable().SetScaleSource(nullptr);
}

TEST_F(ParamEQTest, TheSelectedBandFollowsPressesAndItsParameter)
{
    ParamEQ& eq = Eq("", kSelected);
    mModel.Discrete(kSelected, 5, 0.0f);
    mModel.Change(kSelected, 0.75f);
    EXPECT_EQ(eq.GetSelectedBand(), 3);
    EXPECT_TRUE(eq.GetHandle(3).IsCircled());
    EXPECT_FALSE(eq.GetHandle(0).IsCircled());
    DragHandle(eq, 1, 0, 0);
    EXPECT_EQ(eq.GetSelectedBand(), 1);
    EXPECT_TRUE(eq.GetHandle(1).IsCircled());
    EXPECT_FALSE(eq.GetHandle(3).IsCircled());
    EXPECT_FLOAT_EQ(Value(kSelected), 0.25f);
    // Without the parameter nothing is selected.
    mRoot->DeleteAllSmartChildren();
    ParamEQ& plain = Eq();
    DragHandle(plain, 4, 0, 0);
    EXPECT_FALSE(plain.GetHandle(4).IsCircled());
}

TEST_F(ParamEQTest, BadConfigurationsAreRefused)
{
    const auto error = [this](const std::string& extra, int count)
    {
        std::string params;
        for (int id = 1; id <= count; ++id)
            params += R"(<multiple_params param=")" + std::to_string(id) + R"("/>)";
        return BuildErrorOf(R"(<param-eq title="e" x="0" y="0" w="10" h="10" )" + extra + ">" + params +
                            "</param-eq>");
    };
    EXPECT_EQ(error("", 18), "");
    EXPECT_NE(error(R"(freq-lines="0")", 18).find("mNumGridLines must be greater than 0. "),
              std::string::npos);
    EXPECT_NE(error("", 17).find("needs 18 parameters, got 17"), std::string::npos);
    EXPECT_NE(
        error(R"(pin-image="/nowhere/pin.png")", 18).find("Can't find image /nowhere/pin.png for param-eq"),
        std::string::npos);
    EXPECT_EQ(ParamEQ::FrequencyLabel(12.0f), "12");
    EXPECT_EQ(ParamEQ::FrequencyLabel(20000.0f), "20K");
    EXPECT_EQ(ParamEQ::FrequencyLabel(1234.0f), "1.2K");
}

TEST_F(ParamEQTest, TheAxisEndLabelsReadWholeInsideTheView)
{
    // Centred on the axis' first column, the lowest label would lose its left half to the edge.
    mRoot->setSize(kWidth, kHeight);
    ParamEQ& eq = Eq(R"(color="ffffffff" freq-lines="1" dB-lines="1")");
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        eq.paintEntireComponent(g, false);
    }
    SavePng(image, "param_eq_labels.png");
    const juce::Font font = eq.GetTextPart().GetScaledFont();
    const float lowest = font.getStringWidthFloat("12Hz");
    const float highest = font.getStringWidthFloat("20K");
    const int top = kHeight - static_cast<int>(font.getHeight());
    int first = -1;
    int last = -1;
    for (int x = 0; x < kWidth; ++x)
        for (int y = top; y < kHeight; ++y)
            if (image.getPixelAt(x, y).getBrightness() > 0.08f)
            {
                first = first < 0 ? x : first;
                last = x;
            }
    ASSERT_GE(first, 0) << "the labels are drawn";
    // Ink from the left edge to the right edge, each end label its whole width in from its edge.
    int leftInk = 0;
    for (int x = 0; x < kWidth / 4; ++x)
        for (int y = top; y < kHeight; ++y)
            if (image.getPixelAt(x, y).getBrightness() > 0.08f)
                leftInk = x;
    EXPECT_GE(static_cast<float>(leftInk), 0.8f * lowest) << "12Hz whole, not its right half";
    EXPECT_LE(first, 2);
    EXPECT_GE(last, kWidth - 1 - static_cast<int>(highest) - 14) << "20K near the right edge";
    EXPECT_LT(last, kWidth);
}

TEST_F(ParamEQTest, PictureShowsTheGridCurveAndHandles)
{
    mRoot->setSize(kWidth, kHeight);
    ParamEQ& eq = Eq(R"(color="ff40c0ff" freq-lines="4" dB-lines="3" draw-glow="1" bg-color="ff101010")");
    mModel.Change(2, 0.9f);  // low shelf +16 dB
    mModel.Change(13, 0.1f); // band 3 cut
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        eq.paintEntireComponent(g, false);
    }
    SavePng(image, "param_eq.png");
    const int x = FreqToX(40.0f, kWidth);
    int brightest = 0;
    for (int y = 0; y < kHeight / 2; ++y)
        brightest = std::max(brightest, static_cast<int>(image.getPixelAt(x, y).getBlue()));
    EXPECT_GT(brightest, 150) << "the low shelf's boost lies in the upper half";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
