// The batch rewrites of the selected presets: affixes, name case, instrument
// id, one parameter for all, and the same-instrument check.
#include "SoundDesignTestSupport.h"

namespace SoundDesignTest
{
namespace
{
using Controller = SoundDesignerModeController;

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
};

struct AffixCase
{
    bool mPrefix;
    bool mAdd;
    std::string mAffix;
    std::vector<std::string> mBefore;
    std::vector<std::string> mAfter;
};

TEST_F(SoundDesignRewritesTest, AffixesRenameFilesAndRows)
{
    const std::vector<AffixCase> cases = {
        {true, true, "Dark ", {"Amber Bass", "Cold Pad"}, {"Dark Amber Bass", "Dark Cold Pad"}},
        {false, true, " II", {"Amber Bass", "Cold Pad"}, {"Amber Bass II", "Cold Pad II"}},
        // Only the first occurrence goes; a name without the affix stays.
        {false, false, " X", {"Lead X Pad X", "Bass"}, {"Lead Pad X", "Bass"}},
        // A new name the preset files refuse (a leading space): the old preset stays as it was.
        {false, false, "Pad", {"Pad Pad Two"}, {"Pad Pad Two"}},
        // A new name another preset of the bank has: neither preset is lost.
        {false, false, " X", {"Bass X", "Bass"}, {"Bass", "Bass X"}},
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
        EXPECT_EQ(Status().mText, "Affix Changed");
        EXPECT_EQ(Status().mCode, Controller::eStatusSuccess);
        EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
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
