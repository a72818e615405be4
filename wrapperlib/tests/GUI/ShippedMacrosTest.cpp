// The macro panel of the shipped editor on a 1280x800 screen: opened from
// the MACROS section's EDIT button, a destination added by mapping mode and
// a click on a panel knob, its range set, then deleted from its row; the
// points of a destination's response curve drawn, dragged and removed.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "widgets/buttons/Button.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Macros/Views/MacroContentPanel.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr const char* kPanel = "macroPanel";
constexpr const char* kContent = "Macro Content Panel";
constexpr const char* kEdit = "Macros Edit Button";
constexpr const char* kClose = "Macro Panel Close";
/// A control of the panel that no default macro drives.
constexpr const char* kTarget = "Env1_Attack";
/// The row texts are at least this many bright pixels.
constexpr int kLegibleTextPixels = 40;
constexpr float kBrightText = 0.6f;
constexpr float kWheelNotch = 0.5f;
/// A point of a row's name, left of its knobs (in the row's own units).
const juce::Point<int> kRowNamePoint(24, 23);
/// A curve's point is a target of at least this many pixels a side on the screen.
constexpr int kGrabbablePointSide = 10;
/// Its light core is drawn with at least this many pixels.
constexpr int kDrawnPointPixels = 6;
/// Where a click adds a point: the middle of the curve, below its rising line.
constexpr float kAddedPointX = 0.5f;
constexpr float kAddedPointHeight = 0.75f;
/// A moved point's values change by at least this much.
constexpr float kMovedValue = 0.1f;

bool IsPointCore(juce::Colour c)
{
    return c.getBrightness() > 0.7f && c.getSaturation() < 0.3f;
}

class ShippedMacrosTest : public ShippedEditorTest
{
protected:
    ParamMappingMgr& Mappings() { return mController->GetMappingManager(); }

    MacroContentPanel& Content()
    {
        auto* content = Find<MacroContentPanel>(kContent);
        EXPECT_NE(content, nullptr);
        return *content;
    }

    /// The texts of the rows that show, in order.
    std::vector<std::string> RowTexts()
    {
        std::vector<std::string> texts;
        RunOnMessageThread(
            [&]
            {
                MacroContentPanel& content = Content();
                for (size_t row = 0; row < content.GetRowCount(); ++row)
                    if (content.GetRowButton(row)->isVisible())
                        texts.push_back(content.GetRowButton(row)->GetMainDrawable().GetText());
            });
        return texts;
    }

    /// The row (of all the panel's rows) that shows the text, if one does.
    std::optional<size_t> RowOf(const std::string& text)
    {
        std::optional<size_t> found;
        RunOnMessageThread(
            [&]
            {
                MacroContentPanel& content = Content();
                for (size_t row = 0; row < content.GetRowCount() && !found; ++row)
                    if (content.GetRowButton(row)->isVisible() &&
                        content.GetRowButton(row)->GetMainDrawable().GetText() == text)
                        found = row;
            });
        return found;
    }

    ParamId Id(const std::string& name)
    {
        const std::optional<uint32_t> id = GetParamIdFromName(mController->GetSlotInstrument(0), name);
        EXPECT_TRUE(id.has_value()) << name;
        return MakeParamId(0, id.value_or(0));
    }

    /// The control mapped to the first macro through mapping mode and a click on it: its row.
    std::optional<size_t> MapToFirstMacro(const std::string& control)
    {
        const std::string name = DisplayName(control);
        Click(MacroContentPanel::kAddDestinationName);
        Click(control);
        WaitFor([&] { return RowOf(name).has_value(); });
        return RowOf(name);
    }

