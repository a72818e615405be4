// The batch rewrites of the selected presets: affixes, name case, instrument
// id, one parameter for all, and the same-instrument check.
#include "SoundDesignTestSupport.h"

#include "PresetBrowser/TagFile.h"

namespace SoundDesignTest
{
namespace
{
using Controller = SoundDesignerModeController;

const std::string kOneLeft = "1 preset could not be rewritten";

class SoundDesignRewritesTest : public SoundDesignFixture
{
protected:
    /// The names of the pack's presets in the database, sorted.
    std::vector<std::string> PackNames(const std::string& pack)
    {
        std::vector<std::string> names;
        for (const PresetDataId& id : mBrowser->GetPresetsByTypesAndPacks(2, pack, 2, "", 105, "", {}, false))
            names.push_back(id.mName);
        std::sort(names.begin(), names.end());
        return names;
    }

    void Select(const std::string& pack) { mController->SelectPack(pack); }

    /// Runs an operation as the "Utilities" tab does: the macro reset on the message thread.
    void RunOperation(const std::function<void(Controller&)>& operation, bool onMessageThread)
    {
        if (onMessageThread)
            mController->RunTask([&] { operation(*mController); }, false);
        else
            RunAndWait([&] { operation(*mController); });
    }
};

struct AffixCase
{
    bool mPrefix;
    bool mAdd;
    std::string mAffix;
    std::vector<std::string> mBefore;
    std::vector<std::string> mAfter;
    std::string mStatus = "Affix Changed";
    std::int32_t mCode = Controller::eStatusSuccess;
};

TEST_F(SoundDesignRewritesTest, AffixesRenameFilesAndRows)
{
    const std::vector<AffixCase> cases = {
        {true, true, "Dark ", {"Amber Bass", "Cold Pad"}, {"Dark Amber Bass", "Dark Cold Pad"}},
        {false, true, " II", {"Amber Bass", "Cold Pad"}, {"Amber Bass II", "Cold Pad II"}},
        // Only the first occurrence goes; a name without the affix stays.
        {false, false, " X", {"Lead X Pad X", "Bass"}, {"Lead Pad X", "Bass"}},
        // A new name the preset files refuse (a leading space): the old preset stays as it was.
        {false, false, "Pad", {"Pad Pad Two"}, {"Pad Pad Two"}, kOneLeft, Controller::eStatusError},
        // A new name another preset of the bank has: neither preset is lost.
        {false, false, " X", {"Bass X", "Bass"}, {"Bass", "Bass X"}, kOneLeft, Controller::eStatusError},
    };
    for (const AffixCase& entry : cases)
    {
        SCOPED_TRACE(entry.mAffix);
        TearDownPack();
        std::vector<PackPreset> pack;
        for (const std::string& name : entry.mBefore)
            pack.push_back({"Voltage Garden", name});
        Fill(pack);
        Select("Voltage Garden");
        RunAndWait([this, &entry] { mController->SetAffix(entry.mPrefix, entry.mAdd, entry.mAffix); });
        std::vector<std::string> after = entry.mAfter;
        std::sort(after.begin(), after.end());
        EXPECT_EQ(PackNames("Voltage Garden"), after);
        std::vector<std::string> files;
        for (const std::string& name : after)
            files.push_back("Factory/Voltage Garden/" + name);
        EXPECT_EQ(FilesOf(), files);
        EXPECT_EQ(ReadBack(FileOf("Voltage Garden", after.front())).mId.mName, after.front());
        EXPECT_EQ(Status().mText, entry.mStatus);
        EXPECT_EQ(Status().mCode, entry.mCode);
        EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
    }
}

struct MarkedRewriteCase
{
    std::string mLabel;
    std::string mName;
    std::function<void(Controller&)> mTask;
    fs::path mAfter; ///< where the tagged preset's file is afterwards
    bool mOnMessageThread = false;
};

TEST_F(SoundDesignRewritesTest, RewrittenPresetsKeepTheirTagsAndLike)
{
    const fs::path lumeris = FileOf("Voltage Garden", "Amber Bass", true, "Lumeris");
    const std::vector<MarkedRewriteCase> cases = {
        {"renamed", "Amber Bass", [](Controller& c) { c.SetAffix(true, true, "Dark "); },
         FileOf("Voltage Garden", "Dark Amber Bass")},
        {"recased", "AMBER BASS", [](Controller& c) { c.CapitalizeNames(); },
         FileOf("Voltage Garden", "Amber Bass")},
        {"same file", "Amber Bass", [](Controller& c) { c.SetParameterForAll("Filter_Cutoff", "1", false); },
         FileOf("Voltage Garden", "Amber Bass")},
        {"moved", "Amber Bass", [](Controller& c) { c.SetInstrumentId(22); }, lumeris},
        {"macros", "Amber Bass", [](Controller& c) { c.ResetMacros(std::nullopt); },
         FileOf("Voltage Garden", "Amber Bass"), true},
        // The new name is one the preset files refuse: the old file and rows come back.
        {"restored", "Pad Amber", [](Controller& c) { c.SetAffix(true, false, "Pad"); },
         FileOf("Voltage Garden", "Pad Amber")},
    };
    for (const MarkedRewriteCase& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        TearDownPack();
        boost::system::error_code error;
        fs::remove_all(Root() / "Shared", error); // the tag files of the case before
        Fill({{"Voltage Garden", entry.mName}, {"Voltage Garden", "Cold Pad"}});
        const std::string before = FileOf("Voltage Garden", entry.mName).generic_string();
        mBrowser->GetTagsModel().AddPresetsToTag({before}, {"Blue", "Blue", "0087CC"});
        ASSERT_TRUE(mBrowser->SetFavorite(std::to_string(mBrowser->GetModel().GetPresetKeyFromPath(before)),
                                          true, false, -1, true));
        Select("Voltage Garden");
        RunOperation(entry.mTask, entry.mOnMessageThread);
        const std::string after = entry.mAfter.generic_string();
        ASSERT_TRUE(fs::exists(after));
        EXPECT_EQ(mBrowser->GetModel().GetPresetTags(after), std::vector<std::string>{"Blue"});
        EXPECT_TRUE(mBrowser->GetPresetInfoByPath(after).mIsFavorite);
        // The tag's file follows the preset, so the next rebuild of its rows keeps it.
        std::vector<std::string> listed;
        const TagFile tag("Blue", *mBrowser);
        for (const auto& tagged : tag.GetData().mPresets)
            listed.push_back(tagged.mPath);
        EXPECT_EQ(listed, std::vector<std::string>{mBrowser->GetModel().GetRelativePresetPath(after)});
        // The untouched preset stays unmarked.
        EXPECT_TRUE(mBrowser->GetModel()
                        .GetPresetTags(FileOf("Voltage Garden", "Cold Pad").generic_string())
                        .empty());
    }
}

// A rewrite on the worker works on the rows the message thread reads and
// edits too. While the message thread is busy (it runs no message), the
// preset stays whole to it, and a tag it gives the preset meanwhile goes
// along with the rewritten preset.
TEST_F(SoundDesignRewritesTest, RewritesWaitForABusyMessageThread)
{
    // Longer than any rewrite of one preset takes on its own.
    constexpr auto kBusy = std::chrono::milliseconds(500);
    const std::vector<MarkedRewriteCase> cases = {
        {"renamed", "Amber Bass", [](Controller& c) { c.SetAffix(true, true, "Dark "); },
         FileOf("Voltage Garden", "Dark Amber Bass")},
        {"same file", "Amber Bass", [](Controller& c) { c.SetParameterForAll("Filter_Cutoff", "1", false); },
         FileOf("Voltage Garden", "Amber Bass")},
    };
    for (const MarkedRewriteCase& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        TearDownPack();
        boost::system::error_code error;
        fs::remove_all(Root() / "Shared", error);
        Fill({{"Voltage Garden", entry.mName}});
        const std::string before = FileOf("Voltage Garden", entry.mName).generic_string();
        mBrowser->GetTagsModel().AddPresetsToTag({before}, {"Blue", "Blue", "0087CC"});
        Select("Voltage Garden");
        mController->RunTask([this, &entry] { entry.mTask(*mController); });
        const auto whole = [&]
        { return mBrowser->GetModel().GetPresetKeyFromPath(before) != 0 && fs::exists(before); };
        bool stayedWhole = true;
        for (const auto end = std::chrono::steady_clock::now() + kBusy;
             stayedWhole && std::chrono::steady_clock::now() < end;)
        {
            stayedWhole = whole();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(stayedWhole) << "the rewrite changed the preset behind the message thread";
        mBrowser->GetTagsModel().AddPresetsToTag({before}, {"Red", "Red", "CC2200"});
        ASSERT_TRUE(PumpUntil([this] { return mController->GetTaskState() == Controller::eTaskFinished; }));
        EXPECT_TRUE(mController->AcknowledgeFinishedTask());
        const std::string after = entry.mAfter.generic_string();
        ASSERT_TRUE(fs::exists(after));
        std::vector<std::string> tags = mBrowser->GetModel().GetPresetTags(after);
        std::sort(tags.begin(), tags.end());
        EXPECT_EQ(tags, (std::vector<std::string>{"Blue", "Red"}));
    }
}

struct RefusedRewriteCase
{
    std::string mLabel;
    std::vector<std::string> mNames;
    std::function<void(Controller&)> mTask;
    std::string mStatus;
    bool mSpacedName = false; ///< "Amber Bass" stores a name no save accepts
    bool mOnMessageThread = false;
};

TEST_F(SoundDesignRewritesTest, PresetsLeftAsTheyWereMakeTheRunAFailure)
{
    const std::vector<RefusedRewriteCase> cases = {
        {"rename onto another preset",
         {"AMBER BASS", "Amber Bass", "COLD PAD"},
         [](Controller& c) { c.CapitalizeNames(); },
         kOneLeft},
        {"names the files refuse",
         {"Pad One", "Pad Two", "Cold Bass"},
         [](Controller& c) { c.SetAffix(true, false, "Pad"); },
         "2 presets could not be rewritten"},
        {"moved onto another preset",
         {"Amber Bass", "Cold Pad"},
         [](Controller& c) { c.SetInstrumentId(22); },
         kOneLeft},
        {"stored name the files refuse",
         {"Amber Bass", "Cold Pad"},
         [](Controller& c) { c.SetParameterForAll("Filter_Cutoff", "1", false); },
         kOneLeft,
         true},
        {"macros of a stored name the files refuse",
         {"Amber Bass", "Cold Pad"},
         [](Controller& c) { c.ResetMacros(std::nullopt); },
         kOneLeft,
         true,
         true},
    };
    for (const RefusedRewriteCase& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        TearDownPack();
        for (const std::string& name : entry.mNames)
            WritePreset({"Voltage Garden", name});
        // Another instrument's preset of that bank and name, where the move would write.
        PackPreset occupant{"Voltage Garden", "Amber Bass"};
        occupant.mInstrument = 22;
        WritePreset(occupant, "Lumeris");
        PresetData spaced = RecordOf({"Voltage Garden", " Amber Bass"});
        if (entry.mSpacedName)
        {
            ASSERT_TRUE(PresetData::WritePresetFile(FileOf("Voltage Garden", "Amber Bass"), spaced));
        }
        Fill({});
        const auto fileCount = [this] { return FilesOf("Tarvex3").size() + FilesOf("Lumeris").size(); };
        const std::size_t files = fileCount();
        Select("Voltage Garden");
        RunOperation(entry.mTask, entry.mOnMessageThread);
        EXPECT_EQ(Status().mText, entry.mStatus);
        EXPECT_EQ(Status().mCode, Controller::eStatusError);
        EXPECT_EQ(fileCount(), files) << "no preset is lost";
    }
}

TEST_F(SoundDesignRewritesTest, CapitalsInsideWordsBecomeLowerCase)
{
    Fill({{"Voltage Garden", "AAA BBB"}, {"Voltage Garden", "MY_PRESET"}, {"Voltage Garden", "aBC"}});
    Select("Voltage Garden");
    RunAndWait([this] { mController->CapitalizeNames(); });
    EXPECT_EQ(PackNames("Voltage Garden"), (std::vector<std::string>{"Aaa Bbb", "My_Preset", "aBc"}));
    EXPECT_EQ(FilesOf().size(), 3u);
    EXPECT_EQ(Status().mText, "Conversion Done");
}

TEST_F(SoundDesignRewritesTest, InstrumentIdMovesThePresets)
{
    Fill({{"Voltage Garden", "Amber Bass"}});
    Select("Voltage Garden");
    RunAndWait([this] { mController->SetInstrumentId(22); });
    EXPECT_EQ(FilesOf(), std::vector<std::string>{});
    EXPECT_EQ(ReadBack(FileOf("Voltage Garden", "Amber Bass", true, "Lumeris")).mId.mInstrumentId, 22);
    EXPECT_EQ(Status().mText, "Instrument ID changed to Lumeris - Please reload the bank");
    EXPECT_EQ(Status().mCode, Controller::eStatusSuccess);
}

struct ParameterCase
{
    std::string mName;
    std::string mValue;
    bool mCreate;
    std::optional<float> mAmberParam; ///< what the first preset holds afterwards
    std::optional<std::string> mAmberData;
    std::string mCoolData;
};

TEST_F(SoundDesignRewritesTest, OneParameterForAllPresets)
{
    const std::vector<ParameterCase> cases = {
        {"Filter_Cutoff", "1", false, 1.0f, std::nullopt, "old"},
        {"Filter_Cutoff", "1.5", false, 0.5f, std::nullopt, "old"},
        {"Filter_Cutoff", "-0.1", true, 0.5f, std::nullopt, "old"},
        {"Reverb_Mix", "0.25", false, std::nullopt, std::nullopt, "old"},
        {"Reverb_Mix", "0.25", true, 0.25f, std::nullopt, "old"},
        // A text reaches only the presets that have that data parameter.
        {"Arp_Pattern", "abc", true, std::nullopt, std::nullopt, "abc"},
    };
    for (const ParameterCase& entry : cases)
    {
        SCOPED_TRACE(entry.mName + " = " + entry.mValue);
        TearDownPack();
        Fill({{"Voltage Garden", "Amber Bass"},
              {"Voltage Garden",
               "Cool Pad",
               true,
               5,
               "Comment.",
               {{"Filter_Cutoff", 0.5f}},
               {{"Arp_Pattern", "old"}}}});
        Select("Voltage Garden");
        RunAndWait([&] { mController->SetParameterForAll(entry.mName, entry.mValue, entry.mCreate); });
        const PresetData amber = ReadBack(FileOf("Voltage Garden", "Amber Bass"));
        const auto param = amber.mParams.find(entry.mName);
        EXPECT_EQ(param != amber.mParams.end() ? std::optional<float>(param->second) : std::nullopt,
                  entry.mAmberParam);
        EXPECT_EQ(amber.mData.count(entry.mName), 0u);
        EXPECT_EQ(ReadBack(FileOf("Voltage Garden", "Cool Pad")).mData.at("Arp_Pattern"), entry.mCoolData);
        EXPECT_EQ(Status().mText, entry.mName + "  changed to " + entry.mValue + " for 2 presets");
        EXPECT_EQ(FilesOf().size(), 2u);
    }
}

TEST_F(SoundDesignRewritesTest, EmptySelectionEndsWithTheFinalStatus)
{
    Fill({{"Voltage Garden", "Amber Bass"}});
    EXPECT_FALSE(mController->SelectPack("Empty Pack"));
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[this] { mController->SetAffix(true, true, "X"); }, "Affix Changed"},
        {[this] { mController->CapitalizeNames(); }, "Conversion Done"},
        {[this] { mController->SetParameterForAll("Filter_Cutoff", "1", false); },
         "Filter_Cutoff  changed to 1 for 0 presets"},
    };
    for (const auto& [task, status] : cases)
    {
        RunAndWait(task);
        EXPECT_EQ(Status().mText, status);
    }
    mController->CheckSameInstrument();
    EXPECT_TRUE(mController->IsSameInstrument());
    EXPECT_FALSE(mController->IsHostInstrument());
    EXPECT_EQ(FilesOf(), std::vector<std::string>{"Factory/Voltage Garden/Amber Bass"});
}

TEST_F(SoundDesignRewritesTest, SameInstrumentCheckFollowsTheSelection)
{
    Fill({{"Hosts", "Host One", true, 60},
          {"Hosts", "Host Two", true, 60},
          {"Singles", "Single One"},
          {"Singles", "Single Two"},
          {"Mixed", "Mixed Host", true, 60},
          {"Mixed", "Mixed Single"}},
         "Tarvex3", 60);
    const std::vector<std::tuple<std::string, bool, bool>> cases = {
        {"Hosts", true, true}, {"Singles", true, false}, {"Mixed", false, false}, {"Hosts", true, true}};
    for (const auto& [pack, same, host] : cases)
    {
        SCOPED_TRACE(pack);
        ASSERT_TRUE(mController->SelectPack(pack));
        mController->CheckSameInstrument();
        EXPECT_EQ(mController->IsSameInstrument(), same);
        EXPECT_EQ(mController->IsHostInstrument(), host);
    }
}

TEST_F(SoundDesignRewritesTest, UnreadablePresetIsReportedAndTheRunGoesOn)
{
    Fill({{"Voltage Garden", "Amber Bass"}, {"Voltage Garden", "Cold Pad"}});
    std::ofstream(FileOf("Voltage Garden", "Amber Bass").string(), std::ios::trunc) << "broken";
    Select("Voltage Garden");
    RunAndWait([this] { mController->SetInstrumentId(22); });
    // The readable preset moved; the broken one stays where it was.
    EXPECT_EQ(FilesOf(), std::vector<std::string>{"Factory/Voltage Garden/Amber Bass"});
    EXPECT_TRUE(fs::exists(FileOf("Voltage Garden", "Cold Pad", true, "Lumeris")));
}

} // namespace
} // namespace SoundDesignTest
