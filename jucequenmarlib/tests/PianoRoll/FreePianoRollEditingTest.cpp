// The free piano roll's editing operations on its model: snapping, moves and
// stretches, adding and deleting, legato, transposition, duplication and
// the keyboard nudges.

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "PianoRollModelSupport.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Editing = FreePianoRollEditing<1024>;

TEST(FreePianoRollEditingTest, SnapsToTheNoteLatticeOrTheStepLines)
{
    struct Case
    {
        float x, u, want;
    };
    const Case cases[] = {
        {0.5f, 0.3f, 0.7f},   {0.9f, 0.3f, 1.0f}, {0.2f, 0.3f, 0.0f}, {2.0f, 0.3f, 2.0f},
        {-0.5f, 0.3f, -0.3f}, {0.1f, 0.0f, 0.0f}, {0.6f, 0.0f, 1.0f}, {1.4f, 0.5f, 1.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Editing::SnapOffset(c.x, c.u), c.want, 1e-6f) << c.x << " from " << c.u;
}

TEST(FreePianoRollEditingTest, MovesSnapOnlyOnceTheDragIsEngaged)
{
    struct Case
    {
        float start;
        bool engaged;
        float dx;
        float want;
    };
    const Case cases[] = {
        {2.0f, false, 0.5f, 2.5f},  // a small move stays off the grid
        {2.0f, false, 0.1f, 2.0f},  // a tiny one snaps back
        {2.3f, true, 0.5f, 3.0f},   // engaged: onto the step line
        {2.3f, true, 0.9f, 3.3f},   // or by whole steps
        {2.0f, false, 1.6f, 4.0f},  // more than a step engages at once
        {30.0f, true, 5.0f, 31.0f}, // the track maximum holds the note
    };
    for (const Case& c : cases)
    {
        TestRoll roll;
        roll.Add(c.start, 1.0f, 60, true);
        roll.BeginGesture(0);
        roll.DragEngaged() = c.engaged;
        EXPECT_TRUE(roll.MoveSelection(c.dx, 0));
        EXPECT_NEAR(roll.Working()[0].start, c.want, 1e-5f) << c.start << " by " << c.dx;
    }
    TestRoll empty;
    empty.Add(1.0f, 1.0f, 60);
    empty.BeginGesture();
    EXPECT_FALSE(empty.MoveSelection(1.0f, 1)) << "nothing selected";
}

TEST(FreePianoRollEditingTest, MovesRowsWithinTheVisibleRowsAndQuantises)
{
    TestRoll roll(24, 32, 48);
    roll.SetScale(1); // major
    roll.Add(1.0f, 1.0f, 60, true);
    roll.Add(3.0f, 1.0f, 69, true);
    roll.BeginGesture(0);
    roll.MoveSelection(0.0f, 5); // 69 + 5 would leave the rows: limited to 71 - 69 = 2
    EXPECT_EQ(roll.Working()[0].rawPitch, 62);
    EXPECT_EQ(roll.Working()[1].rawPitch, 71);
    roll.BeginGesture(0);
    roll.MoveSelection(0.0f, 1); // 61 is not in the scale: shown as 60
    EXPECT_EQ(roll.Working()[0].rawPitch, 61);
    EXPECT_EQ(roll.Working()[0].pitch, 60);
}

TEST(FreePianoRollEditingTest, StretchesEdgesWithinTheTrackAndAMinimumLength)
{
    TestRoll roll;
    roll.Add(28.0f, 2.0f, 60, true);
    roll.Add(10.0f, 1.0f, 62, true);
    roll.BeginGesture(0);
    roll.DragEngaged() = true;
    roll.ResizeSelectionEnd(5.0f, true);
    EXPECT_FLOAT_EQ(roll.Working()[0].start + roll.Working()[0].length, 32.0f);
    EXPECT_FLOAT_EQ(roll.Working()[1].length, 6.0f);
    roll.BeginGesture(0);
    roll.ResizeSelectionEnd(-5.0f, true);
    EXPECT_FLOAT_EQ(roll.Working()[1].length, 0.1f) << "a note keeps a tenth of a step";
    roll.BeginGesture(1);
    roll.MoveSelectionStart(-12.0f);
    EXPECT_FLOAT_EQ(roll.Working()[1].start, 0.0f);
    EXPECT_FLOAT_EQ(roll.Working()[1].length, 11.0f) << "the right edge stays";
}

TEST(FreePianoRollEditingTest, VelocityDragsAreClampedToOneTo127)
{
    struct Case
    {
        int start;
        float dy;
        int want;
    };
    const Case cases[] = {{100, -10.0f, 127}, {100, 20.0f, 1}, {100, -1.0f, 108}, {64, 0.0f, 64}};
    for (const Case& c : cases)
    {
        TestRoll roll;
        roll.Add(0.0f, 1.0f, 60, true).velocity = static_cast<std::uint8_t>(c.start);
        roll.BeginGesture(0);
        roll.DragVelocity(c.dy, 300.0f);
        EXPECT_EQ(roll.Working()[0].velocity, c.want) << c.start << " by " << c.dy;
    }
}

TEST(FreePianoRollEditingTest, RubberBandInvertsTheSelectionAndWidensTheRange)
{
    TestRoll roll;
    roll.Add(1.0f, 1.0f, 60, true);
    roll.Add(2.0f, 1.0f, 61);
    roll.Add(6.0f, 1.0f, 61);
    roll.BeginGesture();
    roll.SelectInRect({0.5f, 60.0f, 2.0f, 2.0f});
    EXPECT_EQ(roll.Working()[0].flags, 0);
    EXPECT_EQ(roll.Working()[1].flags, FreeNoteFlags::kSelected);
    EXPECT_EQ(roll.Working()[2].flags, 0);
    EXPECT_EQ(roll.GetWorkingRange(), (FreeRange{1.0f, 3.0f})) << "whole steps around the band";
}

TEST(FreePianoRollEditingTest, AddsInScaleNotesAndReplacesOneInTheSameStep)
{
    TestRoll roll(24, 32, 48);
    roll.SetScale(1);
    EXPECT_FALSE(roll.AddNoteAt(3.5f, 13.0f)) << "61 is not in major";
    roll.Add(3.25f, 2.0f, 60).velocity = 30;
    EXPECT_TRUE(roll.AddNoteAt(3.7f, 12.4f));
    ASSERT_EQ(roll.Notes().count, 1u);
    EXPECT_EQ(roll.Notes()[0].start, 3.0f);
    EXPECT_EQ(roll.Notes()[0].length, 1.0f);
    EXPECT_EQ(roll.Notes()[0].velocity, 100);
    EXPECT_EQ(roll.GetRange(), (FreeRange{3.0f, 4.0f}));
    TestRoll full;
    for (int i = 0; i < 1024; ++i)
        full.Add(0.01f * static_cast<float>(i), 0.01f, 20);
    EXPECT_FALSE(full.AddNoteAt(5.0f, 60.0f)) << "a full list refuses additions";
}

TEST(FreePianoRollEditingTest, LegatoAndTranspositionAndClear)
{
    TestRoll roll(128, 32);
    roll.SetTrackLengthSteps(16);
    roll.Add(2.0f, 1.0f, 60, true);
    roll.ApplyLegato();
    EXPECT_FLOAT_EQ(roll.Notes()[0].length, 14.0f) << "no later note: to the track length";
    roll.Add(8.0f, 1.0f, 64);
    roll.Notes()[0].flags = 0;
    roll.ApplyLegato(); // nothing selected: every note, ended by the next
    EXPECT_FLOAT_EQ(roll.Notes()[0].length, 6.0f);
    EXPECT_FLOAT_EQ(roll.Notes()[1].length, 8.0f);
    EXPECT_EQ(roll.mTrackLengthValues.back(), 15.0f / 31.0f);

    TestRoll rows(24, 32, 48);
    rows.Add(0.0f, 1.0f, 50);
    rows.Add(1.0f, 1.0f, 62);
    rows.Transpose(12); // 62 + 12 leaves the rows: nothing moves
    EXPECT_EQ(rows.Notes()[1].pitch, 62);
    rows.Transpose(9);
    EXPECT_EQ(rows.Notes()[0].pitch, 59);
    EXPECT_EQ(rows.Notes()[1].pitch, 71);
    rows.ClearAll();
    EXPECT_EQ(rows.Notes().count, 0u);
    rows.SelectAll();
    EXPECT_EQ(rows.GetRange(), (FreeRange{0.0f, 0.0f}));
}

TEST(FreePianoRollEditingTest, DuplicateRepeatsTheSelectionOrTheTrack)
{
    struct Case
    {
        std::uint32_t maxSteps;
        std::vector<float> wantStarts;
        std::uint32_t wantLength;
    };
    const Case cases[] = {
        {32, {0.0f, 10.0f, 16.0f, 26.0f}, 32},
        {20, {0.0f, 10.0f, 16.0f}, 20}, // the copy at 26 is beyond the maximum
    };
    for (const Case& c : cases)
    {
        TestRoll roll(128, c.maxSteps);
        roll.SetTrackLengthSteps(16);
        roll.Add(0.0f, 2.0f, 60);
        roll.Add(10.0f, 2.0f, 62);
        roll.Duplicate();
        EXPECT_EQ(roll.Starts(roll.Notes()), c.wantStarts) << c.maxSteps;
        EXPECT_EQ(roll.GetTrackLength(), c.wantLength);
        for (std::size_t i = 0; i < roll.Notes().count; ++i)
            EXPECT_EQ(roll.Notes()[i].flags, 0) << "the whole track is left unselected";
    }
    TestRoll roll;
    roll.Add(1.0f, 2.0f, 60, true);
    roll.Add(4.0f, 1.0f, 62);
    roll.Range() = {1.0f, 3.0f}; // as a click on the note leaves it
    roll.Duplicate();
    EXPECT_EQ(roll.Starts(roll.Notes()), (std::vector<float>{1.0f, 3.0f, 4.0f}));
    EXPECT_EQ(roll.GetRange(), (FreeRange{3.0f, 5.0f})) << "the copy is the new selection";
}

TEST(FreePianoRollEditingTest, CopyAndPasteAtTheCursor)
{
    TestRoll roll;
    roll.Add(2.0f, 1.0f, 60, true);
    roll.Add(3.0f, 1.0f, 62, true);
    roll.Range() = {2.0f, 4.0f};
    roll.CopySelection();
    EXPECT_EQ(roll.GetClipboard()[0].start, 0.0f);
    roll.Range() = {10.0f, 10.0f};
    roll.PasteClipboard(false);
    EXPECT_EQ(roll.Starts(roll.Notes()), (std::vector<float>{2.0f, 3.0f, 10.0f, 11.0f}));
    EXPECT_EQ(roll.GetRange(), (FreeRange{10.0f, 12.0f}));
}

TEST(FreePianoRollEditingTest, ArrowNudgesAlternateLatticeAndGridAndDeleteUsesTheCommittedNotes)
{
    TestRoll roll;
    roll.Add(2.5f, 1.0f, 60, true);
    roll.Add(8.0f, 1.0f, 64);
    roll.ResetKeyboardNudge();
    std::vector<float> anchor;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(roll.Nudge(Editing::NudgeKey::kRight, {}));
        anchor.push_back(roll.Working()[0].start);
    }
    EXPECT_EQ(anchor, (std::vector<float>{3.0f, 3.5f, 4.0f}));
    EXPECT_EQ(roll.GetNotes()[0].start, 2.5f) << "nudges are not committed";
    roll.Nudge(Editing::NudgeKey::kUp, {true, false});
    EXPECT_EQ(roll.Working()[0].pitch, 72);
    roll.Nudge(Editing::NudgeKey::kRight, {true, true});
    EXPECT_NEAR(roll.Working()[0].length, 1.025f, 1e-5f);

    roll.DeleteSelection();
    ASSERT_EQ(roll.Notes().count, 1u);
    EXPECT_EQ(roll.Notes()[0].start, 8.0f);
    EXPECT_FALSE(roll.IsEditingWorkingCopy());
    roll.ResetKeyboardNudge();
    EXPECT_FALSE(roll.Nudge(Editing::NudgeKey::kLeft, {})) << "no selected note: not handled";
}

