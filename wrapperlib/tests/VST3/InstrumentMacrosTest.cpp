// The instrument's own macros in a fresh instance: the description's macro
// knobs, mapped by the mapping configuration's default macros when the
// instance starts, drive their targets when a host moves them.

#include "wrapperlib/tests/VST3/ControllerFixture.h"

#include "wrapperlib/src/Macros/IMidiAssignmentQuery.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "Preset/PresetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

class InstrumentMacros : public InitialisedController
{
protected:
    ParamId Id(const std::string& name) const
    {
        const std::optional<uint32_t> index = GetParamIdFromName(mController->GetSlotInstrument(0), name);
        EXPECT_TRUE(index.has_value()) << name;
        return index ? MakeParamId(0, *index) : kInvalidParamId;
    }
};

/// The default macros of the mapping configuration: name and targets.
struct DefaultMacro
{
    const char* mName;
    std::vector<const char*> mTargets;
};
const std::vector<DefaultMacro>& DefaultMacros()
{
    static const std::vector<DefaultMacro> macros = {
        {"Brightness", {"Filter_Cutoff", "Filter_Resonance"}},
        {"Motion", {"LFO_VibratoDepth", "LFO_Rate", "Chorus_Depth"}},
        {"Space", {"Env1_Release", "Delay_DryWet", "Reverb_LeftAmount", "Reverb_RightAmount"}},
        {"Drive",
         {"Filter_Audio1Amount", "Filter_Audio2Amount", "Filter_Audio3Amount", "Filter_Audio4Amount"}},
    };
    return macros;
}

// A fresh instance: every macro's leading entries hold its default targets,
// the rest are free, the macros are named, and at rest they leave every
// target at the description's default.
TEST_F(InstrumentMacros, AFreshInstanceHasTheDefaultMacrosMappedAtRest)
{
    ParamMappingMgr& manager = mController->GetMappingManager();
    const SlotMappingTable& table = manager.GetActiveTable(0);
    ASSERT_EQ(table.mMacroParams.size(), DefaultMacros().size());
    EXPECT_EQ(mController->GetDescriptor(Id("Macro Edited")).GetItemList().Size(), DefaultMacros().size())
        << "the macro selector offers exactly the macros";
    for (size_t m = 0; m < DefaultMacros().size(); ++m)
    {
        const DefaultMacro& macro = DefaultMacros()[m];
        SCOPED_TRACE(macro.mName);
        const std::string number = std::to_string(m + 1);
        EXPECT_EQ(table.mMacroParams[m], Id("__Macro" + number));
        EXPECT_EQ(table.mMacroNames[m], macro.mName);
        EXPECT_FLOAT_EQ(mController->GetParamFloatValue(table.mMacroParams[m]), 0.0f);
        const auto family = table.mFamilies.find("Macro" + number + "_Mapped");
        ASSERT_NE(family, table.mFamilies.end());
        ASSERT_EQ(family->second.mTargets.size(), 8u);
        for (size_t e = 0; e < family->second.mTargets.size(); ++e)
        {
            const ParamId expected = e < macro.mTargets.size() ? Id(macro.mTargets[e]) : kInvalidParamId;
            EXPECT_EQ(family->second.mTargets[e], expected) << "entry " << e;
            EXPECT_EQ(manager.GetMappedParamId(family->second.mMappingParams[e], -2),
                      expected == kInvalidParamId ? -1 : static_cast<int32_t>(expected))
                << "entry " << e;
            EXPECT_EQ(family->second.mSources[e], table.mMacroParams[m]);
            if (expected == kInvalidParamId)
                continue;
            // A range outside the target's travel would be taken for a broken
            // mapping and reset when the next state or preset is read.
            const float low = mController->GetParamFloatValue(family->second.mMinParams[e]);
            const float high = mController->GetParamFloatValue(family->second.mMaxParams[e]);
            EXPECT_TRUE(low >= 0.0f && low <= high && high <= 1.0f)
                << "entry " << e << ": " << low << ".." << high;
        }
        for (const char* target : macro.mTargets)
            EXPECT_FLOAT_EQ(mController->GetParamFloatValue(Id(target)),
                            mController->GetDescriptor(Id(target)).GetDefaultFloat())
                << target;
    }
}

