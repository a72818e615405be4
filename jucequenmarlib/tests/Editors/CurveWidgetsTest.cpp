// The velocity and note curve editors on a parameter model: points written as
// quantised pairs or as a note-curve record (and its table), records checked
// before they are taken, activity bars and columns that fade, and both editors
// in a real window driven through the window's peer.

#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "jucequenmarlib/tests/SmartComponent/MessagePump.h"

#include "../LocalPresets/LocalPresetTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "log/CLog.h"
#include "widgets/editors/EnvelopeCurve.h"
#include "widgets/editors/NoteCurveEditor.h"
#include "widgets/editors/VelocityCurveEditor.h"
#include "PointMovedRecorder.h"
#include "../SmartComponent/ServerPointer.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kActivity = 1000;
constexpr int kCount = 1200;
constexpr int kPairs = 1300;
constexpr int kCurve = 1400;
constexpr int kTable = 1401;
constexpr int kPairCount = 4;

using DeclarativeUI::Testing::PumpMessagesUntil;

std::vector<std::uint8_t> Bytes(const NoteCurveRecord& record)
{
    return record.Serialize();
}

std::vector<float> Floats(const std::vector<std::uint8_t>& bytes)
{
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

class CurveWidgetsTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    CurveWidgetsTest()
    {
        for (int i = 0; i < 128; ++i)
            mModel.Float(kActivity + i, "act" + std::to_string(i), 0.0f);
        std::vector<std::string> counts;
        for (int i = 0; i <= kPairCount; ++i)
            counts.push_back(std::to_string(i));
        mModel.Float(kCount, "count", 2.5f / 5.0f, counts);
        const float pairs[kPairCount][2] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.75f, 0.25f}};
        for (int i = 0; i < kPairCount; ++i)
        {
            mModel.Float(kPairs + 2 * i, "x" + std::to_string(i), pairs[i][0]);
            mModel.Float(kPairs + 2 * i + 1, "y" + std::to_string(i), pairs[i][1]);
        }
        mModel.Data(kCurve, "curve", NoteCurveRecord::kByteSize);
        mModel.Data(kTable, "table", 512);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mRoot->setSize(kRootWidth, kRootHeight);
        // The editors log their refusals in "preset".
        const std::filesystem::path config =
            std::filesystem::temp_directory_path() / ("curve-log-" + std::to_string(::getpid()) + ".conf");
        std::ofstream(config) << "LogInRelease 1\npreset debug\ngui debug\n";
        auto lock = CLog::GetInstance().Lock();
        CLog::GetInstance().LoadConfiguration(config.string(), "", true);
    }

    ~CurveWidgetsTest() override
    {
        // The editors bound to the model go before it.
        mRegistry.GetComponents().clear();
        mRoot->removeFromDesktop();
        mRoot.reset();
    }

    static std::string Params(int first, int count)
    {
        std::string xml;
        for (int i = 0; i < count; ++i)
            xml += R"(<multiple_params param=")" + std::to_string(first + i) + R"("/>)";
        return xml;
    }

    VelocityCurveEditor& Velocity(const std::string& extra = {})
    {
        BuildComponents(R"(<components><velocitycurveeditor title="vel" x="0" y="0" w="128" h="128" )" +
                        extra + ">" + Params(kActivity, 128) + Params(kCount, 1) +
                        Params(kPairs, 2 * kPairCount) + "</velocitycurveeditor></components>");
        return dynamic_cast<VelocityCurveEditor&>(*Component("vel"));
    }

    /// The note curve parameter holds a straight line from (0, 1) to (1, 0).
    void StoreStraightCurve()
    {
        NoteCurveRecord straight;
        straight.count = 2;
        straight.x = {0.0f, 1.0f};
        straight.y = {1.0f, 0.0f};
        mModel.mParams[kCurve].data = Bytes(straight);
    }

    NoteCurveEditor& Notes(const std::string& extra = {}, bool table = true, const std::string& tension = "4")
    {
        BuildComponents(
            R"(<components><notecurveeditor title="notes" x="0" y="0" w="254" h="200" segment-color="0xFF40C0FF" max-tension=")" +
            tension + "\" " + extra + ">" + Params(kActivity, 128) + Params(kCurve, table ? 2 : 1) +
            "</notecurveeditor></components>");
        return dynamic_cast<NoteCurveEditor&>(*Component("notes"));
    }

    static juce::MouseEvent At(juce::Component& target, int x, int y, bool right = false)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = static_cast<float>(x);
        spec.mY = static_cast<float>(y);
        spec.mEventComponent = &target;
        spec.mModifiers =
            right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    float Value(int id) const { return mModel.mParams.at(id).value; }
    void Change(int id, float value)
    {
        mModel.mParams.at(id).value = value;
        for (DeclarativeUI::IViewControlled* view : std::vector(mModel.mParams.at(id).views))
            view->UpdateViewFromModel(id);
    }
    void ChangeData(int id, const std::vector<std::uint8_t>& bytes)
    {
        mModel.mParams.at(id).data = bytes;
        for (DeclarativeUI::IViewControlled* view : std::vector(mModel.mParams.at(id).views))
            view->UpdateViewFromModel(id);
    }

    LocalParamModel mModel;
};

