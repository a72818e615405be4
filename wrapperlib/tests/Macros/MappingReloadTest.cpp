// The reload of the mappings after a preset load: which slots a preset's
// parts make it load and which becomes current, the main slot's macros made
// from a requested part's, the current slot written back, and the main slot's
// targets of an older multi preset renumbered and renamed.

#include "LookupFixture.h"

#include "wrapperlib/src/Macros/LegacyMappingFlags.h"
#include "wrapperlib/src/Macros/SlotReloadPlan.h"

#include "Preset/IPresetManager.h"
#include "jucequenmarlib/tests/Preset/QuietPresetManager.h"
#include "basictools/tests/SingletonLogCapture.h"

#include <gtest/gtest.h>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

constexpr int32_t kHostRow = 60;

TEST(MappingReload, PlanFollowsThePresetsParts)
{
    struct Case
    {
        const char* mWhat;
        bool mMulti;
        bool mPart1;
        bool mPart2;
        uint32_t mRequested;
        std::vector<uint32_t> mSlots;
        std::optional<uint32_t> mCurrent;
        bool mPartEmpty;
        bool mGenerate;
    };
    const Case cases[] = {
        {"single", false, false, false, 0, {0}, 0, false, false},
        {"single, a part requested it does not have", false, false, false, 1, {0}, 0, true, false},
        {"multi with both parts", true, true, true, 0, {1, 2, 0}, 0, false, false},
        {"multi with both parts, part 2 requested", true, true, true, 2, {1, 2, 0}, 0, false, true},
        {"multi with part 1 only", true, true, false, 0, {1}, 1, false, false},
        {"multi with part 2 only", true, false, true, 0, {2}, 2, false, false},
        {"multi without parts", true, false, false, 0, {2}, 2, false, false},
        {"requested part empty: the other one", true, true, false, 2, {1}, 1, true, false},
        {"requested part 1 empty", true, false, true, 1, {2}, 2, true, false},
        {"requested part filled, the other empty",
         true,
         true,
         false,
         1,
         {1, 2, 0},
         std::nullopt,
         false,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        SlotReloadInput input;
        input.mMulti = c.mMulti;
        input.mPartFilled = {c.mPart1, c.mPart2};
        input.mRequestedPart = c.mRequested;
        const SlotReloadPlan plan = PlanSlotReload(input);
        EXPECT_EQ(plan.mSlots, c.mSlots);
        EXPECT_EQ(plan.mCurrentSlot, c.mCurrent);
        EXPECT_EQ(plan.mPartEmpty, c.mPartEmpty);
        EXPECT_EQ(plan.mGenerateMacros, c.mGenerate);
    }
}

TEST(MappingReload, LegacyFlagsFollowTheVersionAndTheParts)
{
    struct Case
    {
        std::optional<std::string> mVersion;
        std::array<int32_t, 2> mParts;
        bool mOldIds;
        bool mOldMacros;
        bool mOldPartMacros;
    };
    const Case cases[] = {
        // No version: a single preset, or a multi preset converted from one.
        {std::nullopt, {71, 22}, false, false, false},
        {"", {0, 0}, true, false, false},
        {"", {71, 0}, true, true, false},
        {"5.1.9", {22, 0}, true, false, true},
        {"5.1.9", {0, 22}, true, false, true},
        {"5.2.0", {22, 0}, false, false, false},
        {"5.8.4", {0, 101}, false, true, false},
        {"5.8.4", {50, 60}, false, false, false},
        {"5.8.5", {71, 77}, false, false, false},
        // Versions compare by number, not by text.
        {"5.10.0", {86, 0}, false, false, false},
        {"5.1.10", {96, 22}, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mVersion.value_or("none"));
        SCOPED_TRACE(std::to_string(c.mParts[0]) + " " + std::to_string(c.mParts[1]));
        const LegacyMappingFlags flags = DeriveLegacyMappingFlags(c.mVersion, c.mParts);
        EXPECT_EQ(flags.mOldIds, c.mOldIds);
        EXPECT_EQ(flags.mOldMacros, c.mOldMacros);
        EXPECT_EQ(flags.mOldPartMacros, c.mOldPartMacros);
    }
}

TEST(MappingReload, OldMacroTargetsNameAPartsFourMacros)
{
    LegacyMappingFlags both;
    both.mOldMacros = true;
    both.mOldPartMacros = true;
    LegacyMappingFlags onlyMacros;
    onlyMacros.mOldMacros = true;
    struct Case
    {
        const char* mWhat;
        LegacyMappingFlags mFlags;
        int32_t mRow;
        ParamId mTarget;
        std::optional<uint32_t> mOffset;
    };
    const Case cases[] = {
        {"first old macro", both, 71, MakeParamId(1, 142 | kInternalParamBit), 0u},
        {"last old macro", both, 101, MakeParamId(2, 145 | kInternalParamBit), 3u},
        {"after the old macros", both, 71, MakeParamId(1, 146 | kInternalParamBit), std::nullopt},
        {"before the old macros", both, 71, MakeParamId(1, 141 | kInternalParamBit), std::nullopt},
        {"a plain parameter at that index", both, 71, MakeParamId(1, 142), std::nullopt},
        {"an instrument that had its macros", both, 50, MakeParamId(1, 142 | kInternalParamBit),
         std::nullopt},
        {"flag clear", LegacyMappingFlags{}, 71, MakeParamId(1, 142 | kInternalParamBit), std::nullopt},
        {"first part macro", both, 22, MakeParamId(1, 1180), 0u},
        {"last part macro, top bit ignored", both, 22, MakeParamId(2, 1183 | kInternalParamBit), 3u},
        {"after the part macros", both, 22, MakeParamId(1, 1184), std::nullopt},
        {"part macros without their flag", onlyMacros, 22, MakeParamId(1, 1180), std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        EXPECT_EQ(LegacyPartMacroOffset(c.mFlags, c.mRow, c.mTarget), c.mOffset);
    }
}

/// A preset manager that holds a current preset and nothing else.
class PresetsDouble : public JuceQuenmarLib::Testing::QuietPresetManager
{
public:
    /// A preset of the host with parts of the catalogue rows given (0 = empty).
    void SetMulti(int32_t part1, int32_t part2, const std::string& version = "6.0.0", bool converted = false)
    {
        JuceQuenmarLib::PresetData& preset = GetCurrentPreset();
        preset.mId.mInstrumentId = kHostRow;
        preset.mId.mMode = JuceQuenmarLib::PresetDataId::eMode_Multi;
        preset.mId.mInstrumentVersion = version;
        preset.mId.mConvertedToMulti = converted;
        preset.mChildren.assign(2, JuceQuenmarLib::PresetDataId());
        preset.mChildren[0].mInstrumentId = part1;
        preset.mChildren[1].mInstrumentId = part2;
    }
    void SetSingle(const std::string& version = "5.0.0")
    {
        JuceQuenmarLib::PresetData& preset = GetCurrentPreset();
        preset.mId.mInstrumentId = static_cast<int32_t>(kLookupInstrument);
        preset.mId.mMode = JuceQuenmarLib::PresetDataId::eMode_Single;
        preset.mId.mInstrumentVersion = version;
        preset.mChildren.clear();
    }
};

/// The lookup rig with a preset manager attached for the test's length.
struct ReloadRig : Rig
{
    ReloadRig() { mManager.SetPresetManager(&mPresets); }
    ~ReloadRig() { mManager.SetPresetManager(nullptr); }
    float Tab() const { return mParameters.GetParamFloatValue(Id("MapControllerTab")); }
    size_t WritesOf(const std::string& name, ChangeOrigin origin) const
    {
        size_t count = 0;
        for (const auto& [written, id] : mParameters.mWrites)
            count += written == OriginCode(origin) && id == Id(name) ? 1 : 0;
        return count;
    }

    PresetsDouble mPresets;
};

// The slots a reload visits and the one it leaves current, as the GUI's tab
// and the browser see it; a requested part of a full multi preset makes the
// main slot's macros from that part's.
TEST(MappingReload, TheCurrentSlotFollowsThePresetsParts)
{
    struct Case
    {
        const char* mWhat;
        /// Catalogue rows of the parts; -1: a single preset.
        int32_t mPart1;
        int32_t mPart2;
        uint32_t mRequested;
        uint32_t mSlotBefore;
        size_t mLoads;
        uint32_t mCurrent;
        bool mGenerated;
    };
    const Case cases[] = {
        {"single", -1, -1, 0, 2, 1, 0, false},
        {"multi with both parts", 5, 6, 0, 1, 3, 0, false},
        {"multi with part 2 only", 0, 6, 0, 0, 1, 2, false},
        {"multi with part 1 only", 5, 0, 0, 2, 1, 1, false},
        {"requested part 2 is empty", 5, 0, 2, 0, 1, 1, false},
        {"part 2 requested of a full multi", 5, 6, 2, 1, 3, 0, true},
        {"requested part 1, part 2 empty: the last loaded slot", 5, 0, 1, 1, 3, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        ReloadRig rig;
        if (c.mPart1 < 0)
            rig.mPresets.SetSingle();
        else
            rig.mPresets.SetMulti(c.mPart1, c.mPart2);
        rig.mManager.ChangeControllerTab(0, c.mSlotBefore);
        rig.mParameters.mWrites.clear();
        size_t loads = 0;
        rig.mManager.LoadSlotMappings(c.mRequested, [&loads] { ++loads; });
        EXPECT_EQ(loads, c.mLoads);
        EXPECT_EQ(rig.mManager.GetCurrentSlot(), c.mCurrent);
        EXPECT_EQ(rig.mManager.GetLoadingSlot(), c.mCurrent);
        EXPECT_FLOAT_EQ(rig.Tab(), static_cast<float>(c.mCurrent) * 0.33333334f);
        EXPECT_EQ(rig.WritesOf("MapControllerTab", ChangeOrigin::kMapping), 1u);
        EXPECT_EQ(rig.mPresets.GetCurrentPart(), static_cast<int>(c.mCurrent));
        // Making the macros selects each of them in turn.
        EXPECT_EQ(rig.WritesOf("Macro Edited", ChangeOrigin::kMappingAssign) > 0, c.mGenerated);
        EXPECT_FALSE(rig.mManager.IsReloadRunning());
    }
}

// Without a browser the reload still ends: the missing browser is logged,
// the tab written, and nothing thrown.
TEST(MappingReload, AMissingBrowserIsLoggedNotThrown)
{
    Rig rig;
    Quenmar::Testing::SingletonLogCapture log;
    EXPECT_NO_THROW(rig.mManager.LoadSlotMappings(0));
    EXPECT_GT(log.LinesWith("The preset Browser Controller hasn't been created yet"), 0u);
    EXPECT_EQ(rig.mManager.GetCurrentSlot(), 0u);
    EXPECT_FLOAT_EQ(rig.mParameters.GetParamFloatValue(Rig::Id("MapControllerTab")), 0.0f);
}

// A multi preset whose parts the front end has not built yet: the empty
// slots load nothing, and the main slot stays the one edited.
TEST(MappingReload, PartsNotBuiltYetLeaveTheMainSlotCurrent)
{
    struct Case
    {
        int32_t mPart1;
        int32_t mPart2;
        size_t mLoads;
    };
    const Case cases[] = {{5, 6, 3}, {0, 6, 1}, {5, 0, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mPart1) + " " + std::to_string(c.mPart2));
        MappingRig rig;
        PresetsDouble presets;
        presets.SetMulti(c.mPart1, c.mPart2, "5.0.0");
        rig.mManager.SetPresetManager(&presets);
        rig.mFrontEnd.SetData(MappingRig::Id("Macro1_Mapped1"),
                              static_cast<int32_t>(MappingRig::Id("Cutoff")));
        size_t loads = 0;
        rig.mManager.LoadSlotMappings(0, [&loads] { ++loads; });
        EXPECT_EQ(loads, c.mLoads);
        EXPECT_EQ(rig.mManager.GetCurrentSlot(), 0u);
        EXPECT_EQ(rig.mManager.GetLoadingSlot(), 0u);
        EXPECT_EQ(rig.mManager.GetMappedParamId(MappingRig::Id("Macro1_Mapped1"), -2),
                  static_cast<int32_t>(MappingRig::Id("Cutoff")))
            << "a slot-0 target of the old numbering's first slot keeps its id";
        rig.mManager.SetPresetManager(nullptr);
    }
}

// ---- The main slot's targets of older multi presets ----------------------------------------------

// Two instruments whose internal parameters reach past the old macro indices;
// only the first has the four "__Macro" parameters that replaced them.
constexpr uint32_t kMacroPartInstrument = 98;
constexpr uint32_t kPlainPartInstrument = 99;
constexpr uint32_t kInternalRows = 147;

std::vector<ParamRow> PartRows(bool withMacros)
{
    using namespace MappingFlags;
    static const std::vector<std::string> pads = []
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < kInternalRows; ++i)
            names.push_back("Internal" + std::to_string(i));
        return names;
    }();
    std::vector<ParamRow> rows = {
        {"Cutoff", false, 0, "", 1, "", -1},
        {"Reso", false, 0, "", 1, "", -1},
        {"Macro1", false, kMappable, "Macro1_Mapped1", 1, "", -1},
    };
    if (withMacros)
        for (const char* name : {"__Macro1", "__Macro2", "__Macro3", "__Macro4"})
            rows.push_back({name, false, 0, "", 1, "", -1});
    rows.push_back({"Macro1_Mapped1", true, kIsMappingParam, "", 1, "Macro1_Mapped1", -1});
    // The mapping parameter is internal index 0; the pads follow it.
    for (uint32_t i = 1; i < kInternalRows; ++i)
        rows.push_back({pads[i].c_str(), true, 0, "", 1, "", -1});
    return rows;
}

