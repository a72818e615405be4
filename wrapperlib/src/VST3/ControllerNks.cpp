// The parameter metadata document for NKS hosts and its text export.
#include "wrapperlib/src/VST3/ControllerNks.h"

#include "wrapperlib/src/Params/ParamDescriptor.h"

#include "public.sdk/source/vst/vstparameters.h"

#include "log/CLog.h"
#include "stlutils/AsciiCase.h"
#include "stlutils/PathUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;
namespace meta = nks::metadata::v1;

namespace
{
constexpr const char* kCategory = "parameters";
constexpr const char* kOnOff = "on/off";
constexpr const char* kBlanks = " \t\n\v\f\r";
constexpr uint32_t kSaveFlags = 0x1u | 0x2u;
constexpr uint32_t kLeftOutOfPages = 0x400u;
constexpr size_t kMinWaveformValues = 3;

/// A name without its "on/off" part, unless nothing would remain.
std::string WithoutOnOff(const std::string& name)
{
    const size_t at = stlutils::ToLowerAscii(name).find(kOnOff);
    if (at == std::string::npos)
        return name;
    std::string cut = name.substr(0, at);
    const size_t first = cut.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return name;
    cut = cut.substr(first, cut.find_last_not_of(kBlanks) - first + 1);
    return cut;
}

/// The display name of a waveform value text; empty for "off"/"on", which are left out.
std::string WaveformName(const std::string& text)
{
    const std::string lower = stlutils::ToLowerAscii(text);
    const auto has = [&lower](const char* word) { return lower.find(word) != std::string::npos; };
    if (lower == "off" || lower == "on")
        return {};
    if (has("rand"))
        return "Rand";
    if (has("noise"))
        return "noise";
    if (has("square"))
        return "square";
    if (has("saw") && has("up"))
        return "saw";
    if (has("saw") && has("down"))
        return "saw2";
    if (has("saw"))
        return "saw3";
    if (has("sine"))
        return "sine";
    if (has("tri"))
        return "triangle";
    if (has("s & h") || has("s&h") || has("snh"))
        return "S&H";
    return "default";
}

std::optional<meta::Attributes> AttributesOf(const ParamDescriptor& descriptor)
{
    const float minimum = descriptor.mMapping.GetMinimum();
    const float maximum = descriptor.mMapping.GetMaximum();
    if ((minimum < 0.0f || std::isnan(minimum)) && maximum == -minimum)
        return meta::Attributes{1, 0, 0, {}};
    const auto& texts = descriptor.mItemList ? descriptor.mItemList->mItems : std::vector<std::string>{};
    if (stlutils::ToLowerAscii(descriptor.mName).find(kOnOff) != std::string::npos && texts.empty())
        return meta::Attributes{2, 0, 2, {"Off", "On"}};
    const std::string name = stlutils::ToLowerAscii(descriptor.mName);
    if (texts.size() >= kMinWaveformValues &&
        (name.find("wave") != std::string::npos || name.find("shape") != std::string::npos))
    {
        meta::Attributes attributes{3, 6, static_cast<uint32_t>(texts.size()), {}};
        for (const std::string& text : texts)
        {
            std::string shown = WaveformName(text);
            if (shown.empty())
                return std::nullopt;
            attributes.display_values.push_back(std::move(shown));
        }
        return attributes;
    }
    return std::nullopt;
}
} // namespace

meta::Metadata ControllerNks::BuildNksMetadata() const
{
    meta::Metadata metadata;
    CLog& log = CLog::GetInstance();
    meta::Section main{"Main", {}};
    for (const KnobAssignment& knob : mPorts.mPages.GetSmallKeyboardKnobAssignments())
    {
        main.parameters.push_back({static_cast<uint32_t>(knob.mParamId), knob.mName});
        log.Log(kCategory, LogLevel::Info, "[NKS] Performance: ", knob.mName);
    }
    metadata.parameter_navigation.performance_mode.push_back(std::move(main));

    for (const auto& section : mPorts.mPages.BuildParameterSections().mSections)
    {
        meta::Group group{section.mName, {}};
        for (const auto& sectionGroup : section.mGroups)
        {
            meta::Section out{sectionGroup.mName, {}};
            for (const auto& [index, entryName] : sectionGroup.mEntries)
            {
                const std::string name = WithoutOnOff(entryName);
                out.parameters.push_back({index, name});
                log.Log(kCategory, LogLevel::Info, "[NKS] Group: ", section.mName,
                        " Section:", sectionGroup.mName, " Parameter:", name);
            }
            group.sections.push_back(std::move(out));
        }
        metadata.parameter_navigation.groups.push_back(std::move(group));
    }

    const int32 count = mPorts.mHost.GetHostParameters().getParameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        const ParamDescriptor& descriptor = mPorts.mParams.GetDescriptor(static_cast<ParamId>(i));
        if (descriptor.mVstFlags == kLeftOutOfPages || (descriptor.mFlags & kSaveFlags) == 0)
            continue;
        if (auto attributes = AttributesOf(descriptor))
            metadata.parameter_descriptive_info[static_cast<uint32_t>(i)] = std::move(*attributes);
    }
    return metadata;
}

