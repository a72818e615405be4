// What a slot load leaves behind besides the targets: neutral controls for
// entries without a target, the selectors' texts, the controls' titles, the
// hardware controls standing where their targets are, and the values kept
// for the audio side.

#include "LookupFixture.h"

#include "wrapperlib/src/Macros/IMappingSelector.h"
#include "wrapperlib/src/Macros/IMidiAssignmentQuery.h"

#include "Preset/IPresetManager.h"
#include "jucequenmarlib/tests/Preset/QuietPresetManager.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <set>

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
    void ResetMappingIndicators() override
    {
        mBipolar = false;
        mSteps = 0;
        ++mResets;
    }
    void SetBipolarIndicator(bool on) override { mBipolar = on; }
    void SetDiscretizationIndicator(int steps) override { mSteps = steps; }

    int mIndex;
    bool mBipolar = true;
    int mSteps = -1;
    int mResets = 0;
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
            rig.mManager.UnrecordParamSelector("Macro1", selector);
        rig.mManager.UnrecordParamSelector("HW_Knob1", &knob);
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
class EngineValuesDouble : public JuceQuenmarLib::Testing::QuietPresetManager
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

// ---- Indicators of MIDI-assigned controls -----------------------------------------------------------

// The small instrument with parameters a macro can drive that the indicators
// mark: a bipolar one, a two-valued and a three-valued switch.
constexpr uint32_t kIndicatorInstrument = 95;