// ---- Velocity curve ---------------------------------------------------------------------------

TEST_F(CurveWidgetsTest, VelocityCurveReadsItsPointsAndWritesThemQuantised)
{
    VelocityCurveEditor& editor = Velocity();
    // Count step 2 of 5: two points, the ends forced to the edges.
    ASSERT_EQ(editor.GetPointCount(), 2);
    EXPECT_EQ(editor.GetMaxPoints(), kPairCount);
    EXPECT_EQ(editor.GetPoint(0).GetCentre(), juce::Point<int>(0, 128));
    EXPECT_EQ(editor.GetPoint(1).GetCentre(), juce::Point<int>(128, 0));

    // A press adds a point in x order and writes every pair in 1/127 steps.
    editor.mouseDown(At(editor, 64, 32));
    ASSERT_EQ(editor.GetPointCount(), 3);
    EXPECT_FLOAT_EQ(Value(kCount), 3.0f / kPairCount);
    EXPECT_FLOAT_EQ(Value(kPairs + 2), 64.0f * 0.007874016f); // roundf(64 / 128 x 127) = 64
    EXPECT_FLOAT_EQ(Value(kPairs + 3), 95.0f * 0.007874016f); // roundf(0.75 x 127) = 95
    EXPECT_FLOAT_EQ(Value(kPairs + 4), 127.0f * 0.007874016f);
    // The same gesture drags it; it stays between its neighbours.
    editor.mouseDrag(At(editor, 300, 10));
    EXPECT_EQ(editor.GetPoint(1).GetCentre().x, 128);
    editor.mouseUp(At(editor, 300, 10));
    EXPECT_EQ(editor.GetDraggedIndex(), -1);

    // Full: a left press adds nothing but still writes the curve.
    editor.mouseDown(At(editor, 20, 100));
    editor.mouseUp(At(editor, 20, 100));
    ASSERT_EQ(editor.GetPointCount(), kPairCount);
    mModel.mParams[kCount].value = 0.0f;
    editor.mouseDown(At(editor, 30, 90));
    EXPECT_EQ(editor.GetPointCount(), kPairCount);
    EXPECT_FLOAT_EQ(Value(kCount), 1.0f);

    // A right press on an end point removes nothing but writes; inside it removes.
    editor.PointPressed(editor.GetPoint(0), 0, {}, At(editor, 0, 0, true));
    EXPECT_EQ(editor.GetPointCount(), kPairCount);
    editor.PointPressed(editor.GetPoint(1), 1, {}, At(editor, 0, 0, true));
    EXPECT_EQ(editor.GetPointCount(), kPairCount - 1);
    EXPECT_FLOAT_EQ(Value(kCount), 3.0f / kPairCount);
}

TEST_F(CurveWidgetsTest, VelocityCurveFollowsItsParameters)
{
    VelocityCurveEditor& editor = Velocity();
    // The count: below 2 and unchanged counts do nothing, others rebuild from the pairs.
    Change(kCount, 0.1f);
    EXPECT_EQ(editor.GetPointCount(), 2);
    Change(kCount, 0.9f);
    ASSERT_EQ(editor.GetPointCount(), 4);
    // A coordinate: the first point's x always goes to 0.
    Change(kPairs, 0.5f);
    EXPECT_EQ(editor.GetPoint(0).GetCentre().x, 0);
    Change(kPairs + 3, 0.75f);
    EXPECT_EQ(editor.GetPoint(1).GetCentre().y, 32);
    EXPECT_THROW(
        VelocityCurveEditor("odd", &mModel, std::vector<int>(130, kActivity), false, false, false, 0),
        CException);
}