    /// The macro panel open with the target mapped to the first macro; `n` its row's number, from 1.
    void OpenTheTargetsCurve(std::string& n)
    {
        Click(kEdit);
        ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); }));
        const std::optional<size_t> row = MapToFirstMacro(kTarget);
        ASSERT_TRUE(row.has_value()) << "the control is listed";
        n = std::to_string(*row + 1);
    }

    int PointCount(const JuceQuenmarLib::BasicMultiPointEnvelopEditor& curve)
    {
        int count = 0;
        RunOnMessageThread([&] { count = curve.GetPointCount(); });
        return count;
    }

    juce::Rectangle<int> PointBounds(const JuceQuenmarLib::BasicMultiPointEnvelopEditor& curve, int index)
    {
        juce::Rectangle<int> bounds;
        RunOnMessageThread(
            [&]
            {
                if (const auto* point = curve.GetPoint(index))
                    bounds = point->getScreenBounds();
            });
        return bounds;
    }

    float Value(const std::string& name) { return mController->GetParamFloatValue(Id(name)); }

    /// The segments a response's count parameter holds, as the mapping reads it: its value on the curve's
    /// points.
    int Segments(const std::string& count, int maxPoints)
    {
        return std::min(static_cast<int>(Value(count) * static_cast<float>(maxPoints)), maxPoints - 1);
    }

    std::string DisplayName(const std::string& name)
    {
        std::string text;
        RunOnMessageThread(
            [&] { text = Mappings().GetMappedParamDisplayName(static_cast<int32_t>(Id(name)), false); });
        return text;
    }
};

TEST_F(ShippedMacrosTest, AMacroGetsADestinationWithItsRangeAndLosesIt)
{
    Click(kEdit);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); })) << "EDIT opens the macro panel";
    ExpectInsideEditor(ScreenBounds(kPanel), "the macro panel");
    ASSERT_TRUE(Content().IsBuilt());
    const std::vector<std::string> before = RowTexts();
    const std::string name = DisplayName(kTarget);
    ASSERT_FALSE(name.empty());
    ASSERT_FALSE(RowOf(name).has_value()) << "no default macro drives " << kTarget;

    // Mapping mode, then the control clicked on the panel.
    Click(MacroContentPanel::kAddDestinationName);
    ASSERT_TRUE(Mappings().IsMappingActive()) << "ADD DESTINATION starts mapping mode";
    Picture("macro-panel-mapping.png");
    Click(kTarget);
    ASSERT_TRUE(WaitFor([&] { return RowOf(name).has_value(); })) << "the control is listed";
    EXPECT_EQ(RowTexts().size(), before.size() + 1);
    EXPECT_FALSE(Mappings().IsMappingActive()) << "one destination per mapping";
    const size_t row = *RowOf(name);
    const ParamId family = Id("__Macro1");
    int32_t target = -1;
    RunOnMessageThread([&] { Mappings().FindParamMapping(family, target, row); });
    EXPECT_EQ(target, static_cast<int32_t>(Id(kTarget))) << "the first macro drives it";

    // Its range: the wheel over the row's maximum knob lowers the top of the sweep.
    const std::string maxKnob = "Macro Max " + std::to_string(row + 1) + " Knob";
    const ParamId maxParam = Id("Macro1_MaxValue" + std::to_string(row + 1));
    const float top = mController->GetParamFloatValue(maxParam);
    RunOnMessageThread(
        [&]
        {
            auto* knob = mBuilder->FindComponentByName(maxKnob);
            ASSERT_NE(knob, nullptr);
            // The first notch anchors the wheel's virtual drag, the second turns the knob.
            for (int notch = 0; notch < 2; ++notch)
                mPointer->WheelAt(*knob, knob->getLocalBounds().getCentre(), -kWheelNotch);
        });
    EXPECT_TRUE(WaitFor([&] { return mController->GetParamFloatValue(maxParam) < top; }))
        << "the range narrows";

    const juce::Image picture = Picture("macro-panel-destination.png");
    const juce::Rectangle<int> rowArea = ScreenBounds("Macro Container " + std::to_string(row + 1));
    ExpectInsideEditor(rowArea, "the new row");
    EXPECT_GT(Count(picture, rowArea.withWidth(rowArea.getWidth() / 3),
                    [](juce::Colour c) { return c.getBrightness() > kBrightText; }),
              kLegibleTextPixels)
        << "the row's name is drawn";

    // Deleted: the row selected with a click, then the Delete key.
    Click("Macro Container " + std::to_string(row + 1), kRowNamePoint);
    RunOnMessageThread([&] { PressDeleteKey(Content()); });
    Settle();
    EXPECT_TRUE(WaitFor([&] { return !RowOf(name).has_value(); })) << "the destination is gone";
    EXPECT_EQ(RowTexts(), before);
    target = -1;
    RunOnMessageThread([&] { Mappings().FindParamMapping(family, target, row); });
    EXPECT_NE(target, static_cast<int32_t>(Id(kTarget)));

    Click(kClose);
    EXPECT_TRUE(WaitFor([&] { return !Showing(kPanel); })) << "CLOSE closes it";
}

