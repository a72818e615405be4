// Default macros made from the configuration, their formulas, and the
// conversion of targets saved with the old numbering of parameter ids.

#include "MappingFixture.h"

#include "wrapperlib/src/Macros/IMacroPanelView.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

TEST(MappingDefaults, FormulasGiveNumbersAndLogTheirErrors)
{
    const ExpressionConstants current{{"_CUR_", 0.25}};
    struct Case
    {
        const char* mText;
        bool mVariables;
        float mExpected;
    };
    const Case cases[] = {
        {"", true, 0.7f},        {"0.5", false, 0.5f},   {"_CUR_+0.5", true, 0.75f}, {"_CUR_*2", true, 0.5f},
        {"_CUR_+", true, -1.0f}, {"0.5x", false, -1.0f}, {"_CUR_", false, -1.0f},
    };
    for (const Case& c : cases)
    {
        Quenmar::Testing::SingletonLogCapture log;
        EXPECT_FLOAT_EQ(
            ParamMappingMgr::EvaluateMappingFormula(c.mText, 0.7f, c.mVariables ? &current : nullptr),
            c.mExpected)
            << c.mText;
        EXPECT_EQ(log.LinesWith(std::string("Invalid formula ") + c.mText) > 0, c.mExpected == -1.0f)
            << c.mText;
    }
}

TEST(MappingDefaults, OldIdsAreRenumberedOnlyBelowTheirVersion)
{
    struct Case
    {
        int32_t mOld;
        int32_t mNew;
    };
    const Case ids[] = {
        {-1, -1},
        {5, 5},
        {60001, 1000001},
        {120000, 2000000},
        {179999, 2059999},
        {180000, 180000},
        {static_cast<int32_t>(60001u | kInternalParamBit),
         static_cast<int32_t>(1000001u | kInternalParamBit)},
    };
    for (const Case& c : ids)
        EXPECT_EQ(ConvertLegacyMappedId(c.mOld), c.mNew) << c.mOld;

    EXPECT_TRUE(IsVersionBelow("", "5.2.0"));
    EXPECT_TRUE(IsVersionBelow("5.1.9", "5.2.0"));
    EXPECT_TRUE(IsVersionBelow("4.10.0", "5.2.0"));
    EXPECT_FALSE(IsVersionBelow("5.2.0", "5.2.0"));
    EXPECT_FALSE(IsVersionBelow("5.10.0", "5.2.0"));

    // Through a slot load: an old preset's slot-0 target in part 1 is moved to
    // today's ids. Left as it is in a newer preset, it names no parameter and
    // the entry is unmapped.
    for (const char* version : {"5.1.0", "5.2.0"})
    {
        MappingRig rig;
        rig.mFrontEnd.SetData(MappingRig::Id("Macro1_Mapped1"), 60001);
        SlotLoadOptions options;
        options.mPresetVersion = version;
        Quenmar::Testing::SingletonLogCapture log;
        rig.mManager.LoadCurrentSlot(4, 0, options);
        const bool converted = std::string(version) == "5.1.0";
        EXPECT_EQ(rig.mManager.GetMappedParamId(MappingRig::Id("Macro1_Mapped1"), -2),
                  converted ? 1000001 : -1)
            << version;
        EXPECT_EQ(log.LinesWith("Mapped Param Id not found 60001") > 0, !converted) << version;
    }
}

