// The state a host keeps is byte-stable: what an instance saves, restored
// into another instance and saved again, gives the same bytes, round after
// round, whatever the user did before the first save.

#include "tests/VST3State/StateTestSupport.h"

#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::PresetData;
using Steinberg::kResultOk;

std::string SaveState(StateController& controller)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream());
    EXPECT_EQ(controller.getState(stream), kResultOk);
    return BytesOf(*stream);
}

void RestoreState(StateController& controller, const std::string& bytes)
{
    auto stream = StreamOf(bytes);
    EXPECT_EQ(controller.setState(stream), kResultOk);
}

PresetData Parsed(const std::string& bytes)
{
    PresetData record;
    JuceQuenmarLib::ReadPresetArchiveText(record, bytes);
    return record;
}

/// The entries two states do not share, one line each, to say why they differ.
std::string Differences(const std::string& before, const std::string& after)
{
    const PresetData a = Parsed(before);
    const PresetData b = Parsed(after);
    std::ostringstream out;
    for (const auto& [key, value] : a.mData)
    {
        const auto other = b.mData.find(key);
        if (other == b.mData.end())
            out << "data " << key << " lost\n";
        else if (other->second != value)
            out << "data " << key << ": " << value.size() << " bytes, then " << other->second.size() << "\n"
                << value << "\nthen\n"
                << other->second << "\n";
    }
    for (const auto& [key, value] : b.mData)
        if (a.mData.count(key) == 0)
            out << "data " << key << " added\n";
    for (const auto& [key, value] : a.mParams)
    {
        const auto other = b.mParams.find(key);
        if (other == b.mParams.end())
            out << "param " << key << " lost\n";
        else if (other->second != value)
            out << "param " << key << ": " << value << ", then " << other->second << "\n";
    }
    for (const auto& [key, value] : b.mParams)
        if (a.mParams.count(key) == 0)
            out << "param " << key << " added\n";
    if (a.mId.mName != b.mId.mName || a.mId.mPack != b.mId.mPack)
        out << "identity " << a.mId.mPack << "/" << a.mId.mName << ", then " << b.mId.mPack << "/"
            << b.mId.mName;
    return out.str();
}

/// Selects the entry of the "MIDI Controller" list with that text, as the editor would.
void SelectController(LiveInstance& instance, const std::string& name)
{
    ScopedMessageThreadAccess access;
    const auto id = instance.controller->GetReservedInternalParamId(ReservedParams::kMidiController, 0);
    ASSERT_TRUE(id.has_value());
    const BaseParameter* parameter = instance.controller->FindParamInterface(*id);
    ASSERT_NE(parameter, nullptr);
    const auto& texts = parameter->GetValueStrings();
    const auto entry = std::find(texts.begin(), texts.end(), name);
    ASSERT_NE(entry, texts.end()) << name;
    const float value = static_cast<float>(entry - texts.begin()) / static_cast<float>(texts.size() - 1);
    instance.controller->SetParamValue(OriginCode(ChangeOrigin::kProgram), *id, ParamValue(value));
}

/// Controller 20 learnt for the cutoff.
void LearnCutoff(LiveInstance& instance)
{
    ScopedMessageThreadAccess access;
    StateController& controller = *instance.controller;
    controller.SetLastSelectedParameterId(static_cast<int32_t>(instance.Id("Filter_Cutoff")), false, true);
    const int32_t first = controller.GetMidiFrontEnd().mFirstHelper;
    ASSERT_GE(first, 0);
    ASSERT_EQ(controller.setParamNormalized(static_cast<Steinberg::Vst::ParamID>(first + 20), 100.0 / 127.0),
              kResultOk);
    controller.SetMidiLearnActive(false);
    ASSERT_EQ(controller.GetMidiConfigValue(20, 0, false),
              static_cast<int32_t>(instance.Id("Filter_Cutoff")));
}

void UseOwnConfiguration(LiveInstance& instance)
{
    ScopedMessageThreadAccess access;
    const std::string cutoff = std::to_string(instance.Id("Filter_Cutoff"));
    ASSERT_TRUE(instance.controller->ImportMidiConfigStateText(
        "<rootnode><midiconfig name=\"Stage Rig\" factory=\"0\"><assignment controller=\"21\" paramid=\"" +
        cutoff + "\" channel=\"2\" min=\"0.1\" max=\"0.9\" isrelative=\"1\"/></midiconfig></rootnode>"));
}

struct StabilityCase
{
    const char* mLabel;
    std::function<void(LiveInstance&)> mPrepare;
};

TEST(StateStability, SaveRestoreSaveGivesTheSameBytesRoundAfterRound)
{
    const std::vector<StabilityCase> cases = {
        {"default", [](LiveInstance&) {}},
        {"parameter edits",
         [](LiveInstance& instance)
         {
             instance.Edit(instance.Id("Filter_Cutoff"), ParamValue(0.25f));
             instance.Edit(instance.Id("Filter_Resonance"), ParamValue(0.75f));
             SelectController(instance, "Generic 9 Knobs");
         }},
        {"MIDI learn", LearnCutoff},
        {"MIDI configuration", UseOwnConfiguration},
    };
    for (const StabilityCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::string first;
        {
            LiveInstance source;
            ASSERT_TRUE(source.initialised);
            source.controller->mRealMidiConfig = true;
            c.mPrepare(source);
            first = SaveState(*source.controller);
        }
        LiveInstance target;
        ASSERT_TRUE(target.initialised);
        target.controller->mRealMidiConfig = true;
        RestoreState(*target.controller, first);
        const std::string second = SaveState(*target.controller);
        EXPECT_TRUE(first == second) << Differences(first, second);
        RestoreState(*target.controller, second);
        const std::string third = SaveState(*target.controller);
        EXPECT_TRUE(second == third) << Differences(second, third);
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
