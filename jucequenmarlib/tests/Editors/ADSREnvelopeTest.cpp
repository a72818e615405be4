// The ADSR envelope editor of the "adsrenvelope" tag on its envelope
// parameters: the points follow the parameters (times as segment widths,
// levels as heights), dragging a point writes the time of its segment and
// its level (Shift keeps the next point in place), the status slot hides the
// points and lets clicks through, the curve handles write the curve
// parameters, bad bindings are refused, "widgets-scale" sizes the default
// points, and a picture in a window.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "basictools/tests/LocaleTestSupport.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "EditorWidgetsSupport.h"
#include "math/mapping/RangedPotardMapping.h"
#include "widgets/envelopes/ADSREnvelope.h"
#include "../SmartComponent/ServerPointer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kAttack = 1;
constexpr int kDecay = 2;
constexpr int kSustain = 3;
constexpr int kRelease = 4;
constexpr int kDelay = 5;
constexpr int kAttackCurve = 6;
constexpr int kPeak = 9;
constexpr int kPhase = 12;
constexpr int kPhasePosition = 13;
constexpr int kEditedPoint = 14;
constexpr int kFeedbackValue = 16;
constexpr int kWidth = 300;
constexpr int kHeight = 100;
constexpr int kSide = 10; // point-size at GUI scale 1

class ADSREnvelopeTest : public EditorWidgetsFixture
{
protected:
    /// The four required roles and `roles` more ("delay" etc. with their ids); times at `time`.
    ADSREnvelope& Envelope(const std::string& extra, const std::string& roles = "", float time = 1.0f,
                           int width = kWidth, int height = kHeight)
    {
        for (int id : {kAttack, kDecay, kRelease, kDelay})
            mModel.mParams[id].value = time;
        mModel.mParams[kSustain].value = 0.5f;
        const std::string name = "adsr" + std::to_string(mCount++);
        std::string params =
            R"(<multiple_params title="attack" param="1"/><multiple_params title="decay" param="2"/>)"
            R"(<multiple_params title="sustain" param="3"/><multiple_params title="release" param="4"/>)";
        return BuildNamed<ADSREnvelope>("<adsrenvelope title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" +
                                            std::to_string(width) + "\" h=\"" + std::to_string(height) +
                                            "\" " + PointSizeAttribute() + extra + ">" + params + roles +
                                            "</adsrenvelope>",
                                        name);
    }
    static std::string Role(const char* role, int id)
    {
        return std::string("<multiple_params title=\"") + role + "\" param=\"" + std::to_string(id) + "\"/>";
    }
    static juce::Point<int> Centre(const ADSREnvelope& envelope, int k)
    {
        return envelope.GetPoint(k).GetCentre();
    }
    /// Drags point k so that its centre is asked to go to (x, y).
    void DragTo(ADSREnvelope& envelope, int k, int x, int y, int modifiers = 0)
    {
        DraggablePoint& point = envelope.GetPoint(k);
        const juce::Point<int> c = point.GetCentre();
        const float h = static_cast<float>(point.getWidth() / 2);
        const float tx = h + static_cast<float>(x - c.x);
        const float ty = h + static_cast<float>(y - c.y);
        point.mouseDown(At(point, h, h, h, h));
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = tx;
        spec.mY = ty;
        spec.mMouseDownX = h;
        spec.mMouseDownY = h;
        spec.mEventComponent = &point;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier | modifiers;
        point.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
        point.mouseUp(At(point, tx, ty, h, h));
    }
    float Value(int id) { return mModel.mParams[id].value; }
    /// Empty: no "point-size", the default size of the widgets scale.
    std::string PointSizeAttribute() const
    {
        return mPointSize.empty() ? std::string() : "point-size=\"" + mPointSize + "\" ";
    }
    std::string mPointSize = "10";
};

TEST_F(ADSREnvelopeTest, PointsFollowTheTimesAndLevels)
{
    const struct
    {
        const char* what;
        std::string extra;
        std::string roles;
        float time;
        int x1, x2, x3, x4;
    } cases[] = {
        {"three segments of a third", "", "", 1.0f, 0, 100, 200, 300},
        {"a delay makes four quarters", "", Role("delay", kDelay), 1.0f, 75, 150, 225, 300},
        {"half times take half a third", "", "", 0.5f, 0, 50, 100, 150},
        {"rates: the largest value is the shortest", R"(using-rates="1")", "", 1.0f, 0, 0, 0, 0},
        {"the sustain line takes a third of the width", R"(sustain-style="line")", "", 1.0f, 0, 66, 132, 298},
    };
    for (const auto& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        ADSREnvelope& envelope = Envelope(c.extra, c.roles, c.time);
        EXPECT_EQ(Centre(envelope, 1).x, c.x1) << c.what;
        EXPECT_EQ(Centre(envelope, 2).x, c.x2) << c.what;
        EXPECT_EQ(Centre(envelope, 3).x, c.x3) << c.what;
        EXPECT_EQ(Centre(envelope, 4).x, c.x4) << c.what;
    }
    // Levels: sustain 0.5 is 0.5 x (H - side/2) above the bottom; unbound peak half a point below the top.
    mRoot->DeleteAllSmartChildren();
    ADSREnvelope& envelope = Envelope("");
    EXPECT_EQ(Centre(envelope, 3).y, kHeight - static_cast<int>(0.5f * (kHeight - kSide / 2.0f)));
    EXPECT_EQ(Centre(envelope, 2).y, kSide / 2);
    EXPECT_FALSE(envelope.GetPoint(0).isVisible()) << "no start point without delay and amplitudeStart";
    EXPECT_FALSE(envelope.GetPoint(1).isVisible()) << "no delay point without delay";
    EXPECT_TRUE(envelope.GetPoint(3).isVisible());
    // Bipolar: unbound levels sit in the middle.
    mRoot->DeleteAllSmartChildren();
    ADSREnvelope& bipolar =
        Envelope(R"(bipolar="1" bg-color="ff000000" fg-color="ffffffff" draw-glow="0" line-thickness="2")");
    EXPECT_EQ(Centre(bipolar, 4).y, kHeight / 2);
    // ... but a missing delay still takes no time: the attack starts at the left
    // edge and the release ends at the right one.
    EXPECT_EQ(Centre(bipolar, 1).x, 0);
    EXPECT_EQ(Centre(bipolar, 2).x, 100);
    EXPECT_EQ(Centre(bipolar, 4).x, kWidth);
    // A quarter into the attack the drawn curve has left the middle on its way up.
    const juce::Image image = bipolar.createComponentSnapshot(bipolar.getLocalBounds());
    SavePng(image, "adsr_envelope_bipolar.png");
    int curveY = -1;
    for (int y = 0; y < kHeight && curveY < 0; ++y)
        if (image.getPixelAt(kWidth / 12, y).getBrightness() > 0.8f)
            curveY = y;
    EXPECT_GE(curveY, 0);
    EXPECT_LT(curveY, kHeight / 2 - 5) << "the attack rises from the left edge";
}

