// The parameter-data function editor built by the node builder: the stored
// record round trips, an empty record is replaced by the default function,
// malformed records are clamped or refused, edits write the record and
// notifications write nothing, the envelope indexes follow added points, and
// a picture of a drawn function; the OpenGL pass's cached vertex list and
// the values it gives the curve shader.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "../Editors/EditorWidgetsSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../SmartComponent/ServerPointer.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "StoredFunctionBlock.h"
#include "widgets/editors/LooperPin.h"
#include "widgets/filebrowser/MiniFileBrowser.h"
#include "widgets/functions/ParamDataFunctionEditor.h"
#include "widgets/panels/ITextInputPopup.h"
#include "widgets/undo/CopyBlockComponent.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kData = MixedModel::kFirstData;
constexpr int kSustain = 7;
constexpr int kLoopStart = 13;
constexpr int kDrawMode = 8;
constexpr int kPhase = 9;
constexpr int kNextSegment = 10;
constexpr int kPhase2 = 11;
constexpr int kNextSegment2 = 12;
constexpr int kPresetPath = MixedModel::kFirstData + 1;
constexpr int kWidth = 216;
constexpr int kHeight = 116;

std::string Param(int id, const char* role)
{
    return "<multiple_params param=\"" + std::to_string(id) + "\" title=\"" + role + "\"/>";
}

/// The editor moved into a window of its own, where keys, pointer events and
/// pop-up menus come as a host's window gives them; it goes back under the
/// root when the window goes.
class EditorWindow
{
public:
    EditorWindow(juce::Component& root, juce::Component& editor) : mRoot(root), mEditor(editor)
    {
        mWindow.setBounds(60, 60, kWidth, kHeight);
        mRoot.removeChildComponent(&mEditor);
        mWindow.addAndMakeVisible(mEditor);
    }
    ~EditorWindow()
    {
        mWindow.removeChildComponent(&mEditor);
        mRoot.addChildComponent(mEditor);
    }
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    bool Show()
    {
        return DeclarativeUI::Testing::ShowFocused(mWindow, juce::ComponentPeer::windowIsTemporary);
    }
    juce::Component& Get() { return mWindow; }

private:
    juce::Component& mRoot;
    juce::Component& mEditor;
    juce::Component mWindow;
};

/// A right press on the target, and the pop-up menu it opens (null when none does).
juce::Component* RightPressMenu(juce::Component& target, juce::Point<float> at)
{
    juce::Desktop& screen = juce::Desktop::getInstance();
    const int before = screen.getNumComponents();
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = spec.mMouseDownX = at.x;
    spec.mY = spec.mMouseDownY = at.y;
    spec.mEventComponent = &target;
    spec.mModifiers = juce::ModifierKeys::rightButtonModifier;
    target.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
    if (!DeclarativeUI::Testing::PumpMessagesUntil([&] { return screen.getNumComponents() > before; }))
        return nullptr;
    return screen.getComponent(screen.getNumComponents() - 1);
}

class ParamDataFunctionEditorTest : public EditorWidgetsFixture
{
protected:
    ParamDataFunctionEditor& Editor(const std::string& attributes = "", const std::string& params = "")
    {
        const std::string name = "fn" + std::to_string(mCount++);
        auto& editor = BuildNamed<ParamDataFunctionEditor>(
            "<paramdata-functioneditor title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" + std::to_string(kWidth) +
                "\" h=\"" + std::to_string(kHeight) + R"(" point-size="16" segment-handle-size="10" )" +
                attributes + ">" + Param(kData, "function-data") + params + "</paramdata-functioneditor>",
            name);
        editor.UpdateAfterChildrenLoading();
        editor.LayoutChildren();
        return editor;
    }
    void Load(ParamDataFunctionEditor& editor, const std::vector<std::uint8_t>& block)
    {
        mMixed.mData[kData].data = block;
        mMixed.mData[kData].edits.clear();
        editor.UpdateViewFromModel(kData);
    }
    static LooperPin& Pin(ParamDataFunctionEditor& editor, const std::string& suffix)
    {
        for (juce::Component* child : editor.getChildren())
            if (child->getName() == editor.getName() + suffix)
                if (auto* found = dynamic_cast<LooperPin*>(child))
                    return *found;
        throw std::runtime_error("no pin " + suffix);
    }
    std::vector<std::uint8_t>& Stored() { return mMixed.mData[kData].data; }
    std::vector<std::string>& Edits() { return mMixed.mData[kData].edits; }
};

TEST_F(ParamDataFunctionEditorTest, RoundTripsAStoredFunction)
{
    auto& editor = Editor();
    const auto stored = StoredFunctionBlock(3, {0.0f, 0.25f, 0.5f, 0.4f, 1.0f, 0.9f, 0.75f, 0.0f, 0.2f});
    Load(editor, stored);
    EXPECT_TRUE(Edits().empty()) << "a notification writes nothing";
    const FunctionPoints& points = editor.GetPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[1].x, 0.4f);
    EXPECT_FLOAT_EQ(points[1].screenX, 8.0f + 200.0f * 0.4f);
    EXPECT_FLOAT_EQ(points[1].segment->GetBend(), 800.0f);
    editor.WriteFunction();
    EXPECT_EQ(Stored(), stored);
}