// The host turns a macro: its targets follow (from the preset's value up to
// the ranges of the defaults), the others do not, and back at rest every
// target is where it was.
TEST_F(InstrumentMacros, AHostMovingAMacroMovesOnlyItsTargetsAndBack)
{
    const std::vector<const char*> bystanders = {"Filter_Cutoff", "LFO_Rate", "Delay_DryWet",
                                                 "Filter_Audio1Amount", "Osc1_Coarse"};
    for (size_t m = 0; m < DefaultMacros().size(); ++m)
    {
        const DefaultMacro& macro = DefaultMacros()[m];
        SCOPED_TRACE(macro.mName);
        const ParamId knob = Id("__Macro" + std::to_string(m + 1));
        std::vector<float> rest;
        for (const char* target : macro.mTargets)
            rest.push_back(mController->GetParamFloatValue(Id(target)));
        std::vector<float> others;
        for (const char* other : bystanders)
            others.push_back(mController->GetParamFloatValue(Id(other)));

        mController->setParamNormalized(
            static_cast<Steinberg::Vst::ParamID>(mController->GetHostParamId(knob)), 1.0);
        PluginMessageThread::WaitForPostedWork();
        for (size_t t = 0; t < macro.mTargets.size(); ++t)
        {
            const float turned = mController->GetParamFloatValue(Id(macro.mTargets[t]));
            if (rest[t] < 0.95f)
                EXPECT_GT(turned, rest[t] + 0.1f) << macro.mTargets[t];
            else
                EXPECT_FLOAT_EQ(turned, 1.0f) << macro.mTargets[t];
        }
        for (size_t o = 0; o < bystanders.size(); ++o)
        {
            const bool own = std::find_if(macro.mTargets.begin(), macro.mTargets.end(),
                                          [&](const char* t) { return std::string(t) == bystanders[o]; }) !=
                             macro.mTargets.end();
            if (!own)
                EXPECT_FLOAT_EQ(mController->GetParamFloatValue(Id(bystanders[o])), others[o])
                    << bystanders[o];
        }

        mController->setParamNormalized(
            static_cast<Steinberg::Vst::ParamID>(mController->GetHostParamId(knob)), 0.0);
        PluginMessageThread::WaitForPostedWork();
        for (size_t t = 0; t < macro.mTargets.size(); ++t)
            EXPECT_NEAR(mController->GetParamFloatValue(Id(macro.mTargets[t])), rest[t], 1e-5f)
                << macro.mTargets[t];
    }
}

int32_t StoredTarget(const JuceQuenmarLib::PresetData& record, const std::string& key)
{
    const auto found = record.mData.find(key);
    int32_t stored = -2;
    if (found != record.mData.end() && found->second.size() >= sizeof stored)
        std::memcpy(&stored, found->second.data(), sizeof stored);
    return stored;
}