TEST(MappingDefaults, DefaultMacrosMapTheirDestinationsWithoutChangingTheSound)
{
    Quenmar::Testing::TempFolder folder;
    folder.Write("mapping.pref.xml", "<rootnode><defaultmappingmacro name=\"Own\"><macro name=\"Brightness\">"
                                     "<dest name=\"Cutoff\" min=\"_CUR_\" max=\"_CUR_+0.4\"/>"
                                     "<dest name=\"Reso\" min=\"0.1\" max=\"0.9\"/>"
                                     "</macro></defaultmappingmacro></rootnode>");
    MappingRig rig;
    ASSERT_TRUE(rig.mManager.LoadConfigFrom(folder.String()));
    rig.mManager.InitializeSlot(0, kInstrument);
    rig.mManager.CommitSlot(0);

    SlotLoadOptions options;
    options.mLoadMacroDefaults = true;
    rig.mManager.LoadCurrentSlot(4, 0, options);
    EXPECT_EQ(rig.mManager.GetMappedParamId(MappingRig::Id("Macro1_Mapped1"), 0), MappingRig::Id("Cutoff"));
    EXPECT_EQ(rig.mManager.GetMappedParamId(MappingRig::Id("Macro1_Mapped2"), 0), MappingRig::Id("Reso"));
    // The knob rests where the macro adds nothing: the preset sounds as it did.
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Macro1"), 0.0f);
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Cutoff"), 0.2f);
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Reso"), 0.4f);
    // The cutoff's range 0.2 .. 0.6 is an amount of 0.4.
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Macro1_Amount1"), 0.7f);

    rig.mFrontEnd.Set("Macro1", 1.0f);
    rig.mManager.OnMacroEdited(MappingRig::Id("Macro1"), ParamValue(1.0f));
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Cutoff"), 0.6f);
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Reso"), 1.0f);
}

TEST(MappingDefaults, TheShippedConfigurationLoadsItsMacrosAndPerformDestinations)
{
    ParamMappingMgr manager;
    ASSERT_TRUE(manager.Init(5));
    ASSERT_TRUE(manager.LoadConfigFrom(std::string(TARVEX_SOURCE_DIR) + "/resources"));
    std::string names;
    for (const DefaultMappingMacro& macro : manager.GetDefaultMappingMacros(5))
        names += macro.mName + "(" + std::to_string(macro.mDestinations.size()) + ") ";
    EXPECT_EQ(names, "Brightness(2) Motion(3) Space(4) Drive(4) ");
    const MappingFamily* perform = manager.FindFamily("Perform");
    ASSERT_NE(perform, nullptr);
    ASSERT_EQ(perform->mPages.size(), 1u);
    EXPECT_EQ(perform->mPages[0].size(), 9u);
    // Every macro range is a formula of the value the preset gives.
    const ExpressionConstants current{{"_CUR_", 0.5}};
    for (const DefaultMappingMacro& macro : manager.GetDefaultMappingMacros(5))
        for (const DefaultParam& destination : macro.mDestinations)
        {
            const float low =
                ParamMappingMgr::EvaluateMappingFormula(destination.mEnvelope.mMin, 0.0f, &current);
            const float high =
                ParamMappingMgr::EvaluateMappingFormula(destination.mEnvelope.mMax, 1.0f, &current);
            EXPECT_FLOAT_EQ(low, 0.5f) << destination.mName;
            EXPECT_GT(high, low) << destination.mName;
            // A maximum past the target's travel would be read as a broken mapping.
            const ExpressionConstants top{{"_CUR_", 0.9}};
            EXPECT_LE(ParamMappingMgr::EvaluateMappingFormula(destination.mEnvelope.mMax, 1.0f, &top), 1.0f)
                << destination.mName;
        }
}

// An instrument with four hardware entries, the controller model and the
// marker of an edited hardware mapping.
constexpr uint32_t kHardwareInstrument = 96;

