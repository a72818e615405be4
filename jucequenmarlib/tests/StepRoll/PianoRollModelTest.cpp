// The step roll's note model: finding, adding, deleting, moving and
// resizing notes under the polyphony limit and the free-draw rule, the
// track lengths and polyrhythm, the exchange with the data and float
// parameters, the edited-note signals and the refused descriptions.

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StepRollSupport.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class PianoRollModelTest : public StepRollFixture
{
};

TEST_F(PianoRollModelTest, FindsTheStartOfTheNoteCoveringACell)
{
    PianoRoll& roll = Roll();
    ASSERT_TRUE(roll.AddNote(1, 4));
    ASSERT_TRUE(roll.SetNoteEnd(1, 4, 6));
    struct Case
    {
        int row, step, start;
    };
    for (const Case& c : std::vector<Case>{{1, 4, 4},
                                           {1, 5, 4},
                                           {1, 6, 4},
                                           {1, 7, -1},
                                           {1, 3, -1},
                                           {0, 5, -1},
                                           {1, 8, -1},
                                           {-1, 4, -1},
                                           {4, 4, -1}})
        EXPECT_EQ(roll.FindNoteStart(c.row, c.step), c.start) << c.row << "," << c.step;
    ASSERT_TRUE(roll.SetNoteEndHalfStep(1, 4, 5.5f));
    EXPECT_FLOAT_EQ(roll.GetLength(1, 4), 2.5f);
    EXPECT_EQ(roll.FindNoteStartHalfStep(1, 6.0f), 4);
    EXPECT_EQ(roll.FindNoteStartHalfStep(1, 6.5f), -1);
    EXPECT_EQ(roll.FindNoteStartHalfStep(1, -0.5f), -1);
}

TEST_F(PianoRollModelTest, PolyphonyLimitCountsNotesStartingOnTheStep)
{
    PianoRoll& roll = Roll(R"(max-steps-per-column="2" param1-default-val="0.25" param2-default-val="0.75")");
    EXPECT_TRUE(roll.AddNote(0, 1));
    EXPECT_TRUE(roll.AddNote(1, 1));
    EXPECT_FALSE(roll.AddNote(2, 1));
    EXPECT_FLOAT_EQ(roll.GetLength(2, 1), 0.0f);
    // A note covering step 2 from step 1 does not count on step 2.
    ASSERT_TRUE(roll.SetNoteEnd(0, 1, 2));
    EXPECT_TRUE(roll.AddNote(2, 2));
    EXPECT_TRUE(roll.AddNote(3, 2));
    // Adding inside an existing note changes nothing.
    EXPECT_TRUE(roll.AddNote(0, 2));
    EXPECT_FLOAT_EQ(roll.GetLength(0, 1), 2.0f);
    EXPECT_FLOAT_EQ(roll.GetParam1(1, 1), 0.25f);
    EXPECT_FLOAT_EQ(roll.GetParam2(1, 1), 0.75f);
}

TEST_F(PianoRollModelTest, FreeDrawReplacesTheStepsNoteAndKeepsItsParam2)
{
    PianoRoll& roll = Roll(R"(free-draw="1" max-steps-per-column="1" param2-default-val="0.5")");
    ASSERT_TRUE(roll.AddNote(1, 3));
    roll.DragParam2(1, 3, 0.3f);
    ASSERT_TRUE(roll.AddNote(2, 3));
    EXPECT_FLOAT_EQ(roll.GetLength(1, 3), 0.0f);
    EXPECT_FLOAT_EQ(roll.GetLength(2, 3), 1.0f);
    EXPECT_FLOAT_EQ(roll.GetParam2(2, 3), 0.8f);
    // Free-draw param1 is the row over the note range.
    EXPECT_FLOAT_EQ(roll.GetParam1(2, 3), 2.0f / 127.0f);
}

