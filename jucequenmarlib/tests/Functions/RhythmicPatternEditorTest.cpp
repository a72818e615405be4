// The rhythmic pattern editor built by the node builder over its step
// buttons: the record shows the stored pattern from the start and follows
// clicks, pattern loads and length changes, the steps past the length are
// disabled and write nothing, and bad bindings are refused.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Editors/EditorWidgetsSupport.h"
#include "widgets/buttons/Button.h"
#include "widgets/functions/RhythmicPatternEditor.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kPattern = MixedModel::kFirstData;
constexpr int kLength = 5;
constexpr int kFloat = 6;
constexpr int kStepPitch = 20;

std::string Param(int id, const char* role)
{
    return "<multiple_params param=\"" + std::to_string(id) + "\" title=\"" + role + "\"/>";
}

class RhythmicPatternEditorTest : public EditorWidgetsFixture
{
protected:
    RhythmicPatternEditorTest()
    {
        mModel.mParams[kLength].items = {"4", "8", "16"};
        mModel.mParams[kLength].value = 0.5f; // 8 steps
    }

    static std::string Element(int steps, const std::string& params, const std::string& stepAttributes = "")
    {
        std::string children = params;
        for (int i = 0; i < steps; ++i)
            children += "<button title=\"rp_s" + std::to_string(i) + "\" x=\"" +
                        std::to_string(i * kStepPitch) + R"(" y="0" w="18" h="18" )" + stepAttributes + "/>";
        return R"(<rhythmic-pattern-editor title="rp" x="0" y="0" w="400" h="20">)" + children +
               "</rhythmic-pattern-editor>";
    }

    RhythmicPatternEditor& Editor(int steps = 16, const std::string& stepAttributes = "")
    {
        auto& editor = BuildNamed<RhythmicPatternEditor>(
            Element(steps, Param(kPattern, "pattern") + Param(kLength, "length"), stepAttributes), "rp");
        return editor;
    }

    Button& Step(int i) { return *dynamic_cast<Button*>(mRoot->FindChild("rp_s" + std::to_string(i), true)); }

    /// The stored pattern changed from outside (a preset load, say).
    void Load(RhythmicPatternEditor& editor, const std::vector<std::uint8_t>& block)
    {
        mMixed.mData[kPattern].data = block;
        editor.UpdateViewFromModel(kPattern);
    }

    static std::vector<std::uint8_t> Pattern(std::uint8_t length, const std::vector<int>& on)
    {
        std::vector<std::uint8_t> block(RhythmicPatternEditor::kRecordBytes, 0);
        block[0] = length;
        for (const int i : on)
            block[1 + static_cast<std::size_t>(i)] = 1;
        return block;
    }

    std::vector<std::string>& PatternEdits() { return mMixed.mData[kPattern].edits; }
};

TEST_F(RhythmicPatternEditorTest, RefusesBadBindings)
{
    mModel.mParams[kFloat].items = {};
    mModel.mParams[20].items = {"4", "eight"};
    struct Case
    {
        std::string params;
        std::string message;
    };
    const Case cases[] = {
        {Param(kLength, "length"), "rp: Missing required parameter pattern."},
        {Param(kFloat, "pattern") + Param(kLength, "length"),
         "[RhythmicPatternEditor] rp: needs to have a data parameter"},
        {Param(kPattern, "pattern") + Param(kFloat, "length"),
         "[RhythmicPatternEditor] rp: needs to have a discrete parameter for the pattern length"},
        {Param(kPattern, "pattern") + Param(20, "length"),
         "[RhythmicPatternEditor] rp: the length parameter must have integer discrete values"},
    };
    for (const Case& c : cases)
        EXPECT_NE(BuildErrorOf(Element(2, c.params)).find(c.message), std::string::npos) << c.message;
}

TEST_F(RhythmicPatternEditorTest, ReadsTheAllowedLengthsAndItsSteps)
{
    auto& editor = Editor(18);
    EXPECT_EQ(editor.GetAllowedLengths(), (std::vector<std::uint8_t>{4, 8, 16}));
    EXPECT_EQ(editor.GetStepCount(), 16u) << "the record has no room for more steps";
}

TEST_F(RhythmicPatternEditorTest, ClicksInsideTheLengthWriteTheRecord)
{
    // Steps that take the mouse while disabled can be set ahead past the length.
    auto& editor = Editor(16, R"(react-to-mouse-when-disabled="1")");
    Load(editor, Pattern(8, {0}));
    PatternEdits().clear();
    // Step 12 lies past the length: the record changes, nothing is written.
    Click(Step(12));
    EXPECT_EQ(editor.GetRecord()[13], 1);
    EXPECT_TRUE(PatternEdits().empty());
    // A click inside the length writes the whole record, step 12 with it.
    Click(Step(2));
    ASSERT_EQ(PatternEdits(), (std::vector<std::string>{"begin", "data", "end"})) << "one host gesture";
    EXPECT_EQ(mMixed.mData[kPattern].data, Pattern(8, {0, 2, 12}));
    Click(Step(2));
    EXPECT_EQ(mMixed.mData[kPattern].data, Pattern(8, {0, 12}));
}