TEST_F(ADSREnvelopeTest, PointsTakeTheirSideFromTheGuiScale)
{
    ADSREnvelope& envelope = Envelope("");
    DeclarativeUI::GuiScaleSource scale;
    envelope.GetMainDrawable().SetScaleSource(&scale);
    // The side is the point size times the GUI scale, truncated; the levels keep half a side
    // inside the height, and an unbound peak sits half a side below the top.
    const struct
    {
        float gui;
        int side;
    } cases[] = {{1.0f, kSide}, {2.0f, 2 * kSide}, {1.55f, 15}};
    for (const auto& c : cases)
    {
        scale.SetGuiScale(c.gui);
        envelope.resized();
        for (int k = 0; k < ADSREnvelope::kPointCount; ++k)
        {
            EXPECT_EQ(envelope.GetPoint(k).getWidth(), c.side) << c.gui << " point " << k;
            EXPECT_EQ(envelope.GetPoint(k).getHeight(), c.side) << c.gui << " point " << k;
        }
        const float sustain = 0.5f * (static_cast<float>(kHeight) - static_cast<float>(c.side) / 2.0f);
        EXPECT_EQ(Centre(envelope, 3).y, kHeight - static_cast<int>(sustain)) << c.gui;
        const float peak = static_cast<float>(kHeight) - c.gui * static_cast<float>(kSide) / 2.0f;
        EXPECT_EQ(Centre(envelope, 2).y, kHeight - static_cast<int>(peak)) << c.gui;
    }
    envelope.GetMainDrawable().SetScaleSource(nullptr);
}

TEST_F(ADSREnvelopeTest, WidgetsScaleIsAPlainNumberThatSizesTheDefaultPoints)
{
    // Without "point-size" a point is 64 pixels and the playing dot 25.6 at widgets scale 1. The
    // scale is plain text read in the C locale, also when the host has set a decimal comma.
    const Quenmar::Testing::ScopedCommaLocale comma;
    mPointSize.clear();
    const struct
    {
        const char* scale;
        int side;
        float dot;
    } cases[] = {
        {nullptr, 64, 25.6f}, {"1.5", 96, 38.4f},  {"0.25", 16, 6.4f},
        {" 0.5 ", 32, 12.8f}, {"2px", 128, 51.2f}, {"abc", 0, 0.0f},
    };
    for (const auto& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        const std::string text = c.scale ? c.scale : "(absent)";
        ADSREnvelope& envelope =
            Envelope(c.scale ? std::string("widgets-scale=\"") + c.scale + "\"" : std::string());
        EXPECT_EQ(envelope.GetPoint(3).getWidth(), c.side) << text;
        EXPECT_EQ(envelope.GetPoint(3).getHeight(), c.side) << text;
        EXPECT_FLOAT_EQ(envelope.GetAttributes().feedbackPointSize, c.dot) << text;
    }
    // A size of its own wins over the scale.
    mRoot->DeleteAllSmartChildren();
    mPointSize = "10";
    ADSREnvelope& sized = Envelope(R"(widgets-scale="3" feedback-point-size="5")");
    EXPECT_EQ(sized.GetPoint(3).getWidth(), 10);
    EXPECT_FLOAT_EQ(sized.GetAttributes().feedbackPointSize, 5.0f);
}

