// The step roll on float parameters: its list of entries, the notes written
// as voices of pitch, length and velocity per step, read back from them, the
// edited note reported and received as (step, voice), and the refused binding.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StepRollSupport.h"
#include "widgets/steproll/PianoRollWithFloatParams.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kFirstEntry = 600;
constexpr int kRollRows = 8;
constexpr unsigned kRollSteps = 2;
constexpr int kVoices = 3;

class PianoRollWithFloatParamsTest : public StepRollFixture
{
protected:
    /// Entry i of the list is bound to parameter kFirstEntry + i.
    PianoRollWithFloatParams& FloatRoll(const std::string& attributes = "", std::size_t bound = 0)
    {
        const std::vector<std::string> names = PianoRollWithFloatParams::RoleNames(kRollSteps, kVoices);
        std::string roles;
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            if (bound != 0 && i >= bound)
                break;
            const int id = kFirstEntry + static_cast<int>(i);
            if (names[i].rfind("Pitch", 0) == 0)
                mModel.Discrete(id, kRollRows + 1, 1.0f);
            else if (names[i].rfind("Length", 0) == 0)
                mModel.Discrete(id, 128);
            else if (names[i] == "TrackLength")
                mModel.Discrete(id, kRollSteps);
            roles += Role(id, names[i].c_str());
        }
        const std::string name = "froll" + std::to_string(mCount++);
        return BuildNamed<PianoRollWithFloatParams>(
            "<pianoroll title=\"" + name +
                R"(" x="0" y="0" w="80" h="80" param-type="float" rows-count="8" )" +
                R"(steps-count="2" max-steps-per-column="3" )" + attributes + ">" + roles + "</pianoroll>",
            name);
    }
    int Id(int entry) const { return kFirstEntry + entry; }
    float EntryValue(int entry) { return mModel.mParams[Id(entry)].value; }
};

TEST_F(PianoRollWithFloatParamsTest, TheListHoldsEveryVoiceOfEveryStep)
{
    const std::vector<std::string> small = PianoRollWithFloatParams::RoleNames(2, 2);
    ASSERT_EQ(small.size(), 19u);
    EXPECT_EQ(small[17], "TrackLength");
    EXPECT_EQ(small[18], "OnOff");
    EXPECT_EQ(small[3 + 1 * 2 + 1], "Pitch_S1_I1");
    EXPECT_EQ(small[15], "StepState_S0");
}

TEST_F(PianoRollWithFloatParamsTest, NotesAreWrittenAsVoicesFromTheBottomRow)
{
    PianoRollWithFloatParams& roll = FloatRoll(R"(length-in-half-steps="1")");
    ASSERT_TRUE(roll.AddNote(kRollRows - 1, 0));
    ASSERT_TRUE(roll.AddNote(kRollRows - 5, 0));
    ASSERT_TRUE(roll.SetNoteEndHalfStep(kRollRows - 5, 0, 0.5f));
    roll.WriteModelToParams();
    EXPECT_FLOAT_EQ(EntryValue(roll.PitchEntry(0, 0)), 0.0f);
    EXPECT_FLOAT_EQ(EntryValue(roll.PitchEntry(0, 1)), 4.0f / kRollRows);
    EXPECT_FLOAT_EQ(EntryValue(roll.PitchEntry(0, 2)), 1.0f) << "an empty voice";
    EXPECT_FLOAT_EQ(EntryValue(roll.LengthEntry(0, 0)), 1.0f / 127.0f);
    EXPECT_FLOAT_EQ(EntryValue(roll.LengthEntry(0, 1)), 2.0f / 127.0f);
    EXPECT_FLOAT_EQ(EntryValue(roll.StepStateEntry(0)), 1.0f);
    EXPECT_FLOAT_EQ(EntryValue(roll.StepStateEntry(1)), 0.0f);
    EXPECT_FLOAT_EQ(EntryValue(roll.VelocityEntry(0, 1)), roll.GetParam2(kRollRows - 5, 0));
}

TEST_F(PianoRollWithFloatParamsTest, AClickWritesEachChangedEntryInsideAHostGesture)
{
    PianoRollWithFloatParams& roll = FloatRoll();
    // A click on the bottom row of step 0 adds a note there.
    Gesture(roll, {20.0f, 75.0f}, {});
    ASSERT_FLOAT_EQ(roll.GetLength(kRollRows - 1, 0), 1.0f);
    for (int entry :
         {roll.PitchEntry(0, 0), roll.LengthEntry(0, 0), roll.StepStateEntry(0), roll.TrackLengthEntry()})
    {
        const std::vector<std::string>& edits = mModel.mParams[Id(entry)].edits;
        ASSERT_EQ(edits.size(), 3u) << entry;
        EXPECT_EQ(edits.front(), "begin") << entry;
        EXPECT_EQ(edits.back(), "end") << entry;
    }
    EXPECT_FLOAT_EQ(EntryValue(roll.PitchEntry(0, 0)), 0.0f);
    EXPECT_TRUE(mModel.mParams[Id(roll.PitchEntry(0, 1))].edits.empty()) << "an unchanged entry";
}