TEST_F(CurveWidgetsTest, VelocityBarsLightAtTheirValueAndFadeIn20Ticks)
{
    VelocityCurveEditor& editor = Velocity();
    const struct
    {
        float value;
        bool lit;
    } cases[] = {{0.5f, true}, {0.0f, false}, {-0.2f, false}, {1.2f, false}, {1.0f, true}};
    for (int i = 0; i < 5; ++i)
    {
        Change(kActivity + i, cases[i].value);
        EXPECT_EQ(editor.GetActivityLevel(i), cases[i].lit ? 20 : 0) << cases[i].value;
    }
    // Two slots with the same value stand at the same x.
    Change(kActivity + 9, 0.5f);
    EXPECT_EQ(editor.ActivityBarX(0), editor.ActivityBarX(9));
    EXPECT_TRUE(editor.IsFading());
    for (int tick = 0; tick < 19; ++tick)
        editor.Tick();
    EXPECT_EQ(editor.GetActivityLevel(0), 1);
    EXPECT_TRUE(editor.IsFading());
    editor.Tick();
    EXPECT_EQ(editor.GetActivityLevel(0), 0);
    EXPECT_FALSE(editor.IsFading());
}

// ---- Note curve -------------------------------------------------------------------------------

TEST_F(CurveWidgetsTest, NoteCurveRecordsAreCheckedBeforeTheyAreTaken)
{
    NoteCurveRecord good;
    good.count = 3;
    good.x = {0.0f, 0.5f, 1.0f};
    good.y = {1.0f, 0.2f, 0.0f};
    mModel.mParams[kCurve].data = Bytes(good);
    NoteCurveEditor& editor = Notes();
    ASSERT_EQ(editor.GetPointCount(), 3);

    std::vector<std::uint8_t> one = Bytes(good);
    one[0] = 1;
    std::vector<std::uint8_t> many = Bytes(good);
    many[0] = 33;
    std::vector<std::uint8_t> huge = Bytes(good);
    huge[3] = 0x80;
    std::vector<std::uint8_t> shortRecord = Bytes(good);
    shortRecord.resize(100);
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool accepted;
        int points;
    } cases[] = {
        {"count 1: repaired to 2", one, false, 2},
        {"count 33: refused, the model stays", many, false, 2},
        {"count with its top bit set: refused", huge, false, 2},
        {"100 bytes: refused", shortRecord, false, 2},
        {"valid", Bytes(good), true, 3},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(editor.ConsumeGuiData(c.bytes.data(), c.bytes.size()), c.accepted) << c.name;
        EXPECT_EQ(editor.GetPointCount(), c.points) << c.name;
    }
    // The parameter's own path goes through the same check.
    ChangeData(kCurve, many);
    EXPECT_EQ(editor.GetPointCount(), 3);
    ChangeData(kCurve, one);
    EXPECT_EQ(editor.GetPointCount(), 2);
    // A stored record that is too short when the GUI is built leaves the default curve.
    mModel.mParams[kCurve].data.resize(10);
    mRegistry.GetComponents().erase("notes");
    mRoot->DeleteSmartChild(&editor);
    NoteCurveEditor& rebuilt = Notes();
    EXPECT_EQ(rebuilt.GetPointCount(), 2);
    EXPECT_FLOAT_EQ(rebuilt.PointY(0), 1.0f);
}

TEST_F(CurveWidgetsTest, NoteCurveLastPointStandsOnTheRightEdgeWhateverTheRecordSays)
{
    // A record whose last point stops short of the edge: the editor's last point is pinned.
    NoteCurveRecord shortLast;
    shortLast.count = 3;
    shortLast.x = {0.0f, 0.25f, 0.5f};
    shortLast.y = {1.0f, 0.5f, 0.0f};
    mModel.mParams[kCurve].data = Bytes(shortLast);
    NoteCurveEditor& editor = Notes();
    for (const char* when : {"built", "record received"})
    {
        if (std::string(when) == "record received")
            ChangeData(kCurve, Bytes(shortLast));
        ASSERT_EQ(editor.GetPointCount(), 3) << when;
        EXPECT_FLOAT_EQ(editor.PointX(2), 1.0f) << when;
        EXPECT_EQ(editor.GetPointComponent(2)->GetCentre().x, editor.getWidth()) << when;
        EXPECT_FLOAT_EQ(editor.PointX(1), 0.25f) << when << ": the inner point keeps its place";
    }
    // The next write keeps it there.
    editor.PointDoubleClicked(*editor.GetPointComponent(1), 1, At(editor, 0, 0));
    NoteCurveRecord written;
    ASSERT_EQ(NoteCurveRecord::Parse(mModel.mParams[kCurve].data.data(), mModel.mParams[kCurve].data.size(),
                                     written),
              NoteCurveRecord::Status::Valid);
    EXPECT_FLOAT_EQ(written.x[2], 1.0f);
}