TEST_F(ADSREnvelopeTest, ParameterChangesMoveThePointsAndDragsWriteTheParameters)
{
    ADSREnvelope& envelope = Envelope("", Role("peak", kPeak), 0.5f);
    // From the host.
    mModel.Change(kDecay, 1.0f);
    EXPECT_EQ(Centre(envelope, 3).x, 50 + 100);
    EXPECT_EQ(Centre(envelope, 4).x, 150 + 50) << "the release follows the moved sustain point";
    mModel.Change(kPeak, 0.0f);
    EXPECT_EQ(Centre(envelope, 2).y, kHeight);
    // From the mouse: point 3 writes decay (horizontal) and sustain (vertical), and moves by the echo.
    mModel.mParams[kDecay].edits.clear();
    DragTo(envelope, 3, 50 + 25, kHeight - static_cast<int>(0.8f * (kHeight - kSide / 2.0f)));
    EXPECT_NEAR(Value(kDecay), 0.25f, 1e-4);
    EXPECT_NEAR(Value(kSustain), 0.8f, 0.01f);
    EXPECT_EQ(Centre(envelope, 3).x, 75);
    const std::vector<std::string>& edits = mModel.mParams[kDecay].edits;
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front(), "begin");
    EXPECT_EQ(edits.back(), "end");
    // Past the neighbour it stops at the neighbour's centre; levels stay within 0..1.
    DragTo(envelope, 3, 10, -50);
    EXPECT_NEAR(Value(kDecay), 0.0f, 1e-4);
    EXPECT_NEAR(Value(kSustain), 1.0f, 1e-4);
    DragTo(envelope, 4, 1000, 1000);
    EXPECT_NEAR(Value(kRelease), 1.0f, 1e-4);
    EXPECT_NEAR(Value(kSustain), 1.0f, 1e-4) << "point 4 has no level without releaseLevel";
    // Point 2 writes the attack and the bound peak.
    DragTo(envelope, 2, 80, kHeight / 2);
    EXPECT_NEAR(Value(kAttack), 0.8f, 1e-4);
    EXPECT_NEAR(Value(kPeak), (kHeight / 2.0f) / (kHeight - kSide / 2.0f), 0.01f);
}

TEST_F(ADSREnvelopeTest, ADragWritesOnlyWhatTheLayoutLeavesRoomToMeasure)
{
    // A sustain line as wide as the widget (or wider) leaves the times no width, and a widget
    // no taller than its points leaves the levels no height: the drag then writes the other
    // parameter only, never a share divided by nothing.
    const struct
    {
        const char* what;
        std::string extra;
        int height;
        bool timeWritten;
        bool levelWritten;
    } cases[] = {
        {"a sustain line as wide as the widget",
         R"(sustain-style="line" sustain-size="3" shift-drag-enable="1")", kHeight, false, true},
        {"a sustain line wider than the widget",
         R"(sustain-style="line" sustain-size="4" shift-drag-enable="1")", kHeight, false, true},
        {"a widget half a point high", "", kSide / 2, true, false},
    };
    for (const auto& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        ADSREnvelope& envelope = Envelope(c.extra, "", 0.5f, kWidth, c.height);
        DragTo(envelope, 3, Centre(envelope, 3).x + 20, 0, juce::ModifierKeys::shiftModifier);
        EXPECT_TRUE(std::isfinite(Value(kDecay)) && std::isfinite(Value(kRelease))) << c.what;
        EXPECT_TRUE(std::isfinite(Value(kSustain))) << c.what;
        EXPECT_EQ(Value(kDecay) != 0.5f, c.timeWritten) << c.what;
        EXPECT_EQ(Value(kSustain) != 0.5f, c.levelWritten) << c.what;
    }
}

TEST_F(ADSREnvelopeTest, ShiftDragKeepsTheNextPointInPlace)
{
    for (const bool enabled : {true, false})
    {
        mRoot->DeleteAllSmartChildren();
        ADSREnvelope& envelope = Envelope(enabled ? R"(shift-drag-enable="1")" : "", "", 0.5f);
        // Points at 0, 50, 100, 150.
        DragTo(envelope, 3, 120, 50, juce::ModifierKeys::shiftModifier);
        EXPECT_NEAR(Value(kDecay), 0.7f, 1e-4);
        if (enabled)
        {
            EXPECT_NEAR(Value(kRelease), 0.3f, 1e-4);
            EXPECT_EQ(Centre(envelope, 4).x, 150) << "point 4 kept its place";
        }
        else
            EXPECT_NEAR(Value(kRelease), 0.5f, 1e-4);
    }
}

TEST_F(ADSREnvelopeTest, StatusSlotHidesThePointsAndLetsClicksThrough)
{
    ADSREnvelope& envelope = Envelope(R"(index="2")", Role("delay", kDelay));
    double last = -1.0;
    SignalOf<double>(envelope, "SendLastPtPosition").connect([&](double v) { last = v; });
    const juce::Point<int> c = Centre(envelope, 2);
    EXPECT_TRUE(envelope.hitTest(c.x, c.y));
    EXPECT_FALSE(envelope.hitTest(c.x, c.y + 30)) << "only the points take the mouse";
    CallSlot<int, int>(envelope, "adsrenvelope_status", 0, 1);
    EXPECT_EQ(envelope.GetStatus(), ADSREnvelope::kEditable) << "another envelope's index";
    CallSlot<int, int>(envelope, "adsrenvelope_status", 1, 1);
    EXPECT_EQ(envelope.GetStatus(), ADSREnvelope::kFaint);
    EXPECT_FALSE(envelope.GetPoint(2).isVisible());
    EXPECT_FALSE(envelope.hitTest(c.x, c.y));
    EXPECT_FLOAT_EQ(envelope.GetLastPointPosition(), 0.0f) << "only highlighted or editable";
    CallSlot<int, int>(envelope, "adsrenvelope_status", 1, 3);
    EXPECT_TRUE(envelope.GetPoint(2).isVisible());
    EXPECT_FALSE(envelope.GetPoint(0).isVisible()) << "no start point without amplitudeStart";
    const DraggablePoint& p4 = envelope.GetPoint(4);
    const double expected = static_cast<double>(p4.getX() + p4.getWidth()) / mRoot->getWidth();
    EXPECT_NEAR(last, expected, 1e-6);
    EXPECT_NEAR(envelope.GetLastPointPosition(), expected, 1e-6);
    // A last point at x 0 or less reports 0.3 (the signal) and 0 (the query).
    mModel.Change(kDelay, 0.0f);
    for (int id : {kAttack, kDecay, kRelease})
        mModel.Change(id, 0.0f);
    CallSlot<>(envelope, "LastPtPositionAsked");
    EXPECT_DOUBLE_EQ(last, 0.3);
    EXPECT_FLOAT_EQ(envelope.GetLastPointPosition(), 0.0f);
}