std::vector<ParamRow> IndicatorRows()
{
    using namespace MappingFlags;
    std::vector<ParamRow> rows = InstrumentRows();
    const std::vector<ParamRow> more = {
        {"Pan", false, 0, "", 1, "", -1, 0.5f},
        {"Wave", false, 0, "", 1, "", -1, 0.0f},
        {"Mode", false, 0, "", 1, "", -1, 0.0f},
        {"Macro1_Name", true, kIsMacroNameParam, "", 1, "", -1, 0.0f},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

const RowValueStrings& IndicatorValueStrings()
{
    static const RowValueStrings strings = {{"Wave", {"Saw", "Square"}}, {"Mode", {"Low", "Band", "High"}}};
    return strings;
}

/// The MIDI assignments: the parameters some controller is assigned to.
class MidiAssignmentsDouble : public IMidiAssignmentQuery
{
public:
    bool HasMidiAssignment(ParamId id) const override { return mAssigned.count(id) > 0; }
    std::set<ParamId> mAssigned;
};

struct IndicatorRig
{
    IndicatorRig()
        : mFrontEnd((RegisterRows(kIndicatorInstrument, IndicatorRows(), 0, IndicatorValueStrings()),
                     kIndicatorInstrument),
                    IndicatorRows(), -1.0f),
          mManager(mFrontEnd)
    {
        mManager.Init(kIndicatorInstrument);
        ParamMappingInstrumentData data;
        data.mBipolar = {"Pan"};
        mManager.SetInstrumentData(kIndicatorInstrument, data);
        mManager.InitializeSlot(0, kIndicatorInstrument);
        mManager.CommitSlot(0);
        mManager.SetEnabled(true);
    }
    static ParamId Id(const std::string& name) { return FrontEndDouble::IdIn(kIndicatorInstrument, name); }
    void Store(const std::string& mappingParam, const std::string& target)
    {
        mFrontEnd.SetData(Id(mappingParam), target.empty() ? -1 : static_cast<int32_t>(Id(target)));
    }

    FrontEndDouble mFrontEnd;
    ParamMappingMgr mManager;
};

// What the load leaves on the indicators of a hardware control's selectors:
// only a control a MIDI controller drives shows what its target drives in
// turn (bipolar or two-valued); every other indicator is cleared.
TEST(MappingSlotLoad, IndicatorsShowWhatAMidiAssignedControlFinallyDrives)
{
    struct Case
    {
        const char* mWhat;
        /// What the knob drives directly, and what the macro's first entry drives.
        const char* mKnobTarget;
        const char* mMacroTarget;
        bool mAssigned;
        bool mWithAssignments;
        bool mBipolar;
        int mSteps;
    };
    const Case cases[] = {
        {"a macro driving a bipolar parameter", "Macro1", "Pan", true, true, true, 0},
        {"a macro driving a two-valued switch", "Macro1", "Wave", true, true, false, 2},
        {"a macro driving a three-valued switch", "Macro1", "Mode", true, true, false, 0},
        {"a macro driving a plain parameter", "Macro1", "Cutoff", true, true, false, 0},
        {"no MIDI controller on the knob", "Macro1", "Pan", false, true, false, 0},
        {"no MIDI assignments at all", "Macro1", "Wave", true, false, false, 0},
        {"a bipolar parameter driven directly", "Pan", "", true, true, false, 0},
        {"an unmapped knob", "", "Pan", true, true, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        IndicatorRig rig;
        MidiAssignmentsDouble midi;
        if (c.mAssigned)
            midi.mAssigned.insert(IndicatorRig::Id("HW_Knob1"));
        if (c.mWithAssignments)
            rig.mManager.SetMidiAssignments(&midi);
        rig.Store("__HW_Mapped__0", c.mKnobTarget);
        rig.Store("Macro1_Mapped1", c.mMacroTarget);
        LabelSelector knob(-1);
        LabelSelector other(-1);
        LabelSelector macro(0);
        rig.mManager.RecordParamSelector("HW_Knob1", &knob);
        rig.mManager.RecordParamSelector("HW_Knob2", &other);
        rig.mManager.RecordParamSelector("Macro1", &macro);

        rig.mManager.LoadSlotMappings(0);

        EXPECT_GT(knob.mResets, 0) << "a stale indicator is cleared first";
        EXPECT_EQ(knob.mBipolar, c.mBipolar);
        EXPECT_EQ(knob.mSteps, c.mSteps);
        for (const LabelSelector* cleared : {&other, &macro})
        {
            EXPECT_FALSE(cleared->mBipolar);
            EXPECT_EQ(cleared->mSteps, 0);
        }
        rig.mManager.UnrecordParamSelector("HW_Knob1", &knob);
        rig.mManager.UnrecordParamSelector("HW_Knob2", &other);
        rig.mManager.UnrecordParamSelector("Macro1", &macro);
        rig.mManager.SetMidiAssignments(nullptr);
    }
}

// The records the indicators read: the macro's entries by number, and each
// hardware control with what it drives and what that drives in turn.
TEST(MappingSlotLoad, CollectedRecordsFollowHardwareControlsTwoLevelsDown)
{
    IndicatorRig rig;
    rig.Store("__HW_Mapped__0", "Macro1");
    rig.Store("__HW_Mapped__1", "Reso");
    rig.Store("Macro1_Mapped1", "Pan");
    rig.mManager.LoadSlotMappings(0);

    std::vector<std::string> records;
    const auto name = [&rig](ParamId id)
    { return id == kInvalidParamId ? std::string("-") : rig.mFrontEnd.GetDescriptor(id).mName; };
    for (const ParamMappingMgr::MappedParamInfo& record : rig.mManager.CollectMappedParams())
        records.push_back(name(record.mSource) + ">" + name(record.mTarget) + ">" +
                          name(record.mSecondTarget) + "#" + std::to_string(record.mIndex));
    const std::vector<std::string> expected = {
        "Macro1>Pan>-#0",
        "Macro1>->-#1",
        "HW_Knob1>Macro1>Pan#0",
        "HW_Knob2>Reso>-#0",
    };
    EXPECT_EQ(records, expected);
}

// ---- The macros' names and presets from before amounts --------------------------------------------

// A default macro's name, and after it the value text of the parameter the
// default names for that purpose: a name it lacks, or an empty text, leaves the name alone.
TEST(MappingSlotLoad, DefaultMacroNamesShowTheValueOfTheirDisplayParameter)
{
    struct Case
    {
        const char* mWhat;
        const char* mAttributes;
        const char* mWaveText;
        const char* mExpected;
        bool mMissingLogged;
    };
    const Case cases[] = {
        {"no display parameter", "name=\"Tone\"", "Square", "Tone", false},
        {"a display parameter", "name=\"Tone\" display_param_name=\"Wave\"", "Square", "Tone Square", false},
        {"a display parameter without text", "name=\"Tone\" display_param_name=\"Wave\"", "", "Tone", false},
        {"a parameter the instrument lacks", "name=\"Tone\" display_param_name=\"Nowhere\"", "Square", "Tone",
         true},
        {"no name, only the value", "display_param_name=\"Wave\"", "Saw", "Saw", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        Quenmar::Testing::TempFolder folder;
        folder.Write("mapping.pref.xml", std::string("<rootnode><defaultmappingmacro name=\"Own\"><macro ") +
                                             c.mAttributes +
                                             "><dest name=\"Cutoff\" min=\"_CUR_\" max=\"1\"/>"
                                             "</macro></defaultmappingmacro></rootnode>");
        IndicatorRig rig;
        ASSERT_TRUE(rig.mManager.LoadConfigFrom(folder.String()));
        rig.mManager.InitializeSlot(0, kIndicatorInstrument);
        rig.mManager.CommitSlot(0);
        rig.mFrontEnd.mValueTexts[IndicatorRig::Id("Wave")] = c.mWaveText;
        Quenmar::Testing::SingletonLogCapture log;

        SlotLoadOptions options;
        options.mLoadMacroDefaults = true;
        rig.mManager.LoadCurrentSlot(4, 0, options);

        const auto [bytes, length] = rig.mFrontEnd.GetParamData(IndicatorRig::Id("Macro1_Name"));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), c.mExpected);
        EXPECT_EQ(log.LinesWith("Can't find parameter 'Nowhere'") > 0, c.mMissingLogged);
    }
}

// A preset from before amounts holds exactly 0.5 or 1.0 in them: loading any
// slot from a preset recomputes them from their ranges in every slot's
// macros, the parts' as well as the loaded one's; other amounts and other
// origins leave them.
TEST(MappingSlotLoad, PresetLoadsRecomputeOldAmountsInEveryTable)
{
    struct Case
    {
        float mAmount;
        int mOrigin;
        float mExpected;
    };
    const int preset = OriginCode(ChangeOrigin::kPreset);
    const int program = OriginCode(ChangeOrigin::kProgram);
    // The range 0.2 .. 0.6 gives (0.6 + 1 - 0.2) / 2.
    const Case cases[] = {
        {0.5f, preset, 0.7f},  {1.0f, preset, 0.7f},  {0.3f, preset, 0.3f},
        {0.5f, program, 0.5f}, {1.0f, program, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mAmount) + " origin " + std::to_string(c.mOrigin));
        SlotLoadRig rig;
        rig.mManager.InitializeSlot(1, kSlotLoadInstrument);
        rig.mManager.CommitSlot(1);
        const auto inSlot = [](const std::string& name, uint32_t slot)
        { return MakeParamId(slot, GetInSlotParamIdx(SlotLoadRig::Id(name))); };
        const auto applyPreset = [&](uint32_t slot)
        {
            rig.mFrontEnd.SetData(inSlot("Macro1_Mapped1", slot),
                                  static_cast<int32_t>(SlotLoadRig::Id("Cutoff")));
            rig.mFrontEnd.mValues[inSlot("Macro1_Amount1", slot)] = c.mAmount;
            rig.mFrontEnd.mValues[inSlot("Macro1_Min1", slot)] = 0.2f;
            rig.mFrontEnd.mValues[inSlot("Macro1_Max1", slot)] = 0.6f;
            rig.mFrontEnd.mValues[inSlot("Cutoff", slot)] = 0.3f;
        };
        // The part's targets were read before; the preset then gives both
        // slots their values and the main slot is loaded.
        applyPreset(1);
        rig.mManager.LoadCurrentSlot(program, 1);
        ASSERT_EQ(rig.mManager.GetMappedParamId(inSlot("Macro1_Mapped1", 1), 1),
                  static_cast<int32_t>(inSlot("Cutoff", 1)));
        applyPreset(0);
        applyPreset(1);

        rig.mManager.LoadCurrentSlot(c.mOrigin, 0);

        EXPECT_FLOAT_EQ(rig.mFrontEnd.mValues[inSlot("Macro1_Amount1", 0)], c.mExpected) << "the loaded slot";
        EXPECT_FLOAT_EQ(rig.mFrontEnd.mValues[inSlot("Macro1_Amount1", 1)], c.mExpected) << "the part";
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