TEST_F(CurveWidgetsTest, NoteCurveWritesItsRecordAndTableAfterEdits)
{
    StoreStraightCurve();
    NoteCurveEditor& editor = Notes();
    // A press adds a point between the ends; record and table follow.
    const int margin = 64;
    editor.mouseDown(At(editor, 127, margin / 2 + (200 - margin) / 4));
    ASSERT_EQ(editor.GetPointCount(), 3);
    NoteCurveRecord written;
    ASSERT_EQ(NoteCurveRecord::Parse(mModel.mParams[kCurve].data.data(), mModel.mParams[kCurve].data.size(),
                                     written),
              NoteCurveRecord::Status::Valid);
    EXPECT_EQ(written.count, 3u);
    EXPECT_NEAR(written.x[1], 0.5f, 1e-6f);
    EXPECT_NEAR(written.y[1], 0.25f, 1e-6f);
    const std::vector<float> table = Floats(mModel.mParams[kTable].data);
    ASSERT_EQ(table.size(), 128u);
    EXPECT_NEAR(table[0], 0.0f, 1e-6f);
    EXPECT_NEAR(table[127], 1.0f, 1e-6f);
    EXPECT_NEAR(table[32], 0.75f * 32.0f / 63.5f, 1e-3f);

    // Dragged: the last point keeps x 1 (constrained by default), y follows,
    // and "PointMoved" tells which point moved.
    const PointMovedRecorder recorder(editor);
    ASSERT_TRUE(recorder.IsListening());
    const std::vector<int>& moved = recorder.Moved();
    editor.PointDragged(*editor.GetPointComponent(2), 2, {100, margin / 2}, At(editor, 0, 0));
    // Placing the point says so, and so does the move itself: only point 2.
    EXPECT_EQ(moved, (std::vector<int>{2, 2}));
    EXPECT_FLOAT_EQ(editor.PointX(2), 1.0f);
    EXPECT_FLOAT_EQ(editor.PointY(2), 0.0f);
    // The drag is kept for a zoomable view's auto-scroll, which never moves the first point.
    EXPECT_EQ(editor.GetDragAutoScrollInfo().index, 2);
    EXPECT_EQ(editor.GetDragAutoScrollInfo().x, editor.GetPointComponent(2)->GetCentre().x);
    EXPECT_EQ(editor.GetDraggablePoint(0), nullptr);
    EXPECT_EQ(editor.GetDraggablePoint(2), editor.GetPointComponent(2));
    EXPECT_EQ(editor.GetDraggablePoint(3), nullptr);
    // The ends stay on a right click; an inner point goes when the button is
    // released, the point before it becomes the edited one, and the record is written.
    for (const int end : {0, 2})
    {
        editor.PointPressed(*editor.GetPointComponent(end), end, {}, At(editor, 0, 0, true));
        editor.PointReleased(*editor.GetPointComponent(end), end, {}, At(editor, 0, 0, true));
        EXPECT_EQ(editor.GetPointCount(), 3) << "end " << end;
    }
    editor.PointPressed(*editor.GetPointComponent(1), 1, {}, At(editor, 0, 0, true));
    EXPECT_EQ(editor.GetPointCount(), 3) << "the press only asks";
    editor.PointReleased(*editor.GetPointComponent(1), 1, {}, At(editor, 0, 0, true));
    EXPECT_EQ(editor.GetPointCount(), 2);
    EXPECT_EQ(editor.GetEditedPoint(), 0);
    ASSERT_EQ(NoteCurveRecord::Parse(mModel.mParams[kCurve].data.data(), mModel.mParams[kCurve].data.size(),
                                     written),
              NoteCurveRecord::Status::Valid);
    EXPECT_EQ(written.count, 2u);
}