TEST_F(ADSREnvelopeTest, LookAttributesAreReadableAndSettableWhileRunning)
{
    ADSREnvelope& envelope =
        Envelope(R"(index="4" sustain-style="line" hl-color="ff00ff00" using-rates="1")");
    EXPECT_DOUBLE_EQ(envelope.GetAttribute("index").AsDouble(), 4.0);
    EXPECT_DOUBLE_EQ(envelope.GetAttribute("sustain-style").AsDouble(), 2.0);
    EXPECT_TRUE(envelope.GetAttribute("using-rates").AsBool());
    EXPECT_TRUE(envelope.GetAttribute("linear-time").AsBool());
    EXPECT_EQ(envelope.GetAttribute("hl-color").AsColour(), juce::Colour(0xff00ff00u));
    EXPECT_EQ(envelope.GetAttribute("default-color").AsColour(), juce::Colour(0x4C6551D0u));
    envelope.SetAttribute("shift-drag-enable", AttributeValue(true));
    EXPECT_TRUE(envelope.GetAttributes().shiftDragEnable);
    envelope.SetAttribute("sustain-style", AttributeValue(7.0f));
    EXPECT_EQ(envelope.GetAttributes().sustainStyle, ADSREnvelopeAttributes::SustainStyle::None)
        << "an unknown style counts as none";
}

TEST_F(ADSREnvelopeTest, PressingWritesTheEditedPointAndCurveHandlesWriteTheCurves)
{
    ADSREnvelope& envelope = Envelope(R"(allow-curve-edition="1")",
                                      Role("edited_point", kEditedPoint) + Role("att_curve", kAttackCurve));
    int pressed = -1;
    SignalOf<int>(envelope, "DiscreteParameterValueChanged").connect([&](int v) { pressed = v; });
    DragTo(envelope, 3, Centre(envelope, 3).x, Centre(envelope, 3).y);
    EXPECT_EQ(pressed, 2);
    EXPECT_NEAR(Value(kEditedPoint), 2.0f / 3.0f, 1e-5);
    ASSERT_NE(envelope.GetSegment(0), nullptr);
    EXPECT_EQ(envelope.GetSegment(1), nullptr) << "only bound curves get a handle";
    BendableSegment& handle = *envelope.GetSegment(0);
    // The attack rises from point 1 (bottom) to point 2 (top): dragging up bends it one way.
    handle.mouseDown(At(handle, 25, 25, 25, 25));
    handle.mouseDrag(At(handle, 25, 15, 25, 25));
    const float bent = Value(kAttackCurve);
    EXPECT_NE(bent, 0.0f);
    EXPECT_LE(std::fabs(bent), 1.0f);
    handle.mouseUp(At(handle, 25, 15, 25, 25));
    EXPECT_EQ(juce::Desktop::getMousePosition(),
              handle.localPointToGlobal(handle.getLocalBounds().getCentre()))
        << "the pointer is back at the handle's centre on screen";
    handle.mouseDoubleClick(At(handle, 25, 15, 25, 25));
    EXPECT_FLOAT_EQ(Value(kAttackCurve), 0.0f) << "a double click straightens it";

    // The handles' colour slot is made when a connection first asks for it by name.
    EXPECT_TRUE(envelope.CreateSlot("SetSegmentPointColor"));
    CallSlot<const std::string&>(envelope, "SetSegmentPointColor", "FF20C040");
    EXPECT_EQ(handle.GetColour(), juce::Colour(0xFF20C040u));
    CallSlot<const std::string&>(envelope, "SetSegmentPointColor", "FF102030");
    EXPECT_EQ(handle.GetColour(), juce::Colour(0xFF102030u)) << "asked again, the same slot";
}

TEST_F(ADSREnvelopeTest, ACurveHandleSitsOnTheDrawnCurveAtItsColumn)
{
    // An odd point side puts the centres half a pixel off the columns, where the handle's own
    // column and the distance from the segment's start must not be rounded apart.
    mPointSize = "11";
    for (const float bend : {0.0f, 0.25f, 0.75f})
    {
        mRoot->DeleteAllSmartChildren();
        mModel.mParams[kAttackCurve].value = bend;
        ADSREnvelope& envelope = Envelope(R"(allow-curve-edition="1")", Role("att_curve", kAttackCurve));
        const auto centre = [&](int k)
        {
            const juce::Rectangle<int> b = envelope.GetPoint(k).getBounds();
            return juce::Point<double>(b.getX() + b.getWidth() / 2.0, b.getY() + b.getWidth() / 2.0);
        };
        const juce::Point<double> a = centre(1);
        const juce::Point<double> b = centre(2);
        ASSERT_EQ(a.x, 0.5);
        ASSERT_EQ(b.x, 100.5);
        const int x = 50;
        // The drawn attack: y0 + (y1 - y0) (e^(a u) - 1) / (e^a - 1), straight for a = 0.
        const double u = (x - a.x) / (b.x - a.x);
        const double share = bend == 0.0f ? u : std::expm1(bend * u) / std::expm1(static_cast<double>(bend));
        const int y = static_cast<int>(a.y + (b.y - a.y) * share);
        ASSERT_NE(envelope.GetSegment(0), nullptr);
        EXPECT_EQ(envelope.GetSegment(0)->getBounds().getCentre(), juce::Point<int>(x, y)) << bend;
    }
}