/// A front end whose slots hold different instruments.
class PartsFrontEnd : public FrontEndDouble
{
public:
    PartsFrontEnd() : FrontEndDouble((Register(), kMacroPartInstrument), PartRows(true), -1.0f)
    {
        mSlotInstruments = {kMacroPartInstrument, kMacroPartInstrument, kPlainPartInstrument};
    }
    static void Register()
    {
        RegisterRows(kMacroPartInstrument, PartRows(true));
        RegisterRows(kPlainPartInstrument, PartRows(false));
    }
    const ParamDescriptor& GetDescriptor(ParamId id) const override
    {
        const uint32_t slot = SlotOfParamId(id);
        return GetInstrumentParamDesc(slot < 3 ? mSlotInstruments[slot] : 0)
            ->GetDescriptor(GetInSlotParamIdx(id));
    }
};

struct PartsRig
{
    PartsRig() : mManager(mFrontEnd)
    {
        mManager.Init(kMacroPartInstrument);
        for (uint32_t slot : {0u, 1u, 2u})
        {
            mManager.InitializeSlot(slot, mFrontEnd.SlotInstrument(slot));
            mManager.CommitSlot(slot);
        }
        mManager.SetEnabled(true);
        mManager.SetPresetManager(&mPresets);
    }
    ~PartsRig() { mManager.SetPresetManager(nullptr); }
    static ParamId IdIn(uint32_t slot, const std::string& name)
    {
        return FrontEndDouble::IdIn(slot == 2 ? kPlainPartInstrument : kMacroPartInstrument, name, slot);
    }