TEST(EnvelopeCurveTest, ShapesConversionsAndBends)
{
    struct ValueCase
    {
        float curvature, x, expected;
    };
    // Segment (0, 0) to (10, 1): straight, early (negative) and late (positive) rises.
    const ValueCase values[] = {
        {0.0f, 5.0f, 0.5f},
        {0.00005f, 5.0f, 0.5f},
        {-2.0f, 5.0f, std::expm1(-1.0f) / std::expm1(-2.0f)},
        {2.0f, 5.0f, std::expm1(1.0f) / std::expm1(2.0f)},
        {4.0f, 0.0f, 0.0f},
        {4.0f, 10.0f, 1.0f},
        {2000.0f, 5.0f, 0.0f},
    };
    for (const ValueCase& c : values)
        EXPECT_NEAR(EnvelopeCurve::Value(0.0f, 0.0f, 10.0f, 1.0f, c.x, c.curvature), c.expected, 1e-5f)
            << c.curvature << " at " << c.x;
    EXPECT_GT(EnvelopeCurve::Value(0.0f, 0.0f, 10.0f, 1.0f, 5.0f, -2.0f), 0.5f);
    EXPECT_FLOAT_EQ(EnvelopeCurve::Value(3.0f, 0.2f, 3.0f, 0.6f, 3.0f, 1.0f), 0.4f);

    struct ConversionCase
    {
        float curve, maxTension, curvature;
    };
    const ConversionCase conversions[] = {
        {0.5f, 10.0f, 0.0f}, {0.0f, 10.0f, -10.0f}, {1.0f, 4.0f, 4.0f}, {0.75f, 4.0f, 2.0f}};
    for (const ConversionCase& c : conversions)
    {
        EXPECT_FLOAT_EQ(EnvelopeCurve::CurvatureFromCurve(c.curve, c.maxTension), c.curvature);
        EXPECT_FLOAT_EQ(EnvelopeCurve::CurveFromCurvature(c.curvature, c.maxTension), c.curve);
    }
    EXPECT_EQ(EnvelopeCurve::CurveFromCurvature(3.0f, 0.0f), 0.0f);

    struct BendCase
    {
        float curvature, delta, expected;
    };
    const BendCase bends[] = {
        {0.0f, 1.0f, std::exp(-1.0f) - 1.0f},
        {0.0f, 0.1f, std::exp(-0.1f) - 1.0f},
        {0.0f, -1.0f, std::exp(1.0f) - 1.0f},
        // A negative curvature grows in log(1 - c), and crosses 0 when bent back.
        {-1.0f, 1.0f, 1.0f - 2.0f * std::exp(1.0f)},
        {std::exp(-1.0f) - 1.0f, -1.0f, 1.0f - (2.0f - std::exp(-1.0f)) * std::exp(-1.0f)},
        {9.0f, -5.0f, 10.0f},
        {-9.0f, 5.0f, -10.0f},
    };
    for (const BendCase& c : bends)
        EXPECT_NEAR(EnvelopeCurve::Bend(c.curvature, c.delta, 10.0f), c.expected, 1e-5f)
            << c.curvature << " by " << c.delta;
}

TEST_F(CurveWidgetsTest, NoteCurveSegmentHandlesBendTheirSegment)
{
    NoteCurveRecord rising;
    rising.count = 2;
    rising.x = {0.0f, 1.0f};
    rising.y = {1.0f, 0.0f};
    mModel.mParams[kCurve].data = Bytes(rising);
    NoteCurveEditor& editor = Notes();
    ASSERT_EQ(editor.getNumChildComponents(), 3);
    IMultiPointEnvelopeEditor::BendableSegment* handle = editor.GetSegmentComponent(0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(editor.GetSegmentComponent(1), nullptr);
    const auto centre = [&](int i)
    {
        const DraggablePoint* point = editor.GetPointComponent(i);
        return point->getPosition() + juce::Point<int>(point->getWidth() / 2, point->getWidth() / 2);
    };
    // Straight: halfway between the two point centres.
    const juce::Point<int> middle = (centre(0) + centre(1)) / 2;
    EXPECT_NEAR(handle->getBounds().getCentreX(), middle.x, 1);
    EXPECT_NEAR(handle->getBounds().getCentreY(), middle.y, 1);
    const juce::Path straightPath = editor.GetCurvePath();

    const auto drag = [&](int dy, int modifiers)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mEventComponent = handle;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier | modifiers;
        handle->mouseDown(DeclarativeUI::MakeMouseEvent(spec));
        spec.mY = static_cast<float>(dy);
        handle->mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
        handle->mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    };
    const auto writtenTension = [&]
    {
        NoteCurveRecord written;
        EXPECT_EQ(NoteCurveRecord::Parse(mModel.mParams[kCurve].data.data(),
                                         mModel.mParams[kCurve].data.size(), written),
                  NoteCurveRecord::Status::Valid);
        return written.tension[0];
    };
    // Fifty pixels up on a rising segment bends it upward, early.
    drag(-50, 0);
    const float bent = std::exp(-1.0f) - 1.0f;
    EXPECT_NEAR(handle->GetCurvature(), bent, 1e-5f);
    EXPECT_NEAR(writtenTension(), bent, 1e-5f);
    EXPECT_LT(handle->getBounds().getCentreY(), middle.y - 5);
    EXPECT_FALSE(editor.GetCurvePath() == straightPath);
    // With Ctrl the same drag is ten times finer.
    drag(-50, juce::ModifierKeys::ctrlModifier);
    EXPECT_NEAR(handle->GetCurvature(), 1.0f - (1.0f - bent) * std::exp(0.1f), 1e-5f);
    // A double-click straightens it again and writes that.
    handle->mouseDoubleClick(At(*handle, 0, 0));
    EXPECT_FLOAT_EQ(handle->GetCurvature(), 0.0f);
    EXPECT_NEAR(writtenTension(), 0.0f, 1e-6f);
    EXPECT_NEAR(handle->getBounds().getCentreY(), middle.y, 1);

    // A point added on the segment gives it two handles that follow the points.
    editor.mouseDown(At(editor, 127, 60));
    ASSERT_EQ(editor.GetPointCount(), 3);
    ASSERT_NE(editor.GetSegmentComponent(1), nullptr);
    EXPECT_NEAR(editor.GetSegmentComponent(1)->getBounds().getCentreX(), (centre(1).x + centre(2).x) / 2, 1);
    // Indexes outside the points are refused rather than read past the end.
    EXPECT_EQ(editor.PointX(7), 0.0f);
    EXPECT_EQ(editor.PointY(-1), 0.0f);
    EXPECT_EQ(editor.SegmentCurve(2), IMultiPointEnvelopeEditor::kStraight);
}