TEST_F(ParamDataFunctionEditorTest, AnEmptyRecordBecomesTheDefaultFunction)
{
    struct Case
    {
        std::string attributes;
        std::vector<float> want;
    };
    const Case cases[] = {
        {R"(reset-value="0.25")", {0.5f, 0.25f, 0.5f}},
        {R"(edge-continuity="false" midi-curve="true")", {0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        auto& editor = Editor(c.attributes);
        Load(editor, StoredFunctionBlock(0, {}));
        EXPECT_EQ(Edits(), (std::vector<std::string>{"data"})) << c.attributes;
        EXPECT_EQ(Stored(), StoredFunctionBlock(static_cast<std::uint32_t>(c.want.size() / 3), c.want))
            << c.attributes;
    }
}

TEST_F(ParamDataFunctionEditorTest, ClampsOrRefusesMalformedRecords)
{
    auto& editor = Editor();
    // A count far beyond the record: the 72 entries it holds are built.
    std::vector<float> many;
    for (int i = 0; i < 72; ++i)
        many.insert(many.end(), {static_cast<float>(i) / 72.0f, 0.5f, 0.5f});
    Load(editor, StoredFunctionBlock(100000, many));
    EXPECT_EQ(editor.GetPoints().size(), 72u);
    // A count beyond a short block: only the entries it holds.
    Load(editor, StoredFunctionBlock(9, {0.1f, 0.2f, 0.5f, 0.6f, 0.7f, 0.5f}, 4 + 12 * 2));
    EXPECT_EQ(editor.GetPoints().size(), 2u);
    // A larger block is written at its own size, the rest zeros.
    Load(editor, StoredFunctionBlock(2, {0.1f, 0.2f, 0.5f, 0.6f, 0.7f, 0.5f}, 2000));
    editor.WriteFunction();
    EXPECT_EQ(Stored(), StoredFunctionBlock(2, {0.1f, 0.2f, 0.5f, 0.6f, 0.7f, 0.5f}, 2000));
    // A block without a count: the default function is shown, nothing is written.
    Load(editor, {1, 2});
    EXPECT_EQ(editor.GetPoints().size(), 1u);
    EXPECT_TRUE(Edits().empty());
    EXPECT_EQ(Stored(), (std::vector<std::uint8_t>{1, 2}));
}

TEST_F(ParamDataFunctionEditorTest, AStoredNaNOrInfinityIsReadAsANumberInItsRange)
{
    // A preset's record whose values are not all numbers: each one that is not
    // is read as 0..1 (NaN as 0, a curve's NaN as straight), the rest as stored.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto& editor = Editor();
    Load(editor, StoredFunctionBlock(3, {0.0f, inf, nan, 0.4f, nan, 0.75f, inf, -inf, -inf}));
    EXPECT_TRUE(Edits().empty()) << "reading writes nothing";
    const FunctionPoints& points = editor.GetPoints();
    ASSERT_EQ(points.size(), 3u);
    struct Want
    {
        float x, y, bend;
    };
    const Want want[] = {{0.0f, 1.0f, 0.0f}, {0.4f, 0.0f, 500.0f}, {1.0f, 0.0f, -1000.0f}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(points[i].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(points[i].y, want[i].y) << i;
        EXPECT_TRUE(std::isfinite(points[i].screenX) && std::isfinite(points[i].screenY)) << i;
        EXPECT_FLOAT_EQ(points[i].segment->GetBend(), want[i].bend) << i;
    }
    // The next edit stores those numbers.
    editor.WriteFunction();
    EXPECT_EQ(Stored(), StoredFunctionBlock(3, {0.0f, 1.0f, 0.5f, 0.4f, 0.0f, 0.75f, 1.0f, 0.0f, 0.0f}));
}

TEST_F(ParamDataFunctionEditorTest, AStoredPointFarBeyondThePeriodCostsNoVertexPerPixel)
{
    // A record whose x lie far past 1 (a damaged preset): the curve is
    // sampled across the editor only. Further out, sampling by pixels never ended.
    struct Case
    {
        const char* what;
        std::vector<float> values;
    };
    const Case cases[] = {
        {"a bent segment out to the point", {0.5f, 0.5f, 0.7f, 10000.0f, 0.5f, 0.5f}},
        {"the wrap segment in to the first point", {10000.0f, 0.5f, 0.5f, 10001.0f, 0.2f, 0.5f}},
    };
    auto& editor = Editor();
    for (const Case& c : cases)
    {
        Load(editor, StoredFunctionBlock(2, c.values));
        ASSERT_EQ(editor.GetPoints().size(), 2u) << c.what;
        editor.RebuildVertexList();
        EXPECT_GT(editor.GetVertexCount(), 1) << c.what;
        EXPECT_LE(editor.GetVertexCount(), 2 * kWidth) << c.what;
    }
}

TEST_F(ParamDataFunctionEditorTest, ClicksAddPointsAndTheSustainFollows)
{
    mModel.Discrete(kSustain, 32);
    auto& editor = Editor(R"(point-color="0xFF30FF30" unselected-fill-point-color="0xFF101010" )"
                          R"(selected-fill-point-color="0xFFE0E0E0")",
                          Param(kSustain, "sustain-point"));
    Load(editor, StoredFunctionBlock(2, {0.25f, 0.5f, 0.5f, 0.75f, 0.5f, 0.5f}));
    editor.SetFunctionMode(1);
    editor.SetSustainIndex(1);
    Edits().clear();
    editor.mouseDown(At(editor, 20.0f, 30.0f, 20.0f, 30.0f));
    ASSERT_EQ(editor.GetPoints().size(), 3u);
    // The new point, taken by the same gesture, is filled with its outline and circled.
    const DraggablePoint& added = *editor.GetPoints()[0].point;
    EXPECT_EQ(added.GetStyle().mFillColour, juce::Colour(0xFF30FF30u));
    EXPECT_TRUE(added.IsCircled());
    editor.mouseUp(At(editor, 20.0f, 30.0f, 20.0f, 30.0f));
    EXPECT_FALSE(added.IsCircled()) << "not selected, and the mouse is not over it";
    EXPECT_FALSE(Edits().empty());
    std::uint32_t count = 0;
    std::memcpy(&count, Stored().data(), sizeof count);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(editor.GetSustainIndex(), 2u) << "the sustain stays on its point";
    EXPECT_FLOAT_EQ(mModel.mParams[kSustain].value, 2.0f / 31.0f);
    // Deleting a point before it moves it back.
    editor.DeletePoint(0);
    EXPECT_EQ(editor.GetSustainIndex(), 1u);
    EXPECT_EQ(editor.GetPoints().size(), 2u);
}

/// A "points-limit" above what the data parameter holds: a point the record cannot keep would
/// show until the next load and then be gone, so clicks past the record's room add nothing.
TEST_F(ParamDataFunctionEditorTest, ClicksAddNoMorePointsThanTheParameterStores)
{
    constexpr std::size_t kSmallRoom = 10;
    const struct
    {
        const char* what;
        std::size_t blockSize;
        std::uint32_t loaded;
        std::size_t want;
    } cases[] = {
        {"a full-size parameter", FunctionRecord::kBytes, 70, FunctionRecord::kMaxPoints},
        {"a parameter of ten points", FunctionRecord::kCountBytes + FunctionRecord::kEntryBytes * kSmallRoom,
         6, kSmallRoom},
    };
    for (const auto& c : cases)
    {
        auto& editor = Editor(R"(points-limit="80")");
        // The stored points are crowded on the left; the clicks land on the free right half.
        std::vector<float> values;
        for (std::uint32_t i = 0; i < c.loaded; ++i)
            values.insert(values.end(),
                          {0.3f * static_cast<float>(i) / static_cast<float>(c.loaded), 0.5f, 0.5f});
        Load(editor, StoredFunctionBlock(c.loaded, values, c.blockSize));
        ASSERT_EQ(editor.GetPoints().size(), c.loaded) << c.what;
        for (int k = 0; k < 8; ++k)
        {
            const float x = 110.0f + 12.0f * static_cast<float>(k);
            editor.mouseDown(At(editor, x, 30.0f, x, 30.0f));
            editor.mouseUp(At(editor, x, 30.0f, x, 30.0f));
        }
        std::uint32_t stored = 0;
        std::memcpy(&stored, Stored().data(), sizeof stored);
        EXPECT_EQ(stored, c.want) << c.what;
        EXPECT_EQ(editor.GetPoints().size(), stored) << c.what << ": every point shown is stored";
        Load(editor, Stored());
        EXPECT_EQ(editor.GetPoints().size(), c.want) << c.what << ", after a reload";
    }
    // Doubling forty points would give more than the record keeps: refused.
    auto& editor = Editor(R"(points-limit="80")");
    std::vector<float> values;
    for (int i = 0; i < 40; ++i)
        values.insert(values.end(), {static_cast<float>(i) / 39.0f, 0.5f, 0.5f});
    Load(editor, StoredFunctionBlock(40, values));
    editor.DoubleCurve();
    std::uint32_t stored = 0;
    std::memcpy(&stored, Stored().data(), sizeof stored);
    EXPECT_EQ(editor.GetPoints().size(), 40u);
    EXPECT_EQ(stored, 40u);
}

TEST_F(ParamDataFunctionEditorTest, AGestureInAWindowWritesEachChangeAsOneHostEdit)
{
    mModel.Discrete(kSustain, 32);
    auto& editor = Editor("", Param(kSustain, "sustain-point"));
    Load(editor, StoredFunctionBlock(2, {0.25f, 0.5f, 0.5f, 0.75f, 0.5f, 0.5f}));
    editor.SetFunctionMode(1);
    editor.SetSustainIndex(1);
    EditorWindow window(*mRoot, editor);
    juce::Component& desktop = window.Get();
    ASSERT_TRUE(window.Show());
    Edits().clear();
    std::vector<std::string>& sustainEdits = mModel.mParams[kSustain].edits;
    sustainEdits.clear();
    // A press left of the points adds one there (the sustain moves up with its point),
    // and the same gesture drags it down.
    std::int64_t time = 1000;
    const juce::ModifierKeys down(juce::ModifierKeys::leftButtonModifier);
    const auto send = [&](float x, float y, juce::ModifierKeys mods) {
        SendPeerMouse(desktop, {x, y}, mods, time += 40);
    };
    send(20.0f, 30.0f, {});
    send(20.0f, 30.0f, down);
    send(24.0f, 50.0f, down);
    send(28.0f, 70.0f, down);
    send(28.0f, 70.0f, {});
    ASSERT_EQ(editor.GetPoints().size(), 3u);
    EXPECT_GT(editor.GetPoints()[0].screenY, 30.0f) << "the new point was dragged";
    // Every write of the function is a whole host gesture of its own.
    ASSERT_GE(Edits().size(), 6u) << "the point added, then dragged";
    ASSERT_EQ(Edits().size() % 3, 0u);
    for (std::size_t i = 0; i < Edits().size(); i += 3)
        EXPECT_EQ(std::vector<std::string>(Edits().begin() + static_cast<std::ptrdiff_t>(i),
                                           Edits().begin() + static_cast<std::ptrdiff_t>(i + 3)),
                  (std::vector<std::string>{"begin", "data", "end"}))
            << "write " << i / 3;
    ASSERT_EQ(sustainEdits.size(), 3u);
    EXPECT_EQ(sustainEdits.front(), "begin");
    EXPECT_EQ(sustainEdits.back(), "end");
    EXPECT_FLOAT_EQ(mModel.mParams[kSustain].value, 2.0f / 31.0f);
}

TEST_F(ParamDataFunctionEditorTest, AnEditorNoTallerThanItsPointsWritesNoNaN)
{
    // The margin (half the point size) takes the whole height: the usable height is 0.
    mModel.Discrete(kDrawMode, 4);
    const auto finite = [&]
    {
        std::uint32_t count = 0;
        std::memcpy(&count, Stored().data(), sizeof count);
        for (std::size_t i = 0; i < 3 * count; ++i)
        {
            float v = 0.0f;
            std::memcpy(&v, Stored().data() + 4 + 4 * i, sizeof v);
            if (!std::isfinite(v))
                return false;
        }
        return count > 0;
    };
    struct Case
    {
        const char* what;
        float drawMode;
    };
    for (const Case c : {Case{"a click adds a point", 0.0f}, Case{"a click paints a step", 1.0f / 3.0f}})
    {
        const std::string name = "flat" + std::to_string(mCount++);
        auto& editor = BuildNamed<ParamDataFunctionEditor>(
            "<paramdata-functioneditor title=\"" + name +
                R"(" x="0" y="0" w="216" h="40" point-size="40" segment-handle-size="10">)" +
                Param(kData, "function-data") + Param(kDrawMode, "draw-mode") + "</paramdata-functioneditor>",
            name);
        editor.UpdateAfterChildrenLoading();
        editor.LayoutChildren();
        mModel.mParams[kDrawMode].value = c.drawMode;
        editor.UpdateViewFromModel(kDrawMode);
        Load(editor, StoredFunctionBlock(2, {0.25f, 0.5f, 0.5f, 0.75f, 0.5f, 0.5f}));
        Edits().clear();
        editor.mouseDown(At(editor, 100.0f, 20.0f, 100.0f, 20.0f));
        editor.mouseUp(At(editor, 100.0f, 20.0f, 100.0f, 20.0f));
        EXPECT_FALSE(Edits().empty()) << c.what;
        EXPECT_TRUE(finite()) << c.what;
    }
}

TEST_F(ParamDataFunctionEditorTest, ShiftingWritesTheIndexesThatFollowTheirPoints)
{
    mModel.Discrete(kSustain, 32);
    mModel.Discrete(kLoopStart, 32);
    auto& editor = Editor("", Param(kSustain, "sustain-point") + Param(kLoopStart, "loopstart-point"));
    Load(editor, StoredFunctionBlock(3, {0.1f, 0.2f, 0.5f, 0.5f, 0.4f, 0.5f, 0.95f, 0.8f, 0.5f}));
    editor.SetFunctionMode(1);
    editor.SetSustainIndex(2);
    editor.SetLoopStartIndex(1);
    // One column of 16 to the right: the last point passes the end and comes first.
    CallSlot<int>(editor, "Shift", 1);
    const FunctionPoints& points = editor.GetPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0].x, 0.0125f, 1e-5f);
    EXPECT_FLOAT_EQ(points[0].y, 0.8f);
    EXPECT_EQ(editor.GetSustainIndex(), 0u);
    EXPECT_EQ(editor.GetLoopStartIndex(), 2u);
    EXPECT_FLOAT_EQ(mModel.mParams[kSustain].value, 0.0f) << "the sound's sustain moves with its point";
    EXPECT_FLOAT_EQ(mModel.mParams[kLoopStart].value, 2.0f / 31.0f);
}

