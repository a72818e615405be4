// The instrument's own macros in a fresh instance: the description's macro
// knobs, mapped by the mapping configuration's default macros when the
// instance starts, drive their targets when a host moves them.

#include "wrapperlib/tests/VST3/ControllerFixture.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace
} // namespace Quenmar::WrapperLib::Testing