TEST_F(CurveWidgetsTest, NoteCurvePointsAndHandlesFollowTheGuiScale)
{
    NoteCurveRecord rising;
    rising.count = 2;
    rising.x = {0.0f, 1.0f};
    rising.y = {0.0f, 1.0f};
    mModel.mParams[kCurve].data = Bytes(rising);
    NoteCurveEditor& editor = Notes(R"(widgets-scale="1.5")");
    DeclarativeUI::GuiScaleSource scale;
    const struct
    {
        float gui;
        int point, handleWidth, handleHeight;
    } cases[] = {{1.0f, 96, 39, 57}, {2.0f, 192, 78, 114}, {0.5f, 48, 19, 28}};
    for (const auto& c : cases)
    {
        scale.SetGuiScale(c.gui);
        editor.GetMainDrawable().SetScaleSource(&scale);
        editor.resized();
        EXPECT_EQ(editor.GetPointSize(), c.point) << c.gui;
        for (int i = 0; i < 2; ++i)
        {
            const DraggablePoint& point = *editor.GetPointComponent(i);
            EXPECT_EQ(point.getWidth(), c.point) << c.gui << " point " << i;
            EXPECT_EQ(point.getHeight(), c.point) << c.gui << " point " << i;
        }
        const juce::Rectangle<int> handle = editor.GetSegmentComponent(0)->getBounds();
        EXPECT_EQ(handle.getWidth(), c.handleWidth) << c.gui;
        EXPECT_EQ(handle.getHeight(), c.handleHeight) << c.gui;
        // The centres keep half a point from the top and bottom edges.
        EXPECT_EQ(editor.GetPointComponent(0)->GetCentre().y, c.point / 2) << c.gui;
        EXPECT_EQ(editor.GetPointComponent(1)->GetCentre().y, c.point / 2 + (200 - c.point)) << c.gui;
    }
    editor.GetMainDrawable().SetScaleSource(nullptr);
}

TEST_F(CurveWidgetsTest, NoteCurvePressDragsTheAddedPointAndHoverRingsPoints)
{
    StoreStraightCurve();
    NoteCurveEditor& editor = Notes();
    const auto ringed = [&]
    {
        std::vector<int> on;
        for (int i = 0; i < editor.GetPointCount(); ++i)
            if (editor.GetPointComponent(i)->IsCircled())
                on.push_back(i);
        return on;
    };
    EXPECT_EQ(ringed(), std::vector<int>{0});
    // One gesture on the background: the press adds a point, the drag moves it,
    // the release ends it (a later drag moves nothing).
    editor.mouseDown(At(editor, 100, 100));
    ASSERT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(ringed(), std::vector<int>{1});
    const auto fromPress = [&](int x)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = static_cast<float>(x);
        spec.mY = 100.0f;
        spec.mMouseDownX = 100.0f;
        spec.mMouseDownY = 100.0f;
        spec.mEventComponent = &editor;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        return DeclarativeUI::MakeMouseEvent(spec);
    };
    const int before = editor.GetPointComponent(1)->GetCentre().x;
    editor.mouseDrag(fromPress(140));
    const int dragged = editor.GetPointComponent(1)->GetCentre().x;
    EXPECT_NEAR(dragged, before + 40, 1);
    editor.mouseUp(fromPress(140));
    editor.mouseDrag(fromPress(180));
    EXPECT_EQ(editor.GetPointComponent(1)->GetCentre().x, dragged);

    // Hover rings a point and leaving gives the ring back; a pressed point keeps it.
    const juce::MouseEvent none = At(editor, 0, 0);
    editor.PointMouseEnter(*editor.GetPointComponent(2), 2, none);
    EXPECT_EQ(ringed(), std::vector<int>{2});
    editor.PointMouseExit(*editor.GetPointComponent(2), 2, none);
    EXPECT_EQ(ringed(), std::vector<int>{1});
    editor.PointMouseEnter(*editor.GetPointComponent(0), 0, none);
    editor.PointPressed(*editor.GetPointComponent(0), 0, {}, none);
    editor.PointReleased(*editor.GetPointComponent(0), 0, {}, none);
    editor.PointMouseExit(*editor.GetPointComponent(0), 0, none);
    EXPECT_EQ(ringed(), std::vector<int>{0});

    // A double click puts a point back on the zero level, the middle line of
    // this bipolar curve, written to the record.
    ASSERT_TRUE(editor.IsBipolar());
    ASSERT_NE(editor.PointY(0), 0.5f);
    editor.PointDoubleClicked(*editor.GetPointComponent(0), 0, none);
    EXPECT_FLOAT_EQ(editor.PointY(0), 0.5f);
    NoteCurveRecord written;
    ASSERT_EQ(NoteCurveRecord::Parse(mModel.mParams[kCurve].data.data(), mModel.mParams[kCurve].data.size(),
                                     written),
              NoteCurveRecord::Status::Valid);
    EXPECT_FLOAT_EQ(written.y[0], 0.5f);
}