TEST_F(ParamDataFunctionEditorTest, IndexesResetsAndTheGridFollowTheirRules)
{
    mModel.Discrete(kSustain, 32);
    mModel.Discrete(kLoopStart, 32);
    const std::string both = Param(kSustain, "sustain-point") + Param(kLoopStart, "loopstart-point");
    {
        // A limit of one point: the only index there is, written as 0 rather than 0 / 0.
        auto& editor = Editor(R"(points-limit="1")", both);
        Load(editor, StoredFunctionBlock(1, {0.5f, 0.5f, 0.5f}));
        mModel.mParams[kSustain].value = 0.7f;
        editor.SetSustainIndex(0);
        EXPECT_FLOAT_EQ(mModel.mParams[kSustain].value, 0.0f);
    }
    {
        // A loop start asked beyond the loop end takes the old end, and the end moves there.
        auto& editor = Editor("", both);
        Load(editor, StoredFunctionBlock(
                         4, {0.1f, 0.5f, 0.5f, 0.3f, 0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f}));
        editor.SetFunctionMode(2);
        editor.SetSustainIndex(2);
        editor.SetLoopStartIndex(1);
        editor.SetLoopStartIndex(3);
        EXPECT_EQ(editor.GetSustainIndex(), 3u);
        EXPECT_EQ(editor.GetLoopStartIndex(), 2u);
        EXPECT_FLOAT_EQ(mModel.mParams[kSustain].value, 3.0f / 31.0f);
        EXPECT_FLOAT_EQ(mModel.mParams[kLoopStart].value, 2.0f / 31.0f);
    }
    {
        // A bipolar function resets to its centre line when no reset level is given.
        constexpr int kBipolarParam = 20;
        mModel.mParams[kBipolarParam].value = 0.6f;
        auto& editor = Editor("", Param(kBipolarParam, "bipolar"));
        CallSlot<>(editor, "Clear");
        ASSERT_EQ(editor.GetPoints().size(), 1u);
        EXPECT_FLOAT_EQ(editor.GetPoints()[0].y, 0.5f);
    }
    {
        // Doubling 17 points would pass the limit of 32: nothing changes.
        auto& editor = Editor();
        std::vector<float> many;
        for (int i = 0; i < 17; ++i)
            many.insert(many.end(), {static_cast<float>(i) / 17.0f, 0.5f, 0.5f});
        Load(editor, StoredFunctionBlock(17, many));
        Edits().clear();
        CallSlot<>(editor, "DoubleCurve");
        EXPECT_EQ(editor.GetPoints().size(), 17u);
        EXPECT_TRUE(Edits().empty());
    }
    {
        // The grid role's value names are the column counts; its value picks one.
        constexpr int kColumns = 21;
        mModel.mParams[kColumns].items = {"4", "8", "12"};
        mModel.mParams[kColumns].discrete = true;
        auto& editor = Editor("", Param(kColumns, "horizontal-grid"));
        mModel.Change(kColumns, 0.5f);
        EXPECT_EQ(editor.GetPoints().GetGridX(), 8u);
        mModel.Change(kColumns, 1.0f);
        EXPECT_EQ(editor.GetPoints().GetGridX(), 12u);
    }
    {
        // A selection holding both ends of a one-shot function keeps those ends.
        auto& editor = Editor(R"(edge-continuity="false")");
        Load(editor, StoredFunctionBlock(
                         4, {0.0f, 0.5f, 0.5f, 0.4f, 0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f}));
        DeclarativeUI::MouseEventSpec band;
        band.mX = static_cast<float>(kWidth - 1);
        band.mY = static_cast<float>(kHeight - 1);
        band.mMouseDownX = 1.0f;
        band.mMouseDownY = 1.0f;
        band.mEventComponent = &editor;
        band.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier;
        editor.mouseDrag(DeclarativeUI::MakeMouseEvent(band));
        ASSERT_EQ(editor.GetSelectedPoints().size(), 4u);
        editor.DeleteSelectedPoints();
        ASSERT_EQ(editor.GetPoints().size(), 2u);
        EXPECT_FLOAT_EQ(editor.GetPoints()[0].x, 0.0f);
        EXPECT_FLOAT_EQ(editor.GetPoints()[1].x, 1.0f);
        EXPECT_TRUE(editor.GetSelectedPoints().empty());
    }
}