// A preset carries the macros under their keys (value, name, each entry's
// target and controls) and brings its own mappings back; a preset without
// any macro entry gets the default macros.
TEST_F(InstrumentMacros, PresetsKeepTheirMappingsAndOneWithoutAnyGetsTheDefaults)
{
    ParamMappingMgr& manager = mController->GetMappingManager();
    JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
    const ParamId macro = Id("__Macro1");
    const ParamId width = Id("Osc1_Width");
    {
        ScopedMessageThreadAccess access;
        EXPECT_FALSE(manager.AreMacrosModified()) << "the defaults are not the user's";
        manager.AssignMapping(macro, static_cast<int32_t>(width), 2);
        mController->SetParamValue(OriginCode(ChangeOrigin::kHost), macro, ParamValue(0.5f));
        EXPECT_TRUE(manager.AreMacrosModified());
    }
    PluginMessageThread::WaitForPostedWork();
    // The preset manager is the message thread's: the test holds it while it loads and collects.
    ScopedMessageThreadAccess access;
    JuceQuenmarLib::PresetData own = presets.CollectCurrentPresetData(0);
    EXPECT_FLOAT_EQ(own.mParams.at("__Macro1"), 0.5f);
    EXPECT_EQ(own.mData.at("__Macro1_Name"), "Brightness");
    EXPECT_EQ(StoredTarget(own, "Macro1_Mapped1"), static_cast<int32_t>(Id("Filter_Cutoff")));
    EXPECT_EQ(StoredTarget(own, "Macro1_Mapped3"), static_cast<int32_t>(width));
    EXPECT_EQ(StoredTarget(own, "Macro1_Mapped4"), -1);
    for (const char* key :
         {"Macro1_Amount3", "Macro1_MinValue3", "Macro1_MaxValue3", "Macro1_BaseValue3", "Macro1_TotalValue3",
          "Macro1_Env3_LastActivePointIndex", "Macro1_Env3_PointX2", "Macro1_Env3_PointY4"})
        EXPECT_EQ(own.mParams.count(key), 1u) << key;
    EXPECT_TRUE(ParamMappingMgr::PresetHasSavedMacroMappings(own, 0));

    JuceQuenmarLib::PresetData bare = own;
    ASSERT_TRUE(bare.RemoveMacrosParameters(0));
    EXPECT_FALSE(ParamMappingMgr::PresetHasSavedMacroMappings(bare, 0));
    ASSERT_TRUE(presets.ApplyPresetDataToController(bare, false));
    const auto& family = manager.GetActiveTable(0).mFamilies.at("Macro1_Mapped");
    EXPECT_EQ(family.mTargets[0], Id("Filter_Cutoff"));
    EXPECT_EQ(family.mTargets[2], kInvalidParamId) << "the preset's own entry is gone with its keys";
    EXPECT_FLOAT_EQ(mController->GetParamFloatValue(macro), 0.0f);
    EXPECT_FALSE(manager.AreMacrosModified()) << "a preset without macros has the defaults";

    ASSERT_TRUE(presets.ApplyPresetDataToController(own, false));
    EXPECT_TRUE(manager.AreMacrosModified()) << "a preset's own macros are kept at its next save";
    const auto& again = manager.GetActiveTable(0).mFamilies.at("Macro1_Mapped");
    EXPECT_EQ(again.mTargets[2], width);
    EXPECT_FLOAT_EQ(mController->GetParamFloatValue(macro), 0.5f);
}

// The preset manager repairs a macro whose range left the target's travel:
// the entry is mapped again to the same target, which keeps its value, and a
// macro with nothing to repair, or a slot the instance does not have, is refused.
TEST_F(InstrumentMacros, ThePresetManagerRepairsAMacroWhoseRangeLeftTheTargetsTravel)
{
    ParamMappingMgr& manager = mController->GetMappingManager();
    JuceQuenmarLib::IPresetManager& presets = *mController->GetPresetManager();
    ScopedMessageThreadAccess access;
    const ParamId cutoff = Id("Filter_Cutoff");
    const ParamId maximum = Id("Macro1_MaxValue1");
    const float before = mController->GetParamFloatValue(cutoff);
    EXPECT_FALSE(presets.FixMacroMappings(0, 0)) << "the defaults are in range";
    mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), maximum, ParamValue(1.2f));
    ASSERT_GT(mController->GetParamFloatValue(maximum), 1.0f);

    EXPECT_TRUE(presets.FixMacroMappings(0, 0));
    EXPECT_LE(mController->GetParamFloatValue(maximum), 1.0f);
    EXPECT_FLOAT_EQ(mController->GetParamFloatValue(cutoff), before);
    EXPECT_EQ(manager.GetActiveTable(0).mFamilies.at("Macro1_Mapped").mTargets[0], cutoff);
    EXPECT_FALSE(presets.FixMacroMappings(0, 0)) << "nothing left to repair";
    EXPECT_FALSE(presets.FixMacroMappings(3, 0));
    EXPECT_FALSE(presets.FixMacroMappings(-1, 0));
}

// The sound-designer tools read a repair back from the instance: its collected
// values hold it, while the current preset stays the record as it was loaded.
TEST_F(InstrumentMacros, ARepairShowsInTheCollectedValuesNotInTheCurrentPreset)
{
    JuceQuenmarLib::IPresetManager& presets = *mController->GetPresetManager();
    ScopedMessageThreadAccess access;
    const ParamId maximum = Id("Macro1_MaxValue1");
    const JuceQuenmarLib::PresetData before = presets.GetCurrentPresetData();
    mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), maximum, ParamValue(1.2f));
    ASSERT_TRUE(presets.FixMacroMappings(0, 0));
    const float repaired = mController->GetParamFloatValue(maximum);
    ASSERT_LE(repaired, 1.0f);
    EXPECT_FLOAT_EQ(presets.CollectCurrentPresetData(0).mParams.at("Macro1_MaxValue1"), repaired);
    EXPECT_EQ(presets.GetCurrentPresetData().mParams, before.mParams);
}

