// The sample markers: the ordering rules of drags and set values with the
// minimum loop gap, then the widget built by the real node builder (roles by
// parameter name, corrections written back, the hit test at the edges, the
// gap slots, one edit gesture per drag), its creation errors, and the
// margin, clamp and handle rebuild a derived marker gives the mapping.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "widgets/samples/SampleMarker.h"
#include "widgets/samples/SampleMarkerRules.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Rules = SampleMarkerRules;

Rules AllBound(float start, float end, float loopStart, float loopEnd, float gap)
{
    Rules rules;
    rules.mBound.fill(true);
    rules.mPositions = {start, end, loopStart, loopEnd};
    rules.mGap = gap;
    rules.RefreshLoopLength();
    return rules;
}

TEST(SampleMarkerRulesTest, DragsKeepTheMarkersInOrder)
{
    const struct
    {
        const char* what;
        Rules rules;
        int marker;
        float pointer;
        std::array<float, 4> expected;
    } cases[] = {
        {"start pushes the loop along",
         AllBound(0.0f, 1.0f, 0.2f, 0.25f, 0.1f),
         Rules::kStart,
         0.3f,
         {0.3f, 1.0f, 0.3f, 0.4f}},
        {"start stops a gap before the end",
         AllBound(0.0f, 0.5f, 0.0f, 0.5f, 0.1f),
         Rules::kStart,
         0.9f,
         {0.4f, 0.5f, 0.4f, 0.5f}},
        {"start below zero",
         AllBound(0.3f, 1.0f, 0.4f, 0.9f, 0.0f),
         Rules::kStart,
         -0.5f,
         {0.0f, 1.0f, 0.4f, 0.9f}},
        {"end pushes the loop back",
         AllBound(0.0f, 1.0f, 0.6f, 0.9f, 0.1f),
         Rules::kEnd,
         0.5f,
         {0.0f, 0.5f, 0.4f, 0.5f}},
        {"end stops a gap after the start",
         AllBound(0.4f, 1.0f, 0.4f, 1.0f, 0.1f),
         Rules::kEnd,
         0.0f,
         {0.4f, 0.5f, 0.4f, 0.5f}},
        {"loop start stays inside",
         AllBound(0.2f, 1.0f, 0.5f, 0.7f, 0.1f),
         Rules::kLoopStart,
         0.1f,
         {0.2f, 1.0f, 0.2f, 0.7f}},
        {"loop start a gap before the loop end",
         AllBound(0.0f, 1.0f, 0.5f, 0.7f, 0.1f),
         Rules::kLoopStart,
         0.9f,
         {0.0f, 1.0f, 0.6f, 0.7f}},
        {"loop end stays inside",
         AllBound(0.0f, 0.8f, 0.5f, 0.7f, 0.1f),
         Rules::kLoopEnd,
         0.95f,
         {0.0f, 0.8f, 0.5f, 0.8f}},
    };
    for (auto c : cases)
    {
        SCOPED_TRACE(c.what);
        c.rules.Drag(c.marker, c.pointer);
        for (int m = 0; m < Rules::kMarkerCount; ++m)
            EXPECT_NEAR(c.rules.mPositions[static_cast<std::size_t>(m)],
                        c.expected[static_cast<std::size_t>(m)], 1e-6f)
                << "marker " << m;
    }
}

TEST(SampleMarkerRulesTest, APreservedLoopKeepsItsLengthUntilTheEnd)
{
    Rules rules = AllBound(0.0f, 0.9f, 0.1f, 0.3f, 0.05f);
    rules.mPreserveLoopSize = true;
    rules.Drag(Rules::kLoopStart, 0.4f);
    EXPECT_NEAR(rules.mPositions[Rules::kLoopStart], 0.4f, 1e-6f);
    EXPECT_NEAR(rules.mPositions[Rules::kLoopEnd], 0.6f, 1e-6f);
    rules.Drag(Rules::kLoopStart, 0.8f);
    EXPECT_NEAR(rules.mPositions[Rules::kLoopEnd], 0.9f, 1e-6f) << "held by the sample end";
    EXPECT_NEAR(rules.mPositions[Rules::kLoopStart], 0.8f, 1e-6f);
}