std::vector<ParamRow> HardwareRows()
{
    using namespace MappingFlags;
    std::vector<ParamRow> rows = InstrumentRows();
    const std::vector<ParamRow> more = {
        {"Drive", false, 0, "", 1, "", -1, 0.1f},
        {"Level", false, 0, "", 1, "", -1, 0.6f},
        {"HW_Knob3", false, kMappable, "__HW_Mapped__2", 1, "", -1, 0.4f},
        {"HW_Knob4", false, kMappable, "__HW_Mapped__3", 1, "", -1, 0.4f},
        {"__HW_Mapped__2", true, kIsMappingParam, "", 1, "", -1, 0.0f},
        {"__HW_Mapped__3", true, kIsMappingParam, "", 1, "", -1, 0.0f},
        {"MIDI Controller", true, 0, "", 1, "", -1, 0.0f},
        {"HardwareMappingChanged", true, 0, "", 1, "", -1, 0.0f},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

/// The hardware family's destinations: Cutoff, Reso (Drive on the "Pad
/// Deck"), a name the instrument does not have, and nothing for entry 3.
struct HardwareRig
{
    HardwareRig()
        : mFrontEnd((RegisterRows(kHardwareInstrument, HardwareRows()), kHardwareInstrument), HardwareRows(),
                    -1.0f),
          mManager(mFrontEnd)
    {
        mManager.Init(kHardwareInstrument);
        std::vector<MappingFamilyConfig> config = mManager.GetMappingFamilies();
        MappingFamilyConfig macro;
        macro.mName = "Macro1_Mapped";
        macro.mType = MappingType::Global;
        macro.mPages.resize(1);
        config.push_back(macro);
        MappingFamilyConfig hardware;
        hardware.mName = "__HW_Mapped__";
        hardware.mType = MappingType::Global;
        hardware.mDestSlot = -1;
        hardware.mPages.resize(1);
        for (const char* name : {"Cutoff", "Reso", "Nowhere"})
        {
            DefaultParam destination;
            destination.mName = name;
            if (destination.mName == "Reso")
                destination.mLayouts.push_back({"Pad Deck", "Drive"});
            hardware.mPages[0].push_back(destination);
        }
        config.push_back(hardware);
        mManager.SetMappingConfig(config);
        mManager.InitializeSlot(0, kHardwareInstrument);
        mManager.CommitSlot(0);
        mManager.SetEnabled(true);
    }
    static ParamId Id(const std::string& name) { return FrontEndDouble::IdIn(kHardwareInstrument, name); }
    std::string TargetOf(unsigned entry) const
    {
        const int32_t target = mManager.GetMappedParamId(Id("__HW_Mapped__" + std::to_string(entry)), 0);
        return target == -1 ? "-" : mFrontEnd.GetDescriptor(static_cast<ParamId>(target)).mName;
    }

    FrontEndDouble mFrontEnd;
    ParamMappingMgr mManager;
};

TEST(MappingDefaults, HardwareEntriesGetTheirDestinationsUnlessTheMappingWasEdited)
{
    struct Case
    {
        const char* mWhat;
        float mHardwareChanged;
        float mController;
        bool mForcedOnly;
        std::vector<std::string> mTargets;
        bool mMissingLogged;
    };
    const Case cases[] = {
        {"defaults", 0.0f, 0.0f, false, {"Cutoff", "Reso", "-", "-"}, true},
        {"the selected controller's layout", 0.0f, 0.5f, false, {"Cutoff", "Drive", "-", "-"}, true},
        {"another controller's layout is not used", 0.0f, 0.9f, false, {"Cutoff", "Reso", "-", "-"}, true},
        {"an edited hardware mapping is kept",
         1.0f,
         0.0f,
         false,
         {"Level", "Level", "Level", "Level"},
         false},
        {"forced: only the second row", 1.0f, 0.0f, true, {"Level", "Reso", "Level", "-"}, false},
    };
    for (const Case& c : cases)
    {
        HardwareRig rig;
        for (unsigned entry = 0; entry < 4; ++entry)
            rig.mFrontEnd.SetData(HardwareRig::Id("__HW_Mapped__" + std::to_string(entry)),
                                  static_cast<int32_t>(HardwareRig::Id("Level")));
        rig.mFrontEnd.mValues[HardwareRig::Id("HardwareMappingChanged")] = c.mHardwareChanged;
        rig.mFrontEnd.mValues[HardwareRig::Id("MIDI Controller")] = c.mController;
        Quenmar::Testing::SingletonLogCapture log;
        if (c.mForcedOnly)
        {
            SlotLoadOptions options;
            options.mForceHardwareDefaults = true;
            rig.mManager.LoadCurrentSlot(4, 0, options);
        }
        else
        {
            rig.mManager.LoadSlotMappings(0);
        }
        std::vector<std::string> targets;
        for (unsigned entry = 0; entry < 4; ++entry)
            targets.push_back(rig.TargetOf(entry));
        EXPECT_EQ(targets, c.mTargets) << c.mWhat;
        EXPECT_EQ(log.LinesWith("ParamMappingMgr: Can't find parameter 'Nowhere' in slot 0") > 0,
                  c.mMissingLogged)
            << c.mWhat;
        // The entry's table follows what is stored.
        const auto& family = rig.mManager.GetActiveTable(0).mFamilies.at("__HW_Mapped__");
        EXPECT_EQ(family.mTargets[1], c.mTargets[1] == "-" ? kInvalidParamId : HardwareRig::Id(c.mTargets[1]))
            << c.mWhat;
    }
}

/// An open macro panel that counts what the manager asks of it.
struct PanelDouble : IMacroPanelView
{
    bool IsPanelOpen() const override { return true; }
    void RefreshRows() override {}
    void UpdateMacroKnobs() override { ++mKnobUpdates; }
    void ReleaseMappingButton() override {}
    void OnSlotUnloaded(uint32_t) override {}
    int mKnobUpdates = 0;
};

TEST(MappingDefaults, MacrosCountAsModifiedAfterALoadOnlyWhenTheSlotKeptMappingsOfItsOwn)
{
    MappingRig rig;
    PanelDouble panel;
    rig.mManager.SetMacroPanelView(&panel);
    rig.mManager.LoadSlotMappings(0);
    EXPECT_EQ(panel.mKnobUpdates, 1) << "an open panel's knobs follow the loaded macros";
    EXPECT_FALSE(rig.mManager.AreMacrosModified()) << "nothing of the slot's own";
    rig.Map("Macro1_Mapped1", "Cutoff");
    EXPECT_TRUE(rig.mManager.AreMacrosModified()) << "a restored mapping is the user's own";
    rig.Map("Macro1_Mapped1", "");
    EXPECT_FALSE(rig.mManager.AreMacrosModified());
    // A macro away from rest is the slot's own as well.
    rig.mFrontEnd.Set("Macro1", 0.5f);
    rig.mManager.LoadSlotMappings(0);
    EXPECT_TRUE(rig.mManager.AreMacrosModified());
    rig.mManager.SetMacroPanelView(nullptr);
}

// A macro whose range left the target's travel is mapped again to the same
// targets; the targets keep their values.
TEST(MappingDefaults, FixingAMacroRemapsOnlyTheEntriesOutsideTheirRange)
{
    struct Case
    {
        const char* mWhat;
        float mMin;
        float mMax;
        bool mRepaired;
    };
    const Case cases[] = {
        {"in range", 0.2f, 0.6f, false},
        {"maximum above 1", 0.2f, 1.15f, true},
        {"minimum below 0", -0.1f, 0.6f, true},
        {"minimum not a number", std::nanf(""), 0.6f, true},
    };
    for (const Case& c : cases)
    {
        MappingRig rig;
        rig.Map("Macro1_Mapped1", "Cutoff");
        rig.mFrontEnd.Set("Macro1_Min1", c.mMin);
        rig.mFrontEnd.Set("Macro1_Max1", c.mMax);
        Quenmar::Testing::SingletonLogCapture log;
        EXPECT_EQ(rig.mManager.FixMacroMappings(0, 0), c.mRepaired) << c.mWhat;
        EXPECT_EQ(log.LinesWith("Unmap - remap parameter at idx 0") > 0, c.mRepaired) << c.mWhat;
        EXPECT_EQ(log.LinesWith("No changes.") > 0, !c.mRepaired) << c.mWhat;
        EXPECT_EQ(log.LinesWith("Invalid fix changing value"), 0u) << c.mWhat;
        EXPECT_EQ(rig.mManager.GetMappedParamId(MappingRig::Id("Macro1_Mapped1"), 0),
                  MappingRig::Id("Cutoff"))
            << c.mWhat;
        EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Cutoff"), 0.2f) << c.mWhat;
        if (c.mRepaired)
        {
            EXPECT_GE(rig.mFrontEnd.Get("Macro1_Min1"), 0.0f) << c.mWhat;
            EXPECT_LE(rig.mFrontEnd.Get("Macro1_Max1"), 1.0f) << c.mWhat;
        }
    }
    MappingRig rig;
    EXPECT_FALSE(rig.mManager.FixMacroMappings(1, 0)) << "a slot without instrument";
    EXPECT_FALSE(rig.mManager.FixMacroMappings(0, 4)) << "a macro the slot does not have";
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