TEST_F(ParamDataFunctionEditorTest, ModesAndStereoFeedbackRefuseMissingRoles)
{
    auto& plain = Editor();
    const auto messageOf = [](const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const std::exception& error)
        {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_NE(messageOf([&] { plain.SetFunctionMode(1); })
                  .find("[FunctionEditor] Must declare parameter sustain-point to use the envelope mode"),
              std::string::npos);
    auto& envelope = Editor("", Param(kSustain, "sustain-point"));
    EXPECT_NO_THROW(envelope.SetFunctionMode(1));
    EXPECT_NE(messageOf([&] { envelope.SetFunctionMode(2); })
                  .find("[FunctionEditor] Must declare parameters sustain-point and loopstart-point to use "
                        "the loopable envelope mode"),
              std::string::npos);
    EXPECT_EQ(envelope.GetFunctionMode(), FunctionEditor::Mode::Envelope) << "a refused mode changes nothing";
    const std::string element =
        R"(<paramdata-functioneditor title="st" x="0" y="0" w="50" h="50" stereo-feedback="true">)";
    EXPECT_NE(BuildErrorOf(element + "</paramdata-functioneditor>")
                  .find("Mandatory param feedback-phase-additional not found "),
              std::string::npos);
    EXPECT_NE(
        BuildErrorOf(element + Param(kPhase2, "feedback-phase-additional") + "</paramdata-functioneditor>")
            .find("Mandatory param feedback-next-segment-index-additional not found "),
        std::string::npos);
}

TEST_F(ParamDataFunctionEditorTest, ThePinsShowOnlyForALoopableEnvelopeAtTheirPoints)
{
    mModel.Discrete(kSustain, 32);
    mModel.Discrete(kLoopStart, 32);
    auto& editor = Editor("", Param(kSustain, "sustain-point") + Param(kLoopStart, "loopstart-point"));
    Load(editor, StoredFunctionBlock(3, {0.1f, 0.2f, 0.5f, 0.5f, 0.4f, 0.5f, 0.9f, 0.8f, 0.5f}));
    LooperPin& start = Pin(editor, "StartPin");
    LooperPin& end = Pin(editor, "EndPin");
    // A plain function has no loop to mark, from the first layout on.
    EXPECT_FALSE(start.isVisible());
    EXPECT_FALSE(end.isVisible());
    editor.SetFunctionMode(2);
    editor.SetSustainIndex(2);
    editor.SetLoopStartIndex(1);
    EXPECT_TRUE(start.isVisible());
    EXPECT_TRUE(end.isVisible());
    // Pins a fraction of the usable height (100 pixels) square, the start right of its point,
    // the end left of its point, on the top margin.
    EXPECT_EQ(start.getBounds(), juce::Rectangle<int>(8 + 100, 8, 7, 7));
    EXPECT_EQ(end.getBounds(), juce::Rectangle<int>(8 + 180 - 7, 8, 7, 7));
    editor.SetFunctionMode(0);
    EXPECT_FALSE(start.isVisible());
}

TEST_F(ParamDataFunctionEditorTest, DeletingAPointKeepsTheLoopOnItsPoints)
{
    mModel.Discrete(kSustain, 32);
    mModel.Discrete(kLoopStart, 32);
    struct Case
    {
        unsigned sustain;
        unsigned loopStart;
        std::size_t deleted;
        unsigned wantSustain;
        unsigned wantLoopStart;
    };
    const Case cases[] = {
        {3, 2, 0, 2, 1}, // both after the deleted point: each down by one
        {3, 2, 1, 2, 1}, {3, 1, 0, 2, 0},
        {3, 2, 2, 2, 1}, // the loop start's point: the loop starts at the point before
        {3, 2, 3, 3, 2}, // the loop end's point: the loop ends at the next one
        {3, 2, 4, 3, 2}, // after the loop: nothing moves
    };
    for (const Case& c : cases)
    {
        auto& editor = Editor("", Param(kSustain, "sustain-point") + Param(kLoopStart, "loopstart-point"));
        Load(editor, StoredFunctionBlock(5, {0.1f, 0.5f, 0.5f, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.7f, 0.5f,
                                             0.5f, 0.9f, 0.5f, 0.5f}));
        editor.SetFunctionMode(2);
        editor.SetSustainIndex(c.sustain);
        editor.SetLoopStartIndex(c.loopStart);
        editor.DeletePoint(c.deleted);
        const std::string label = std::to_string(c.sustain) + "/" + std::to_string(c.loopStart) +
                                  " deleting " + std::to_string(c.deleted);
        ASSERT_EQ(editor.GetPoints().size(), 4u) << label;
        EXPECT_EQ(editor.GetSustainIndex(), c.wantSustain) << label;
        EXPECT_EQ(editor.GetLoopStartIndex(), c.wantLoopStart) << label;
        EXPECT_FLOAT_EQ(mModel.mParams[kSustain].value, static_cast<float>(c.wantSustain) / 31.0f) << label;
        EXPECT_FLOAT_EQ(mModel.mParams[kLoopStart].value, static_cast<float>(c.wantLoopStart) / 31.0f)
            << label;
    }
}

TEST_F(ParamDataFunctionEditorTest, DraggingAPinMovesItsIndexToTheNearestPointWithinTheLoopRules)
{
    mModel.Discrete(kSustain, 32);
    mModel.Discrete(kLoopStart, 32);
    struct Case
    {
        const char* attributes;
        unsigned sustain;
        unsigned loopStart;
        const char* pin;
        int dx;
        unsigned wantLoopStart;
        unsigned wantSustain;
    };
    // Points at screen x 28, 88, 128 and 188; the start pin's left edge is on its point, the
    // end pin's (7 pixels wide) left of its point.
    const Case cases[] = {
        {"", 2, 1, "StartPin", -55, 0, 2}, // left edge 33: the nearest point is the first
        {"", 2, 1, "StartPin", 100, 1, 2}, // the loop start stays before the loop end
        {R"(support-empty-loop="1")", 2, 1, "StartPin", 100, 2, 2},
        {"", 2, 1, "EndPin", 67, 1, 2}, // the last point is no loop end
        {R"(loop-on-last-point="1")", 2, 1, "EndPin", 67, 1, 3},
        {"", 2, 1, "EndPin", -40, 1, 2}, // the loop end stays after the loop start
        // With the loop end on the first point the start pin's bound is no bound at all: the
        // start taken beyond the end takes the end along.
        {"", 0, 0, "StartPin", 40, 0, 1},
    };
    for (const Case& c : cases)
    {
        auto& editor =
            Editor(c.attributes, Param(kSustain, "sustain-point") + Param(kLoopStart, "loopstart-point"));
        Load(editor, StoredFunctionBlock(
                         4, {0.1f, 0.5f, 0.5f, 0.4f, 0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f}));
        editor.SetFunctionMode(2);
        editor.SetSustainIndex(c.sustain);
        editor.SetLoopStartIndex(c.loopStart);
        LooperPin& pin = Pin(editor, c.pin);
        pin.mouseDown(At(pin, 3.0f, 3.0f, 3.0f, 3.0f));
        pin.mouseDrag(At(pin, 3.0f + static_cast<float>(c.dx), 3.0f, 3.0f, 3.0f));
        pin.mouseUp(At(pin, 3.0f + static_cast<float>(c.dx), 3.0f, 3.0f, 3.0f));
        const std::string label = std::string(c.attributes) + " " + c.pin + " " + std::to_string(c.dx);
        EXPECT_EQ(editor.GetLoopStartIndex(), c.wantLoopStart) << label;
        EXPECT_EQ(editor.GetSustainIndex(), c.wantSustain) << label;
        EXPECT_FLOAT_EQ(mModel.mParams[kSustain].value, static_cast<float>(c.wantSustain) / 31.0f) << label;
    }
    // A lone point is the only place the loop end can go, whatever index it had before.
    for (const char* attributes : {"", R"(loop-on-last-point="1")"})
    {
        auto& single =
            Editor(attributes, Param(kSustain, "sustain-point") + Param(kLoopStart, "loopstart-point"));
        Load(single, StoredFunctionBlock(1, {0.5f, 0.5f, 0.5f}));
        single.SetFunctionMode(2);
        single.SetSustainIndex(2);
        LooperPin& pin = Pin(single, "EndPin");
        pin.mouseDown(At(pin, 3.0f, 3.0f, 3.0f, 3.0f));
        pin.mouseDrag(At(pin, 60.0f, 3.0f, 3.0f, 3.0f));
        pin.mouseUp(At(pin, 60.0f, 3.0f, 3.0f, 3.0f));
        EXPECT_EQ(single.GetSustainIndex(), 0u) << attributes;
        EXPECT_EQ(single.GetLoopStartIndex(), 0u) << attributes;
        EXPECT_FLOAT_EQ(mModel.mParams[kSustain].value, 0.0f) << attributes;
    }
    // While one pin is held the other one's drag is ignored.
    auto& editor = Editor("", Param(kSustain, "sustain-point") + Param(kLoopStart, "loopstart-point"));
    Load(editor,
         StoredFunctionBlock(4, {0.1f, 0.5f, 0.5f, 0.4f, 0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f}));
    editor.SetFunctionMode(2);
    editor.SetSustainIndex(2);
    editor.SetLoopStartIndex(1);
    LooperPin& start = Pin(editor, "StartPin");
    LooperPin& end = Pin(editor, "EndPin");
    start.mouseDown(At(start, 3.0f, 3.0f, 3.0f, 3.0f));
    end.mouseDown(At(end, 3.0f, 3.0f, 3.0f, 3.0f));
    end.mouseDrag(At(end, 70.0f, 3.0f, 3.0f, 3.0f));
    EXPECT_EQ(editor.GetSustainIndex(), 2u);
    end.mouseUp(At(end, 70.0f, 3.0f, 3.0f, 3.0f));
    start.mouseDrag(At(start, -52.0f, 3.0f, 3.0f, 3.0f));
    EXPECT_EQ(editor.GetLoopStartIndex(), 0u) << "the held pin still drags";
}

TEST_F(ParamDataFunctionEditorTest, ColourSlotsReadTheirTextAsAHexNumber)
{
    auto& editor = Editor();
    Load(editor, StoredFunctionBlock(2, {0.25f, 0.5f, 0.5f, 0.75f, 0.5f, 0.5f}));
    const auto handleColour = [&] { return editor.GetPoints()[0].segment->GetColour(); };
    const auto outline = [&] { return editor.GetPoints()[1].point->GetStyle().mColour; };
    struct Case
    {
        const char* text;
        juce::Colour want;
    };
    // A text that is no hexadecimal number gives the widgets' unset colour, transparent white.
    const Case cases[] = {{"80FF8000", juce::Colour(0x80FF8000u)},
                          {"0xFF102030", juce::Colour(0xFF102030u)},
                          {"red", juce::Colour(0x00FFFFFFu)}};
    for (const Case& c : cases)
    {
        CallSlot<const std::string&>(editor, "SetCurveColor", std::string(c.text));
        EXPECT_EQ(handleColour(), c.want) << c.text;
        CallSlot<const std::string&>(editor, "SetPointColor", std::string(c.text));
        EXPECT_EQ(outline(), c.want) << c.text;
    }
}

TEST_F(ParamDataFunctionEditorTest, PaintsStepsAcrossTheColumnsDragged)
{
    // 16 columns of 12.5 pixels from x = 8; the limit leaves room for three painted cells.
    mModel.Discrete(kDrawMode, 4, 1.0f / 3.0f);
    auto& editor = Editor(R"(points-limit="12")", Param(kDrawMode, "draw-mode"));
    editor.UpdateViewFromModel(kDrawMode);
    EXPECT_EQ(editor.GetDrawMode(), 1);
    EXPECT_NE(editor.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::CrosshairCursor)) << "the pencil";
    Load(editor, StoredFunctionBlock(0, {}));
    const auto column = [](int k) { return 8.0f + 12.5f * static_cast<float>(k) + 5.0f; };
    editor.mouseDown(At(editor, column(2), 58.0f, column(2), 58.0f));
    const FunctionPoints& points = editor.GetPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[1].x, 0.125f);
    EXPECT_FLOAT_EQ(points[1].y, 0.5f);
    // A quick drag to column 5 paints 3, 4 and 5 too, each cell at the new level.
    editor.mouseDrag(At(editor, column(5), 33.0f, column(2), 58.0f));
    ASSERT_EQ(points.size(), 10u);
    EXPECT_FLOAT_EQ(points[4].x, 0.25f);
    EXPECT_FLOAT_EQ(points[4].y, 0.75f);
    EXPECT_FLOAT_EQ(points[9].x, 0.375f);
    EXPECT_FLOAT_EQ(points[9].y, 0.0f);
    std::uint32_t count = 0;
    std::memcpy(&count, Stored().data(), sizeof count);
    EXPECT_EQ(count, 10u);
    // Within four points of the limit, dragging only changes the levels.
    editor.mouseDrag(At(editor, column(9), 8.0f, column(2), 58.0f));
    EXPECT_EQ(points.size(), 10u);
    editor.mouseUp(At(editor, column(9), 8.0f, column(2), 58.0f));
}