TEST_F(PianoRollWithFloatParamsTest, StepsAreReadBackFromTheirVoices)
{
    PianoRollWithFloatParams& roll = FloatRoll(R"(length-in-half-steps="1")");
    mModel.mParams[Id(roll.PitchEntry(1, 0))].value = 2.0f / kRollRows;
    mModel.mParams[Id(roll.LengthEntry(1, 0))].value = 2.0f / 127.0f;
    mModel.mParams[Id(roll.VelocityEntry(1, 0))].value = 0.3f;
    // A pitch at the row count or above leaves its voice empty.
    mModel.mParams[Id(roll.PitchEntry(1, 1))].value = 1.0f;
    mModel.Change(Id(roll.StepStateEntry(1)), 1.0f);
    const int row = kRollRows - 1 - 2;
    EXPECT_FLOAT_EQ(roll.GetLength(row, 1), 1.5f);
    EXPECT_FLOAT_EQ(roll.GetParam2(row, 1), 0.3f);
    EXPECT_FLOAT_EQ(roll.GetParam1(row, 1), 2.0f / kRollRows);
    for (int r = 0; r < kRollRows; ++r)
        if (r != row)
            EXPECT_FLOAT_EQ(roll.GetLength(r, 1), 0.0f) << r;
    // The step switched off empties it.
    mModel.Change(Id(roll.StepStateEntry(1)), 0.0f);
    EXPECT_FLOAT_EQ(roll.GetLength(row, 1), 0.0f);
    mModel.Change(Id(roll.TrackLengthEntry() + 1), 0.0f);
    EXPECT_FALSE(roll.IsOn());
}

TEST_F(PianoRollWithFloatParamsTest, TheTrackLengthEntryStaysInItsRangeWhenTheTrackIsDraggedEmpty)
{
    PianoRollWithFloatParams& roll = FloatRoll();
    Gesture(roll, {78.0f, 5.0f}, {{2.0f, 5.0f}});
    EXPECT_FLOAT_EQ(EntryValue(roll.TrackLengthEntry()), 0.0f);
    for (int row = 0; row < kRollRows; ++row)
        EXPECT_FLOAT_EQ(roll.GetTrackLength(row), 1.0f) << row;
}

TEST_F(PianoRollWithFloatParamsTest, TheEditedNoteTravelsAsStepAndVoice)
{
    PianoRollWithFloatParams& roll = FloatRoll();
    std::vector<std::pair<int, int>> reported;
    SignalOf<int, int>(roll, "CurentNoteChanged")
        .connect([&reported](int s, int v) { reported.emplace_back(s, v); });
    roll.AddNote(kRollRows - 1, 1);
    roll.AddNote(3, 1);
    roll.WriteModelToParams();
    // A click on the upper note: the second voice of step 1.
    Gesture(roll, {60.0f, 35.0f}, {});
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), std::make_pair(1, 1));
    EXPECT_EQ(reported[reported.size() - 2], std::make_pair(-1, -1));
    // The slot selects a note from its pitch entry, without reporting back.
    reported.clear();
    CallSlot<int, int>(roll, "SetEditedNote", 1, 0);
    EXPECT_EQ(roll.GetEditedCell(), PianoRoll::Cell(kRollRows - 1, 1));
    EXPECT_EQ(roll.GetLinkedNote(), std::make_pair(1, 0));
    EXPECT_TRUE(reported.empty());
    CallSlot<int, int>(roll, "SetEditedNote", -1, -1);
    EXPECT_EQ(roll.GetEditedCell(), PianoRoll::Cell(-1, -1));
}

// A note that the sequencer's parameters take away leaves no edited note,
// linked note or selection behind.
TEST_F(PianoRollWithFloatParamsTest, ANoteTakenAwayByItsParametersIsNoLongerEdited)
{
    PianoRollWithFloatParams& roll = FloatRoll();
    roll.AddNote(kRollRows - 1, 0);
    roll.AddNote(2, 1);
    roll.WriteModelToParams();
    CallSlot<int, int>(roll, "SetEditedNote", 0, 0);
    ASSERT_EQ(roll.GetEditedCell(), PianoRoll::Cell(kRollRows - 1, 0));
    // Another step's change keeps it.
    mModel.Change(Id(roll.VelocityEntry(1, 0)), 0.25f);
    EXPECT_EQ(roll.GetEditedCell(), PianoRoll::Cell(kRollRows - 1, 0));
    EXPECT_EQ(roll.GetLinkedNote(), std::make_pair(0, 0));
    // Its step switched off takes it away.
    mModel.Change(Id(roll.StepStateEntry(0)), 0.0f);
    EXPECT_EQ(roll.GetEditedCell(), PianoRoll::Cell(-1, -1));
    EXPECT_EQ(roll.GetSelectedCell(), PianoRoll::Cell(-1, -1));
    EXPECT_EQ(roll.GetLinkedNote(), std::make_pair(-1, -1));
    EXPECT_TRUE(roll.GetSelection().empty());
}

TEST_F(PianoRollWithFloatParamsTest, RefusesAListWithoutItsFirstNineEntries)
{
    try
    {
        FloatRoll("", 8);
        FAIL() << "built";
    }
    catch (const std::exception& error)
    {
        EXPECT_NE(
            std::string(error.what()).find("Piano Roll : unable to find mandatory parameter : IsRunning"),
            std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