TEST_F(ADSREnvelopeTest, BadBindingsAreRefused)
{
    const std::string four =
        R"(<multiple_params title="attack" param="1"/><multiple_params title="decay" param="2"/>)"
        R"(<multiple_params title="sustain" param="3"/>)";
    mModel.Discrete(kPhase, 6, 0.0f);
    mModel.mParams[kPhasePosition].value = 0.0f;
    const struct
    {
        const char* what;
        std::string element;
        std::string message;
    } cases[] = {
        {"release missing", "<adsrenvelope title=\"e1\">" + four + "</adsrenvelope>",
         "e1: Missing required parameter release."},
        {"both feedbacks",
         "<adsrenvelope title=\"e2\">" + four + Role("release", kRelease) +
             Role("feedback_value", kFeedbackValue) + Role("feedback_phase_position", kPhasePosition) +
             "</adsrenvelope>",
         "(e2) can't use both feedback_value and feedback_phase_position"},
        {"continuous phase",
         "<adsrenvelope title=\"e3\">" + four + Role("release", kRelease) +
             Role("feedback_current_phase", kSustain) + "</adsrenvelope>",
         "[ADSR] Feedback Current Phase must be discrete"},
        {"unknown feedback type",
         "<adsrenvelope title=\"e4\" feedback-type=\"laser\">" + four + Role("release", kRelease) +
             "</adsrenvelope>",
         "[ADSR] Unknown feedback type laser"},
    };
    for (const auto& c : cases)
    {
        const std::string error = BuildErrorOf(c.element);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        mRoot->DeleteAllSmartChildren();
    }
}

TEST_F(ADSREnvelopeTest, DrawingFollowsTheStatusGridAndPlayingStage)
{
    ADSREnvelope& envelope = Envelope(R"(grid-color="ffffffff" horizontal-grid="32")");
    const struct
    {
        int line;
        int alpha;
    } grid[] = {{0, 255}, {8, 255}, {4, 172}, {12, 172}, {1, 89}, {7, 89}};
    for (const auto& c : grid)
        EXPECT_EQ(envelope.GridLineColour(c.line).getAlpha(), c.alpha) << "line " << c.line;
    // A straight attack: the dot moves along the line with the phase position.
    mRoot->DeleteAllSmartChildren();
    mModel.Discrete(kPhase, 5, 0.0f);
    ADSREnvelope& playing = Envelope(
        "", Role("feedback_current_phase", kPhase) + Role("feedback_phase_position", kPhasePosition), 0.5f);
    juce::Point<float> dot;
    EXPECT_FALSE(playing.ComputeDotPosition(dot)) << "idle";
    mModel.mParams[kPhase].value = 1.0f / 5.0f; // stage 1 = attack without a delay stage
    mModel.Change(kPhasePosition, 0.5f);
    mModel.Change(kPhase, 1.0f / 5.0f);
    ASSERT_TRUE(playing.ComputeDotPosition(dot));
    EXPECT_NEAR(dot.x, 25.0f, 0.5f);
    EXPECT_NEAR(dot.y, (playing.GetPoint(1).GetCentre().y + playing.GetPoint(2).GetCentre().y) / 2.0f, 1.0f);
    // Bent decay and release with a sustain line: the curve passes below the straight chord of the
    // decay (a positive amount) and the dot in the release stage follows the bent curve.
    mRoot->DeleteAllSmartChildren();
    ADSREnvelope& bent = Envelope(
        R"(fake-decay-release-curve="3" sustain-style="line" sustain-size="0.5" )"
        R"(bg-color="ff000000" fg-color="ffffffff" draw-glow="0" line-thickness="2")",
        Role("feedback_current_phase", kPhase) + Role("feedback_phase_position", kPhasePosition), 0.6f);
    mModel.Change(kPhase, 4.0f / 5.0f); // release
    mModel.Change(kPhasePosition, 0.5f);
    const juce::Point<int> p2 = Centre(bent, 2);
    const juce::Point<int> p3 = Centre(bent, 3);
    const juce::Image image = bent.createComponentSnapshot(bent.getLocalBounds());
    SavePng(image, "adsr_envelope_curves.png");
    const int midX = (p2.x + p3.x) / 2;
    const float chordY = (p2.y + p3.y) / 2.0f;
    int curveY = -1;
    for (int y = 0; y < kHeight && curveY < 0; ++y)
        if (image.getPixelAt(midX, y).getBrightness() > 0.8f)
            curveY = y;
    EXPECT_LT(curveY, chordY - 5) << "a positive amount keeps the decay high, then falls";
    ASSERT_TRUE(bent.ComputeDotPosition(dot));
    const float sustainEnd = p3.x + bent.GetSustainLineLength();
    EXPECT_NEAR(dot.x, sustainEnd + (Centre(bent, 4).x - sustainEnd) * 0.5f, 0.5f);
    EXPECT_LT(dot.y, (p3.y + Centre(bent, 4).y) / 2.0f) << "above the chord, on the bent release";
}