TEST_F(ParamDataFunctionEditorTest, RepaintingACellFlattensItWithItsHandlesOnTheStep)
{
    // Column 2 spans x 0.125 .. 0.1875 (screen 33 .. 45.5); y 58 is level 0.5.
    mModel.Discrete(kDrawMode, 4, 1.0f / 3.0f);
    auto& editor = Editor("", Param(kDrawMode, "draw-mode"));
    editor.UpdateViewFromModel(kDrawMode);
    Load(editor, StoredFunctionBlock(0, {}));
    const FunctionPoints& points = editor.GetPoints();
    const float x = 38.0f;
    // The handle of the step's top segment (from its inner left point) sits at the step's level.
    const auto topHandleY = [&]
    {
        const BendableSegment& handle = *points[1].segment;
        return handle.getY() + handle.getHeight() / 2;
    };
    const auto paint = [&](float y)
    {
        editor.mouseDown(At(editor, x, y, x, y));
        editor.mouseUp(At(editor, x, y, x, y));
    };
    editor.mouseDown(At(editor, x, 58.0f, x, 58.0f));
    ASSERT_EQ(points.size(), 4u);
    // Moving within the cell during the gesture only changes the level.
    editor.mouseDrag(At(editor, x, 33.0f, x, 58.0f));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[2].screenY, 33.0f);
    EXPECT_EQ(topHandleY(), 33) << "same gesture";
    editor.mouseUp(At(editor, x, 33.0f, x, 58.0f));
    // A new gesture over the painted cell takes the new level, adding nothing.
    paint(83.0f);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[1].screenY, 83.0f);
    EXPECT_EQ(topHandleY(), 83) << "new gesture";
    // A point added inside the cell goes when the cell is painted again.
    mModel.Change(kDrawMode, 0.0f);
    paint(20.0f);
    ASSERT_EQ(points.size(), 5u);
    mModel.Change(kDrawMode, 1.0f / 3.0f);
    paint(58.0f);
    ASSERT_EQ(points.size(), 4u);
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(points[i].x <= 0.125f || points[i].x >= 0.1875f) << i;
    EXPECT_FLOAT_EQ(points[2].screenY, 58.0f);
    EXPECT_EQ(topHandleY(), 58);
    std::uint32_t count = 0;
    std::memcpy(&count, Stored().data(), sizeof count);
    EXPECT_EQ(count, 4u);
}

TEST_F(ParamDataFunctionEditorTest, SelectsWithTheRubberBandAndDragsTheSelectionTogether)
{
    const juce::Colour rest{0xFF101010u};
    const juce::Colour pressed{0xFFE0E0E0u};
    auto& editor =
        Editor(R"(unselected-fill-point-color="0xFF101010" selected-fill-point-color="0xFFE0E0E0")");
    // Points at screen x 28, 108 and 188, all at y 58.
    Load(editor, StoredFunctionBlock(3, {0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f}));
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = 120.0f;
    spec.mY = 80.0f;
    spec.mMouseDownX = 10.0f;
    spec.mMouseDownY = 20.0f;
    spec.mEventComponent = &editor;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier;
    editor.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
    ASSERT_EQ(editor.GetSelectedPoints().size(), 2u);
    EXPECT_EQ(editor.GetPoints()[0].point->GetIndex(), 0);
    EXPECT_TRUE(editor.GetPoints()[1].point->IsCircled());
    EXPECT_FALSE(editor.GetPoints()[2].point->IsCircled());
    // Dragging one selected point moves the other by the same amount.
    auto& first = *editor.GetPoints()[0].point;
    first.mouseDown(At(first, 8.0f, 8.0f, 8.0f, 8.0f));
    first.mouseDrag(At(first, 8.0f, 28.0f, 8.0f, 8.0f));
    EXPECT_FLOAT_EQ(editor.GetPoints()[0].screenY, 78.0f);
    EXPECT_FLOAT_EQ(editor.GetPoints()[1].screenY, 78.0f);
    EXPECT_FLOAT_EQ(editor.GetPoints()[2].screenY, 58.0f);
    // The whole selection shows the pressed fill while it is dragged, and the rest fill after.
    EXPECT_EQ(editor.GetPoints()[0].point->GetStyle().mFillColour, pressed);
    EXPECT_EQ(editor.GetPoints()[1].point->GetStyle().mFillColour, pressed);
    EXPECT_EQ(editor.GetPoints()[2].point->GetStyle().mFillColour, rest);
    first.mouseUp(At(first, 8.0f, 28.0f, 8.0f, 8.0f));
    EXPECT_EQ(editor.GetPoints()[1].point->GetStyle().mFillColour, rest);
}

TEST_F(ParamDataFunctionEditorTest, AStepPaintedOverALoneSelectedPointLeavesNoStaleSelection)
{
    mModel.Discrete(kDrawMode, 4, 1.0f / 3.0f);
    auto& editor = Editor("", Param(kDrawMode, "draw-mode"));
    editor.UpdateViewFromModel(kDrawMode);
    // The default function: one point centred at (108, 108).
    Load(editor, StoredFunctionBlock(0, {}));
    ASSERT_EQ(editor.GetPoints().size(), 1u);
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = 120.0f;
    spec.mY = 115.0f;
    spec.mMouseDownX = 90.0f;
    spec.mMouseDownY = 90.0f;
    spec.mEventComponent = &editor;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier;
    editor.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
    ASSERT_EQ(editor.GetSelectedPoints().size(), 1u) << "the rubber band takes the lone point";
    // Ctrl let go while dragging: the step replaces the lone point with new ones.
    spec.mX = 50.0f;
    spec.mY = 58.0f;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
    editor.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
    ASSERT_EQ(editor.GetPoints().size(), 4u);
    // The selected point is gone: a later press must not clear it again.
    EXPECT_TRUE(editor.GetSelectedPoints().empty());
    editor.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
}

TEST_F(ParamDataFunctionEditorTest, ShiftInvertsTheSnappingOfADragAndCtrlNeverSnaps)
{
    constexpr int kSnap = 14;
    struct Case
    {
        float snap;
        juce::ModifierKeys::Flags modifier;
        int dx;
        float wantX;
    };
    // The middle point sits on the column line at x 108 (16 columns of 12.5 pixels); a drag of
    // 3 pixels ends within the snapping distance of that line (200 / 64 pixels), and so does a
    // fine (Ctrl) drag of 8 pixels, which moves a quarter of it.
    const Case cases[] = {{0.0f, juce::ModifierKeys::noModifiers, 3, 111.0f},
                          {0.0f, juce::ModifierKeys::shiftModifier, 3, 108.0f},
                          {1.0f, juce::ModifierKeys::noModifiers, 3, 108.0f},
                          {1.0f, juce::ModifierKeys::shiftModifier, 3, 111.0f},
                          {1.0f, juce::ModifierKeys::commandModifier, 8, 110.0f}};
    for (const Case& c : cases)
    {
        mModel.Change(kSnap, c.snap);
        auto& editor = Editor("", Param(kSnap, "snap-to-grid"));
        editor.UpdateViewFromModel(kSnap);
        Load(editor, StoredFunctionBlock(3, {0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f}));
        DraggablePoint& point = *editor.GetPoints()[1].point;
        point.mouseDown(At(point, 8.0f, 8.0f, 8.0f, 8.0f));
        DeclarativeUI::MouseEventSpec drag;
        drag.mX = 8.0f + static_cast<float>(c.dx);
        drag.mY = drag.mMouseDownX = drag.mMouseDownY = 8.0f;
        drag.mEventComponent = &point;
        drag.mModifiers = juce::ModifierKeys::leftButtonModifier | c.modifier;
        point.mouseDrag(DeclarativeUI::MakeMouseEvent(drag));
        const std::string label =
            "snap " + std::to_string(c.snap) + " modifier " + std::to_string(c.modifier);
        EXPECT_FLOAT_EQ(editor.GetPoints()[1].screenX, c.wantX) << label;
        point.mouseUp(DeclarativeUI::MakeMouseEvent(drag));
        EXPECT_EQ(editor.GetPoints().IsSnap(), c.snap >= 0.5f) << label << ": the parameter's snapping again";
    }
}

TEST_F(ParamDataFunctionEditorTest, ACtrlPressOnAPointTogglesItInTheSelection)
{
    const juce::Colour rest{0xFF101010u};
    const juce::Colour pressed{0xFFE0E0E0u};
    auto& editor =
        Editor(R"(unselected-fill-point-color="0xFF101010" selected-fill-point-color="0xFFE0E0E0" )"
               R"(selected-point-circle-around="1")");
    // Points at screen x 28, 108 and 188, all at y 58; the band selects the first two.
    Load(editor, StoredFunctionBlock(3, {0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f}));
    DeclarativeUI::MouseEventSpec band;
    band.mX = 120.0f;
    band.mY = 80.0f;
    band.mMouseDownX = 10.0f;
    band.mMouseDownY = 20.0f;
    band.mEventComponent = &editor;
    band.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier;
    editor.mouseDrag(DeclarativeUI::MakeMouseEvent(band));
    ASSERT_EQ(editor.GetSelectedPoints().size(), 2u);
    const auto ctrlPress = [](DraggablePoint& point)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = spec.mMouseDownX = 8.0f;
        spec.mY = spec.mMouseDownY = 8.0f;
        spec.mEventComponent = &point;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier;
        point.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
    };
    struct Case
    {
        std::size_t pressed;
        std::vector<bool> selected;
    };
    // A selected point leaves the selection, an unselected one joins it; while the
    // mouse is down the points of the selection show the pressed fill, the rest not.
    const Case cases[] = {{1, {true, false, false}}, {2, {true, false, true}}, {1, {true, true, true}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("Ctrl-press on point " + std::to_string(c.pressed));
        ctrlPress(*editor.GetPoints()[c.pressed].point);
        for (std::size_t i = 0; i < 3; ++i)
        {
            const DraggablePoint& point = *editor.GetPoints()[i].point;
            const bool inSelection =
                std::find(editor.GetSelectedPoints().begin(), editor.GetSelectedPoints().end(), &point) !=
                editor.GetSelectedPoints().end();
            EXPECT_EQ(inSelection, c.selected[i]) << "point " << i;
            EXPECT_EQ(point.IsCircled(), c.selected[i]) << "point " << i;
            EXPECT_EQ(point.GetStyle().mFillColour, c.selected[i] ? pressed : rest) << "point " << i;
        }
    }
}

