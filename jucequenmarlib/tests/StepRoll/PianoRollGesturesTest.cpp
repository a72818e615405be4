// The step roll's gestures through mouse and key events: clicks add and
// delete notes, edges resize them (in whole and half steps), the body moves
// them (copied with Alt), the top strip drags param1, the track-length
// handle moves the track end, a rubber band selects notes that then move
// together, free-draw paints one note per step, and the Delete and Ctrl+A keys.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StepRollSupport.h"
#include "basictools/tests/SingletonLogCapture.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

class PianoRollGesturesTest : public StepRollFixture
{
protected:
    /// A note written into the roll's model as the sequencer would.
    void Note(PianoRoll& roll, int row, int step, int last)
    {
        ASSERT_TRUE(roll.AddNote(row, step));
        ASSERT_TRUE(roll.SetNoteEnd(row, step, last));
    }
};

TEST_F(PianoRollGesturesTest, ClicksAddAndDeleteNotes)
{
    PianoRoll& roll = Roll();
    Gesture(roll, CellCentre(1, 2), {});
    EXPECT_FLOAT_EQ(Written(kState, 1, 2), 1.0f);
    // A click on the note's body tries a move of zero steps: nothing changes.
    Gesture(roll, CellCentre(1, 2), {});
    EXPECT_FLOAT_EQ(Written(kState, 1, 2), 1.0f);
    EXPECT_EQ(roll.GetMouseMode(), PianoRoll::kModeMove);
    Gesture(roll, CellCentre(1, 2), {}, kRight);
    EXPECT_FLOAT_EQ(Written(kState, 1, 2), 0.0f);
    // Dragging with the right button erases what it crosses, from the press on.
    Note(roll, 2, 0, 0);
    Note(roll, 2, 3, 4);
    Note(roll, 3, 6, 6);
    Gesture(roll, CellCentre(2, 0), {{25.0f, 26.0f}, CellCentre(2, 1), CellCentre(2, 4)}, kRight);
    EXPECT_FLOAT_EQ(Written(kState, 3, 6), 1.0f);
    EXPECT_FLOAT_EQ(Written(kState, 2, 0), 0.0f);
    EXPECT_FLOAT_EQ(Written(kState, 2, 3), 0.0f);
}

TEST_F(PianoRollGesturesTest, EdgesResizeTheNote)
{
    struct Case
    {
        const char* name;
        std::string attributes;
        int start, last;
        float pressX, dragX;
        int resultStart;
        float resultLength;
    };
    const std::vector<Case> cases = {
        {"right edge to step 5", "", 1, 2, 118.0f, 200.0f, 1, 5.0f},
        {"right edge past the grid", "", 6, 7, 318.0f, 400.0f, 6, 2.0f},
        {"right edge shortened to one step", "", 1, 3, 158.0f, 50.0f, 1, 1.0f},
        {"right edge in half steps", R"(length-in-half-steps="1")", 1, 2, 118.0f, 125.0f, 1, 2.5f},
        {"left edge to step 1", "", 3, 5, 122.0f, 45.0f, 1, 5.0f},
        {"left edge past the end", "", 3, 5, 122.0f, 310.0f, 5, 1.0f},
        {"resizing off moves instead", R"(enable-notes-resizing="0")", 1, 2, 118.0f, 200.0f, 4, 2.0f},
    };
    for (const Case& c : cases)
    {
        PianoRoll& roll = Roll(c.attributes);
        Note(roll, 0, c.start, c.last);
        Gesture(roll, {c.pressX, 6.0f}, {{c.dragX, 6.0f}});
        EXPECT_EQ(roll.FindNoteStart(0, c.resultStart), c.resultStart) << c.name;
        EXPECT_FLOAT_EQ(Written(kState, 0, c.resultStart), c.resultLength) << c.name;
    }
}