TEST(SampleMarkerRulesTest, UnboundMarkersAreNeverPushed)
{
    Rules rules = AllBound(0.0f, 1.0f, 0.2f, 0.25f, 0.1f);
    rules.mBound[Rules::kLoopStart] = false;
    const auto moves = rules.Drag(Rules::kStart, 0.3f);
    EXPECT_FLOAT_EQ(rules.mPositions[Rules::kLoopStart], 0.2f);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves.front().marker, Rules::kLoopEnd);
    EXPECT_EQ(moves.back().marker, Rules::kStart);
}

constexpr int kStartId = 1;
constexpr int kEndId = 2;
constexpr int kLoopStartId = 3;
constexpr int kLoopEndId = 4;
constexpr int kLoopActiveId = 7;

class SampleMarkerTest : public ButtonFixture
{
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 100;

    SampleMarker& Marker(const std::string& attributes = {})
    {
        mModel.mParams[kEndId].value = 1.0f;
        mModel.mParams[kLoopEndId].value = 1.0f;
        SampleMarker& marker = Build<SampleMarker>(
            R"(<samplemarker x="0" y="0" w="400" h="100" )" + attributes + ">" +
            R"(<multiple_params param="1" title="Sample Start"/><multiple_params param="2" title="Sample End"/>)"
            R"(<multiple_params param="3" title="Loop Start"/><multiple_params param="4" title="Loop End"/>)"
            R"(<multiple_params param="7" title="Loop Active"/></samplemarker>)");
        marker.setSize(kWidth, kHeight);
        marker.LayoutChildren();
        for (int id : {kStartId, kEndId, kLoopStartId, kLoopEndId, kLoopActiveId})
            mModel.mParams[id].edits.clear();
        return marker;
    }

    std::string Error(const std::string& element)
    {
        try
        {
            Build<SampleMarker>(element);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }

    static juce::MouseEvent At(juce::Component& target, float x, float y)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mEventComponent = &target;
        spec.mX = x;
        spec.mY = y;
        spec.mMouseDownX = x;
        spec.mMouseDownY = y;
        return DeclarativeUI::MakeMouseEvent(spec);
    }
};

TEST_F(SampleMarkerTest, CreationErrorsNameTheComponent)
{
    EXPECT_NE(Error(R"(<samplemarker x="0" y="0" w="40" h="10"></samplemarker>)")
                  .find("Missing parameters for component"),
              std::string::npos);
    EXPECT_NE(Error(R"(<samplemarker x="0" y="0" w="40" h="10" min-loop-w="10" min-loop-w-in-ms="5">)"
                    R"(<multiple_params param="1" title="Sample Start"/></samplemarker>)")
                  .find("min-loop-w and min-loop-w-in-ms are exclusive for component"),
              std::string::npos);
}

TEST_F(SampleMarkerTest, ItsNumbersMayBeGuiConstantsAndExpressions)
{
    mRegistry.GetDoubleConstants()["MIN_LOOP"] = 4800;
    mRegistry.GetDoubleConstants()["HALF_SECOND"] = 500;
    mRegistry.GetDoubleConstants()["HANDLE"] = 0.3;
    const struct
    {
        const char* attributes;
        double frames;
        double rate; // 0: the gap in frames (SampleLength)
        float gap;
    } cases[] = {
        {R"(min-loop-w="MIN_LOOP")", 48000.0, 0.0, 0.1f},
        {R"(min-loop-w="MIN_LOOP/2")", 48000.0, 0.0, 0.05f},
        {R"(min-loop-w-in-ms="HALF_SECOND*2")", 96000.0, 48000.0, 0.5f},
    };
    for (const auto& c : cases)
    {
        SampleMarker& marker = Marker(c.attributes);
        if (c.rate == 0.0)
            marker.SetSampleLength(static_cast<int>(c.frames));
        else
            marker.SetSampleLengthAndRate(c.frames, c.rate);
        EXPECT_NEAR(marker.GetGap(), c.gap, 1e-6f) << c.attributes;
    }

    // The handle ratio is also the hit tolerance: 30 pixels of a 100-pixel height instead of 15.
    EXPECT_EQ(Marker().HitTestMarker({20.0f, 50.0f}), Rules::kNone);
    EXPECT_EQ(Marker(R"(marker-height-ratio="HANDLE")").HitTestMarker({20.0f, 50.0f}), Rules::kStart);
}