TEST_F(ParamDataFunctionEditorTest, ADoubleClickDeletesAPointButAnEndOneOnlyOfALoopedFunction)
{
    struct Case
    {
        const char* attributes;
        std::size_t clicked;
        std::size_t wantCount;
    };
    const Case cases[] = {{R"(edge-continuity="0")", 0, 3},
                          {R"(edge-continuity="0")", 2, 3},
                          {R"(edge-continuity="0")", 1, 2},
                          {R"(edge-continuity="1")", 0, 2}};
    const auto doubleClick = [](DraggablePoint& point)
    { point.mouseDoubleClick(At(point, 8.0f, 8.0f, 8.0f, 8.0f)); };
    for (const Case& c : cases)
    {
        auto& editor = Editor(c.attributes);
        Load(editor, StoredFunctionBlock(3, {0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f}));
        doubleClick(*editor.GetPoints()[c.clicked].point);
        EXPECT_EQ(editor.GetPoints().size(), c.wantCount) << c.attributes << " point " << c.clicked;
        std::uint32_t count = 0;
        std::memcpy(&count, Stored().data(), sizeof count);
        EXPECT_EQ(count, c.wantCount) << "the stored function follows";
    }
    // Deleting a point outside the selection drops the selection; one of it keeps the rest.
    auto& editor = Editor();
    Load(editor,
         StoredFunctionBlock(4, {0.1f, 0.5f, 0.5f, 0.4f, 0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f}));
    DeclarativeUI::MouseEventSpec band;
    band.mX = 200.0f;
    band.mY = 80.0f;
    band.mMouseDownX = 80.0f;
    band.mMouseDownY = 20.0f;
    band.mEventComponent = &editor;
    band.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier;
    editor.mouseDrag(DeclarativeUI::MakeMouseEvent(band));
    ASSERT_EQ(editor.GetSelectedPoints().size(), 3u) << "the band takes the last three points";
    doubleClick(*editor.GetPoints()[3].point);
    EXPECT_EQ(editor.GetPoints().size(), 3u);
    EXPECT_EQ(editor.GetSelectedPoints().size(), 2u);
    doubleClick(*editor.GetPoints()[0].point);
    EXPECT_EQ(editor.GetPoints().size(), 2u);
    EXPECT_TRUE(editor.GetSelectedPoints().empty());
}

TEST_F(ParamDataFunctionEditorTest, DraggingASelectedHandleBendsEverySelectedSegmentAlike)
{
    auto& editor = Editor();
    // Three points on one level: every segment straight, the wrap segment included.
    Load(editor, StoredFunctionBlock(3, {0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f}));
    const auto press = [](BendableSegment& handle, int modifiers)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = spec.mMouseDownX = 4.0f;
        spec.mY = spec.mMouseDownY = 4.0f;
        spec.mEventComponent = &handle;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier | modifiers;
        handle.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
    };
    BendableSegment& first = *editor.GetPoints()[0].segment;
    BendableSegment& second = *editor.GetPoints()[1].segment;
    press(first, juce::ModifierKeys::commandModifier);
    press(second, juce::ModifierKeys::commandModifier);
    press(first, 0);
    first.mouseDrag(At(first, 4.0f, 24.0f, 4.0f, 4.0f));
    const FunctionPoints& points = editor.GetPoints();
    EXPECT_NE(points[0].segment->GetBend(), 0.0f);
    EXPECT_FLOAT_EQ(points[1].segment->GetBend(), points[0].segment->GetBend()) << "the selection follows";
    EXPECT_FLOAT_EQ(points[2].segment->GetBend(), 0.0f) << "a handle outside the selection stays";
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(points[i].curve, (1000.0f + points[i].segment->GetBend()) / 2000.0f) << i;
    // A plain press on a handle outside the selection drops it: the next drag bends that one alone.
    BendableSegment& wrap = *editor.GetPoints()[2].segment;
    const float bent = points[0].segment->GetBend();
    press(wrap, 0);
    wrap.mouseDrag(At(wrap, 4.0f, 24.0f, 4.0f, 4.0f));
    EXPECT_NE(points[2].segment->GetBend(), 0.0f);
    EXPECT_FLOAT_EQ(points[0].segment->GetBend(), bent);
    EXPECT_FLOAT_EQ(points[1].segment->GetBend(), bent);
}

TEST_F(ParamDataFunctionEditorTest, TheDeleteAndBackspaceKeysOfTheWindowDeleteTheSelectedPoints)
{
    auto& editor = Editor();
    EditorWindow window(*mRoot, editor);
    juce::Component& desktop = window.Get();
    ASSERT_TRUE(window.Show());
    juce::ComponentPeer* peer = desktop.getPeer();
    ASSERT_NE(peer, nullptr);
    struct Case
    {
        const char* what;
        int key;
        bool select;
        bool deletes;
    };
    // The key codes are the platform's, as the window delivers them.
    const Case cases[] = {{"Delete without a selection", juce::KeyPress::deleteKey, false, false},
                          {"Delete", juce::KeyPress::deleteKey, true, true},
                          {"Backspace", juce::KeyPress::backspaceKey, true, true},
                          {"another key", 'x', true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Points at screen x 28, 88, 128 and 188, all at y 58; the band takes the inner two.
        Load(editor, StoredFunctionBlock(
                         4, {0.1f, 0.5f, 0.5f, 0.4f, 0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f}));
        if (c.select)
        {
            DeclarativeUI::MouseEventSpec band;
            band.mX = 150.0f;
            band.mY = 90.0f;
            band.mMouseDownX = 60.0f;
            band.mMouseDownY = 20.0f;
            band.mEventComponent = &editor;
            band.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier;
            editor.mouseDrag(DeclarativeUI::MakeMouseEvent(band));
            editor.mouseUp(DeclarativeUI::MakeMouseEvent(band));
            ASSERT_EQ(editor.GetSelectedPoints().size(), 2u);
        }
        editor.grabKeyboardFocus();
        ASSERT_TRUE(editor.hasKeyboardFocus(false));
        EXPECT_EQ(peer->handleKeyPress(juce::KeyPress(c.key)), c.deletes) << "consumed";
        const FunctionPoints& points = editor.GetPoints();
        ASSERT_EQ(points.size(), c.deletes ? 2u : 4u);
        EXPECT_FLOAT_EQ(points[0].x, 0.1f);
        EXPECT_FLOAT_EQ(points[points.size() - 1].x, 0.9f);
        EXPECT_EQ(editor.GetSelectedPoints().size(), c.deletes || !c.select ? 0u : 2u);
    }
}

TEST_F(ParamDataFunctionEditorTest, ACtrlPressStartsNoPointButReachesTheListeners)
{
    struct PressListener : DeclarativeUI::ISmartComponentListener
    {
        PressListener() : ISmartComponentListener("presses") {}
        int presses = 0;
        void onSmartComponentMouseDown(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
        {
            ++presses;
        }
    } listener;
    auto& editor = Editor();
    Load(editor, StoredFunctionBlock(2, {0.0f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f}));
    editor.AddListener(&listener);
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = spec.mMouseDownX = 100.0f;
    spec.mY = spec.mMouseDownY = 30.0f;
    spec.mEventComponent = &editor;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier;
    editor.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
    EXPECT_EQ(editor.GetPoints().size(), 2u) << "a rubber band, not a new point";
    EXPECT_EQ(listener.presses, 1);
    editor.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    editor.RemoveListener(&listener);
}

TEST_F(ParamDataFunctionEditorTest, ContextMenusOfferWhatFitsAndApplyIt)
{
    auto& editor = Editor(R"(edge-continuity="false")", Param(kSustain, "sustain-point"));
    Load(editor, StoredFunctionBlock(3, {0.0f, 0.2f, 0.5f, 0.5f, 0.8f, 0.5f, 1.0f, 0.4f, 0.5f}));
    const auto texts = [](const std::vector<FunctionEditor::MenuItem>& items)
    {
        std::vector<std::string> out;
        for (const auto& item : items)
            out.push_back(std::to_string(item.id) + " " + item.text);
        return out;
    };
    EXPECT_EQ(texts(editor.BackgroundMenuItems()),
              (std::vector<std::string>{"1 Reset", "2 Duplicate", "3 Horizontal Flip", "4 Vertical Flip"}));
    EXPECT_TRUE(texts(editor.PointMenuItems(0)).empty()) << "an end point of a one-shot function";
    editor.SetFunctionMode(1);
    EXPECT_EQ(texts(editor.PointMenuItems(1)), (std::vector<std::string>{"1 Delete point", "4 Set sustain"}));
    editor.ApplyPointMenuResult(1, FunctionEditor::kPointMenuSustain);
    EXPECT_EQ(editor.GetSustainIndex(), 1u);
    int resets = 0;
    SignalOf<>(editor, "FunctionReset").connect([&resets] { ++resets; });
    editor.ApplyBackgroundMenuResult(FunctionEditor::kMenuReset);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(editor.GetPoints().size(), 2u);
    editor.ApplyBackgroundMenuResult(FunctionEditor::kMenuVerticalFlip);
    EXPECT_FLOAT_EQ(editor.GetPoints()[0].y, 1.0f);
}

TEST_F(ParamDataFunctionEditorTest, APointMenuChoiceDoesNothingOnceItsPointHasGone)
{
    auto& editor = Editor();
    const auto three = StoredFunctionBlock(3, {0.1f, 0.2f, 0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.4f, 0.5f});
    Load(editor, three);
    EditorWindow window(*mRoot, editor);
    ASSERT_TRUE(window.Show());
    juce::Component* menu = RightPressMenu(*editor.GetPoints()[1].point, {8.0f, 8.0f});
    ASSERT_NE(menu, nullptr);
    // A preset load rebuilds the points while "Delete point" is highlighted.
    menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    Load(editor, three);
    menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return !editor.IsMenuOpen(); }));
    EXPECT_EQ(editor.GetPoints().size(), 3u) << "the loaded points stay";
    EXPECT_TRUE(Edits().empty());
}