TEST_F(ShippedMacrosTest, AResponseCurvesPointsAreDrawnDraggedAndRemoved)
{
    std::string n;
    ASSERT_NO_FATAL_FAILURE(OpenTheTargetsCurve(n));
    const std::string curveName = "Macro Envelope " + n + " Editor";
    auto* curve = Find<JuceQuenmarLib::BasicMultiPointEnvelopEditor>(curveName);
    ASSERT_NE(curve, nullptr);
    ASSERT_TRUE(Showing(curveName));
    const std::string count = "Macro1_Env" + n + "_LastActivePointIndex";
    const int pointsBefore = PointCount(*curve);
    ASSERT_LT(pointsBefore, curve->GetMaxPoints()) << "the response has room for a point";

    // A click on the curve's background adds a point there.
    const juce::Rectangle<int> curveArea = ScreenBounds(curveName);
    const juce::Point<int> click(
        static_cast<int>(static_cast<float>(curveArea.getWidth()) * kAddedPointX),
        static_cast<int>(static_cast<float>(curveArea.getHeight()) * kAddedPointHeight));
    Click(curveName, click);
    ASSERT_TRUE(WaitFor([&] { return PointCount(*curve) == pointsBefore + 1; })) << "the click adds a point";
    EXPECT_EQ(Segments(count, curve->GetMaxPoints()), pointsBefore) << "the response counts the point";
    int added = -1;
    RunOnMessageThread(
        [&]
        {
            for (int i = 0; i < curve->GetPointCount(); ++i)
                if (added < 0 ||
                    std::abs(curve->PointX(i) - kAddedPointX) < std::abs(curve->PointX(added) - kAddedPointX))
                    added = i;
        });
    ASSERT_GT(added, 0);

    // Drawn where the pointer can take it: the pointer is moved off the curve first, so the point rests.
    RunOnMessageThread(
        [&]
        {
            auto* title = mBuilder->FindComponentByName(kPanel + std::string(" Title"));
            ASSERT_NE(title, nullptr);
            mPointer->MoveTo(*title, title->getLocalBounds().getCentre());
        });
    const juce::Rectangle<int> box = PointBounds(*curve, added);
    EXPECT_GE(std::min(box.getWidth(), box.getHeight()), kGrabbablePointSide) << box.toString();
    EXPECT_TRUE(curveArea.contains(box.getCentre())) << box.toString() << " in " << curveArea.toString();
    const juce::Image picture = Picture("macro-panel-curve-points.png");
    EXPECT_GE(Count(picture, box, IsPointCore), kDrawnPointPixels)
        << "the point is drawn at " << box.toString();

    // Dragged up and to the left: the point's parameters follow, and no point is added.
    const std::string x = "Macro1_Env" + n + "_PointX" + std::to_string(added + 1);
    const std::string y = "Macro1_Env" + n + "_PointY" + std::to_string(added + 1);
    const float xBefore = Value(x);
    const float yBefore = Value(y);
    JuceQuenmarLib::DraggablePoint* point = nullptr;
    RunOnMessageThread([&] { point = curve->GetPoint(added); });
    ASSERT_NE(point, nullptr);
    const juce::Point<int> centre = box.getCentre() - box.getPosition();
    Drag(*point, centre, centre - juce::Point<int>(curveArea.getWidth() / 4, curveArea.getHeight() / 2));
    EXPECT_EQ(PointCount(*curve), pointsBefore + 1) << "a drag of a point adds none";
    // The point's parameters are written as the editor hands the drag on, not at once.
    EXPECT_TRUE(WaitFor([&] { return Value(y) > yBefore + kMovedValue; }))
        << "the response rises: " << yBefore << " -> " << Value(y);
    EXPECT_TRUE(WaitFor([&] { return Value(x) < xBefore - kMovedValue; }))
        << "the point moves left: " << xBefore << " -> " << Value(x);
    Picture("macro-panel-curve-dragged.png");

    // A right click on it removes it.
    const juce::Rectangle<int> moved = PointBounds(*curve, added);
    ASSERT_FALSE(moved.isEmpty());
    RunOnMessageThread([&] { point = curve->GetPoint(added); });
    ASSERT_NE(point, nullptr);
    RunOnMessageThread([&] { mPointer->RightClickAt(*point, moved.getCentre() - moved.getPosition()); });
    Settle();
    EXPECT_TRUE(WaitFor([&] { return PointCount(*curve) == pointsBefore; })) << "the right click removes it";
    EXPECT_EQ(Segments(count, curve->GetMaxPoints()), pointsBefore - 1);
}

