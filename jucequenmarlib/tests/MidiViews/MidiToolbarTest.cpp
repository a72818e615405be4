// The MIDI configuration toolbar against a small front end: the notices it
// writes, the name it shows, the menu it offers, saving, deleting,
// exporting and the controller chooser's order.

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "MidiViewsTestSupport.h"
#include "Midi/MidiControllerNames.h"
#include "widgets/midi/QuenmarToolbarMidiConfig.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

TEST(MidiAssignmentNotice, EncodesItsFieldsLittleEndianAndReadsThemBack)
{
    MidiAssignmentNotice notice;
    notice.mParamId = 0x01020304;
    notice.mController = 129;
    notice.mChannel = 15;
    notice.mMin = 0.25f;
    notice.mMax = 0.5f;
    notice.mRelative = true;
    const MidiAssignmentNotice::Bytes bytes = notice.Encode();
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(bytes[4], 129);
    EXPECT_EQ(bytes[8], 15);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(bytes[21], 0);
    EXPECT_EQ(bytes[22], 0);
    EXPECT_EQ(bytes[23], 0);
    const MidiAssignmentNotice back = MidiAssignmentNotice::Decode(bytes);
    EXPECT_EQ(back.mParamId, notice.mParamId);
    EXPECT_FLOAT_EQ(back.mMin, 0.25f);
    EXPECT_FLOAT_EQ(back.mMax, 0.5f);
    EXPECT_TRUE(back.mRelative);
    const MidiAssignmentNotice removal = MidiAssignmentNotice::Removal(7);
    EXPECT_EQ(removal.mController, -1);
    EXPECT_EQ(removal.mChannel, -1);
    EXPECT_FLOAT_EQ(removal.mMax, 1.0f);
    EXPECT_EQ(MidiAssignmentNotice::Closing().mParamId, -1);
}

class MidiToolbarTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    MidiToolbarTest()
    {
        mManager.SetConfigFiles(MidiConfigFiles::InFolders("", mFolder.Path().string()));
        for (const char* factory : {"Generic", "Empty", "Pocketra 3", "Tessark"})
            mManager.AddOrReplaceMIDIConfig({factory, true}, MidiTest::NamedConfig(factory, true, true),
                                            false);
        mToolbar =
            std::make_unique<QuenmarToolbarMidiConfig>("toolbar", mManager, "prefmidi", &mGenerator, nullptr);
        mLabel = &AddChild(*mToolbar, QuenmarToolbarMidiConfig::kNameLabel, {0, 0, 100, 20});
        mToolbar->UpdateAfterChildrenLoading();
    }

    struct Item
    {
        std::string text;
        bool enabled;
        bool ticked;
    };
    std::map<std::string, Item> MenuItems()
    {
        std::map<std::string, Item> items;
        juce::PopupMenu menu = mToolbar->BuildConfigMenu();
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        {
            const juce::PopupMenu::Item& item = it.getItem();
            if (!item.text.isEmpty())
                items[item.text.toStdString()] = {item.text.toStdString(), item.isEnabled, item.isTicked};
        }
        return items;
    }

    MidiTest::TempFolder mFolder;
    ViewAssignmentManager mManager;
    ViewGenerator mGenerator;
    std::unique_ptr<QuenmarToolbarMidiConfig> mToolbar;
    DeclarativeUI::SmartComponent* mLabel = nullptr;
};

TEST_F(MidiToolbarTest, AModifiedConfigurationIsMarkedUntilSaved)
{
    mManager.UseAssignments("Live", {{5, 7, 0}});
    mToolbar->RefreshNameLabel();
    EXPECT_EQ(mLabel->GetText(), "Live");
    mManager.MarkCurrentConfigModified(false);
    mManager.SetMIDICCAssigned(6, 8, 0, false, false);
    EXPECT_EQ(mLabel->GetText(), "Live*");
    mToolbar->SaveUnder("Live");
    EXPECT_EQ(mLabel->GetText(), "Live");
    EXPECT_FALSE(mManager.GetCurrentMIDIConfig(false).IsModified());
    EXPECT_EQ(mManager.GetCurrentMIDIConfig(false).GetParamId(8, 0), 6);
}

TEST_F(MidiToolbarTest, SavingALongNameStoresItsFirst127Characters)
{
    const std::string name(140, 'x');
    mToolbar->SaveUnder(name);
    EXPECT_EQ(mManager.GetCurrentMIDIConfigName(), std::string(127, 'x'));
    EXPECT_TRUE(mManager.HasMIDIConfig({std::string(127, 'x'), false}));
}