/// With the engine's level bound ("feedback_value") the dot stands at that
/// height, where the playing segment's drawn curve reaches it: on the chord of
/// a straight segment, on the bent curve (not the chord) of a curved one, and
/// on the stage's end point when the curve never gets there.
TEST_F(ADSREnvelopeTest, TheDotStandsWhereTheDrawnCurveReachesTheFeedbackLevel)
{
    struct Case
    {
        const char* name;
        const char* attributes;
        float stage; // the phase parameter: 1/5 attack, 2/5 decay, 4/5 release (no delay stage)
        float level;
        int from; // the playing segment's points
        int to;
        bool reached;
    };
    const Case cases[] = {
        {"straight attack", "", 1.0f / 5.0f, 0.5f, 1, 2, true},
        {"bent decay", R"(fake-decay-release-curve="3")", 2.0f / 5.0f, 0.8f, 2, 3, true},
        {"bent release above its start", R"(fake-decay-release-curve="3")", 4.0f / 5.0f, 0.8f, 3, 4, false},
    };
    for (const Case& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        mModel.Discrete(kPhase, 5, 0.0f);
        mModel.mParams[kFeedbackValue].value = c.level;
        ADSREnvelope& envelope = Envelope(c.attributes, Role("feedback_current_phase", kPhase) +
                                                            Role("feedback_value", kFeedbackValue));
        mModel.Change(kPhase, c.stage);
        const juce::Point<float> s = Centre(envelope, c.from).toFloat();
        const juce::Point<float> e = Centre(envelope, c.to).toFloat();
        const float levelY =
            static_cast<float>(kHeight) - envelope.GetRoleValue(ADSREnvelope::kFeedbackValue);
        juce::Point<float> dot;
        ASSERT_TRUE(envelope.ComputeDotPosition(dot)) << c.name;
        ASSERT_TRUE(std::isfinite(dot.x) && std::isfinite(dot.y)) << c.name;
        EXPECT_FLOAT_EQ(dot.y, levelY) << c.name;
        if (!c.reached)
        {
            EXPECT_FLOAT_EQ(dot.x, e.x) << c.name << ": the stage's end point";
            continue;
        }
        const float chordX = s.x + (levelY - s.y) / (e.y - s.y) * (e.x - s.x);
        juce::Point<float> nearest;
        envelope.BuildEnvelopePath().getNearestPoint(dot, nearest);
        EXPECT_LT(nearest.getDistanceFrom(dot), 1.5f) << c.name << ": on the drawn curve";
        if (std::string(c.attributes).empty())
            EXPECT_NEAR(dot.x, chordX, 0.5f) << c.name;
        else
            EXPECT_GT(dot.x, chordX + 10.0f)
                << c.name << ": a positive bend stays high longer than its chord";
    }
}

/// Amounts strong enough that exp(amount) overflows a float still draw a
/// curve between the points' levels, and the playing dot stays on it.
TEST_F(ADSREnvelopeTest, StrongCurveAmountsDrawWithinTheEnvelope)
{
    for (const char* amount : {"120", "-120", "100000"})
    {
        mRoot->DeleteAllSmartChildren();
        mModel.Discrete(kPhase, 5, 0.0f);
        ADSREnvelope& envelope = Envelope(
            std::string("fake-decay-release-curve=\"") + amount + "\"",
            Role("feedback_current_phase", kPhase) + Role("feedback_phase_position", kPhasePosition), 0.5f);
        mModel.mParams[kPhasePosition].value = 0.5f;
        mModel.Change(kPhase, 2.0f / 5.0f); // decay
        const float top = static_cast<float>(std::min(Centre(envelope, 2).y, Centre(envelope, 3).y));
        const float bottom = static_cast<float>(std::max(Centre(envelope, 2).y, Centre(envelope, 3).y));
        int vertices = 0;
        const juce::Path path = envelope.BuildEnvelopePath();
        for (juce::Path::Iterator step(path); step.next(); ++vertices)
        {
            ASSERT_TRUE(std::isfinite(step.x1) && std::isfinite(step.y1)) << amount << " vertex " << vertices;
            if (step.x1 > Centre(envelope, 2).x && step.x1 < Centre(envelope, 3).x)
            {
                EXPECT_GE(step.y1, top - 0.5f) << amount;
                EXPECT_LE(step.y1, bottom + 0.5f) << amount;
            }
        }
        EXPECT_GT(vertices, Centre(envelope, 3).x - Centre(envelope, 2).x) << amount << ": one per column";
        juce::Point<float> dot;
        ASSERT_TRUE(envelope.ComputeDotPosition(dot)) << amount;
        EXPECT_TRUE(std::isfinite(dot.y) && dot.y >= top - 0.5f && dot.y <= bottom + 0.5f)
            << amount << " dot at " << dot.y;
    }
}

TEST_F(ADSREnvelopeTest, AFeedbackTypeDrawsInOpenGLFromTheVertexList)
{
    mModel.Discrete(kPhase, 5, 0.0f);
    ADSREnvelope& envelope = Envelope(
        R"(feedback-type="vertical-bar" bg-color="ff102030" fg-color="ffffffff" line-thickness="2")",
        Role("feedback_current_phase", kPhase) + Role("feedback_phase_position", kPhasePosition), 0.5f);
    EXPECT_TRUE(envelope.IsOpenGLRendered());
    EXPECT_TRUE(envelope.IsGeometryDirty());
    mModel.mParams[kPhasePosition].value = 0.5f;
    mModel.Change(kPhase, 3.0f / 5.0f); // stage 3 = sustain without a delay stage
    envelope.RebuildVertexList();
    EXPECT_FALSE(envelope.IsGeometryDirty());
    // Straight segments: the five point centres, x shifted by half the line, y from the bottom.
    ASSERT_EQ(envelope.GetVertexCount(), 5);
    const std::vector<float>& vertices = envelope.GetVertexList();
    ASSERT_EQ(vertices.size(), 10u + 128u);
    for (int k = 0; k < 5; ++k)
    {
        const juce::Point<int> c = Centre(envelope, k);
        EXPECT_FLOAT_EQ(vertices[static_cast<std::size_t>(2 * k)], c.x + 1.0f) << k;
        EXPECT_FLOAT_EQ(vertices[static_cast<std::size_t>(2 * k + 1)], kHeight - c.y) << k;
    }
    EXPECT_FLOAT_EQ(vertices.back(), 0.0f);
    EXPECT_EQ(envelope.GetFeedbackPosition().toInt(), Centre(envelope, 3))
        << "the sustain stage sits on point 3";
    mModel.Change(kSustain, 0.2f);
    EXPECT_TRUE(envelope.IsGeometryDirty()) << "a parameter change rebuilds the list";
    // The software painting draws nothing at all.
    const juce::Image image = envelope.createComponentSnapshot(envelope.getLocalBounds(), false);
    EXPECT_EQ(image.getPixelAt(kWidth / 2, kHeight / 2).getAlpha(), 0);
}

