// Default macros made from the configuration, their formulas, and the
// conversion of targets saved with the old numbering of parameter ids.

#include "MappingFixture.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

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

    // Through a slot load: an old preset's slot-0 target in part 1 is moved to today's ids.
    for (const char* version : {"5.1.0", "5.2.0"})
    {
        MappingRig rig;
        rig.mFrontEnd.SetData(MappingRig::Id("Macro1_Mapped1"), 60001);
        SlotLoadOptions options;
        options.mPresetVersion = version;
        rig.mManager.LoadCurrentSlot(4, 0, options);
        EXPECT_EQ(rig.mManager.GetMappedParamId(MappingRig::Id("Macro1_Mapped1"), -2),
                  std::string(version) == "5.1.0" ? 1000001 : 60001)
            << version;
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

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