TEST_F(PianoRollGesturesTest, AHalfStepRightEdgeStopsAtTheLastStep)
{
    PianoRoll& roll = Roll(R"(length-in-half-steps="1")");
    // A note of 1.5 steps on the last two steps of row 1, and one at the start of row 2.
    std::vector<float> lengths(kRows * kSteps, 0.0f);
    lengths[1 * kSteps + 6] = 1.5f;
    lengths[2 * kSteps + 0] = 1.0f;
    mMixed.ChangeCurve(kState, lengths);
    // Its right edge dragged past the grid would end it at 8.5 steps: the release refuses it.
    Gesture(roll, {295.0f, 16.0f}, {{400.0f, 16.0f}});
    ASSERT_EQ(roll.GetMouseMode(), PianoRoll::kModeRightEdge);
    EXPECT_FLOAT_EQ(Written(kState, 1, 6), 1.5f);
    EXPECT_FLOAT_EQ(Written(kState, 2, 0), 1.0f) << "the next row's first note is kept";
    // Up to the last step it is still stretched.
    Gesture(roll, {295.0f, 16.0f}, {{300.0f, 16.0f}});
    EXPECT_FLOAT_EQ(Written(kState, 1, 6), 2.0f);
}

TEST_F(PianoRollGesturesTest, TheBodyMovesOrCopiesTheNote)
{
    PianoRoll& roll = Roll();
    Note(roll, 1, 2, 2);
    Gesture(roll, CellCentre(1, 2), {CellCentre(2, 4), CellCentre(3, 5)});
    EXPECT_FLOAT_EQ(Written(kState, 1, 2), 0.0f);
    EXPECT_FLOAT_EQ(Written(kState, 3, 5), 1.0f);
    Gesture(roll, CellCentre(3, 5), {CellCentre(0, 7)}, kLeft | juce::ModifierKeys::altModifier);
    EXPECT_FLOAT_EQ(Written(kState, 3, 5), 1.0f);
    EXPECT_FLOAT_EQ(Written(kState, 0, 7), 1.0f);
    // A move past the right end stops where the note still fits.
    Note(roll, 2, 0, 1);
    Gesture(roll, CellCentre(2, 0), {{400.0f, 25.0f}});
    EXPECT_FLOAT_EQ(Written(kState, 2, 6), 2.0f);
}

TEST_F(PianoRollGesturesTest, TheTopStripDragsParam1AndParam2WithShift)
{
    PianoRoll& roll = Roll();
    Note(roll, 1, 2, 3);
    Gesture(roll, {100.0f, 11.0f}, {{100.0f, -39.0f}});
    EXPECT_FLOAT_EQ(Written(kParam1, 1, 2), 0.2f);
    EXPECT_FLOAT_EQ(Written(kParam1, 1, 3), 0.2f);
    // Dragging down lowers the value from where it stands.
    Gesture(roll, {100.0f, 11.0f}, {{100.0f, 36.0f}});
    EXPECT_NEAR(Written(kParam1, 1, 2), 0.1f, 1e-6);
}

TEST_F(PianoRollGesturesTest, TheTrackLengthHandleMovesTheTrackEnd)
{
    PianoRoll& roll = Roll("", Roles() + Role(kTrackLengthData, "TrackLength"));
    Gesture(roll, {310.0f, 5.0f}, {{150.0f, 5.0f}});
    EXPECT_EQ(mMixed.Curve(kTrackLengthData), std::vector<float>(kRows, 4.0f));
    // Left of half the first step the track is empty.
    Gesture(roll, {158.0f, 5.0f}, {{10.0f, 5.0f}});
    EXPECT_EQ(mMixed.Curve(kTrackLengthData), std::vector<float>(kRows, 0.0f));
}

TEST_F(PianoRollGesturesTest, TheTrackLengthDragIsLogged)
{
    const Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ngui debug\n");
    PianoRoll& roll = Roll("", Roles() + Role(kTrackLengthData, "TrackLength"));
    Gesture(roll, {310.0f, 15.0f}, {{150.0f, 15.0f}});
    const std::vector<std::string> messages = log.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "[PianoRoll Row 1]: Moving Track Length to 4"),
              messages.end());
}

TEST_F(PianoRollGesturesTest, AFloatTrackLengthIsWrittenInsideAHostGesture)
{
    mModel.Discrete(kTrackLengthFloat, kSteps, 1.0f);
    PianoRoll& roll = Roll("", Roles() + Role(kTrackLengthFloat, "TrackLength"));
    mModel.mParams[kTrackLengthFloat].edits.clear();
    Gesture(roll, {310.0f, 5.0f}, {{150.0f, 5.0f}});
    EXPECT_EQ(mModel.mParams[kTrackLengthFloat].edits,
              (std::vector<std::string>{"begin", "set 0.4285", "end"}));
}