// C and C# struck together are both shown as C in the major scale: a unison
// of two selected notes. Whatever carries the selection along keeps both.
TEST(FreePianoRollEditingTest, ASelectedUnisonKeepsBothNotesWhenCarriedAlong)
{
    struct Case
    {
        const char* what;
        std::function<void(TestRoll&)> edit;
        std::vector<int> wantRawPitches; // sorted
    };
    const auto drag = [](float dx)
    {
        return [dx](TestRoll& roll)
        {
            roll.BeginGesture(0);
            roll.DragEngaged() = true;
            roll.MoveSelection(dx, 0);
            roll.CommitWorkingCopy();
            roll.SweepNotes(0);
        };
    };
    const auto nudge = [](Editing::NudgeKey key)
    {
        return [key](TestRoll& roll)
        {
            roll.ResetKeyboardNudge();
            roll.Nudge(key, {});
            roll.CommitWorkingCopy();
        };
    };
    const Case cases[] = {
        {"moved by a step", drag(1.0f), {60, 61, 67}},
        {"moved onto itself", drag(0.1f), {60, 61, 67}},
        {"nudged right", nudge(Editing::NudgeKey::kRight), {60, 61, 67}},
        {"copied and pasted",
         [](TestRoll& roll)
         {
             roll.CopySelection();
             roll.Range() = {20.0f, 20.0f};
             roll.PasteClipboard(false);
         },
         {60, 60, 61, 61, 67, 67}},
        {"duplicated", [](TestRoll& roll) { roll.Duplicate(); }, {60, 60, 61, 61, 67, 67}},
    };
    for (const Case& c : cases)
    {
        TestRoll roll;
        roll.SetScale(1);
        roll.Add(4.0f, 2.0f, 60, true);
        roll.Add(4.0f, 2.0f, 61, true);
        roll.Add(5.0f, 1.0f, 67, true);
        roll.RequantizeAll();
        roll.Range() = {4.0f, 6.0f};
        c.edit(roll);
        std::vector<int> raw;
        for (std::size_t i = 0; i < roll.Notes().count; ++i)
        {
            raw.push_back(roll.Notes()[i].rawPitch);
            EXPECT_GT(roll.Notes()[i].length, 0.0f) << c.what << ", note " << i;
        }
        std::sort(raw.begin(), raw.end());
        EXPECT_EQ(raw, c.wantRawPitches) << c.what;
        NoteList stored;
        FreeNoteBlock::Read(roll.GetDataBlock().data(), roll.GetDataBlock().size(), stored);
        EXPECT_EQ(stored.count, roll.Notes().count) << c.what << ": the block holds every note";
    }
}

