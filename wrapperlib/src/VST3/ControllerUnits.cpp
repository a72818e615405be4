// Units and program lists for hosts, the parameter sections they are built
// from, the keyboard's key colours and the small keyboard's knob list.
#include "wrapperlib/src/VST3/ControllerUnits.h"

#include "wrapperlib/src/VST3/NKSHostNotifier.h"
#include "wrapperlib/src/Params/BaseParameter.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/VstParam.h"

#include "math/mapping/IPotardMapping.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;

namespace
{
constexpr int32 kFirstGroupUnit = 17;
constexpr int kProgramsPerChannel = 128;

/// "ProgramChange 1" to "ProgramChange 128" as host texts: every channel's program list of
/// every instance names the same programs, so they are made once per process and only read.
const std::array<Vst::String128, kProgramsPerChannel>& ProgramNames()
{
    static const std::array<Vst::String128, kProgramsPerChannel> names = []
    {
        std::array<Vst::String128, kProgramsPerChannel> made{};
        for (int k = 1; k <= kProgramsPerChannel; ++k)
            CopyToSdk("ProgramChange " + std::to_string(k), made[static_cast<size_t>(k - 1)]);
        return made;
    }();
    return names;
}

// Reserved parameters read by the key colours.
using ReservedParams::kBassOnOff;
using ReservedParams::kFirstPlayableNote;
using ReservedParams::kGreyKeys;
using ReservedParams::kLowerSplit;
using ReservedParams::kMidiMode;
using ReservedParams::kSplitMode;
using ReservedParams::kSplitPoint;
using ReservedParams::kUpperSplit;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

ControllerUnits::ControllerUnits(const UnitsPorts& ports) : mPorts(ports) {}

// ---- Name shortening -----------------------------------------------------------------------

void StripNamePrefix(std::string& text, const std::string& prefix)
{
    if (prefix.empty() || text.compare(0, prefix.size(), prefix) != 0)
        return;
    size_t begin = prefix.size();
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == end || std::isdigit(static_cast<unsigned char>(text[begin])) != 0)
        return;
    text = text.substr(begin, end - begin);
}