TEST_F(PianoRollGesturesTest, AFloatTrackLengthKeepsTheFirstStepWhenDraggedToTheStart)
{
    mModel.Discrete(kTrackLengthFloat, kSteps, 1.0f);
    PianoRoll& roll = Roll("", Roles() + Role(kTrackLengthFloat, "TrackLength"));
    Gesture(roll, {310.0f, 5.0f}, {{10.0f, 5.0f}});
    // The parameter's first value is a one-step track: it has none for an empty one.
    EXPECT_FLOAT_EQ(mModel.mParams[kTrackLengthFloat].value, 0.0f);
    for (int row = 0; row < kRows; ++row)
        EXPECT_FLOAT_EQ(roll.GetTrackLength(row), 1.0f) << row;
}

TEST_F(PianoRollGesturesTest, ARubberBandSelectsNotesThatMoveTogether)
{
    PianoRoll& roll = Roll(R"(multi-select="1")");
    Note(roll, 0, 1, 1);
    Note(roll, 1, 2, 3);
    Note(roll, 3, 6, 6);
    Gesture(roll, CellCentre(0, 0), {CellCentre(1, 1), CellCentre(2, 3)});
    EXPECT_EQ(roll.GetSelection(), (std::vector<PianoRoll::Cell>{{0, 1}, {1, 2}}));
    EXPECT_EQ(roll.GetEditedCell(), PianoRoll::Cell(0, 1));
    EXPECT_EQ(roll.GetMouseMode(), PianoRoll::kModeNone);
    // Pressing a selected note and dragging moves the whole selection.
    Gesture(roll, CellCentre(1, 2), {CellCentre(1, 4)});
    EXPECT_FLOAT_EQ(Written(kState, 0, 3), 1.0f);
    EXPECT_FLOAT_EQ(Written(kState, 1, 4), 2.0f);
    EXPECT_FLOAT_EQ(Written(kState, 1, 2), 0.0f);
    EXPECT_EQ(roll.GetSelection(), (std::vector<PianoRoll::Cell>{{0, 3}, {1, 4}}));
    // A press outside every selected note only clears the selection.
    Gesture(roll, CellCentre(3, 0), {});
    EXPECT_TRUE(roll.GetSelection().empty());
    EXPECT_FLOAT_EQ(Written(kState, 3, 0), 0.0f);
}