tresult ControllerNks::WriteMetadata(IBStream* stream) const
{
    constexpr tresult kWritten = 0;
    constexpr tresult kNotWritten = 1;
    if (stream == nullptr)
        return kNotWritten;
    try
    {
        std::vector<uint8_t> bytes;
        const meta::Result result = meta::Write(BuildNksMetadata(), bytes);
        if (result.code != meta::Result::kOk)
        {
            CLog::GetInstance().Log(kCategory, LogLevel::Error, "[NKS] Failed to write");
            return kNotWritten;
        }
        int32 written = 0;
        if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
            stream->write(bytes.data(), static_cast<int32>(bytes.size()), &written) != kResultOk ||
            written != static_cast<int32>(bytes.size()))
        {
            CLog::GetInstance().Log(kCategory, LogLevel::Error,
                                    "[NKS] Failed to write: the host's stream took ", written, " of ",
                                    bytes.size(), " bytes");
            return kNotWritten;
        }
        return kWritten;
    }
    catch (const std::exception& e)
    {
        CLog::GetInstance().Log(kCategory, LogLevel::Error, "[NKS] Failed to write: ", e.what());
        return kNotWritten;
    }
}

std::string ControllerNks::BuildNks2Text() const
{
    std::string text = "# PERFORMANCE\n";
    for (const KnobAssignment& knob : mPorts.mPages.GetSmallKeyboardKnobAssignments())
        text += "--- " + std::to_string(knob.mParamId) + " " + knob.mName + "\n";
    text += "# GROUPS\n";
    for (const auto& section : mPorts.mPages.BuildParameterSections().mSections)
    {
        text += "# " + section.mName + "\n";
        for (const auto& group : section.mGroups)
        {
            text += "=== " + group.mName + "\n";
            for (const auto& [index, name] : group.mEntries)
                text += "----- " + std::to_string(index) + " " + name + "\n";
        }
    }
    return text;
}

bool ControllerNks::WriteNks2Text(const std::string& path) const
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
    {
        CLog::GetInstance().Log(kCategory, LogLevel::Error, "[NKS] Cannot open ", path);
        return false;
    }
    const std::string text = BuildNks2Text();
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file)
    {
        CLog::GetInstance().Log(kCategory, LogLevel::Error, "[NKS] Cannot write ", path);
        return false;
    }
    return true;
}

void ControllerNks::ExportNks2Text() const
{
    std::string desktop;
    if (!GetKnownFolderPath(Platform::KnownFolder::Desktop, desktop))
        return;
    const std::string path =
        desktop + "/" +
        mPorts.mDescriptions.GetInstrumentName(mPorts.mDescriptions.GetFirstSlotInstrumentId(), false) +
        "_NKS2.txt";
    if (!WriteNks2Text(path))
        return;

    juce::PopupMenu menu;
    int itemId = 1;
    juce::PopupMenu performance;
    for (const KnobAssignment& knob : mPorts.mPages.GetSmallKeyboardKnobAssignments())
        performance.addItem(itemId++, std::to_string(knob.mParamId) + " " + knob.mName, true, false);
    menu.addSubMenu("Performance", performance);
    for (const auto& section : mPorts.mPages.BuildParameterSections().mSections)
    {
        juce::PopupMenu sectionMenu;
        const bool nested = section.mGroups.size() >= 2;
        for (const auto& group : section.mGroups)
        {
            juce::PopupMenu groupMenu;
            juce::PopupMenu& target = nested ? groupMenu : sectionMenu;
            for (const auto& [index, name] : group.mEntries)
                target.addItem(itemId++, std::to_string(index) + " " + name, true, false);
            if (nested)
                sectionMenu.addSubMenu(group.mName, groupMenu);
        }
        menu.addSubMenu(section.mName, sectionMenu);
    }
    menu.showMenuAsync(juce::PopupMenu::Options().withMousePosition());
}

} // namespace Quenmar::WrapperLib
