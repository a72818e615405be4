// The free piano roll's note model: scale quantisation, the stored block,
// the sweep and the overlap rule, checked on small lists of notes.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "PianoRollModelSupport.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

TEST(FreeScaleTest, QuantisesByScaleAndMode)
{
    struct Case
    {
        int raw, scale, mode, want;
    };
    const Case cases[] = {
        {61, 0, 0, 61},   {61, 0, 3, 61},                                    // chromatic keeps every pitch
        {61, 1, 0, 60},   {61, 1, 1, 60},   {61, 1, 2, 62},  {61, 1, 3, 62}, // a tie in major
        {63, 1, 1, 62},   {63, 1, 2, 64},                                    // another tie
        {66, 13, 1, 67},  {64, 13, 2, 67},  {63, 13, 1, 60},                 // fifths: 60 and 67
        {0, 1, 0, 0},     // pitch class 0 is in every scale
        {127, 9, 3, 126}, // Locrian has no G: rounding up ends below 128
        {127, 9, 2, 126}, {127, 9, 0, 126}, {61, 18, 0, 61}, {61, -1, 3, 61}, // an unknown scale is chromatic
    };
    for (const Case& c : cases)
    {
        const int got = FreeScale::Quantize(static_cast<std::uint8_t>(c.raw), c.scale, c.mode);
        EXPECT_EQ(got, c.want) << "raw " << c.raw << " scale " << c.scale << " mode " << c.mode;
        EXPECT_TRUE(FreeScale::Contains(c.scale, got)) << "raw " << c.raw << " scale " << c.scale;
    }
}