// The texts a default macro's name can carry: what the instance shows for a
// parameter's current value, a switch's item or a number as the host shows it.
TEST_F(InstrumentMacros, ValueTextsAreWhatTheInstanceShows)
{
    struct Case
    {
        const char* mName;
        float mValue;
        const char* mExpected;
    };
    const Case cases[] = {
        {"Osc1_Sync", 0.0f, "Off"},
        {"Osc1_Sync", 1.0f, "Sync to Osc 2"},
        {"Track1_Active", 1.0f, "On"},
        {"Track1_Active", 0.0f, "Off"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mName) + " at " + std::to_string(c.mValue));
        const ParamId id = Id(c.mName);
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(c.mValue)));
        ASSERT_FLOAT_EQ(mController->GetParamFloatValue(id), c.mValue);
        EXPECT_EQ(mController->GetParamValueText(id), c.mExpected);
    }
    // A continuous host parameter reads as the host's own text of it.
    const ParamId width = Id("Osc1_Width");
    const BaseParameter* parameter = mController->FindParamInterface(width);
    const auto* host = dynamic_cast<const VstParam*>(parameter);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(mController->GetParamValueText(width),
              host->GetValueText(static_cast<double>(mController->GetParamFloatValue(width))));
    EXPECT_FALSE(mController->GetParamValueText(width).empty());
    // A name (data) and an unknown id have no value text.
    EXPECT_EQ(mController->GetParamValueText(Id("__Macro1_Name")), "");
    EXPECT_EQ(mController->GetParamValueText(kInvalidParamId), "");
}

// The mapping manager sees the instance's MIDI assignments: a control counts
// as MIDI-driven once a controller is assigned to it, and no longer after.
// The GUI asks the instance whether any macro drives something, and whether one drives a
// parameter the host does not see.
TEST_F(InstrumentMacros, TheInstanceTellsTheGuiWhetherMacrosDriveAnything)
{
    const IBaseController& instance = *mController;
    EXPECT_TRUE(instance.HasMacroAssignments()) << "the default macros";
    EXPECT_FALSE(instance.HasMacroAssignedToInternalParam());
    const SlotMappingTable& table = mController->GetMappingManager().GetActiveTable(0);
    std::vector<ParamId> entries;
    for (size_t m = 0; m < table.mMacroParams.size(); ++m)
        for (const ParamId entry :
             table.mFamilies.at("Macro" + std::to_string(m + 1) + "_Mapped").mMappingParams)
            entries.push_back(entry);
    ASSERT_FALSE(entries.empty());
    ScopedMessageThreadAccess access;
    auto store = [&](ParamId entry, int32_t target)
    {
        mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), entry,
                                   ParamValue(&target, sizeof target));
    };
    for (const ParamId entry : entries)
        store(entry, -1);
    EXPECT_FALSE(instance.HasMacroAssignments());
    EXPECT_FALSE(instance.HasMacroAssignedToInternalParam());
    const ParamId internal = Id("Filter_Cutoff") | kInternalParamBit;
    store(entries.back(), static_cast<int32_t>(internal));
    EXPECT_TRUE(instance.HasMacroAssignments());
    EXPECT_TRUE(instance.HasMacroAssignedToInternalParam());
}

TEST_F(InstrumentMacros, TheMappingManagerSeesTheInstancesMidiAssignments)
{
    const IMidiAssignmentQuery* assignments = mController->GetMappingManager().GetMidiAssignments();
    ASSERT_NE(assignments, nullptr);
    const ParamId macro = Id("__Macro1");
    EXPECT_FALSE(assignments->HasMidiAssignment(macro));
    constexpr int32_t kController = 21;
    ASSERT_TRUE(mController->SetMIDICCAssigned(static_cast<int32_t>(macro), kController, 0, false, false));
    EXPECT_TRUE(assignments->HasMidiAssignment(macro));
    EXPECT_FALSE(assignments->HasMidiAssignment(Id("__Macro2")));
    ASSERT_TRUE(mController->SetMIDICCAssigned(static_cast<int32_t>(macro), -1, 0, false, false));
    EXPECT_FALSE(assignments->HasMidiAssignment(macro));
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