TEST_F(PianoRollModelTest, DeleteResetsTheValuesAndUnselects)
{
    PianoRoll& roll = Roll(R"(param1-default-val="0.1" param2-default-val="0.2")");
    ASSERT_TRUE(roll.AddNote(0, 0));
    ASSERT_TRUE(roll.SetNoteEnd(0, 0, 2));
    roll.DragParam1(0, 0, 0.5f);
    EXPECT_FLOAT_EQ(roll.GetParam1(0, 2), 0.6f);
    EXPECT_TRUE(roll.DeleteNote(0, 2, true));
    EXPECT_FLOAT_EQ(roll.GetLength(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(roll.GetParam1(0, 0), 0.1f);
    EXPECT_FLOAT_EQ(roll.GetParam2(0, 0), 0.2f);
    EXPECT_EQ(roll.GetEditedCell(), PianoRoll::Cell(-1, -1));
    EXPECT_TRUE(roll.DeleteNote(3, 7, true));
}

TEST_F(PianoRollModelTest, MovingALeftEdgeCutsTheNoteBefore)
{
    PianoRoll& roll = Roll();
    roll.AddNote(0, 0);
    roll.SetNoteEnd(0, 0, 3);
    roll.AddNote(0, 5);
    roll.SetNoteEnd(0, 5, 6);
    roll.DragParam1(0, 5, 0.4f);
    ASSERT_TRUE(roll.MoveNoteStart(0, 5, 2));
    EXPECT_FLOAT_EQ(roll.GetLength(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(roll.GetLength(0, 2), 5.0f);
    EXPECT_FLOAT_EQ(roll.GetLength(0, 5), 0.0f);
    EXPECT_FLOAT_EQ(roll.GetParam1(0, 2), 0.4f);
    // Shortening past the end leaves the note; shortening within it moves the start.
    EXPECT_TRUE(roll.MoveNoteStart(0, 2, 7));
    EXPECT_FLOAT_EQ(roll.GetLength(0, 2), 5.0f);
    EXPECT_TRUE(roll.MoveNoteStart(0, 2, 4));
    EXPECT_FLOAT_EQ(roll.GetLength(0, 4), 3.0f);
    EXPECT_FLOAT_EQ(roll.GetLength(0, 2), 0.0f);
    EXPECT_FALSE(roll.MoveNoteStart(0, 4, 4));
    EXPECT_FALSE(roll.MoveNoteStart(0, 4, 8));
    EXPECT_FALSE(roll.MoveNoteStart(1, 4, 2));
}

TEST_F(PianoRollModelTest, MovingANoteReplacesOrCopies)
{
    PianoRoll& roll = Roll();
    roll.AddNote(0, 0);
    roll.SetNoteEnd(0, 0, 1);
    roll.DragParam1(0, 0, 0.7f);
    roll.AddNote(1, 3);
    roll.SetNoteEnd(1, 3, 4);
    ASSERT_TRUE(roll.MoveNote(0, 0, 1, 3, false, 0.0f));
    EXPECT_FLOAT_EQ(roll.GetLength(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(roll.GetLength(1, 3), 2.0f);
    EXPECT_FLOAT_EQ(roll.GetParam1(1, 3), 0.7f);
    EXPECT_FLOAT_EQ(roll.GetParam1(1, 4), 0.7f);
    ASSERT_TRUE(roll.MoveNote(1, 3, 2, 5, true, 0.0f));
    EXPECT_FLOAT_EQ(roll.GetLength(1, 3), 2.0f);
    EXPECT_FLOAT_EQ(roll.GetLength(2, 5), 2.0f);
    // A note of length 2 at step 6 does not fit at step 7.
    ASSERT_TRUE(roll.MoveNote(2, 5, 2, 6, false, 0.0f));
    EXPECT_TRUE(roll.MoveNote(2, 6, 2, 7, false, 0.0f));
    EXPECT_FLOAT_EQ(roll.GetLength(2, 6), 2.0f);
    EXPECT_FLOAT_EQ(roll.GetLength(2, 7), 0.0f);
    EXPECT_FALSE(roll.MoveNote(2, 6, 2, 6, false, 0.0f));
    EXPECT_FALSE(roll.MoveNote(2, 6, 4, 6, false, 0.0f));
    // A copy over the rest of its own source cuts the source, as it cuts any other note.
    roll.AddNote(3, 1);
    roll.SetNoteEnd(3, 1, 3);
    ASSERT_TRUE(roll.MoveNote(3, 1, 3, 2, true, 0.0f));
    EXPECT_FLOAT_EQ(roll.GetLength(3, 1), 1.0f);
    EXPECT_FLOAT_EQ(roll.GetLength(3, 2), 3.0f);
    EXPECT_EQ(roll.FindNoteStart(3, 3), 2);
}

TEST_F(PianoRollModelTest, TrackLengthsFollowThePolyrhythmSwitch)
{
    // With polyrhythm every per-row role is a data block of one float a row.
    PianoRoll& roll =
        Roll("", Role(kIsRunning, "IsRunning") + Role(kCurrentStepData, "PositionPointerCurrentStep") +
                     Role(kInStepData, "PositionPointerInStep") + Role(kState, "SequencerState") +
                     Role(kTrackLengthData, "TrackLength") + Role(kPolyrhythm, "SequencerPolyrhythm"));
    EXPECT_FALSE(roll.SetTrackLength(0, 9.0f));
    EXPECT_TRUE(roll.SetTrackLength(1, 5.0f));
    for (int row = 0; row < kRows; ++row)
        EXPECT_FLOAT_EQ(roll.GetTrackLength(row), 5.0f);
    mModel.Change(kPolyrhythm, 1.0f);
    ASSERT_TRUE(roll.IsPolyrhythm());
    EXPECT_TRUE(roll.SetTrackLength(2, 7.0f));
    EXPECT_TRUE(roll.SetTrackLength(3, 0.0f));
    EXPECT_FLOAT_EQ(roll.GetTrackLength(1), 5.0f);
    mModel.Change(kPolyrhythm, 0.0f);
    for (int row = 0; row < kRows; ++row)
        EXPECT_FLOAT_EQ(roll.GetTrackLength(row), 7.0f);
    EXPECT_EQ(mMixed.Curve(kTrackLengthData), std::vector<float>(kRows, 7.0f));
}

TEST_F(PianoRollModelTest, WritesTheGridsAndAFloatTrackLength)
{
    mModel.Discrete(kTrackLengthFloat, kSteps);
    PianoRoll& roll = Roll("", Roles() + Role(kTrackLengthFloat, "TrackLength"));
    roll.AddNote(2, 3);
    roll.DragParam1(2, 3, 0.5f);
    roll.SetTrackLength(0, 4.0f);
    roll.WriteModelToParams();
    EXPECT_FLOAT_EQ(Written(kState, 2, 3), 1.0f);
    EXPECT_FLOAT_EQ(Written(kParam1, 2, 3), 0.5f);
    EXPECT_FLOAT_EQ(mModel.mParams[kTrackLengthFloat].value, 3.0f / 7.0f);
    // A float track length reads back as its discrete index + 1, for every row.
    mModel.Change(kTrackLengthFloat, 5.0f / 7.0f);
    for (int row = 0; row < kRows; ++row)
        EXPECT_FLOAT_EQ(roll.GetTrackLength(row), 6.0f);
}

TEST_F(PianoRollModelTest, ReadsTheParametersItIsBoundTo)
{
    PianoRoll& roll = Roll("", Roles() + Role(kOnOff, "OnOff"));
    std::vector<float> lengths(kRows * kSteps, 0.0f);
    lengths[1 * kSteps + 2] = 3.0f;
    mMixed.ChangeCurve(kState, lengths);
    EXPECT_EQ(roll.FindNoteStart(1, 4), 2);
    // A block of another size is not copied.
    mMixed.ChangeCurve(kState, std::vector<float>(3, 1.0f));
    EXPECT_EQ(roll.FindNoteStart(1, 4), 2);
    mModel.Change(kIsRunning, 0.6f);
    EXPECT_TRUE(roll.IsRunning());
    mModel.Change(kOnOff, 0.2f);
    EXPECT_FALSE(roll.IsOn());

    std::vector<int> steps;
    SignalOf<int>(roll, "CurrentStepChanged").connect([&steps](int step) { steps.push_back(step); });
    mModel.Change(kCurrentStep, 3.0f / 7.0f);
    mModel.Change(kCurrentStep, 3.0f / 7.0f);
    mModel.Change(kCurrentStep, 1.0f);
    EXPECT_EQ(steps, (std::vector<int>{3, 7}));
    EXPECT_FLOAT_EQ(roll.GetCurrentStep(3), 7.0f);
}

TEST_F(PianoRollModelTest, StoredValuesThatAreNoNumbersAreReadInTheirRange)
{
    // Blocks as a preset or the engine sets them, with a NaN or an infinity
    // here and there: each such value is read inside its role's range, the
    // others as stored, and the next write stores what was read.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    PianoRoll& roll =
        Roll("", Role(kIsRunning, "IsRunning") + Role(kCurrentStepData, "PositionPointerCurrentStep") +
                     Role(kInStepData, "PositionPointerInStep") + Role(kState, "SequencerState") +
                     Role(kParam1, "SequencerParam1State") + Role(kParam2, "SequencerParam2State") +
                     Role(kTrackLengthData, "TrackLength"));
    const auto grid = [](std::vector<std::pair<int, float>> cells)
    {
        std::vector<float> values(kRows * kSteps, 0.0f);
        for (const auto& [cell, value] : cells)
            values[static_cast<std::size_t>(cell)] = value;
        return values;
    };
    struct Case
    {
        int id;
        std::vector<float> stored;
        std::vector<float> read;
    };
    // Lengths 0..steps (NaN: no note), values 0..1 (NaN: 0), track lengths
    // 0..steps (NaN: the whole track), play steps -1..steps-1 (NaN: none).
    const Case cases[] = {
        {kState, grid({{2 * kSteps, 3.0f}, {1 * kSteps + 2, inf}, {3 * kSteps + 5, nan}}),
         grid({{2 * kSteps, 3.0f}, {1 * kSteps + 2, 8.0f}})},
        {kParam1, grid({{2 * kSteps, 0.25f}, {1 * kSteps + 2, inf}, {5, -inf}}),
         grid({{2 * kSteps, 0.25f}, {1 * kSteps + 2, 1.0f}})},
        {kParam2, grid({{2 * kSteps, nan}, {1 * kSteps + 2, 0.75f}}), grid({{1 * kSteps + 2, 0.75f}})},
        {kTrackLengthData, {nan, inf, -inf, 5.0f}, {8.0f, 8.0f, 0.0f, 5.0f}},
        {kCurrentStepData, {nan, inf, -inf, 2.0f}, {-1.0f, 7.0f, -1.0f, 2.0f}},
    };
    std::vector<int> steps;
    SignalOf<int>(roll, "CurrentStepChanged").connect([&steps](int step) { steps.push_back(step); });
    mMixed.ChangeCurve(kCurrentStepData, std::vector<float>(kRows, 3.0f));
    for (const Case& c : cases)
        mMixed.ChangeCurve(c.id, c.stored);
    EXPECT_EQ(steps, (std::vector<int>{3, -1}));
    for (int row = 0; row < kRows; ++row)
    {
        const auto at = [row](const std::vector<float>& values, int step = 0)
        { return values[static_cast<std::size_t>(row * kSteps + step)]; };
        for (int step = 0; step < kSteps; ++step)
        {
            EXPECT_EQ(roll.GetLength(row, step), at(cases[0].read, step)) << row << "," << step;
            EXPECT_EQ(roll.GetParam1(row, step), at(cases[1].read, step)) << row << "," << step;
            EXPECT_EQ(roll.GetParam2(row, step), at(cases[2].read, step)) << row << "," << step;
        }
        EXPECT_EQ(roll.GetTrackLength(row), cases[3].read[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(roll.GetCurrentStep(row), cases[4].read[static_cast<std::size_t>(row)]) << row;
    }
    roll.WriteModelToParams();
    for (const Case& c : cases)
        if (c.id != kCurrentStepData)
            EXPECT_EQ(mMixed.Curve(c.id), c.read) << "written " << c.id;
}

TEST_F(PianoRollModelTest, ReportsTheEditedNote)
{
    PianoRoll& roll = Roll();
    std::vector<std::string> seen;
    SignalOf<const std::string&>(roll, "CurrentEditedStepInfo")
        .connect([&seen](const std::string& text) { seen.push_back(text); });
    SignalOf<int>(roll, "CurrentEditedNoteOn")
        .connect([&seen](int on) { seen.push_back("on " + std::to_string(on)); });
    SignalOf<double>(roll, "CurrentEditedLength")
        .connect([&seen](double v) { seen.push_back("length " + std::to_string(v).substr(0, 5)); });
    SignalOf<double>(roll, "CurrentEditedParam1")
        .connect([&seen](double v) { seen.push_back("p1 " + std::to_string(v).substr(0, 4)); });
    // No edited cell: the signals describe cell (0, 0).
    roll.NotifyEditedStep();
    EXPECT_EQ(seen, (std::vector<std::string>{"[0,0]", "on 0"}));
    seen.clear();
    Gesture(roll, CellCentre(2, 5), {});
    EXPECT_EQ(seen, (std::vector<std::string>{"[2,5]", "on 1", "length 0.125", "p1 0.00"}));
}

TEST_F(PianoRollModelTest, ValueSlotsEditTheSelectedOrHoveredNote)
{
    PianoRoll& roll = Roll(R"(edit="1")");
    CallSlot<int, float>(roll, "CurrentEditedLengthChanged", 0, 0.5f);
    EXPECT_EQ(mMixed.mData[kState].edits, std::vector<std::string>{});
    Gesture(roll, CellCentre(1, 1), {});
    ASSERT_EQ(roll.GetSelectedCell(), PianoRoll::Cell(1, 1));
    CallSlot<int, float>(roll, "CurrentEditedLengthChanged", 0, 0.25f);
    EXPECT_FLOAT_EQ(Written(kState, 1, 1), 2.0f);
    CallSlot<int, float>(roll, "CurrentEditedParam2Changed", 0, 0.9f);
    EXPECT_FLOAT_EQ(Written(kParam2, 1, 1), 0.9f);
    CallSlot<double, int>(roll, "Param1TrackChanged", 0.3, 1);
    for (int step = 0; step < kSteps; ++step)
        EXPECT_FLOAT_EQ(Written(kParam1, 1, step), 0.3f);
    CallSlot<double, int>(roll, "Param1TrackChanged", 0.3, 4);
}

TEST_F(PianoRollModelTest, ValueSlotsIgnoreValuesThatAreNotNumbers)
{
    PianoRoll& roll = Roll(R"(edit="1")");
    Gesture(roll, CellCentre(1, 1), {});
    ASSERT_EQ(roll.GetSelectedCell(), PianoRoll::Cell(1, 1));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (int id : {kState, kParam1, kParam2})
        mMixed.mData[id].edits.clear();
    CallSlot<int, float>(roll, "CurrentEditedLengthChanged", 0, nan);
    CallSlot<int, float>(roll, "CurrentEditedParam1Changed", 0, infinity);
    CallSlot<int, float>(roll, "CurrentEditedParam2Changed", 0, nan);
    CallSlot<double, int>(roll, "Param1TrackChanged", static_cast<double>(nan), 1);
    for (int id : {kState, kParam1, kParam2})
        EXPECT_EQ(mMixed.mData[id].edits, std::vector<std::string>{}) << id;
    EXPECT_FLOAT_EQ(roll.GetLength(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(roll.GetParam1(1, 3), 0.0f);
}

TEST_F(PianoRollModelTest, RefusesIncompleteOrMismatchedBindings)
{
    const std::string rollStart =
        R"(<pianoroll title="bad" x="0" y="0" w="80" h="40" rows-count="4" steps-count="8" )";
    struct Case
    {
        std::string attributes;
        std::string roles;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", Role(kIsRunning, "IsRunning") + Role(kState, "SequencerState"),
         "Piano Roll : unable to find mandatory parameter(s) : IsRunning, PositionPointerCurrentStep, "
         "PositionPointerInStep, SequencerState"},
        {"", Roles(false) + Role(kParam1 + 10, "SequencerParam1State"),
         "Piano Roll : Parameter SequencerParam1State expected size is 128"},
        {"", Roles() + Role(kPolyrhythm, "SequencerPolyrhythm"),
         "Piano Roll Polyrhythm : Parameter TrackLength mandatory"},
        {"", Roles() + Role(kTrackLengthFloat, "TrackLength") + Role(kPolyrhythm, "SequencerPolyrhythm"),
         "Piano Roll : Parameter TrackLength expected size is 16"},
        {"", Roles() + Role(kOnOff, "Tempo"), "bad : unsupported parameter Tempo"},
        {R"(free-draw="1" multi-select="1" max-steps-per-column="1")", Roles(),
         "bad : can't have both free-draw mode and multiselect"},
        {R"(free-draw="1")", Roles(), "bad : can't be both polyphonic and free-draw mode"},
    };
    for (const Case& c : cases)
    {
        SizeGrids(kRows, kSteps);
        const std::string error = BuildErrorOf(rollStart + c.attributes + ">" + c.roles + "</pianoroll>");
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A one-voice roll may draw freely.
    SizeGrids(kRows, kSteps);
    EXPECT_EQ(
        BuildErrorOf(rollStart + R"(free-draw="1" max-steps-per-column="1">)" + Roles() + "</pianoroll>"),
        "");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