// Only the wrap segment of a one-shot function has no handle to bend. A
// reshape that reorders or adds points must leave every other segment's
// handle reachable, the first one after a horizontal flip included.
TEST_F(ParamDataFunctionEditorTest, AfterAReshapeEveryHandleButTheWrapOneShows)
{
    const struct
    {
        const char* attributes;
        int operation;
    } cases[] = {
        {R"(edge-continuity="false")", FunctionEditor::kMenuHorizontalFlip},
        {R"(edge-continuity="false")", FunctionEditor::kMenuDuplicate},
        {R"(edge-continuity="false")", FunctionEditor::kMenuVerticalFlip},
        {"", FunctionEditor::kMenuHorizontalFlip},
    };
    for (const auto& c : cases)
    {
        auto& editor = Editor(c.attributes);
        Load(editor, StoredFunctionBlock(3, {0.0f, 0.2f, 0.5f, 0.3f, 0.8f, 0.7f, 0.8f, 0.4f, 0.5f}));
        editor.ApplyBackgroundMenuResult(c.operation);
        const FunctionPoints& points = editor.GetPoints();
        const bool looped = points.IsLoop();
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i].segment->isVisible(), looped || i + 1 < points.size())
                << c.attributes << " operation " << c.operation << ", segment " << i << " of "
                << points.size();
    }
}

TEST_F(ParamDataFunctionEditorTest, TheCopyBlockChildFillsACopyToSubMenu)
{
    const auto submenu = [](const juce::PopupMenu& menu)
    {
        std::vector<std::string> items;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            if (it.getItem().subMenu != nullptr)
            {
                items.push_back(it.getItem().text.toStdString() + ":");
                for (juce::PopupMenu::MenuItemIterator sub(*it.getItem().subMenu); sub.next();)
                    items.push_back(std::to_string(sub.getItem().itemID) + " " +
                                    sub.getItem().text.toStdString());
            }
        return items;
    };
    EXPECT_TRUE(submenu(Editor().BuildBackgroundMenu()).empty()) << "no copy-block child, no sub-menu";
    auto& editor = Editor(
        "",
        R"(<copyblockcomp title="copy" x="0" y="0" w="20" h="20" index="2" nb-blocks="4" block-name="Shape" )"
        R"(use-letters="1"/>)");
    Load(editor, StoredFunctionBlock(3, {0.0f, 0.2f, 0.5f, 0.5f, 1.0f, 0.4f}));
    CopyBlockComponent* copy = editor.FindCopyBlock();
    ASSERT_NE(copy, nullptr);
    // Every block but the current one (B), numbered from 6: block name, space, label.
    EXPECT_EQ(submenu(editor.BuildBackgroundMenu()),
              (std::vector<std::string>{"Copy to:", "6 Shape A", "8 Shape C", "9 Shape D"}));
    std::vector<std::string> copies;
    boost::signals2::scoped_connection connection = copy->mPerformCopyPaste.connect(
        [&copies](int source, int target)
        { copies.push_back(std::to_string(source) + "->" + std::to_string(target)); });
    const struct
    {
        int chosen;
        std::vector<std::string> copies;
    } cases[] = {{9, {"1->3"}}, {6, {"1->0"}}, {10, {}}, {0, {}}, {5, {}}};
    for (const auto& c : cases)
    {
        copies.clear();
        editor.ApplyBackgroundMenuResult(c.chosen);
        EXPECT_EQ(copies, c.copies) << "item " << c.chosen;
    }
    EXPECT_EQ(editor.GetPoints().size(), 3u) << "a copy leaves the shape alone";
}

/// The shared text-input pop-up: keeps the confirmation a browser leaves on it.
class RecordingTextInput : public DeclarativeUI::SmartComponent, public ITextInputPopup
{
public:
    RecordingTextInput() : SmartComponent("TextInputPopup") {}
    void SetTitle(const std::string& title, const std::string& /*icon*/) override { mTitle = title; }
    void SetInputText(const std::string& /*text*/) override {}
    void SetInputRestrictions(int /*maxLength*/, const std::string& /*allowed*/) override {}
    void SetValidateCallback(std::function<bool(const std::string&)> callback) override
    {
        mValidate = std::move(callback);
    }
    void SetCancelCallback(std::function<void()> /*callback*/) override {}
    void ShowInput() override { mShown = true; }
    void CloseInput() override { mShown = false; }

    std::string mTitle;
    bool mShown = false;
    std::function<bool(const std::string&)> mValidate;
};

TEST_F(ParamDataFunctionEditorTest, APresetBrowserChildSavesTheShapeAsXml)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("function-save-as-" + std::to_string(::getpid()));
    fs::create_directories(folder / "shapes");
    mRegistry.SetResourceFolder(folder.generic_string());
    RecordingTextInput input;
    mRegistry.GetComponents()["TextInputPopup"] = &input;
    const auto texts = [](const std::vector<FunctionEditor::MenuItem>& items)
    {
        std::vector<std::string> out;
        for (const FunctionEditor::MenuItem& item : items)
            out.push_back(item.text);
        return out;
    };
    EXPECT_EQ(texts(Editor().BackgroundMenuItems()),
              (std::vector<std::string>{"Reset", "Duplicate", "Horizontal Flip", "Vertical Flip"}))
        << "no browser child, no \"Save as...\"";
    // A browser without a "save_as" entry has no name pop-up: it takes no "Save as..." that would do nothing.
    auto& listing = Editor("", R"(<mini_file_browser title="listing" x="0" y="0" w="20" h="20" )"
                               R"(extension=".xml"><folder path="shapes"/></mini_file_browser>)");
    ASSERT_NE(listing.FindPresetBrowser(), nullptr);
    listing.FindPresetBrowser()->InitAfterAllGUILoaded();
    EXPECT_EQ(texts(listing.BackgroundMenuItems()),
              (std::vector<std::string>{"Reset", "Duplicate", "Horizontal Flip", "Vertical Flip"}));
    // The browser's own entry saves ".txt": the editor asks for ".xml" whatever the entry says.
    auto& editor = Editor("", R"(<mini_file_browser title="shapes" x="0" y="0" w="20" h="20" )"
                              R"(extension=".xml;.txt"><folder path="shapes"/>)"
                              R"(<save_as extension=".txt"/></mini_file_browser>)");
    MiniFileBrowser* browser = editor.FindPresetBrowser();
    ASSERT_NE(browser, nullptr);
    browser->InitAfterAllGUILoaded();
    EXPECT_EQ(
        texts(editor.BackgroundMenuItems()),
        (std::vector<std::string>{"Reset", "Duplicate", "Horizontal Flip", "Vertical Flip", "Save as..."}));
    editor.ApplyBackgroundMenuResult(FunctionEditor::kMenuSaveAs);
    EXPECT_TRUE(input.mShown);
    EXPECT_EQ(input.mTitle, "Save As");
    ASSERT_TRUE(input.mValidate);
    // The browser announces its new current file.
    DeclarativeUI::SignalSlotEntry pathChanged;
    ASSERT_TRUE(browser->GetSignal("FilePathChanged", pathChanged));
    std::vector<std::string> announced;
    boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(pathChanged.mValue)
        ->connect([&announced](const std::string& path) { announced.push_back(path); });
    EXPECT_TRUE(input.mValidate("curve"));
    EXPECT_EQ(announced, std::vector<std::string>{(folder / "shapes" / "curve.xml").generic_string()});
    mRegistry.GetComponents().erase("TextInputPopup");
    fs::remove_all(folder);
}

TEST_F(ParamDataFunctionEditorTest, InAWindowTheCopyToSubMenuListsTheOtherBlocks)
{
    auto& editor =
        Editor("", R"(<copyblockcomp title="copy" x="0" y="0" w="20" h="20" index="1" nb-blocks="3" )"
                   R"(block-name="Slot"/>)");
    Load(editor, StoredFunctionBlock(3, {0.0f, 0.2f, 0.5f, 0.5f, 1.0f, 0.4f}));
    EditorWindow window(*mRoot, editor);
    ASSERT_TRUE(window.Show());
    juce::Component* menu = RightPressMenu(editor, {100.0f, 50.0f});
    ASSERT_NE(menu, nullptr);
    juce::Desktop& screen = juce::Desktop::getInstance();
    const int menus = screen.getNumComponents();
    // Down to the fifth item ("Copy to") and right into its sub-menu.
    for (int i = 0; i < 5; ++i)
        menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu->keyPressed(juce::KeyPress(juce::KeyPress::rightKey));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return screen.getNumComponents() > menus; }));
    DeclarativeUI::Testing::PumpMessages(100);
    juce::Component* sub = screen.getComponent(screen.getNumComponents() - 1);
    const juce::Rectangle<int> both = menu->getScreenBounds().getUnion(sub->getScreenBounds());
    juce::Image shot(juce::Image::ARGB, both.getWidth(), both.getHeight(), true);
    {
        juce::Graphics g(shot);
        g.drawImageAt(menu->createComponentSnapshot(menu->getLocalBounds()), menu->getScreenX() - both.getX(),
                      menu->getScreenY() - both.getY());
        g.drawImageAt(sub->createComponentSnapshot(sub->getLocalBounds()), sub->getScreenX() - both.getX(),
                      sub->getScreenY() - both.getY());
    }
    SavePng(shot, "function_editor_copy_to_menu.png");
    EXPECT_GT(sub->getHeight(), 20) << "two blocks listed";
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    DeclarativeUI::Testing::PumpMessagesUntil([&] { return !editor.IsMenuOpen(); });
}