TEST_F(ADSREnvelopeTest, DisplayRangesShapeTheTimesAndBoundTheCurves)
{
    RangedModel ranged(mModel);
    // The attack in seconds 0..10 along a square law; the attack curve -3..3.
    ranged.mMappings.emplace(kAttack, MappingTools::RangedPotardMapping(0.0f, 10.0f, 2, 2.0f));
    ranged.mMappings.emplace(kAttackCurve, MappingTools::RangedPotardMapping(-3.0f, 3.0f, 1, 1.0f));
    mRegistry.SetParamControllerGenerator(&ranged);
    const float attackAtHalf = ranged.mMappings.at(kAttack).NormalizedToValue(0.5f);
    for (const bool linear : {true, false})
    {
        mRoot->DeleteAllSmartChildren();
        mModel.mParams[kAttackCurve].value = 0.75f;
        ADSREnvelope& envelope =
            Envelope(linear ? R"(allow-curve-edition="1")" : R"(allow-curve-edition="1" linear-time="0")",
                     Role("att_curve", kAttackCurve), 0.5f);
        // Linear time: the segment follows the seconds (share of the 10 s maximum), else the position.
        const int expected = linear ? static_cast<int>(attackAtHalf / (10.0f * 3.0f) * kWidth) : 50;
        EXPECT_EQ(Centre(envelope, 2).x, expected) << linear;
        if (linear)
            EXPECT_LT(expected, 50) << "the square law puts half way below half the seconds";
        // Dragging back to that width writes the same position.
        DragTo(envelope, 2, 25, 0);
        const float written = linear ? ranged.mMappings.at(kAttack).ValueToNormalized(10.0f * 0.25f) : 0.25f;
        EXPECT_NEAR(Value(kAttack), written, 1e-4) << linear;
    }
    ADSREnvelope& envelope = *dynamic_cast<ADSREnvelope*>(mRoot->getChildComponent(0));
    EXPECT_FLOAT_EQ(envelope.GetMaxBend(), 3.0f) << "the curve parameter's display maximum";
    EXPECT_FLOAT_EQ(envelope.GetRoleValue(ADSREnvelope::kAttackCurve), 1.5f);
    ASSERT_NE(envelope.GetSegment(0), nullptr);
    EXPECT_FLOAT_EQ(envelope.GetSegment(0)->GetBend(), 1.5f);
    envelope.CommitSegmentBend(0);
    EXPECT_NEAR(Value(kAttackCurve), 0.75f, 1e-5) << "the bend goes back through the display range";
    mRoot->DeleteAllSmartChildren();
    mRegistry.SetParamControllerGenerator(&mMixed);
}

TEST_F(ADSREnvelopeTest, ReversedParametersShowAndWriteTheirDisplayValues)
{
    RangedModel ranged(mModel);
    // Seconds 0..10 and a curve -3..3, both reversed: 0.25 shows 7.5 s, 0.75 shows a bend of -1.5.
    MappingTools::RangedPotardMapping seconds(0.0f, 10.0f, 1, 1.0f);
    seconds.SetReverse(true);
    MappingTools::RangedPotardMapping bend(-3.0f, 3.0f, 1, 1.0f);
    bend.SetReverse(true);
    ranged.mMappings.emplace(kAttack, seconds);
    ranged.mMappings.emplace(kAttackCurve, bend);
    mRegistry.SetParamControllerGenerator(&ranged);
    mModel.mParams[kAttackCurve].value = 0.75f;
    ADSREnvelope& envelope = Envelope(R"(allow-curve-edition="1")", Role("att_curve", kAttackCurve), 0.25f);
    EXPECT_EQ(Centre(envelope, 2).x, 75) << "7.5 s of the 10 s a third of the width holds";
    EXPECT_FLOAT_EQ(envelope.GetMaxBend(), 3.0f) << "the display range's maximum";
    EXPECT_FLOAT_EQ(envelope.GetRoleValue(ADSREnvelope::kAttackCurve), -1.5f);
    // What a drag or a bend writes reads back the same.
    DragTo(envelope, 2, 25, 0);
    EXPECT_NEAR(Value(kAttack), 0.75f, 1e-4f) << "2.5 s";
    envelope.CommitSegmentBend(0);
    EXPECT_NEAR(Value(kAttackCurve), 0.75f, 1e-5f) << "the bend keeps its parameter";
    mRoot->DeleteAllSmartChildren();
    mRegistry.SetParamControllerGenerator(&mMixed);
}