TEST(FreeNoteBlockTest, StoresEveryRecordAndReadsAClampedCount)
{
    NoteList list;
    list.count = 2;
    list[0] = FreeNote{1.5f, 0.25f, 60, 90, 3, FreeNoteFlags::kSelected | FreeNoteFlags::kHighlighted, 61};
    list[1] = FreeNote{4.0f, 2.0f, 72, 127, 0, FreeNoteFlags::kHovered, 72};
    list[5] = FreeNote{9.0f, 1.0f, 50, 1, 0, 0, 50}; // beyond count, still stored
    std::vector<std::uint8_t> block;
    FreeNoteBlock::Write(list, block);
    ASSERT_EQ(block.size(), 12292u);
    EXPECT_EQ(block[0], 2);
    float start = 0.0f;
    std::memcpy(&start, block.data() + 4 + 12 * 5, 4);
    EXPECT_EQ(start, 9.0f);
    EXPECT_EQ(block[4 + 12 * 0 + 11], FreeNoteFlags::kSelected | FreeNoteFlags::kHighlighted);

    TestRoll roll;
    RecordingListener follower;
    roll.AddFollower(follower);
    roll.ReadBlock(block.data(), block.size());
    const NoteList& read = roll.GetNotes();
    ASSERT_EQ(read.count, 2u);
    EXPECT_EQ(read[0].rawPitch, 60) << "the stored pitch is the placed one";
    EXPECT_EQ(read[0].flags, FreeNoteFlags::kHighlighted) << "read back unselected, highlight kept";
    EXPECT_EQ(read[1].flags, FreeNoteFlags::kHovered);
    EXPECT_EQ(follower.mNotesCalls, 1);
    EXPECT_TRUE(follower.mRanges.back().IsEmpty());

    struct Case
    {
        std::uint32_t storedCount;
        std::size_t blockBytes;
        std::uint32_t want;
    };
    const Case cases[] = {
        {5000, 12292, 1024}, // a count above the capacity is clamped
        {0xFFFFFFFFu, 12292, 1024},
        {10, 4 + 12 * 3, 3}, // only the records the block holds
        {7, 3, 0},           // no room for a count
        {0, 12292, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<std::uint8_t> stored(c.blockBytes, 0);
        if (c.blockBytes >= 4)
            std::memcpy(stored.data(), &c.storedCount, 4);
        roll.ReadBlock(stored.data(), stored.size());
        EXPECT_EQ(roll.GetNotes().count, c.want) << c.storedCount << " in " << c.blockBytes;
    }
}

TEST(FreePianoRollModelTest, SweepSortsAndDropsMarkedAndLateNotes)
{
    TestRoll roll(128, 16);
    roll.Add(8.0f, 1.0f, 60);
    roll.Add(17.0f, 1.0f, 62); // the removal marker (maximum + 1)
    roll.Add(2.0f, 1.0f, 64);
    roll.Add(16.0f, 1.0f, 65); // starts at the track maximum
    roll.Add(0.5f, 1.0f, 66);
    roll.SweepNotes(1);
    EXPECT_EQ(roll.Starts(roll.Notes()), (std::vector<float>{0.5f, 2.0f, 8.0f}));
    EXPECT_EQ(roll.mWrites, 1) << "a sweep ends by writing the block";
    EXPECT_EQ(roll.GetHoveredNote(), -1);
}

TEST(FreePianoRollModelTest, OverlapsGiveWayByTheSelection)
{
    struct Case
    {
        const char* what;
        float editedStart, editedLength;
        float otherStart, otherLength;
        bool otherSelected;
        std::vector<float> wantStarts; // after the sweep, sorted
        std::vector<float> wantLengths;
    };
    const Case cases[] = {
        {"unselected note starting just after the edited one goes",
         2.0f,
         2.0f,
         2.05f,
         1.0f,
         false,
         {2.0f},
         {2.0f}},
        {"unselected note started earlier is cut", 3.0f, 2.0f, 1.0f, 4.0f, false, {1.0f, 3.0f}, {2.0f, 2.0f}},
        {"edited note before a selected one ends at it",
         1.0f,
         4.0f,
         3.0f,
         2.0f,
         true,
         {1.0f, 3.0f},
         {2.0f, 2.0f}},
        {"edited note inside the tail moves behind it",
         3.0f,
         3.0f,
         2.0f,
         2.0f,
         true,
         {2.0f, 4.0f},
         {2.0f, 2.0f}},
        {"edited note wholly inside a selected one stays",
         3.0f,
         1.0f,
         2.0f,
         4.0f,
         true,
         {2.0f, 3.0f},
         {4.0f, 1.0f}},
        {"another pitch is left alone", 2.0f, 2.0f, 2.0f, 2.0f, false, {2.0f, 2.0f}, {2.0f, 2.0f}},
    };
    for (const Case& c : cases)
    {
        TestRoll roll(128, 32);
        const bool otherPitch = std::string(c.what).find("another") != std::string::npos;
        roll.Add(c.editedStart, c.editedLength, 60, true);
        roll.Add(c.otherStart, c.otherLength, otherPitch ? 61 : 60, c.otherSelected);
        roll.ResolveOverlaps(0);
        roll.SweepNotes(0);
        std::vector<float> lengths;
        for (std::size_t i = 0; i < roll.Notes().count; ++i)
        {
            lengths.push_back(roll.Notes()[i].length);
            EXPECT_GT(roll.Notes()[i].length, 0.0f) << c.what;
        }
        EXPECT_EQ(roll.Starts(roll.Notes()), c.wantStarts) << c.what;
        EXPECT_EQ(lengths, c.wantLengths) << c.what;
    }
    TestRoll roll;
    roll.ResolveOverlaps(5000); // past the capacity: nothing happens
    EXPECT_EQ(roll.Notes().count, 0u);
}

TEST(FreePianoRollModelTest, FollowersLearnWritesRangesAndPushedNotes)
{
    TestRoll roll;
    RecordingListener first;
    RecordingListener second;
    roll.AddFollower(first);
    roll.AddFollower(second);
    roll.AddFollower(first); // once only
    roll.Add(1.0f, 1.0f, 60, true);
    roll.Add(5.0f, 2.0f, 62, true);
    roll.SetCursor(3.0f);
    EXPECT_EQ(first.mRanges.size(), 1u);
    EXPECT_EQ(roll.GetNotes()[0].flags, 0) << "a cursor clears the selection";
    FreeRange range{0.0f, 0.0f};
    roll.Notes()[1].flags = FreeNoteFlags::kSelected;
    roll.FitRangeToSelection(range, true);
    EXPECT_EQ(range, (FreeRange{5.0f, 7.0f}));

    NoteList pushed = roll.GetNotes();
    pushed.count = 1;
    roll.ReceiveNotes(pushed, &first);
    EXPECT_TRUE(roll.IsEditingWorkingCopy());
    EXPECT_EQ(first.mNotesCalls, 0) << "the sender is not told its own notes";
    EXPECT_EQ(second.mNotesCalls, 1);
    roll.CommitFromFollower(pushed, &first);
    EXPECT_FALSE(roll.IsEditingWorkingCopy());
    EXPECT_EQ(roll.GetNotes().count, 1u);
    EXPECT_EQ(roll.mWrites, 1);
    EXPECT_EQ(second.mLastCount, 1u);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
