// The MIDI assignment list against a small front end: which rows the model
// gives, what they show, and what learn changes, deletions, moves, range
// edits and hiding do to the model and to the rows.

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "MidiViewsTestSupport.h"
#include "widgets/midi/MidiAssignmentResultList.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::Testing::PumpMessagesUntil;

ResultListParams ListParams()
{
    ResultListParams params;
    params.font = "<Sans-Serif>";
    params.fontSize = 14.0f;
    params.rowHeight = 24.0f;
    params.textGreyColour = juce::Colours::grey;
    return params;
}

class MidiAssignmentListTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    std::unique_ptr<MidiAssignmentResultList> MakeList(bool controllerEditMode = false)
    {
        MidiAssignmentResultList::Args args;
        args.mParams = ListParams();
        args.mControllerEditMode = controllerEditMode;
        args.mManager = &mManager;
        args.mPresetManager = &mPresets;
        args.mGenerator = &mGenerator;
        auto list = std::make_unique<MidiAssignmentResultList>("assignments", args);
        list->setBounds(0, 0, 500, 240);
        list->UpdateAfterChildrenLoading();
        return list;
    }

    /// (channel, controller, parameter name) of every row.
    static std::vector<std::string> Describe(const MidiAssignmentResultList& list)
    {
        std::vector<std::string> rows;
        for (const MidiAssignmentRow& row : list.GetRowRecords())
            rows.push_back(MidiAssignmentCellText(row, 0) + "|" + std::to_string(row.mCC) + "|" +
                           MidiAssignmentCellText(row, 2));
        return rows;
    }

    ViewAssignmentManager mManager;
    ViewGenerator mGenerator;
    ViewPresetManager mPresets;
};

TEST_F(MidiAssignmentListTest, RowsFollowTheConfigurationChannelByChannelWithControllersAscending)
{
    auto list = MakeList();
    EXPECT_TRUE(list->GetRowRecords().empty());
    mManager.UseAssignments("Live", {{5, 7, 2}, {3, 1, 2}, {8, 129, 0}});
    mManager.NotifyMIDIConfigChanged();
    EXPECT_EQ(Describe(*list), (std::vector<std::string>{"1|129|Param 8", "3|1|Param 3", "3|7|Param 5"}));
    const MidiAssignmentRow& row = list->GetRowRecords()[1];
    EXPECT_EQ(MidiAssignmentCellText(row, 1), "");
    EXPECT_EQ(MidiAssignmentCellText(row, 3), "");
    EXPECT_THROW(MidiAssignmentCellText(row, 5), CException);
    EXPECT_EQ(list->GetRows().GetCellText(7, 2), "");
    EXPECT_EQ(row.mCCCell->GetText(), "1");
    EXPECT_EQ(row.mChannelCell->getName(), "Channel_Selector_3");
    EXPECT_EQ(row.mMinSlider->getName(), "Param_3_Min_Slider");
    EXPECT_EQ(row.mMaxSlider->getName(), "Param_3_Max_Slider");
    EXPECT_EQ(row.mCCCell->getName(), "CC_Selector_3");

    // An empty configuration empties the table.
    mManager.UseAssignments("Nothing", {});
    mManager.NotifyMIDIConfigChanged();
    EXPECT_TRUE(list->GetRowRecords().empty());
}

TEST_F(MidiAssignmentListTest, ControllerEditModeShowsOnlyEditableFallbackSlotsAndCannotDelete)
{
    MidiAssignmentConfig fallback = MidiTest::NamedConfig("Tessark", true);
    fallback.AssignCC(10, 0, 4, false, false);
    fallback.SetEditable(10, 0, true);
    fallback.AssignCC(11, 0, 6, false, false);
    fallback.AssignCC(12, 0, 7, false, false);
    fallback.SetEditable(12, 0, true);
    fallback.UnassignCC(12, 0); // editable: kept without a parameter
    mManager.UseFallback(fallback);
    mManager.UseAssignments("Live", {{9, 20, 0}});

    auto list = MakeList(true);
    mManager.NotifyFallbackConfigChanged();
    ASSERT_EQ(list->GetRowRecords().size(), 2u);
    EXPECT_EQ(list->GetRowRecords()[0].mCC, 10);
    EXPECT_EQ(list->GetRowRecords()[1].mCC, 12);
    EXPECT_FALSE(list->IsDeletionAllowed());
    list->LayoutChildren();
    EXPECT_FALSE(list->GetRowRecords()[0].mChannelCell->isEnabled());
    EXPECT_FALSE(list->GetRowRecords()[0].mCCCell->IsEditable());

    // Delete and Backspace are taken and do nothing.
    list->AddToSelection(0);
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey)));
    EXPECT_EQ(list->GetRowRecords().size(), 2u);

    // The main configuration's notices are not this list's.
    mManager.NotifyMIDIConfigChanged();
    mManager.SetMIDICCAssigned(9, 30, 1, false, false);
    mManager.NotifyLearnParamChanged(9, false);
    EXPECT_EQ(list->GetRowRecords().size(), 2u);
    EXPECT_FALSE(list->HasPendingRebuild());
}