TEST_F(MidiToolbarTest, TheMenuOffersWhatTheCurrentConfigurationAllows)
{
    mManager.UseFallback(MidiTest::NamedConfig("Tessark mkII"));
    mManager.SetCurrentMidiConfigName({"Generic", true});
    auto items = MenuItems();
    EXPECT_TRUE(items["Save Current Config As... "].enabled);
    EXPECT_FALSE(items["Save Current Config"].enabled);
    EXPECT_FALSE(items["Delete Current Config"].enabled);
    EXPECT_FALSE(items["Set User Config As Default"].enabled);
    EXPECT_FALSE(items["Reset Factory Default Config"].enabled);
    // The factory section: the layout (the default here), "Generic" and "Empty".
    EXPECT_EQ(items.count("Tessark (default)"), 1u);
    EXPECT_EQ(items.count("Pocketra 3"), 0u);
    EXPECT_TRUE(items["Generic"].ticked);

    mManager.UseAssignments("Mine", {{5, 7, 0}});
    mManager.MarkCurrentConfigModified(false);
    items = MenuItems();
    EXPECT_TRUE(items["Save Current Config"].enabled);
    EXPECT_TRUE(items["Delete Current Config"].enabled);
    EXPECT_TRUE(items["Set User Config As Default"].enabled);
    EXPECT_TRUE(items["Mine"].ticked);

    // Made the controller's default: the user item carries the mark instead.
    mManager.SetControllerDefaultConfig(mManager.GetControllerIndex("Tessark mkII"), "Mine");
    items = MenuItems();
    EXPECT_EQ(items.count("Mine (default)"), 1u);
    EXPECT_EQ(items.count("Tessark"), 1u);
    EXPECT_FALSE(items["Set User Config As Default"].enabled);
    EXPECT_TRUE(items["Reset Factory Default Config"].enabled);
}

TEST_F(MidiToolbarTest, SwitchingAnnouncesRemovalsThenEveryNewAssignment)
{
    mManager.UseAssignments("A", {{5, 7, 0}});
    mManager.UseAssignments("B", {{6, 8, 1}, {9, 3, 0}});
    mManager.SetCurrentMidiConfigName({"A", false});
    MidiTest::RecordingListener lists;
    mManager.AddListener(&lists);
    mGenerator.Notices().clear();
    mToolbar->SwitchToConfig({"B", false});
    const auto& notices = mGenerator.Notices();
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0].mParamId, 5);
    EXPECT_EQ(notices[0].mController, -1);
    EXPECT_EQ(notices[1].mParamId, -1);
    // Controllers outer, channels inner.
    EXPECT_EQ(notices[2].mParamId, 9);
    EXPECT_EQ(notices[3].mParamId, 6);
    EXPECT_EQ(notices[3].mChannel, 1);
    EXPECT_EQ(lists.mConfigChanged, 1);
    EXPECT_EQ(mLabel->GetText(), "B");
    mManager.RemoveListener(&lists);
}

TEST_F(MidiToolbarTest, DeletingTheCurrentConfigurationSelectsTheControllersOne)
{
    mManager.UseFallback(MidiTest::NamedConfig("Pocketra 3"));
    mManager.UseAssignments("Mine", {{5, 7, 0}});
    mToolbar->DeleteCurrentConfig();
    EXPECT_FALSE(mManager.HasMIDIConfig({"Mine", false}));
    EXPECT_EQ(mManager.GetCurrentMIDIConfigName(), "Pocketra 3");
    EXPECT_EQ(mLabel->GetText(), "Pocketra 3");
}

TEST_F(MidiToolbarTest, ExportSuggestsTheNameAndNamesTheConfigurationAfterTheFile)
{
    mManager.UseAssignments("My Setup", {{5, 7, 0}});
    EXPECT_EQ(mToolbar->GetSuggestedExportFile().getFileName(), "My Setup.prefmidi");
    EXPECT_EQ(mToolbar->GetFilePattern(), "*.prefmidi");
    const juce::File target(juce::String(mFolder.File("other.prefmidi")));
    mToolbar->ExportFile(target);
    ASSERT_TRUE(target.existsAsFile());
    EXPECT_EQ(mToolbar->GetLastExportFolder()->getFullPathName(),
              target.getParentDirectory().getFullPathName());
    mToolbar->ImportFile(target);
    EXPECT_EQ(mManager.GetCurrentMIDIConfigName(), "other");
    EXPECT_EQ(mManager.GetCurrentMIDIConfig(false).GetParamId(7, 0), 5);

    QuenmarToolbarMidiConfig bare("bare", mManager, "", &mGenerator, nullptr);
    mManager.SetCurrentMidiConfigName({"My Setup", false});
    EXPECT_EQ(bare.GetSuggestedExportFile().getFileName(), "My Setup.");
    EXPECT_EQ(bare.GetFilePattern(), "*");
}

TEST_F(MidiToolbarTest, TheFaderIsHiddenForTheSmallControllersOnly)
{
    DeclarativeUI::Testing::Recorder recorder;
    ASSERT_TRUE(recorder.Listen(*mToolbar, "ShowHideFader", "fader"));
    for (const char* name : {"Pocketra", "Pocketra mkII", "Pocketra 3", "Tessark"})
        mManager.UseFallback(MidiTest::NamedConfig(name));
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"fader0", "fader0", "fader1", "fader1"}));
}

TEST(MidiToolbarChooser, OrdersTheKnownControllersFirstAndRefusesAMissingOne)
{
    std::vector<std::string> items;
    for (std::size_t row : {12, 0, 5, 6, 7, 8, 9, 10, 11, 13})
        items.push_back(MidiControllerNames::kKnownControllers[row]);
    items.push_back("Other keyboard");
    const std::vector<int> order = QuenmarToolbarMidiConfig::ControllerChooserOrder(items);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10}));
    items.erase(items.begin() + 3);
    try
    {
        QuenmarToolbarMidiConfig::ControllerChooserOrder(items);
        FAIL() << "a missing controller must be refused";
    }
    catch (const CException& error)
    {
        EXPECT_NE(std::string(error.what())
                      .find("The MIDI Controller expected name Tessark mkII defined in "
                            "MidiAssignmentManager has not been found on controllers.pref.xml"),
                  std::string::npos);
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