TEST_F(SampleMarkerTest, BuiltItShowsThePositionsTheParametersHold)
{
    mModel.mParams[kStartId].value = 0.2f;
    mModel.mParams[kLoopStartId].value = 0.3f;
    mModel.mParams[kLoopActiveId].value = 1.0f;
    SampleMarker& marker = Marker();
    EXPECT_FLOAT_EQ(marker.GetPosition(Rules::kStart), 0.2f);
    EXPECT_FLOAT_EQ(marker.GetPosition(Rules::kLoopStart), 0.3f);
    EXPECT_FLOAT_EQ(marker.GetPosition(Rules::kEnd), 1.0f);
    EXPECT_TRUE(marker.IsLoopActive());
    EXPECT_EQ(marker.HitTestMarker({81.0f, 5.0f}), Rules::kStart) << "the handle is where the marker is";
    for (int id : {kStartId, kEndId, kLoopStartId, kLoopEndId})
        EXPECT_TRUE(mModel.mParams[id].edits.empty()) << "showing writes nothing: " << id;
}

TEST_F(SampleMarkerTest, CorrectedValuesAreWrittenBack)
{
    SampleMarker& marker = Marker(R"(min-loop-w="4800")");
    marker.SetSampleLength(48000); // a gap of 0.1
    mModel.mParams[kLoopStartId].value = 0.5f;
    marker.SetMarkerValue(kLoopStartId, 0.5f, false);
    mModel.mParams[kLoopStartId].edits.clear();
    marker.SetMarkerValue(kLoopEndId, 0.55f, false); // MarkerChanged
    EXPECT_NEAR(marker.GetPosition(Rules::kLoopEnd), 0.6f, 1e-6f);
    EXPECT_NEAR(mModel.mParams[kLoopEndId].value, 0.6f, 1e-6f) << "the correction reaches the parameter";

    // With the constraints off, model values are shown as they are.
    mModel.Change(kLoopEndId, 0.52f);
    EXPECT_NEAR(mModel.mParams[kLoopEndId].value, 0.6f, 1e-6f) << "a model value is corrected too";
    marker.SetSampleLength(0);
    EXPECT_EQ(marker.GetGap(), 0.0f);
}

TEST_F(SampleMarkerTest, WithConstraintsOffModelValuesShowAsTheyAre)
{
    SampleMarker& marker = Marker();
    const auto slot = [&](const char* name)
    {
        DeclarativeUI::SignalSlotEntry entry;
        EXPECT_TRUE(marker.GetSlot(name, entry)) << name;
        boost::any_cast<std::function<void()>>(entry.mValue)();
    };
    slot("DeactivateConstraints");
    mModel.Change(kLoopStartId, 0.9f);
    mModel.Change(kLoopEndId, 0.1f);
    EXPECT_FLOAT_EQ(marker.GetPosition(Rules::kLoopStart), 0.9f);
    EXPECT_FLOAT_EQ(marker.GetPosition(Rules::kLoopEnd), 0.1f);
    EXPECT_FLOAT_EQ(mModel.mParams[kLoopEndId].value, 0.1f) << "nothing written back";
    slot("ActivateConstraints");
    mModel.Change(kLoopEndId, 0.2f);
    EXPECT_FLOAT_EQ(mModel.mParams[kLoopEndId].value, 0.9f) << "the loop end follows the loop start again";
}

TEST_F(SampleMarkerTest, ItsColoursCanBeChangedByNameAfterTheBuild)
{
    SampleMarker& marker = Marker(R"(sample-marker-color="ff102030")");
    EXPECT_EQ(marker.GetAttribute("sample-marker-color").AsColour(), juce::Colour(0xff102030u));
    const auto call = [&](const char* name, const std::string& first, const std::string& second)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(marker.GetSlot(name, entry)) << name;
        if (second.empty())
            boost::any_cast<std::function<void(const std::string&)>>(entry.mValue)(first);
        else
            boost::any_cast<std::function<void(const std::string&, const std::string&)>>(entry.mValue)(
                first, second);
    };
    call("SetLoopMarkerColor", "ff405060", "");
    call("SetAttributeColor", "marker-hover-color", "ff708090");
    call("SetAttributeColor", "loop-fill-color", "80a0b0c0");
    EXPECT_EQ(marker.GetLoopColour(), juce::Colour(0xff405060u));
    EXPECT_EQ(marker.GetHoverColour(), juce::Colour(0xff708090u));
    EXPECT_EQ(marker.GetLoopFillColour(), juce::Colour(0x80a0b0c0u));
    EXPECT_EQ(marker.GetTrimColour(), juce::Colour(0xff102030u)) << "the other pair keeps its colour";
}

