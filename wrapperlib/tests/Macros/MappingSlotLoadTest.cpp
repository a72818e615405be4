// What a slot load leaves behind besides the targets: neutral controls for
// entries without a target, the selectors' texts, the controls' titles, the
// hardware controls standing where their targets are, and the values kept
// for the audio side.

#include "LookupFixture.h"

#include "wrapperlib/src/Macros/IMappingSelector.h"

#include "Preset/IPresetManager.h"
#include "basictools/tests/SingletonLogCapture.h"

#include <gtest/gtest.h>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

// The small instrument with a control of the single-mapping family beside the hardware controls.
constexpr uint32_t kSlotLoadInstrument = 97;

std::vector<ParamRow> SlotLoadRows()
{
    using namespace MappingFlags;
    std::vector<ParamRow> rows = InstrumentRows();
    const std::vector<ParamRow> more = {
        {"Perf1", false, kMappable, "__Mapped__0", 1, "", -1, 0.9f},
        {"__Mapped__0", true, kIsMappingParam, "", 1, "", -1, 0.0f},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

struct SlotLoadRig
{
    SlotLoadRig()
        : mFrontEnd((RegisterRows(kSlotLoadInstrument, SlotLoadRows()), kSlotLoadInstrument), SlotLoadRows(),
                    -1.0f),
          mManager(mFrontEnd)
    {
        mManager.Init(kSlotLoadInstrument);
        mManager.InitializeSlot(0, kSlotLoadInstrument);
        mManager.CommitSlot(0);
        mManager.SetEnabled(true);
    }
    static ParamId Id(const std::string& name) { return FrontEndDouble::IdIn(kSlotLoadInstrument, name); }
    void Store(const std::string& mappingParam, ParamId target)
    {
        mFrontEnd.SetData(Id(mappingParam), target == kInvalidParamId ? -1 : static_cast<int32_t>(target));
    }
    float Get(const std::string& name) const { return mFrontEnd.GetParamFloatValue(Id(name)); }
    void Set(const std::string& name, float value) { mFrontEnd.mValues[Id(name)] = value; }
    /// The origins the parameter was written with, in order.
    std::vector<int> WritesOf(const std::string& name) const
    {
        std::vector<int> origins;
        for (const auto& [origin, id] : mFrontEnd.mWrites)
            if (id == Id(name))
                origins.push_back(origin);
        return origins;
    }

    FrontEndDouble mFrontEnd;
    ParamMappingMgr mManager;
};

/// A selector that records the text and the defined state it is given.
class LabelSelector : public IMappingSelector
{
public:
    explicit LabelSelector(int index) : mIndex(index) {}
    int GetMappingIndex() const override { return mIndex; }
    bool ShowsSlotPrefix() const override { return false; }
    void ShowMappedLabel(const std::string& label) override { mLabel = label; }
    void SetDefinedState(bool defined) override { mDefined = defined; }
    bool IsDefined() const override { return mDefined; }
    void SignalDefinedState(bool) override {}
    void SetAssociatedMacroState(bool) override {}

    int mIndex;
    std::string mLabel = "stale";
    bool mDefined = true;
};

// Each entry of a macro as the load leaves it: a mapped entry keeps its
// controls and its selector names the target; an entry without a target, or
// with one that names no parameter, gets neutral controls and an empty selector.
TEST(MappingSlotLoad, EntriesWithoutATargetGetNeutralControlsAndEmptySelectors)
{
    struct Case
    {
        const char* mWhat;
        /// The second entry's stored target: a parameter's name, or an id.
        const char* mTarget;
        ParamId mStored;
        bool mMapped;
        bool mNotFoundLogged;
    };
    const Case cases[] = {
        {"mapped", "Reso", kInvalidParamId, true, false},
        {"unmapped", "", kInvalidParamId, false, false},
        {"a target that names no parameter", "", MakeParamId(0, 900), false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        SlotLoadRig rig;
        const ParamId stored = *c.mTarget != '\0' ? SlotLoadRig::Id(c.mTarget) : c.mStored;
        rig.Store("Macro1_Mapped1", SlotLoadRig::Id("Cutoff"));
        rig.Store("Macro1_Mapped2", stored);
        for (const char* entry : {"1", "2"})
        {
            rig.Set(std::string("Macro1_Amount") + entry, 0.3f);
            rig.Set(std::string("Macro1_Min") + entry, 0.1f);
            rig.Set(std::string("Macro1_Max") + entry, 0.5f);
        }
        LabelSelector first(0);
        LabelSelector second(1);
        LabelSelector knob(-1);
        rig.mManager.RecordParamSelector("Macro1", &first);
        rig.mManager.RecordParamSelector("Macro1", &second);
        rig.mManager.RecordParamSelector("HW_Knob1", &knob);
        Quenmar::Testing::SingletonLogCapture log;

        rig.mManager.LoadSlotMappings(0);

        EXPECT_EQ(log.LinesWith("Mapped Param Id not found " + std::to_string(MakeParamId(0, 900))) > 0,
                  c.mNotFoundLogged);
        EXPECT_EQ(rig.mManager.GetMappedParamId(SlotLoadRig::Id("Macro1_Mapped2"), -2),
                  c.mMapped ? static_cast<int32_t>(stored) : -1);
        // A mapped entry keeps its amount (its range follows its target's base);
        // a free one is neutral: full amount over the whole travel.
        EXPECT_FLOAT_EQ(rig.Get("Macro1_Amount2"), c.mMapped ? 0.3f : 1.0f);
        if (!c.mMapped)
        {
            EXPECT_FLOAT_EQ(rig.Get("Macro1_Min2"), 0.0f);
            EXPECT_FLOAT_EQ(rig.Get("Macro1_Max2"), 1.0f);
        }
        EXPECT_FLOAT_EQ(rig.Get("Macro1_Amount1"), 0.3f) << "the mapped first entry keeps its amount";

        EXPECT_EQ(first.mLabel, "Cutoff");
        EXPECT_TRUE(first.mDefined);
        EXPECT_EQ(second.mLabel, c.mMapped ? "Reso" : "");
        EXPECT_EQ(second.mDefined, c.mMapped);
        EXPECT_EQ(knob.mLabel, "") << "the stale text of an unmapped control is gone";
        EXPECT_FALSE(knob.mDefined);
        for (LabelSelector* selector : {&first, &second})
            rig.mManager.ForgetParamSelector("Macro1", selector);
        rig.mManager.ForgetParamSelector("HW_Knob1", &knob);
    }
}

// After a load a control's title names what it drives, a single-mapping
// control stands where its target is (as a follow-up write, not an edit), and
// a hardware control driving a macro stands where the macro is while the
// macro's own targets keep their values.
TEST(MappingSlotLoad, ControlsShowAndStandWhereTheirTargetsAre)
{
    SlotLoadRig rig;
    rig.Store("Macro1_Mapped1", SlotLoadRig::Id("Cutoff"));
    rig.Store("__HW_Mapped__0", SlotLoadRig::Id("Reso"));
    rig.Store("__HW_Mapped__1", SlotLoadRig::Id("Macro1"));
    rig.Store("__Mapped__0", SlotLoadRig::Id("Cutoff"));
    rig.Set("Macro1", 0.7f);
    rig.Set("Macro1_Amount1", 0.7f);
    rig.Set("Macro1_Max1", 0.6f);
    rig.Set("Cutoff", 0.45f);
    rig.Set("HW_Knob2", 0.1f);

    rig.mManager.LoadSlotMappings(0);

    EXPECT_EQ(rig.mFrontEnd.mTitles[SlotLoadRig::Id("HW_Knob1")], "Reso");
    EXPECT_EQ(rig.mFrontEnd.mTitles[SlotLoadRig::Id("Perf1")], "Cutoff");
    EXPECT_FLOAT_EQ(rig.Get("Perf1"), 0.45f);
    const int follow = OriginCode(ChangeOrigin::kMappingFollow);
    ASSERT_FALSE(rig.WritesOf("Perf1").empty());
    EXPECT_EQ(rig.WritesOf("Perf1").back(), follow)
        << "its last write is a follow-up, which is not mapped again";
    for (const char* other : {"HW_Knob1", "HW_Knob2", "Macro1"})
        for (const int origin : rig.WritesOf(other))
            EXPECT_NE(origin, follow) << other << ": only the single-mapping family is followed";
    EXPECT_FLOAT_EQ(rig.Get("HW_Knob2"), 0.7f);
    EXPECT_FLOAT_EQ(rig.Get("Macro1"), 0.7f);
    EXPECT_NEAR(rig.Get("Cutoff"), 0.45f, 1e-6f);
    EXPECT_FLOAT_EQ(rig.Get("Reso"), 0.4f);
}

/// A preset manager that keeps what is stored for the audio side.
class EngineValuesDouble : public JuceQuenmarLib::IPresetManager
{
public:
    void SetProcessCachedValue(std::int32_t id, float value) override { mStored[id] = value; }
    std::map<std::int32_t, float> mStored;
};

// Hardware defaults keep the target's value for the audio side under the
// control's id, so the control's first move starts from where the target is.
TEST(MappingSlotLoad, HardwareDefaultsKeepTheirTargetsValuesForTheAudioSide)
{
    SlotLoadRig rig;
    EngineValuesDouble presets;
    rig.mManager.SetPresetManager(&presets);
    std::vector<MappingFamilyConfig> config = rig.mManager.GetMappingFamilies();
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
    for (const char* name : {"Reso", "Cutoff"})
    {
        DefaultParam destination;
        destination.mName = name;
        hardware.mPages[0].push_back(destination);
    }
    config.push_back(hardware);
    rig.mManager.SetMappingConfig(config);
    rig.mManager.InitializeSlot(0, kSlotLoadInstrument);
    rig.mManager.CommitSlot(0);

    rig.mManager.LoadSlotMappings(0);
    EXPECT_EQ(rig.mManager.GetMappedParamId(SlotLoadRig::Id("__HW_Mapped__0"), 0), SlotLoadRig::Id("Reso"));
    const std::map<std::int32_t, float> expected = {
        {static_cast<std::int32_t>(SlotLoadRig::Id("HW_Knob1")), 0.4f},
        {static_cast<std::int32_t>(SlotLoadRig::Id("HW_Knob2")), 0.2f},
    };
    EXPECT_EQ(presets.mStored, expected);
    rig.mManager.SetPresetManager(nullptr);
}

// A request loads the slot it names even while another slot is the loading
// one: that slot's free entries are reset, the loading slot's are not, and
// the loading slot is the same afterwards.
TEST(MappingSlotLoad, ARequestLoadsTheSlotItNames)
{
    Rig rig;
    for (uint32_t slot : {0u, 1u})
        rig.mParameters.mValues[Rig::Id("Macro1_Amount2", slot)] = 0.3f;
    ASSERT_EQ(rig.mManager.GetLoadingSlot(), 0u);
    SlotLoadOptions options;
    options.mRequest = 7;
    rig.mManager.LoadCurrentSlot(OriginCode(ChangeOrigin::kProgram), 1, options);
    EXPECT_FLOAT_EQ(rig.mParameters.mValues[Rig::Id("Macro1_Amount2", 1)], 1.0f);
    EXPECT_FLOAT_EQ(rig.mParameters.mValues[Rig::Id("Macro1_Amount2", 0)], 0.3f);
    EXPECT_EQ(rig.mManager.GetLoadingSlot(), 0u);
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