TEST(FreePianoRollEditingTest, ApplyScaleKeepsTheShownPitches)
{
    TestRoll roll;
    roll.SetScale(1);
    roll.Add(0.0f, 2.0f, 61).rawPitch = 61;
    roll.Add(1.0f, 2.0f, 60, true);
    roll.RequantizeAll(); // 61 is shown as 60 and now overlaps the selected note
    RecordingListener follower;
    roll.AddFollower(follower);
    roll.ApplyScale();
    EXPECT_GE(follower.mNotesCalls, 1) << "the followers learn the swept notes";
    NoteList stored;
    FreeNoteBlock::Read(roll.GetDataBlock().data(), roll.GetDataBlock().size(), stored);
    ASSERT_EQ(stored.count, roll.Notes().count);
    for (std::size_t i = 0; i < stored.count; ++i)
    {
        EXPECT_EQ(stored[i].start, roll.Notes()[i].start) << "stored note " << i;
        EXPECT_EQ(stored[i].length, roll.Notes()[i].length) << "the trimmed length is stored, note " << i;
    }
    roll.SetScale(0);
    roll.RequantizeAll();
    for (std::size_t i = 0; i < roll.Notes().count; ++i)
    {
        EXPECT_EQ(roll.Notes()[i].pitch, 60);
        EXPECT_GT(roll.Notes()[i].length, 0.0f);
        EXPECT_LT(roll.Notes()[i].start, 32.0f) << "no marked note is left in the list";
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
