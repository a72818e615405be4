#include "Midi/MidiHostMapping.h"

#include "Midi/MidiAssignmentConfig.h"
#include "Midi/MidiLog.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int32_t kPerChannel = MidiAssignmentConfig::kNbControllersPerChannel;
constexpr int32_t kMpeSlide = 74;
constexpr int32_t kProgramChangeChannels = 16;
} // namespace

int32_t MidiHelperIds::ToHelperId(int32_t first, int32_t controller, int32_t channel)
{
    return first + channel * kPerChannel + controller;
}

bool MidiHelperIds::FromHelperId(int32_t first, int32_t id, int32_t& controller, int32_t& channel)
{
    if (first < 0 || id < first || id - first >= kCount)
        return false;
    channel = (id - first) / kPerChannel;
    controller = (id - first) % kPerChannel;
    return true;
}

std::optional<int32_t> ResolveHostControllerMapping(int32_t bus, int32_t channel, int32_t controller,
                                                    const MidiHostMappingSettings& settings,
                                                    int32_t firstHelper, const IMidiHostMappingSource* source)
{
    if (!settings.mMpeEnabled && settings.mMidiChannelIndex != 0 && settings.mMidiChannelIndex != channel + 1)
        return std::nullopt;
    if (channel < 0 || channel >= MidiAssignmentConfig::kNbChannels || controller < 0)
        return std::nullopt;
    if (bus == 0)
    {
        if (settings.mMpeEnabled)
        {
            const bool lowerZone = settings.mMpeGlobalChannel == 0;
            if (lowerZone ? channel > settings.mMpeNoteChannels : channel < 15 - settings.mMpeNoteChannels)
                return std::nullopt;
            const bool slide = controller == settings.mMpeSlideController;
            if (source != nullptr && (slide || controller == MidiAssignmentConfig::kChannelPressure ||
                                      controller == MidiAssignmentConfig::kPitchBend))
            {
                const int32_t mpeChannel = channel == settings.mMpeGlobalChannel ? -1 : channel;
                if (const auto id = source->FindMpeParam(mpeChannel, slide ? kMpeSlide : controller))
                    return id;
            }
        }
        if (source != nullptr)
        {
            if (const auto id = source->FindDeclaredControllerParam(controller, channel))
                return id;
        }
    }
    if (controller >= kPerChannel || firstHelper < 0)
        return std::nullopt;
    const int32_t id = MidiHelperIds::ToHelperId(firstHelper, controller, channel);
    MidiLog::Log("midi", LogLevel::Debug, "get midi assignment : cc ", controller, ", chan ", channel,
                 ", tag ", id, "\n");
    return id;
}

bool UpdateMpeSetting(MidiHostMappingSettings& settings, MpeSetting setting, float value)
{
    auto store = [](int32_t& field, int32_t next)
    {
        const bool changed = field != next;
        field = next;
        return changed;
    };
    switch (setting)
    {
    case MpeSetting::Enabled:
    {
        const bool enabled = value >= 0.5f;
        const bool changed = settings.mMpeEnabled != enabled;
        settings.mMpeEnabled = enabled;
        return changed;
    }
    case MpeSetting::GlobalChannel:
        return store(settings.mMpeGlobalChannel, value > 0.5f ? 15 : 0);
    case MpeSetting::NoteChannels:
    {
        const int32_t count =
            std::isnan(value)
                ? 0
                : std::clamp(static_cast<int32_t>(std::clamp(value, -1.0f, 2.0f) * 15.0f), 0, 14);
        return store(settings.mMpeNoteChannels, count + 1);
    }
    case MpeSetting::SlideController:
    {
        const int32_t controller =
            std::isnan(value) ? -1 : static_cast<int32_t>(std::clamp(value, -1.0f, 2.0f) * 120.0f);
        return store(settings.mMpeSlideController, std::clamp(controller, 0, 119));
    }
    }
    return false;
}

bool IsMultiInstrumentHost(uint32_t instrumentId)
{
    return instrumentId == 1 || instrumentId == 50 || instrumentId == 60;
}

std::optional<MidiProgramChange> DecodeProgramChange(int32_t firstProgramChangeId, int32_t id, float value,
                                                     int32_t midiChannelIndex)
{
    if (firstProgramChangeId < 0 || id < firstProgramChangeId ||
        id - firstProgramChangeId >= kProgramChangeChannels)
        return std::nullopt;
    MidiProgramChange change;
    change.mChannel = id - firstProgramChangeId;
    if (midiChannelIndex != 0 && midiChannelIndex != change.mChannel + 1)
        return std::nullopt;
    const float held = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    change.mProgram = static_cast<int32_t>(std::lround(held * 127.0f));
    return change;
}

} // namespace Quenmar::JuceQuenmarLib