// Selected notes that sit where others of the selection go all arrive:
// moving the selection never lets one of its notes overwrite another.
TEST_F(PianoRollGesturesTest, ASelectionMovedOntoItselfKeepsEveryNote)
{
    struct Placed
    {
        int row;
        int step;
        int length;
        bool operator==(const Placed& other) const
        {
            return row == other.row && step == other.step && length == other.length;
        }
    };
    struct Case
    {
        const char* name;
        Placed first;
        Placed second;
        PianoRoll::Cell target; // where the press on the first note is dragged
        std::vector<Placed> expected;
    };
    const Case cases[] = {
        {"right", {1, 1, 1}, {1, 2, 2}, {1, 2}, {{1, 2, 1}, {1, 3, 2}}},
        {"left", {1, 2, 1}, {1, 3, 2}, {1, 1}, {{1, 1, 1}, {1, 2, 2}}},
        {"down", {1, 1, 1}, {2, 1, 2}, {2, 1}, {{2, 1, 1}, {3, 1, 2}}},
        {"up", {1, 1, 1}, {2, 1, 2}, {0, 1}, {{0, 1, 1}, {1, 1, 2}}},
        {"down and right", {1, 1, 1}, {2, 2, 2}, {2, 2}, {{2, 2, 1}, {3, 3, 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PianoRoll& roll = Roll(R"(multi-select="1" enable-select-all="1")");
        for (const Placed& note : {c.first, c.second})
            Note(roll, note.row, note.step, note.step + note.length - 1);
        roll.keyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
        ASSERT_EQ(roll.GetSelection().size(), 2u);
        Gesture(roll, CellCentre(c.first.row, c.first.step), {CellCentre(c.target.first, c.target.second)});
        std::vector<Placed> notes;
        for (int row = 0; row < kRows; ++row)
            for (int step = 0; step < kSteps; ++step)
                if (const float length = Written(kState, row, step); length > 0.0f)
                    notes.push_back({row, step, static_cast<int>(length)});
        EXPECT_EQ(notes, c.expected);
        EXPECT_EQ(roll.GetSelection().size(), 2u);
    }
}

TEST_F(PianoRollGesturesTest, FreeDrawPaintsOneNotePerStep)
{
    PianoRoll& roll = Roll(R"(free-draw="1" max-steps-per-column="1")");
    Note(roll, 3, 2, 2);
    Gesture(roll, CellCentre(0, 0), {CellCentre(1, 1), CellCentre(2, 2), CellCentre(2, 3)});
    EXPECT_FLOAT_EQ(Written(kState, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(Written(kState, 2, 2), 1.0f);
    EXPECT_FLOAT_EQ(Written(kState, 3, 2), 0.0f);
    EXPECT_FLOAT_EQ(Written(kState, 2, 3), 1.0f);
}

TEST_F(PianoRollGesturesTest, TheEditedCellStaysOnlyWithShowSelectedStep)
{
    PianoRoll& shown = Roll();
    Gesture(shown, CellCentre(1, 2), {});
    EXPECT_EQ(shown.GetEditedCell(), PianoRoll::Cell(1, 2));
    EXPECT_FLOAT_EQ(shown.GetEditedLength(), 1.0f);
    PianoRoll& hidden = Roll(R"(show-selected-step="0")");
    Gesture(hidden, CellCentre(1, 2), {});
    EXPECT_EQ(hidden.GetEditedCell(), PianoRoll::Cell(-1, -1));
    EXPECT_FLOAT_EQ(hidden.GetEditedLength(), 0.0f);
}

TEST_F(PianoRollGesturesTest, DeleteAndSelectAllKeys)
{
    PianoRoll& plain = Roll();
    EXPECT_FALSE(plain.getWantsKeyboardFocus());
    Gesture(plain, CellCentre(1, 2), {});
    EXPECT_FALSE(plain.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));

    PianoRoll& roll = Roll(R"(enable-del-key="1" multi-select="1" enable-select-all="1")");
    EXPECT_TRUE(roll.getWantsKeyboardFocus());
    Gesture(roll, CellCentre(1, 2), {});
    EXPECT_TRUE(roll.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_FLOAT_EQ(Written(kState, 1, 2), 0.0f);
    EXPECT_FALSE(roll.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    Note(roll, 0, 0, 1);
    Note(roll, 3, 5, 5);
    EXPECT_FALSE(roll.keyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ(roll.GetSelection(), (std::vector<PianoRoll::Cell>{{0, 0}, {3, 5}}));
    EXPECT_TRUE(roll.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(WrittenLengths(), std::vector<float>(kRows * kSteps, 0.0f));
}

// A pattern that arrives from the parameters (a preset, an undo) replaces the
// notes a selection stood on: Delete must not remove the new pattern's notes.
TEST_F(PianoRollGesturesTest, ASelectionGoesWithThePatternItWasMadeOn)
{
    PianoRoll& roll = Roll(R"(enable-del-key="1" multi-select="1" enable-select-all="1")");
    Note(roll, 1, 0, 3);
    Note(roll, 2, 5, 5);
    roll.keyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
    ASSERT_EQ(roll.GetSelection(), (std::vector<PianoRoll::Cell>{{1, 0}, {2, 5}}));

    std::vector<float> lengths(kRows * kSteps, 0.0f);
    lengths[1 * kSteps + 0] = 1.0f; // starts where a selected note started
    lengths[2 * kSteps + 4] = 3.0f; // covers a selected cell of row 2 without starting there
    mMixed.ChangeCurve(kState, lengths);
    EXPECT_TRUE(roll.GetSelection().empty());
    roll.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey));
    EXPECT_EQ(WrittenLengths(), lengths) << "no note of the new pattern is deleted";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