/// The editor in a window through the window's peer: dragging the sustain point, then a picture.
TEST_F(ADSREnvelopeTest, InAWindowTheSustainPointIsDraggedAndTheCurveDrawn)
{
    constexpr int kW = 480;
    constexpr int kH = 200;
    mRoot->setSize(kW, kH);
    ADSREnvelope& envelope =
        Envelope(R"(bg-color="ff101820" fg-color="ff40c0ff" grid-color="40ffffff" horizontal-grid="16" )"
                 R"(vertical-grid="4" pt-color="ffffffff" line-thickness="3" point-size="16")",
                 "", 0.5f, kW, kH);
    juce::Component desktop;
    desktop.setBounds(60, 60, kW, kH);
    mRoot->removeChildComponent(&envelope);
    desktop.addAndMakeVisible(envelope);
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.isShowing(); }));
    std::int64_t time = 1000;
    auto send = [&](juce::Point<float> p, bool down)
    { SendPeerMouse(desktop, p, LeftButtonIf(down), time += 50); };
    const juce::Point<float> start = envelope.GetPoint(3).GetCentre().toFloat();
    send(start, false);
    send(start, true);
    send(start + juce::Point<float>(20.0f, -40.0f), true);
    send(start + juce::Point<float>(40.0f, -60.0f), true);
    send(start + juce::Point<float>(40.0f, -60.0f), false);
    EXPECT_GT(Value(kSustain), 0.75f);
    EXPECT_GT(Value(kDecay), 0.5f);
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = desktop.createComponentSnapshot(desktop.getLocalBounds());
    SavePng(shot, "adsr_envelope_window.png");
    // The background at the top left corner, the curve's colour on the flat sustain line.
    EXPECT_EQ(shot.getPixelAt(kW - 3, 3).getRed(), 0x10);
    const juce::Point<int> sustain = envelope.GetPoint(3).GetCentre();
    const juce::Colour onLine = shot.getPixelAt(sustain.x + 1, sustain.y);
    EXPECT_GT(onLine.getBlue(), 150) << "the curve through the sustain point";
    desktop.removeChildComponent(&envelope);
    mRoot->addChildComponent(envelope);
}

TEST_F(ADSREnvelopeTest, InAWindowTheCurveHandlesAreSmartChildrenThatKeepTheirSizeOnTheCurve)
{
    for (int i = 0; i < 3; ++i)
        mModel.mParams[kAttackCurve + i].value = 0.2f + 0.3f * static_cast<float>(i);
    mRoot->setSize(480, 200);
    ADSREnvelope& envelope =
        Envelope(R"(allow-curve-edition="1" bg-color="ff101820" fg-color="ff40c0ff" pt-color="ffffffff" )"
                 R"(seg-pt-color="ffff4040" line-thickness="3" point-size="16")",
                 Role("att_curve", kAttackCurve) + Role("dec_curve", kAttackCurve + 1) +
                     Role("rel_curve", kAttackCurve + 2),
                 0.5f, 480, 200);
    // Collapsed to no size, the widget has nothing to record its handles against.
    envelope.setSize(0, 0);
    for (int i = 0; i < 3; ++i)
    {
        BendableSegment* handle = envelope.GetSegment(i);
        ASSERT_NE(handle, nullptr) << i;
        const DeclarativeUI::SmartComponent::SmartChildRecord* record = envelope.GetSmartChildRecord(handle);
        ASSERT_NE(record, nullptr) << i << ": a smart child of the widget";
        EXPECT_TRUE(std::isfinite(record->mRelative.mX) && std::isfinite(record->mRelative.mW)) << i;
        EXPECT_EQ(
            envelope.FindChild(envelope.getName().toStdString() + " Segments " + std::to_string(i), false),
            handle)
            << i;
    }
    juce::Component desktop;
    mRoot->removeChildComponent(&envelope);
    desktop.addAndMakeVisible(envelope);
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    // Each handle keeps its 50 x 50 and sits on its segment's curve, halfway across.
    auto expectHandlesOnTheirSegments = [&](const char* when)
    {
        for (int i = 0; i < 3; ++i)
        {
            const BendableSegment& handle = *envelope.GetSegment(i);
            EXPECT_EQ(handle.getWidth(), 50) << when << " " << i;
            EXPECT_EQ(handle.getHeight(), 50) << when << " " << i;
            const juce::Point<int> a = Centre(envelope, i + 1);
            const juce::Point<int> b = Centre(envelope, i + 2);
            const juce::Point<int> c = handle.getBounds().getCentre();
            EXPECT_NEAR(c.x, (a.x + b.x) / 2, 1) << when << " " << i;
            EXPECT_GE(c.y, std::min(a.y, b.y) - 1) << when << " " << i;
            EXPECT_LE(c.y, std::max(a.y, b.y) + 1) << when << " " << i;
            const DeclarativeUI::SmartComponent::SmartChildRecord* record =
                envelope.GetSmartChildRecord(&handle);
            ASSERT_NE(record, nullptr);
            EXPECT_TRUE(std::isfinite(record->mRelative.mX) && std::isfinite(record->mRelative.mW))
                << when << " " << i << ": the record follows the handle";
        }
    };
    desktop.setBounds(60, 60, 480, 200);
    envelope.setBounds(0, 0, 480, 200);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.isShowing(); }));
    expectHandlesOnTheirSegments("first layout");
    desktop.setBounds(60, 60, 720, 300);
    envelope.setBounds(0, 0, 720, 300);
    expectHandlesOnTheirSegments("grown");
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = desktop.createComponentSnapshot(desktop.getLocalBounds());
    SavePng(shot, "adsr_envelope_curve_handles.png");
    for (int i = 0; i < 3; ++i)
    {
        // The handle's disc, in its colour lightened.
        const juce::Colour disc = shot.getPixelAt(envelope.GetSegment(i)->getBounds().getCentreX(),
                                                  envelope.GetSegment(i)->getBounds().getCentreY());
        EXPECT_GT(disc.getRed(), 200) << i;
        EXPECT_LT(disc.getGreen(), 170) << i;
    }
    desktop.removeChildComponent(&envelope);
    mRoot->addChildComponent(envelope);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