    PartsFrontEnd mFrontEnd;
    ParamMappingMgr mManager;
    PresetsDouble mPresets;
};

ParamId Internal(uint32_t slot, uint32_t index)
{
    return MakeParamId(slot, index | kInternalParamBit);
}

// What the main slot's macro maps after the reload of a multi preset: old
// numbering renumbered below "5.2.0", the parts' old macro indices renamed to
// their "__Macro" parameters, a part without them keeping its target, and
// nothing converted from "5.2.0" (or "5.8.5") on or in a multi preset made
// from a single one.
TEST(MappingReload, OlderMultiPresetsMainSlotTargetsAreConverted)
{
    const uint32_t kUnmapped = 0xFFFFFFFFu;
    struct Case
    {
        const char* mWhat;
        std::string mVersion;
        bool mConverted;
        int32_t mPart1;
        int32_t mPart2;
        uint32_t mStored;
        /// The expected target: a slot and a parameter name, or an id.
        uint32_t mSlot;
        const char* mName;
        uint32_t mId;
    };
    // The old numbering: 60,000 ids per slot.
    const uint32_t oldReso1 = 60000 + 1;
    const uint32_t oldCutoff2 = 120000;
    const Case cases[] = {
        {"old ids below 5.2.0", "5.1.9", false, 5, 6, oldReso1, 1, "Reso", 0},
        {"old ids of part 2", "5.1.9", false, 5, 6, oldCutoff2, 2, "Cutoff", 0},
        {"5.2.0 exactly is not renumbered", "5.2.0", false, 5, 6, oldReso1, 0, nullptr, kUnmapped},
        {"a multi made from a single is not renumbered", "5.1.9", true, 5, 6, oldReso1, 0, nullptr,
         kUnmapped},
        {"old macro of part 1", "5.8.4", false, 71, 6, Internal(1, 142), 1, "__Macro1", 0},
        {"last old macro of part 1", "5.8.4", false, 71, 6, Internal(1, 145), 1, "__Macro4", 0},
        {"beyond the old macros", "5.8.4", false, 71, 6, Internal(1, 146), 0, nullptr, Internal(1, 146)},
        {"old macros from 5.8.5 on", "5.8.5", false, 71, 6, Internal(1, 143), 0, nullptr, Internal(1, 143)},
        {"a part without __Macro1 keeps its target", "5.8.4", false, 6, 84, Internal(2, 143), 0, nullptr,
         Internal(2, 143)},
        {"old macro of a part whose row is not listed", "5.8.4", false, 6, 71, Internal(1, 142), 0, nullptr,
         Internal(1, 142)},
        // Below 5.2.0 the part's old numbering is renumbered first, then renamed.
        {"old part macro, old numbering", "5.1.0", false, 22, 6, 60000 + 1182, 1, "__Macro3", 0},
        {"old part macro from 5.2.0 on", "5.2.0", false, 22, 6, 1001182, 0, nullptr, kUnmapped},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        PartsRig rig;
        rig.mPresets.SetMulti(c.mPart1, c.mPart2, c.mVersion, c.mConverted);
        const ParamId mapping = PartsRig::IdIn(0, "Macro1_Mapped1");
        rig.mFrontEnd.SetData(mapping, static_cast<int32_t>(c.mStored));
        rig.mManager.LoadSlotMappings(0);
        const uint32_t expected = c.mName != nullptr ? PartsRig::IdIn(c.mSlot, c.mName) : c.mId;
        if (c.mName != nullptr)
            ASSERT_NE(expected, kInvalidParamId) << c.mName;
        EXPECT_EQ(static_cast<uint32_t>(rig.mManager.GetMappedParamId(mapping, -2)), expected);
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