TEST_F(SampleMarkerTest, GapSlotsAndTheLeftEdgeTieBreak)
{
    SampleMarker& marker = Marker(R"(min-loop-w-in-ms="1000")");
    marker.SetSampleLengthAndRate(96000.0, 48000.0);
    EXPECT_FLOAT_EQ(marker.GetGap(), 0.5f);
    marker.SetSampleLengthAndRate(0.0, 48000.0);
    EXPECT_EQ(marker.GetGap(), 0.0f);

    mModel.Change(kEndId, 0.0f);
    mModel.Change(kLoopEndId, 0.0f);
    ASSERT_EQ(marker.GetPosition(Rules::kEnd), 0.0f);
    EXPECT_EQ(marker.HitTestMarker({1.0f, 5.0f}), Rules::kEnd) << "the pair can be pulled apart";
    EXPECT_EQ(marker.HitTestMarker({1.0f, 95.0f}), Rules::kLoopEnd);
    EXPECT_EQ(marker.HitTestMarker({200.0f, 50.0f}), Rules::kNone);
    EXPECT_FALSE(marker.hitTest(200, 50)) << "presses between markers reach the widgets below";
}

TEST_F(SampleMarkerTest, ADragIsOneGestureThatPushesTheLoop)
{
    SampleMarker& marker = Marker();
    mModel.Change(kLoopStartId, 0.2f);
    mModel.Change(kLoopEndId, 0.6f);
    for (int id : {kStartId, kLoopStartId})
        mModel.mParams[id].edits.clear();
    marker.mouseMove(At(marker, 1.0f, 5.0f));
    ASSERT_EQ(marker.GetHover(), Rules::kStart);
    marker.mouseDown(At(marker, 1.0f, 5.0f));
    marker.mouseDrag(At(marker, 120.0f, 5.0f)); // 0.3
    marker.mouseUp(At(marker, 120.0f, 5.0f));
    EXPECT_NEAR(marker.GetPosition(Rules::kStart), 0.3f, 1e-6f);
    EXPECT_NEAR(mModel.mParams[kLoopStartId].value, 0.3f, 1e-6f) << "the loop start was pushed";
    const std::vector<std::string>& edits = mModel.mParams[kStartId].edits;
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front(), "begin");
    EXPECT_EQ(edits[1], "set 0.3000");
    EXPECT_EQ(edits.back(), "end");
    EXPECT_EQ(mModel.mParams[kLoopStartId].edits.front(), "begin");
}