TEST_F(MidiAssignmentListTest, LearnChangesAddReplaceAndSelectRows)
{
    mManager.UseAssignments("Live", {{5, 7, 0}, {6, 8, 0}});
    auto list = MakeList();
    mManager.NotifyMIDIConfigChanged();

    // An unassigned parameter gets a placeholder row, selected.
    mManager.SetMidiLearnParamId(12, false);
    ASSERT_EQ(list->GetRowRecords().size(), 3u);
    const MidiAssignmentRow& placeholder = list->GetRowRecords()[2];
    EXPECT_TRUE(placeholder.IsPlaceholder());
    EXPECT_EQ(MidiAssignmentCellText(placeholder, 0), "-");
    EXPECT_EQ(MidiAssignmentCellText(placeholder, 1), "-");
    EXPECT_EQ(MidiAssignmentCellText(placeholder, 2), "Param 12");
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{2});

    // Another one replaces it; an assigned one selects its own row.
    mManager.SetMidiLearnParamId(13, false);
    EXPECT_EQ(Describe(*list).back(), "-|-1|Param 13");
    EXPECT_EQ(list->GetRowRecords().size(), 3u);
    mManager.SetMidiLearnParamId(6, false);
    EXPECT_EQ(list->GetRowRecords().size(), 2u);
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{1});

    // Learning the placeholder's parameter turns it into an assigned row.
    mManager.SetMidiLearnParamId(14, false);
    mManager.SetMIDICCAssigned(14, 40, 3, false, true);
    ASSERT_TRUE(list->HasPendingRebuild());
    ASSERT_TRUE(PumpMessagesUntil([&] { return !list->HasPendingRebuild(); }));
    EXPECT_EQ(Describe(*list).back(), "4|40|Param 14");
    EXPECT_NE(list->GetRowRecords().back().mCCCell, nullptr);
}

TEST_F(MidiAssignmentListTest, DeletingSelectedRowsUnassignsExactlyTheirParameters)
{
    mManager.UseAssignments("Live", {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}});
    auto list = MakeList();
    mManager.NotifyMIDIConfigChanged();
    list->AddToSelection(1);
    list->AddToSelection(3);
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(Describe(*list), (std::vector<std::string>{"1|1|Param 1", "1|3|Param 3"}));
    EXPECT_TRUE(list->GetSelectedRows().empty());
    const MidiAssignmentConfig& config = mManager.GetCurrentMIDIConfig(false);
    EXPECT_EQ(config.GetParamId(1, 0), 1);
    EXPECT_EQ(config.GetParamId(2, 0), -1);
    EXPECT_EQ(config.GetParamId(3, 0), 3);
    EXPECT_EQ(config.GetParamId(4, 0), -1);
    // Ctrl+A selects all, and again nothing.
    const juce::KeyPress ctrlA('a', juce::ModifierKeys::ctrlModifier, 'a');
    EXPECT_TRUE(list->keyPressed(ctrlA));
    EXPECT_EQ(list->GetSelectedRows().size(), 2u);
    EXPECT_TRUE(list->keyPressed(ctrlA));
    EXPECT_TRUE(list->GetSelectedRows().empty());
    // On an empty list the key is left to others.
    mManager.UseAssignments("Nothing", {});
    mManager.NotifyMIDIConfigChanged();
    EXPECT_FALSE(list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
}

TEST_F(MidiAssignmentListTest, MovingAnAssignmentUnassignsTheOccupantAndKeepsTheRange)
{
    mManager.UseAssignments("Live", {{5, 7, 0}, {6, 7, 3}});
    mManager.SetMinMax(0.25f, 0.75f, 7, 0, false);
    auto list = MakeList();
    mManager.NotifyMIDIConfigChanged();
    MidiAssignementChannel& channel = *list->GetRowRecords()[0].mChannelCell;
    channel.ChangeChannel(3);
    const MidiAssignmentConfig& config = mManager.GetCurrentMIDIConfig(false);
    EXPECT_EQ(config.GetParamId(7, 3), 5);
    EXPECT_EQ(config.GetParamId(7, 0), -1);
    EXPECT_TRUE(mManager.GetControllersAssignedToParam(6, false, false).empty());
    EXPECT_NEAR(config.GetMin(7, 3), 0.25f, 0.005f);
    EXPECT_NEAR(config.GetMax(7, 3), 0.75f, 0.005f);
    EXPECT_EQ(channel.GetSlot().mChannel, 3);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !list->HasPendingRebuild(); }));

    // The controller cell: a committed number held in 0..127.
    const int before = mManager.mHostNotices;
    list->GetRowRecords()[0].mCCCell->ChangeController(127);
    EXPECT_EQ(mManager.GetCurrentMIDIConfig(false).GetParamId(127, 3), 5);
    EXPECT_GT(mManager.mHostNotices, before);
}

