// Host-preset and variation conversions, and the macro tools.
#include "SoundDesignTestSupport.h"

namespace SoundDesignTest
{
namespace
{
using Controller = SoundDesignerModeController;

/// Opens the variation conversion to an effect of the catalogue.
class EffectController : public SoundDesignerModeController
{
public:
    using SoundDesignerModeController::ConvertToVariationOf;
    using SoundDesignerModeController::SoundDesignerModeController;
};

class SoundDesignConversionsTest : public SoundDesignFixture
{
protected:
    static std::string FileText(const fs::path& path)
    {
        std::ifstream in(path.string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(SoundDesignConversionsTest, SinglesBecomeHostPresetsWithTheirFirstPart)
{
    Fill({{"Voltage Garden", "Amber Bass"}}, "Tarvex3", 60);
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    RunAndWait([this] { mController->ConvertToMulti(); });
    EXPECT_EQ(Status().mText, "Conversion Done");
    EXPECT_EQ(FilesOf(), std::vector<std::string>{});
    const std::string host = GetInstrumentName(60, true);
    const PresetData converted = ReadBack(FileOf("Voltage Garden", "Amber Bass", true, host));
    EXPECT_EQ(converted.mId.mInstrumentId, 60);
    EXPECT_EQ(converted.mId.mMode, PresetDataId::eMode_Multi);
    EXPECT_EQ(converted.mParams.at("_Slot1_Filter_Cutoff"), 0.5f);
}

TEST_F(SoundDesignConversionsTest, HostPresetsAreLeftAsTheyAre)
{
    Fill({{"Hosts", "Host One", true, 60}, {"Hosts", "Host Two", true, 60}}, "Tarvex3", 60);
    const std::string before = FileText(FileOf("Hosts", "Host One"));
    ASSERT_TRUE(mController->SelectPack("Hosts"));
    RunAndWait([this] { mController->ConvertToMulti(); });
    EXPECT_EQ(Status().mText, "Conversion Done");
    EXPECT_EQ(FileText(FileOf("Hosts", "Host One")), before);
    EXPECT_EQ(FilesOf().size(), 2u);
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 0.0);
}

TEST_F(SoundDesignConversionsTest, EffectBusSettingsAreCopiedFromTheBasePreset)
{
    const std::map<std::string, float> base = {
        {"FXBus1_Type", 0.25f}, {"FXBus2_Mix", 0.75f}, {"fxbusLow", 0.1f}};
    Fill({{"Hosts", "Base Host", true, 60, "Comment.", base},
          {"Hosts", "Other Host", true, 60, "Comment.", {{"FXBus1_Type", 0.0f}}},
          {"Hosts", "Single", true, 5}},
         "Tarvex3", 60);
    ASSERT_TRUE(mController->SelectPack("Hosts"));
    RunAndWait([this] { mController->DuplicateFx("Base Host"); });
    EXPECT_EQ(Status().mText, "Duplicate FX from Base Host: OK");
    const PresetData other = ReadBack(FileOf("Hosts", "Other Host", true, GetInstrumentName(60, true)));
    EXPECT_EQ(other.mParams.at("FXBus1_Type"), 0.25f);
    EXPECT_EQ(other.mParams.at("FXBus2_Mix"), 0.75f);
    EXPECT_EQ(other.mParams.count("fxbusLow"), 0u);
    EXPECT_EQ(ReadBack(FileOf("Hosts", "Single")).mParams.count("FXBus1_Type"), 0u);

    RunAndWait([this] { mController->DuplicateFx("Nobody"); });
    EXPECT_EQ(Status().mText, "Base Preset Nobody not initialized");
    EXPECT_EQ(Status().mCode, Controller::eStatusError);
}

TEST_F(SoundDesignConversionsTest, VariationRefusalsTouchNothing)
{
    Fill({{"Voltage Garden", "Amber Bass"}});
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    EffectController effect(&mManager, 22);
    const std::vector<std::tuple<std::function<void()>, std::string>> cases = {
        {[this] { mController->ConvertToVariation(""); }, "Variation is empty."},
        {[this] { mController->ConvertToVariation("Mono"); }, "This instrument is not an FX."},
        {[&] { effect.ConvertToVariationOf(22, "Wide"); }, "Variation Wide is not a valid variation."},
        // An effect whose variations are not in the table.
        {[&] { effect.ConvertToVariationOf(81, "Mono"); },
         "This instrument doesn't have variations or they are visible in the browser."},
    };
    for (const auto& [run, status] : cases)
    {
        SCOPED_TRACE(status);
        run();
        const Controller& controller =
            status == "Variation is empty." || status == "This instrument is not an FX."
                ? *mController
                : static_cast<const Controller&>(effect);
        EXPECT_EQ(controller.GetStatus().mText, status);
        EXPECT_EQ(controller.GetStatus().mCode, Controller::eStatusError);
    }
    EXPECT_EQ(FilesOf(), std::vector<std::string>{"Factory/Voltage Garden/Amber Bass"});
}

TEST_F(SoundDesignConversionsTest, VariationCopiesAreCreatedThenReplaced)
{
    ASSERT_TRUE(InstrumentTables::GetDefault().IsEffect(22));
    Fill({{"Source", "Amber Verb", true, 22}, {"Source", "Bright Verb", true, 22}}, "Lumeris", 22);
    EffectController effect(&mManager, 22);
    ASSERT_TRUE(effect.SelectPack("Source"));
    const std::vector<std::tuple<std::string, float, std::string>> runs = {
        {"Stereo", 0.0f, "(Presets :2 created, 0 replaced, 0 left)"},
        {"MonoToStereo", 0.5f, "(Presets :2 created, 0 replaced, 0 left)"},
        {"MonoToStereo", 0.5f, "(Presets :0 created, 2 replaced, 0 left)"},
        {"Mono", 1.0f, "(Presets :2 created, 0 replaced, 0 left)"},
    };
    for (const auto& [variation, value, counts] : runs)
    {
        SCOPED_TRACE(variation + " " + counts);
        effect.ConvertToVariationOf(22, variation);
        EXPECT_EQ(effect.GetStatus().mText, "Convert to Variation" + variation + ": OK " + counts);
        const PresetData copy = ReadBack(FileOf(variation, "Amber Verb", true, "Lumeris"));
        EXPECT_EQ(copy.mId.mPack, variation);
        EXPECT_EQ(copy.mParams.at("Variations"), value);
        EXPECT_TRUE(fs::exists(FileOf("Source", "Amber Verb", true, "Lumeris")));
    }
    EXPECT_EQ(FilesOf("Lumeris").size(), 8u);
    EXPECT_EQ(Controller::FormatConversionCounts(1, 2, 5), "(Presets :1 created, 2 replaced, 2 left)");
}

struct UnwrittenConversionCase
{
    std::string mLabel;
    std::string mFolder;
    std::int32_t mInstrument;
    /// Writes the presets of the bank "Hosts", one of which cannot be written back.
    std::function<void()> mPresets;
    std::function<void(EffectController&)> mRun;
};

TEST_F(SoundDesignConversionsTest, APresetLeftAsItWasMakesTheConversionAFailure)
{
    const std::string hostFolder = GetInstrumentName(60, true);
    const auto writeSpaced = [this](const PackPreset& entry, const std::string& folder)
    {
        // The file is found under the name; the record stores one no save accepts.
        PackPreset spaced = entry;
        spaced.mName = " " + entry.mName;
        const fs::path path = FileOf(entry.mBank, entry.mName, true, folder);
        fs::create_directories(path.parent_path());
        PresetData record = RecordOf(spaced);
        ASSERT_TRUE(PresetData::WritePresetFile(path, record));
    };
    const std::vector<UnwrittenConversionCase> cases = {
        {"a host preset of that name already there", "Tarvex3", 60,
         [&]
         {
             WritePreset({"Hosts", "Amber Bass"});
             WritePreset({"Hosts", "Cold Pad"});
             WritePreset({"Hosts", "Amber Bass", true, 60}, hostFolder);
         },
         [](EffectController& c) { c.ConvertToMulti(); }},
        {"effect settings into a host preset whose name no save accepts", "Tarvex3", 60,
         [&]
         {
             WritePreset({"Hosts", "Base Host", true, 60, "Comment.", {{"FXBus1_Type", 0.25f}}});
             writeSpaced({"Hosts", "Other Host", true, 60}, "Tarvex3");
         },
         [](EffectController& c) { c.DuplicateFx("Base Host"); }},
        {"a variation copy whose name no save accepts", "Lumeris", 22,
         [&]
         {
             WritePreset({"Hosts", "Bright Verb", true, 22}, "Lumeris");
             writeSpaced({"Hosts", "Amber Verb", true, 22}, "Lumeris");
         },
         [](EffectController& c) { c.ConvertToVariationOf(22, "Stereo"); }},
    };
    for (const UnwrittenConversionCase& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        TearDownPack();
        entry.mPresets();
        Fill({}, entry.mFolder, entry.mInstrument);
        EffectController controller(&mManager, entry.mInstrument);
        ASSERT_TRUE(controller.SelectPack("Hosts"));
        controller.RunTask([&] { entry.mRun(controller); });
        ASSERT_TRUE(PumpUntil([&] { return controller.GetTaskState() == Controller::eTaskFinished; }));
        EXPECT_TRUE(controller.AcknowledgeFinishedTask());
        EXPECT_EQ(controller.GetStatus().mText, "1 preset could not be rewritten");
        EXPECT_EQ(controller.GetStatus().mCode, Controller::eStatusError);
    }
}

class SoundDesignMacrosTest : public SoundDesignFixture
{
};

TEST_F(SoundDesignMacrosTest, ResettingAllMacrosOfSinglesOnlyRemovesThem)
{
    Fill({{"Voltage Garden",
           "Amber Bass",
           true,
           5,
           "Comment.",
           {{"Filter_Cutoff", 0.5f}, {"__Macro1", 0.3f}, {"Macro2_Amount1", 0.4f}}}});
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    mController->RunTask([this] { mController->ResetMacros(std::nullopt); }, false);
    EXPECT_EQ(Status().mText, "Reset Macros Done");
    EXPECT_EQ(mManager.mLoads, 0);
    const PresetData reset = ReadBack(FileOf("Voltage Garden", "Amber Bass"));
    EXPECT_EQ(reset.mParams.count("__Macro1"), 0u);
    EXPECT_EQ(reset.mParams.count("Macro2_Amount1"), 0u);
    EXPECT_EQ(reset.mParams.at("Filter_Cutoff"), 0.5f);
}

TEST_F(SoundDesignMacrosTest, OneMacroOfASingleIsRegeneratedThroughAHostPreset)
{
    Fill({{"Voltage Garden",
           "Amber Bass",
           true,
           5,
           "Comment.",
           {{"Filter_Cutoff", 0.5f}, {"Macro2_Amount1", 0.4f}, {"Macro1_Amount1", 0.2f}}}});
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    mController->RunTask([this] { mController->ResetMacros(1); }, false);
    EXPECT_EQ(Status().mText, "Reset Macros Done");
    EXPECT_EQ(mManager.mLoadedIds, std::vector<std::int32_t>{60});
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"reload 0", "reload 1", "reload 2"}));
    const PresetData reset = ReadBack(FileOf("Voltage Garden", "Amber Bass"));
    EXPECT_EQ(reset.mId.mInstrumentId, 5);
    EXPECT_EQ(reset.mParams.at(InstrumentStandInManager::kGeneratedParam), 0.7f);
    EXPECT_EQ(reset.mParams.at("Macro1_Amount1"), 0.2f);
    EXPECT_EQ(reset.mParams.at("Filter_Cutoff"), 0.5f);
}

TEST_F(SoundDesignMacrosTest, FailedLoadStillRewritesTheRemovals)
{
    mManager.mLoadSucceeds = false;
    Fill({{"Voltage Garden", "Amber Bass", true, 5, "Comment.", {{"Macro2_Amount1", 0.4f}}}});
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    mController->RunTask([this] { mController->ResetMacros(1); }, false);
    EXPECT_EQ(Status().mText, "Reset Macros Done");
    const PresetData reset =
        ReadBack(FileOf("Voltage Garden", "Amber Bass", true, GetInstrumentName(60, true)));
    EXPECT_EQ(reset.mParams.count("_Slot1_Macro2_Amount1"), 0u);
}

TEST_F(SoundDesignMacrosTest, MacroNamesAreRenamedAndReformattedInPlace)
{
    const std::map<std::string, std::string> names = {{"__Macro1_Name", "fX"},
                                                      {"__Macro2_Name", "tIMBRE"},
                                                      {"__Macro3_Name", "BRIGHTNESS"},
                                                      {"__Macro4_Name", "Fx"}};
    Fill({{"Voltage Garden", "Amber Bass", true, 5, "Comment.", {{"Filter_Cutoff", 0.5f}}, names}});
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    const fs::path file = FileOf("Voltage Garden", "Amber Bass");

    RunAndWait([this] { mController->ReformatMacroNames(); });
    EXPECT_EQ(Status().mText, "Reformat Macros Done");
    std::map<std::string, std::string> expected = {{"__Macro1_Name", "FX"},
                                                   {"__Macro2_Name", "Timbre"},
                                                   {"__Macro3_Name", "Brightness"},
                                                   {"__Macro4_Name", "FX"}};
    EXPECT_EQ(ReadBack(file).mData, expected);

    RunAndWait([this] { mController->RenameMacros(2); });
    EXPECT_EQ(Status().mText, "Rename Macros Done");
    expected["__Macro3_Name"] = "Time";
    EXPECT_EQ(ReadBack(file).mData, expected);
    EXPECT_EQ(FilesOf(), std::vector<std::string>{"Factory/Voltage Garden/Amber Bass"});

    RunAndWait([this] { mController->RenameMacros(std::nullopt); });
    EXPECT_EQ(ReadBack(file).mData, (std::map<std::string, std::string>{{"__Macro1_Name", "Brightness"},
                                                                        {"__Macro2_Name", "Timbre"},
                                                                        {"__Macro3_Name", "Time"},
                                                                        {"__Macro4_Name", "Movement"}}));
}

TEST_F(SoundDesignMacrosTest, MacroRangeRepairTakesTheInstrumentsState)
{
    Fill({});
    PresetData preset = RecordOf({"Pads", "Calm Pad"});
    ValidationReport report(Root().string());
    report.AddIssue(12, "planted", preset);
    ValidationIssue record = report.GetIssues().at(12).front();
    EXPECT_FALSE(mController->FixIssue(record));
    mManager.mFixChangesMacros = true;
    EXPECT_TRUE(mController->FixIssue(record));
    EXPECT_EQ(record.mPreset.mParams.at("Macro1_MinValue1"), 0.0f);
    EXPECT_EQ(record.mPreset.mParams.at("Filter_Cutoff"), 0.5f);
}

} // namespace
} // namespace SoundDesignTest