TEST_F(CurveWidgetsTest, NoteCurvePointAddedOnABentSegmentKeepsTheBendOnItsLeft)
{
    // Curvature -2 of the fixture's maximum 4: curve 0.25.
    NoteCurveRecord bent;
    bent.count = 2;
    bent.x = {0.0f, 1.0f};
    bent.y = {1.0f, 0.0f};
    bent.tension = {-2.0f};
    mModel.mParams[kCurve].data = Bytes(bent);
    NoteCurveEditor& editor = Notes();
    ASSERT_FLOAT_EQ(editor.SegmentCurve(0), 0.25f);
    editor.mouseDown(At(editor, 127, 60));
    ASSERT_EQ(editor.GetPointCount(), 3);
    EXPECT_FLOAT_EQ(editor.SegmentCurve(0), 0.25f) << "the split segment keeps its own curve";
    EXPECT_FLOAT_EQ(editor.SegmentCurve(1), IMultiPointEnvelopeEditor::kStraight)
        << "the new one is straight";
    NoteCurveRecord written;
    ASSERT_EQ(NoteCurveRecord::Parse(mModel.mParams[kCurve].data.data(), mModel.mParams[kCurve].data.size(),
                                     written),
              NoteCurveRecord::Status::Valid);
    EXPECT_EQ(written.count, 3u);
    EXPECT_NEAR(written.tension[0], -2.0f, 1e-5f);
    EXPECT_NEAR(written.tension[1], 0.0f, 1e-5f);
    // The curves passed to an addition are the ones the two segments take.
    IMultiPointEnvelopeEditor& shared = editor;
    const int added = shared.AddPoint(200, 60, 0.9f, 0.1f, false);
    ASSERT_EQ(added, 2);
    EXPECT_FLOAT_EQ(editor.SegmentCurve(1), 0.9f);
    EXPECT_FLOAT_EQ(editor.SegmentCurve(2), 0.1f);
}

TEST_F(CurveWidgetsTest, NoteCurveBindingNeedsItsParameters)
{
    EXPECT_THAT(ErrorOf([&] { Notes({}, false); }),
                ::testing::StartsWith("Note curve editor - Wrong number of parameters"));
    mRegistry.GetComponents().clear();
    NoteCurveEditor& editor = Notes(R"(send-to-processor="0")", false);
    EXPECT_FALSE(editor.IsSendingToProcessor());
    mModel.mParams[kTable].data.assign(512, 7);
    editor.mouseDown(At(editor, 60, 60));
    EXPECT_EQ(mModel.mParams[kTable].data, std::vector<std::uint8_t>(512, 7));
}

// "max-tension" is a number of the GUI description: an expression over its
// constants bounds the bends, and one that no float holds is refused by its
// name rather than reaching the curve.
TEST_F(CurveWidgetsTest, NoteCurveMaxTensionIsReadAsTheBuilderReadsNumbers)
{
    mRegistry.SetDoubleConstant("TENSION", 2.0);
    EXPECT_FLOAT_EQ(Notes({}, true, "TENSION * 3").GetMaxTension(), 6.0f);
    const struct
    {
        const char* value;
        const char* message;
    } refused[] = {
        {"1000000000000000000000 * 1000000000000000000", "attribute max-tension too big: "},
        {"0/0", "attribute max-tension is not a number"},
    };
    for (const auto& c : refused)
    {
        mRegistry.GetComponents().clear();
        EXPECT_THAT(ErrorOf([&] { Notes({}, true, c.value); }), ::testing::HasSubstr(c.message)) << c.value;
    }
}