ParameterSections ControllerUnits::BuildParameterSections() const
{
    ParameterSections result;
    const InstrumentParamDesc* description =
        GetInstrumentParamDesc(mPorts.mDescriptions.GetFirstSlotInstrumentId());
    if (description == nullptr)
        return result;
    const auto& descriptors = description->GetVstParamDescriptors();
    for (uint32_t index = 0; index < descriptors.size(); ++index)
    {
        const ParamDescriptor& descriptor = descriptors[index];
        if (descriptor.mVstFlags == 0x400u || (descriptor.mFlags & 0x3u) == 0)
            continue;
        const std::string section =
            descriptor.mParentGroupName.empty() ? "Master" : descriptor.mParentGroupName;
        std::string group = descriptor.mGroupName.empty() ? "Main" : descriptor.mGroupName;
        std::string name = descriptor.mName;

        std::string prefix;
        const auto digit =
            std::find_if(section.begin(), section.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
        const size_t position = static_cast<size_t>(digit - section.begin());
        if (digit != section.end() && position + 1 < section.size())
            prefix = section.substr(0, position + 1);

        StripNamePrefix(name, section + " " + group);
        if (!prefix.empty())
            StripNamePrefix(name, prefix + " " + group);
        StripNamePrefix(name, group);
        StripNamePrefix(name, section);
        if (!prefix.empty())
            StripNamePrefix(name, prefix);
        StripNamePrefix(group, section);

        auto found = std::find_if(result.mSections.begin(), result.mSections.end(),
                                  [&](const ParameterSections::Section& s) { return s.mName == section; });
        if (found == result.mSections.end())
        {
            ParameterSections::Section created;
            created.mName = section;
            found = section == "Master"
                        ? result.mSections.insert(result.mSections.begin(), std::move(created))
                        : result.mSections.insert(result.mSections.end(), std::move(created));
        }
        auto& groups = found->mGroups;
        auto groupIt = std::find_if(groups.begin(), groups.end(),
                                    [&](const ParameterSections::Group& g) { return g.mName == group; });
        if (groupIt == groups.end())
        {
            ParameterSections::Group created;
            created.mName = group;
            groupIt = group == "Main" ? groups.insert(groups.begin(), std::move(created))
                                      : groups.insert(groups.end(), std::move(created));
        }
        groupIt->mEntries.emplace_back(index, name);
    }
    return result;
}

// ---- Units and program lists ------------------------------------------------------------------

void ControllerUnits::InitUnitsAndProgramLists()
{
    Vst::String128 name = {};
    CopyToSdk("Root", name);
    mPorts.mHost.AddHostUnit(
        new Vst::Unit(name, Vst::kRootUnitId, Vst::kNoParentUnitId, Vst::kNoProgramListId));

    if (const auto programChange =
            mPorts.mParams.GetReservedVstParamId(ReservedParams::kVstProgramChange0, 0))
    {
        for (int32 n = 1; n <= 16; ++n)
        {
            CopyToSdk("Program Ch" + std::to_string(n), name);
            mPorts.mHost.AddHostUnit(new Vst::Unit(name, n, Vst::kRootUnitId, n - 1));
            const int32 index = static_cast<int32>(*programChange) + n - 1;
            if (index >= 0 && index < mPorts.mHost.GetHostParameters().getParameterCount())
                mPorts.mHost.GetHostParameters().getParameterByIndex(index)->setUnitID(n);
            CopyToSdk("ProgramList Ch" + std::to_string(n), name);
            auto* list = new Vst::ProgramList(name, n - 1, n);
            for (const Vst::String128& programName : ProgramNames())
                list->addProgram(programName);
            mPorts.mHost.AddHostProgramList(list);
        }
    }

    int32 next = kFirstGroupUnit;
    for (const auto& section : BuildParameterSections().mSections)
    {
        const int32 groupUnit = next++;
        CopyToSdk(section.mName, name);
        mPorts.mHost.AddHostUnit(new Vst::Unit(name, groupUnit, Vst::kRootUnitId, Vst::kNoProgramListId));
        for (const auto& group : section.mGroups)
        {
            int32 unit = groupUnit;
            if (section.mGroups.size() > 1)
            {
                unit = next++;
                CopyToSdk(group.mName, name);
                mPorts.mHost.AddHostUnit(new Vst::Unit(name, unit, groupUnit, Vst::kNoProgramListId));
            }
            for (const auto& [index, shortName] : group.mEntries)
                if (static_cast<int32>(index) < mPorts.mHost.GetHostParameters().getParameterCount())
                    mPorts.mHost.GetHostParameters()
                        .getParameterByIndex(static_cast<int32>(index))
                        ->setUnitID(unit);
        }
    }
}

void ControllerUnits::ClearUnitsAndProgramLists()
{
    mPorts.mHost.ClearHostUnits();
}

tresult ControllerUnits::getUnitByBus(Vst::MediaType type, Vst::BusDirection dir, int32 busIndex,
                                      int32 channel, Vst::UnitID& unitId)
{
    if (type == Vst::kEvent && dir == Vst::kInput && busIndex == 0 && static_cast<uint32>(channel) < 16u)
    {
        unitId = channel + 1;
        return kResultTrue;
    }
    return kResultFalse;
}

// ---- Key colours -----------------------------------------------------------------------------------

void ControllerUnits::SendKeyColour(int key, int colour)
{
    // The host takes a key and a colour as one byte each; a key off the keyboard is not sent.
    constexpr int kKeyCount = 128;
    constexpr int kLargestColour = 127;
    if (key < 0 || key >= kKeyCount)
        return;
    mPorts.mKeyboard.SetKeyColor(static_cast<uint8_t>(key),
                                 static_cast<uint8_t>(std::clamp(colour, 0, kLargestColour)));
}

void ControllerUnits::UpdateKeyboardColours(int32_t paramId)
{
    auto reserved = [this](size_t index) { return mPorts.mParams.GetReservedParamId(index, 0); };
    auto value = [this](const std::optional<ParamId>& id)
    { return id ? mPorts.mParams.GetParamFloatValue(*id) : 0.0f; };
    auto colourRange = [this](int from, int to, int colour)
    {
        for (int key = std::max(from, 0); key < to && key < 128; ++key)
            mPorts.mHost.SendKeyColour(key, colour);
    };
    const ParamId id = static_cast<ParamId>(paramId);

    const auto firstPlayable = reserved(kFirstPlayableNote);
    if ((paramId == -1 || (firstPlayable && id == *firstPlayable)) && firstPlayable)
    {
        const BaseParameter* parameter = mPorts.mParams.FindParamInterface(*firstPlayable);
        const size_t count = parameter != nullptr ? parameter->GetNbValueStrings() : 0;
        colourRange(0, MappingTools::NormalizedToIndex(value(firstPlayable), static_cast<int>(count)), 17);
        return;
    }
    if (const auto noteColour = reserved(ReservedParams::kNoteColor1);
        paramId != -1 && noteColour && id >= *noteColour && id < *noteColour + 128)
    {
        mPorts.mHost.SendKeyColour(static_cast<int>(id - *noteColour), static_cast<int>(value(id)));
        return;
    }
    const auto splitPoint = reserved(kSplitPoint);
    const auto splitMode = reserved(kSplitMode);
    if (paramId == -1 || (splitPoint && id == *splitPoint) || (splitMode && id == *splitMode))
    {
        if (splitPoint && value(splitMode) != 0.0f)
        {
            const int split = std::min(static_cast<int>(value(splitPoint) * 128.0f), 128);
            colourRange(0, split, 1);
            colourRange(split, 128, 6);
        }
        else
        {
            colourRange(0, 128, 16);
        }
        return;
    }
    const auto grey = reserved(kGreyKeys);
    const auto bass = reserved(kBassOnOff);
    if ((grey && id == *grey) || (bass && id == *bass))
    {
        colourRange(0, 21, 17);
        if (value(bass) != 0.0f)
        {
            const int top = value(grey) != 0.0f ? 60 : 48;
            colourRange(21, top, 1);
            colourRange(top, 109, 6);
        }
        else
        {
            colourRange(21, 109, 16);
        }
        colourRange(109, 128, 17);
        return;
    }
    const auto upper = reserved(kUpperSplit);
    const auto lower = reserved(kLowerSplit);
    const auto midiMode = reserved(kMidiMode);
    if (!upper || !lower || !midiMode || (id != *upper && id != *lower && id != *midiMode))
        return;
    const long mode = std::lround(value(midiMode) * 4.0f);
    if (mode == 1)
    {
        colourRange(0, 128, 17);
        int lowerKey = static_cast<uint8_t>(std::lround(value(lower) * 129.0f) - 1);
        const int upperKey = static_cast<uint8_t>(std::lround(value(upper) * 129.0f) - 1);
        if (lowerKey >= 36)
            colourRange(36, std::min(lowerKey, 49), 10);
        else
            lowerKey = 36;
        const int u = std::clamp(upperKey, 36, 85);
        colourRange(lowerKey, u, 1);
        colourRange(u, 85, 6);
        return;
    }
    if (id != *midiMode)
        return;
    colourRange(0, 128, 17);
    if (mode == 0 || mode == 4)
        colourRange(36, 85, 6);
    else if (mode == 2)
        colourRange(36, 49, 10);
    else if (mode == 3)
        colourRange(36, 85, 1);
    else
        colourRange(0, 128, 16);
}

// ---- Knobs of the small keyboard ----------------------------------------------------------------------

// GetAssignedParamForController: ControllerMidiMapping.

std::vector<KnobAssignment> ControllerUnits::GetSmallKeyboardKnobAssignments() const
{
    static const int kControllers[] = {74, 71, 76, 77, 93, 18, 19, 16};
    std::vector<KnobAssignment> knobs;
    for (const int controller : kControllers)
    {
        if (knobs.size() >= 8)
            break;
        const int32_t id = mPorts.mHost.GetAssignedParamForController("Pocketra 3", controller);
        if (id < 0)
            continue;
        KnobAssignment knob;
        knob.mParamId = id;
        const ParamDescriptor& descriptor = mPorts.mParams.GetDescriptor(static_cast<ParamId>(id));
        knob.mName = descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
        knobs.push_back(std::move(knob));
    }
    return knobs;
}

} // namespace Quenmar::WrapperLib