TEST_F(ParamDataFunctionEditorTest, ShowsThePlaybackPositionOnTheCurve)
{
    mModel.Discrete(kNextSegment, 8);
    auto& editor =
        Editor(R"(feedback-type="point" feedback-point-size="12" bg-color="0xFF000000")",
               Param(kPhase, "feedback-phase") + Param(kNextSegment, "feedback-next-segment-index"));
    // A straight rise from (58, 58) to (158, 8), and the wrap segment back down to 58 at 258.
    Load(editor, StoredFunctionBlock(2, {0.25f, 0.5f, 0.5f, 0.75f, 1.0f, 0.5f}));
    struct Case
    {
        int segment;
        float phase;
        bool valid;
        float x, y;
    };
    const Case cases[] = {
        {1, 0.5f, true, 108.0f, 33.0f},
        {2, 0.5f, true, 208.0f, 33.0f},
        {2, 0.75f, true, 233.0f - 200.0f, 45.5f}, // past the right edge: shown one period to the left
        {0, 0.5f, false, 0.0f, 0.0f},
        {3, 0.5f, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        mModel.Change(kPhase, c.phase);
        mModel.Change(kNextSegment, static_cast<float>(c.segment) / 7.0f);
        const auto at = editor.PlaybackPosition(0);
        ASSERT_EQ(at.has_value(), c.valid) << c.segment;
        if (!c.valid)
            continue;
        EXPECT_NEAR(at->x, c.x, 1e-3f) << c.segment << " " << c.phase;
        EXPECT_NEAR(at->y, c.y, 1e-3f) << c.segment << " " << c.phase;
    }
    // The "point" marker is a disc in the curve colour.
    mModel.Change(kPhase, 0.5f);
    mModel.Change(kNextSegment, 1.0f / 7.0f);
    const juce::Image image = editor.createComponentSnapshot(editor.getLocalBounds());
    EXPECT_EQ(image.getPixelAt(112, 33).getRed(), 255);
}

TEST_F(ParamDataFunctionEditorTest, StoresTheCurrentPresetPathBelowTheGuiFolder)
{
    mRegistry.SetGuiFolder("/opt/gui");
    auto& editor = Editor("", Param(kPresetPath, "current-preset-path"));
    EXPECT_EQ(editor.GetPresetBaseFolder(), "/opt/gui");
    mMixed.mData[kPresetPath].data.assign(256, 0); // a text block of the parameter's size
    CallSlot<const std::string&>(editor, "SetCurrentPresetRelativeToPresetRootFolder",
                                 std::string("lfo/Saw.xml"));
    const auto& data = mMixed.mData[kPresetPath].data;
    EXPECT_EQ(std::string(data.begin(), data.end()).c_str(), std::string("/opt/gui/lfo/Saw.xml"));
}

TEST_F(ParamDataFunctionEditorTest, RefusesAnUnknownFeedbackType)
{
    EXPECT_NE(
        BuildErrorOf(
            R"(<paramdata-functioneditor title="bad" x="0" y="0" w="50" h="50" feedback-type="Point"/>)")
            .find("[FunctionEditor] Unknown feedback type Point"),
        std::string::npos);
}

TEST_F(ParamDataFunctionEditorTest, DrawsTheGridAndTheCurve)
{
    auto& editor = Editor(R"(bg-color="0xFF202020" grid-color="0xFF505050" curve-color="0xFFFF0000")");
    Load(editor, StoredFunctionBlock(3, {0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.8f, 0.75f, 0.25f, 0.5f}));
    const juce::Image image = editor.createComponentSnapshot(editor.getLocalBounds());
    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile("function-editor.png");
    out.deleteFile();
    juce::FileOutputStream stream(out);
    juce::PNGImageFormat().writeImageToStream(image, stream);
    // The straight rise from (8, 108) to (108, 8) passes (58, 58) in the curve colour.
    const juce::Colour onCurve = image.getPixelAt(58, 58);
    EXPECT_GT(onCurve.getRed(), 150) << onCurve.toString();
    EXPECT_LT(onCurve.getGreen(), 100) << onCurve.toString();
    // Away from the curve, the background.
    EXPECT_LT(image.getPixelAt(30, 90).getRed(), 100);
}

TEST_F(ParamDataFunctionEditorTest, TheOpenGLPassDrawsACachedVertexListInAYUpSpace)
{
    mModel.Discrete(kNextSegment, 8);
    auto& editor =
        Editor("", Param(kPhase, "feedback-phase") + Param(kNextSegment, "feedback-next-segment-index"));
    // A straight rise from (8, 108) to (108, 8) on screen, then down to (158, 83).
    Load(editor, StoredFunctionBlock(3, {0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.8f, 0.75f, 0.25f, 0.5f}));
    ASSERT_TRUE(editor.IsPathDirty());
    editor.RebuildVertexList();
    EXPECT_FALSE(editor.IsPathDirty());
    const std::vector<float>& vertices = editor.GetVertexList();
    const auto count = static_cast<std::size_t>(editor.GetVertexCount());
    ASSERT_GT(count, 2u);
    ASSERT_EQ(vertices.size(), 2 * count + 128) << "zeros follow for the drawer's fixed-size reads";
    EXPECT_TRUE(std::all_of(vertices.begin() + static_cast<std::ptrdiff_t>(2 * count), vertices.end(),
                            [](float v) { return v == 0.0f; }));
    const auto has = [&](float x, float y)
    {
        for (std::size_t i = 0; i < count; ++i)
            if (std::abs(vertices[2 * i] - x) < 0.5f && std::abs(vertices[2 * i + 1] - y) < 0.5f)
                return true;
        return false;
    };
    EXPECT_TRUE(has(8.0f, 8.0f)) << "the first point, y counted from the bottom";
    EXPECT_TRUE(has(108.0f, 108.0f)) << "the top point";
    EXPECT_TRUE(has(158.0f, 33.0f));
    // The playback moves without a rebuild; an edit asks for one.
    mModel.Change(kPhase, 0.5f);
    mModel.Change(kNextSegment, 1.0f / 7.0f);
    EXPECT_FALSE(editor.IsPathDirty());
    editor.AddPointAt(190.0f, 50.0f, true);
    EXPECT_TRUE(editor.IsPathDirty());
}

TEST_F(ParamDataFunctionEditorTest, GivesTheTracerShaderItsValues)
{
    mModel.Discrete(kNextSegment, 8);
    mModel.Discrete(kNextSegment2, 8);
    const std::string playback =
        Param(kPhase, "feedback-phase") + Param(kNextSegment, "feedback-next-segment-index");
    const std::string second = Param(kPhase2, "feedback-phase-additional") +
                               Param(kNextSegment2, "feedback-next-segment-index-additional");
    struct Case
    {
        const char* attributes;
        int segment;
        float phase;
        int segment2;
        bool feedbackOn;
        float width, x0, x1;
        int type;
    };
    // Segment 1 runs from x 8 to 108, segment 2 from 108 to 158; a tenth of the 216-pixel width is 21.6.
    const Case cases[] = {
        {"", 0, 0.5f, 0, false, 21.6f, 0.0f, 0.0f, 0},
        {R"(feedback-width="5" feedback-type="vertical-bar")", 1, 0.5f, 0, true, 5.0f, 58.0f, 0.0f, 2},
        {R"(feedback-width="0.5" feedback-type="point")", 2, 0.25f, 0, true, 1.0f, 120.0f, 0.0f, 0},
        {R"(feedback-type="hard-scanner" stereo-feedback="true")", 2, 0.25f, 1, true, 21.6f, 120.0f, 70.0f,
         1},
    };
    for (const Case& c : cases)
    {
        const bool stereo = std::string(c.attributes).find("stereo") != std::string::npos;
        auto& editor = Editor(c.attributes, playback + (stereo ? second : ""));
        Load(editor, StoredFunctionBlock(3, {0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.8f, 0.75f, 0.25f, 0.5f}));
        mModel.Change(kPhase, c.phase);
        mModel.Change(kNextSegment, static_cast<float>(c.segment) / 7.0f);
        mModel.Change(kPhase2, 0.625f);
        mModel.Change(kNextSegment2, static_cast<float>(c.segment2) / 7.0f);
        const FunctionEditor::TracerValues v = editor.ComputeTracerValues();
        EXPECT_FLOAT_EQ(v.thickness, 2.4f) << c.attributes;
        EXPECT_FLOAT_EQ(v.glowSize, 6.0f) << c.attributes;
        EXPECT_FLOAT_EQ(v.marginBottom, 16.0f * 0.43f) << c.attributes;
        EXPECT_EQ(v.feedbackOn, c.feedbackOn) << c.attributes;
        EXPECT_NEAR(v.feedbackWidth, c.width, 1e-4f) << c.attributes;
        EXPECT_FLOAT_EQ(v.feedbackX0, c.x0) << c.attributes;
        EXPECT_FLOAT_EQ(v.feedbackX1, c.x1) << c.attributes;
        EXPECT_EQ(v.feedbackType, c.type) << c.attributes;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