struct ControllerTextCase
{
    const char* mText;
    int32_t mController;
};

class ControllerText : public ::testing::TestWithParam<ControllerTextCase>
{
};

TEST_P(ControllerText, IsReadAsADecimalControllerNumber)
{
    EXPECT_EQ(MidiAssignementCC::ParseControllerText(GetParam().mText), GetParam().mController);
}

INSTANTIATE_TEST_SUITE_P(Texts, ControllerText,
                         ::testing::Values(ControllerTextCase{"", 0}, ControllerTextCase{"12", 12},
                                           ControllerTextCase{"007", 7}, ControllerTextCase{"127", 127},
                                           ControllerTextCase{"300", 127}, ControllerTextCase{"999", 127}));

TEST_F(MidiAssignmentListTest, RangeEndsAreStoredInStepsOf1Over127AndRefreshOnlyBeyondAHundredth)
{
    mManager.UseAssignments("Live", {{5, 7, 0}});
    mGenerator.mParameters[5].unit = "%";
    auto list = MakeList();
    mManager.NotifyMIDIConfigChanged();
    MidiMinMaxSlider& low = *list->GetRowRecords()[0].mMinSlider;
    MidiMinMaxSlider& high = *list->GetRowRecords()[0].mMaxSlider;
    EXPECT_EQ(high.GetText(), "1.00%");
    low.SetValue(0.5f);
    EXPECT_FLOAT_EQ(low.GetValue(), 64.0f / 127.0f);
    high.SetValue(0.2f);
    // The ends are not compared: min stays above max.
    const MidiAssignmentConfig& config = mManager.GetCurrentMIDIConfig(false);
    EXPECT_NEAR(config.GetMin(7, 0), 64.0f / 127.0f, 1e-6f);
    EXPECT_NEAR(config.GetMax(7, 0), 25.0f / 127.0f, 1e-6f);

    // A change of a hundredth or less leaves the slider; more refreshes it from the model.
    list->OnMinMaxChanged(7, 0, 64.0f / 127.0f + 0.01f, 0.9f, false);
    EXPECT_FLOAT_EQ(low.GetValue(), 64.0f / 127.0f);
    mManager.SetMinMax(0.0f, 1.0f, 7, 0, false);
    EXPECT_FLOAT_EQ(low.GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(high.GetValue(), 1.0f);
}

TEST_F(MidiAssignmentListTest, HidingRemovesPlaceholderAndEmptiedRowsAndEndsLearn)
{
    mManager.UseAssignments("Live", {{5, 7, 0}, {6, 8, 0}});
    auto list = MakeList();
    mManager.NotifyMIDIConfigChanged();
    mManager.SetMidiLearnActive(true);
    mManager.SetMIDICCAssigned(6, -1, -1, false, true);
    ASSERT_EQ(list->GetRowRecords().size(), 2u);
    EXPECT_TRUE(list->GetRowRecords()[1].mEmptied);
    EXPECT_EQ(list->GetRowRecords()[1].mMinSlider, nullptr);
    mManager.SetMidiLearnParamId(12, false);
    EXPECT_EQ(list->GetRowRecords().size(), 3u);

    list->PropagateVisibility(false);
    EXPECT_EQ(Describe(*list), std::vector<std::string>{"1|7|Param 5"});
    EXPECT_FALSE(mManager.IsMidiLearnActive());
    EXPECT_EQ(mManager.GetMidiLearnParamId(), -1);

    // In controller-edit mode hiding changes nothing.
    auto editing = MakeList(true);
    mManager.SetMidiLearnActive(true);
    editing->PropagateVisibility(false);
    EXPECT_TRUE(mManager.IsMidiLearnActive());
}

TEST_F(MidiAssignmentListTest, ARebuildPendingForAnErasedRowIsDropped)
{
    mManager.UseAssignments("Live", {{5, 7, 0}, {6, 8, 0}});
    auto list = MakeList();
    mManager.NotifyMIDIConfigChanged();
    list->OnAssignmentChanged(6, 8, 0, 0.0f, 1.0f, false);
    ASSERT_TRUE(list->HasPendingRebuild());
    list->AddToSelection(1);
    list->DeleteSelectedRows();
    EXPECT_FALSE(list->HasPendingRebuild());
    EXPECT_EQ(Describe(*list), std::vector<std::string>{"1|7|Param 5"});
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