TEST_F(CurveWidgetsTest, NoteGridActivityColumnsAndTheirFade)
{
    const struct
    {
        int note;
        const char* label;
    } labels[] = {{0, "C-2"}, {12, "C-1"}, {24, "C0"}, {60, "C3"}, {120, "C8"}};
    for (const auto& l : labels)
        EXPECT_EQ(NoteCurveEditor::OctaveLabel(l.note), l.label);
    const struct
    {
        int offset, level;
        int alpha;
    } alphas[] = {{0, 20, 255}, {4, 20, 10}, {4, 1, 0}, {2, 10, 23}, {-3, 20, 41}};
    for (const auto& a : alphas)
        EXPECT_EQ(NoteCurveEditor::ColumnAlpha(a.offset, a.level), a.alpha) << a.offset << "/" << a.level;

    NoteCurveEditor& editor = Notes();
    Change(kActivity + 60, 0.5f);
    EXPECT_EQ(editor.GetActivityHeight(60), 100);
    EXPECT_EQ(editor.GetActivityLevel(60), 20);
    Change(kActivity + 60, 0.0f);
    EXPECT_EQ(editor.GetActivityLevel(60), 20);
    EXPECT_EQ(editor.NoteX(127), 254);
    for (int tick = 0; tick < 20; ++tick)
        editor.Tick();
    EXPECT_EQ(editor.GetActivityLevel(60), 0);
    EXPECT_FALSE(editor.IsFading());
}

/// Both editors in a desktop window: points added and dragged through the
/// peer, a note column lit; the pictures show grid, labels, curve and column.
TEST_F(CurveWidgetsTest, EditorsInAWindow)
{
    StoreStraightCurve();
    NoteCurveEditor& notes = Notes(R"(bg-color="0xFF181820" text-color="0xFFB0B0B0")");
    VelocityCurveEditor& velocity = Velocity(R"(bg-color="0xFF202020")");
    velocity.setTopLeftPosition(270, 0);
    mRoot->setTopLeftPosition(40, 40);
    mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    mRoot->setVisible(true);
    PumpMessagesUntil([&] { return mRoot->isShowing(); });
    PumpMessagesUntil([] { return false; }, 200);
    std::int64_t time = 1000;
    auto send = [&](juce::Point<float> p, juce::ModifierKeys mods)
    { SendPeerMouse(*mRoot, p, mods, time += 30); };
    const juce::ModifierKeys down(juce::ModifierKeys::leftButtonModifier);
    // A point added on the note curve, then dragged up.
    send({127.0f, 150.0f}, {});
    send({127.0f, 150.0f}, down);
    send({127.0f, 150.0f}, {});
    ASSERT_EQ(notes.GetPointCount(), 3);
    const juce::Point<float> point = notes.GetPointComponent(1)->getBounds().getCentre().toFloat();
    send(point, {});
    send(point, down);
    send(point.translated(0.0f, -80.0f), down);
    send(point.translated(0.0f, -80.0f), {});
    EXPECT_LT(notes.PointY(1), 0.3f);
    // A press on the velocity curve adds a point and drags it in the same gesture.
    send({270.0f + 40.0f, 40.0f}, {});
    send({270.0f + 40.0f, 40.0f}, down);
    send({270.0f + 50.0f, 30.0f}, down);
    send({270.0f + 50.0f, 30.0f}, {});
    EXPECT_EQ(velocity.GetPointCount(), 3);
    EXPECT_FLOAT_EQ(Value(kPairs + 2), std::round(50.0f / 128.0f * 127.0f) * 0.007874016f);
    Change(kActivity + 48, 0.7f);
    Change(kActivity + 3, 0.6f);
    // A few ticks of the fade, counted here: how many the timer would run in
    // a given time depends on the machine's load.
    constexpr int kFadeTicks = 2;
    for (int i = 0; i < kFadeTicks; ++i)
        notes.Tick();
    const juce::Image shot = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
    SavePng(shot, "curve_editors_window.png");
    // The lit column of note 48 (a few ticks faded) stands out near the bottom, not beside it.
    EXPECT_GT(shot.getPixelAt(notes.NoteX(48), 195).getBlue(), 0xC0);
    EXPECT_LT(shot.getPixelAt(notes.NoteX(48) + 8, 195).getBlue(), 0x40);
    mRoot->removeFromDesktop();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