TEST_F(SampleMarkerTest, AHiddenLoopPushedByTheTrimComesBackSpanningIt)
{
    SampleMarker& marker = Marker(R"(hide-loop-markers-when-unactive="1")");
    mModel.Change(kLoopStartId, 0.2f);
    mModel.Change(kLoopEndId, 0.6f);
    marker.mouseMove(At(marker, 1.0f, 5.0f));
    marker.mouseDown(At(marker, 1.0f, 5.0f));
    marker.mouseDrag(At(marker, 120.0f, 5.0f)); // 0.3: pushes the hidden loop start
    marker.mouseUp(At(marker, 120.0f, 5.0f));
    ASSERT_NEAR(mModel.mParams[kLoopStartId].value, 0.3f, 1e-6f);

    mModel.Change(kLoopActiveId, 1.0f);
    EXPECT_NEAR(mModel.mParams[kLoopStartId].value, 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(mModel.mParams[kLoopEndId].value, 1.0f);
    EXPECT_FLOAT_EQ(marker.GetPosition(Rules::kLoopEnd), 1.0f) << "the marker shows where the loop is";
    EXPECT_EQ(marker.HitTestMarker({395.0f, 95.0f}), Rules::kLoopEnd);

    // Without a push in between, turning the loop on again leaves it where it is.
    mModel.Change(kLoopActiveId, 0.0f);
    mModel.Change(kLoopEndId, 0.7f);
    mModel.Change(kLoopActiveId, 1.0f);
    EXPECT_FLOAT_EQ(mModel.mParams[kLoopEndId].value, 0.7f);
    EXPECT_FLOAT_EQ(marker.GetPosition(Rules::kLoopEnd), 0.7f);
}

TEST_F(SampleMarkerTest, APreservedLoopKeepsItsLengthWhileItsStartIsDragged)
{
    SampleMarker& marker = Marker(R"(preserve-loop-size="1" min-loop-w="4800")");
    marker.SetSampleLength(48000); // a gap of 0.1, the length of the loop below
    mModel.Change(kLoopStartId, 0.5f);
    mModel.Change(kLoopEndId, 0.6f);
    marker.mouseMove(At(marker, 201.0f, 95.0f));
    ASSERT_EQ(marker.GetHover(), Rules::kLoopStart);
    marker.mouseDown(At(marker, 201.0f, 95.0f));
    const struct
    {
        float x;
        float loopStart;
        float loopEnd;
    } steps[] = {
        {120.0f, 0.3f, 0.4f}, // to the left: the end follows
        {40.0f, 0.1f, 0.2f},  //
        {390.0f, 0.9f, 1.0f}, // the end stops at the sample end
    };
    for (const auto& step : steps)
    {
        marker.mouseDrag(At(marker, step.x, 95.0f));
        EXPECT_NEAR(mModel.mParams[kLoopStartId].value, step.loopStart, 1e-6f) << step.x;
        EXPECT_NEAR(mModel.mParams[kLoopEndId].value, step.loopEnd, 1e-6f) << step.x;
        EXPECT_NEAR(marker.GetPosition(Rules::kLoopEnd), step.loopEnd, 1e-6f) << step.x;
    }
    marker.mouseUp(At(marker, 390.0f, 95.0f));
}

/// A marker drawn right of a left margin whose pointer positions stay inside a window.
class InsetMarker : public SampleMarker
{
public:
    using SampleMarker::SampleMarker;
    void ComputeMargins(int width, int /*height*/, int& leftMargin) const override { leftMargin = width / 8; }
    float ClampPosition(float position) const override { return std::clamp(position, 0.1f, 0.9f); }
    void RebuildHandles() override
    {
        ++mRebuilds;
        SampleMarker::RebuildHandles();
    }
    int mRebuilds = 0;
};

TEST_F(SampleMarkerTest, TheMappingTakesItsMarginAndClampFromTheClassAndRebuildsAllHandlesThroughIt)
{
    const std::vector<int> ids{kStartId, kEndId};
    mModel.mParams[kEndId].value = 1.0f;
    InsetMarker marker("inset", &mModel, ids, {"Sample Start", "Sample End"}, SampleMarker::Looks());
    marker.setSize(kWidth, kHeight); // lays out: margin 50, drawing width 400
    EXPECT_EQ(marker.GetLeftMargin(), kWidth / 8);
    EXPECT_EQ(marker.GetDrawingWidth(), kWidth);
    EXPECT_FLOAT_EQ(marker.XOf(0.5f), 250.0f);
    EXPECT_FLOAT_EQ(marker.PositionAt(250.0f), 0.5f);
    EXPECT_FLOAT_EQ(marker.PositionAt(0.0f), 0.1f) << "the class's clamp";
    EXPECT_FLOAT_EQ(marker.GetHandles()[Rules::kStart][0].x, 50.0f) << "the start handle at the margin";
    const int rebuilds = marker.mRebuilds;
    marker.NewZoom(0.5, 0.25);
    EXPECT_EQ(marker.mRebuilds, rebuilds + 1);
    EXPECT_FLOAT_EQ(marker.XOf(0.25f), 50.0f);
    marker.NewZoom(1.0, 0.0);
    // A drag from the start handle to the left edge stops at the clamped position.
    mModel.mParams[kStartId].view = &marker;
    mModel.mParams[kEndId].view = &marker;
    marker.mouseMove(At(marker, 51.0f, 5.0f));
    ASSERT_EQ(marker.GetHover(), Rules::kStart);
    marker.mouseDown(At(marker, 51.0f, 5.0f));
    marker.mouseDrag(At(marker, 0.0f, 5.0f));
    marker.mouseUp(At(marker, 0.0f, 5.0f));
    EXPECT_FLOAT_EQ(mModel.mParams[kStartId].value, 0.1f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