TEST_F(ShippedMacrosTest, APointDraggedOntoTheLastOnTheRightEdgeIsPulledBackOut)
{
    std::string n;
    ASSERT_NO_FATAL_FAILURE(OpenTheTargetsCurve(n));
    const std::string curveName = "Macro Envelope " + n + " Editor";
    auto* curve = Find<JuceQuenmarLib::BasicMultiPointEnvelopEditor>(curveName);
    ASSERT_NE(curve, nullptr);
    const juce::Rectangle<int> curveArea = ScreenBounds(curveName);
    const int pointsBefore = PointCount(*curve);
    ASSERT_LT(pointsBefore, curve->GetMaxPoints());
    Click(curveName,
          juce::Point<int>(static_cast<int>(static_cast<float>(curveArea.getWidth()) * kAddedPointX),
                           static_cast<int>(static_cast<float>(curveArea.getHeight()) * kAddedPointHeight)));
    ASSERT_TRUE(WaitFor([&] { return PointCount(*curve) == pointsBefore + 1; }));
    const int last = pointsBefore;
    const int inner = last - 1;
    auto param = [&](const char* axis, int index)
    { return "Macro1_Env" + n + "_Point" + axis + std::to_string(index + 1); };
    ASSERT_GE(Value(param("X", last)), 1.0f - kMovedValue) << "the last point stands on the right edge";

    // The point before the last dragged onto it: it stops on it, both on the edge.
    JuceQuenmarLib::DraggablePoint* point = nullptr;
    RunOnMessageThread([&] { point = curve->GetPoint(inner); });
    ASSERT_NE(point, nullptr);
    const juce::Rectangle<int> from = PointBounds(*curve, inner);
    const juce::Rectangle<int> onto = PointBounds(*curve, last);
    Drag(*point, from.getCentre() - from.getPosition(), onto.getCentre() - from.getPosition());
    ASSERT_EQ(PointBounds(*curve, inner), PointBounds(*curve, last)) << "the points lie on one another";
    const float lastX = Value(param("X", last));
    const float stackedX = Value(param("X", inner));
    Picture("macro-panel-curve-stacked.png");

    // A press on the stack, inside the curve, and a drag to the left pulls a point out of it.
    const juce::Point<int> press =
        onto.getCentre() - onto.getPosition() - juce::Point<int>(kGrabbablePointSide / 2, 0);
    JuceQuenmarLib::DraggablePoint* top = nullptr;
    RunOnMessageThread([&] { top = curve->GetPoint(last); });
    ASSERT_NE(top, nullptr);
    Drag(*top, press, press - juce::Point<int>(curveArea.getWidth() / 4, 0));
    Picture("macro-panel-curve-unstacked.png");
    EXPECT_EQ(PointCount(*curve), pointsBefore + 1) << "a drag adds no point";
    EXPECT_LT(Value(param("X", inner)), stackedX - kMovedValue) << "the point under the last one comes out";
    EXPECT_FLOAT_EQ(Value(param("X", last)), lastX) << "the last point stays on the edge";
    EXPECT_NE(PointBounds(*curve, inner), PointBounds(*curve, last));
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