TEST_F(RhythmicPatternEditorTest, ShowsTheStoredPatternWhenBuiltAndWritesNothingThen)
{
    // A pattern stored before the GUI opens (the plug-in's state, say).
    mMixed.mData[kPattern].data = Pattern(8, {1, 3, 12});
    auto& editor = Editor();
    EXPECT_TRUE(PatternEdits().empty()) << "opening the GUI writes nothing";
    EXPECT_FLOAT_EQ(mModel.mParams[kLength].value, 0.5f);
    const RhythmicPatternEditor::Record& record = editor.GetRecord();
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.end()), Pattern(8, {1, 3, 12}));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Step(i).GetToggleState(), i == 1 || i == 3 || i == 12) << "step " << i;

    // A click inside the stored length writes at once, keeping the stored steps.
    Click(Step(2));
    EXPECT_EQ(mMixed.mData[kPattern].data, Pattern(8, {1, 2, 3, 12}));
    // A length change keeps them too.
    mModel.Change(kLength, 1.0f);
    EXPECT_EQ(mMixed.mData[kPattern].data, Pattern(16, {1, 2, 3, 12}));
}

TEST_F(RhythmicPatternEditorTest, LoadsPatternsAndFollowsTheLength)
{
    auto& editor = Editor(6);
    // The stored length is allowed: the length parameter points at it.
    Load(editor, Pattern(4, {1, 3, 9}));
    EXPECT_FLOAT_EQ(mModel.mParams[kLength].value, 0.0f);
    EXPECT_TRUE(Step(1).GetToggleState());
    EXPECT_FALSE(Step(2).GetToggleState());
    EXPECT_TRUE(Step(3).GetToggleState());
    EXPECT_EQ(editor.GetRecord()[10], 1) << "a step without a button stays in the record";

    // Choosing the length already stored writes nothing.
    PatternEdits().clear();
    mModel.Change(kLength, 0.0f);
    EXPECT_TRUE(PatternEdits().empty());
    // A longer one is stored and enables the steps inside it.
    mModel.Change(kLength, 0.5f);
    EXPECT_EQ(mMixed.mData[kPattern].data, Pattern(8, {1, 3, 9}));
    EXPECT_TRUE(Step(5).isEnabled());
    // A shorter one disables the steps past it.
    mModel.Change(kLength, 0.0f);
    EXPECT_EQ(mMixed.mData[kPattern].data, Pattern(4, {1, 3, 9}));
    EXPECT_FALSE(Step(5).isEnabled());
    EXPECT_TRUE(Step(3).isEnabled());

    // A stored length that is not allowed takes the last one, which rewrites the record.
    Load(editor, Pattern(5, {0}));
    EXPECT_FLOAT_EQ(mModel.mParams[kLength].value, 1.0f);
    EXPECT_EQ(mMixed.mData[kPattern].data, Pattern(16, {0}));
    EXPECT_TRUE(Step(5).isEnabled()) << "the new length enables the steps again";
}

// Whatever brings a stored length (the GUI opening over a saved pattern, a
// preset loading one), only the steps inside it can be clicked: a step past
// it would toggle and write nothing.
TEST_F(RhythmicPatternEditorTest, OnlyTheStepsInsideTheStoredLengthAreEnabled)
{
    mMixed.mData[kPattern].data = Pattern(8, {1});
    auto& editor = Editor();
    const auto enabledCount = [this]
    {
        int count = 0;
        for (int i = 0; i < 16; ++i)
            if (Step(i).isEnabled())
                ++count;
        return count;
    };
    const auto firstDisabled = [this]
    {
        for (int i = 0; i < 16; ++i)
            if (!Step(i).isEnabled())
                return i;
        return 16;
    };
    EXPECT_EQ(enabledCount(), 8) << "opened over a pattern of 8 steps";
    EXPECT_EQ(firstDisabled(), 8);
    const struct
    {
        std::uint8_t length;
        float lengthValue;
    } loads[] = {{4, 0.0f}, {16, 1.0f}, {8, 0.5f}};
    for (const auto& load : loads)
    {
        Load(editor, Pattern(load.length, {1}));
        EXPECT_FLOAT_EQ(mModel.mParams[kLength].value, load.lengthValue) << int(load.length);
        EXPECT_EQ(enabledCount(), load.length) << "a loaded pattern of " << int(load.length);
        EXPECT_EQ(firstDisabled(), load.length) << int(load.length);
    }
}

TEST_F(RhythmicPatternEditorTest, KeepsOnlyWhatTheRecordHoldsOfLongBlocks)
{
    auto& editor = Editor(4);
    std::vector<std::uint8_t> block = Pattern(8, {0, 15});
    block.resize(400, 1);
    Load(editor, block);
    EXPECT_EQ(editor.GetRecord()[16], 1);
    EXPECT_TRUE(Step(0).GetToggleState());
    Load(editor, {});
    EXPECT_TRUE(Step(0).GetToggleState()) << "an empty block leaves the steps alone";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
