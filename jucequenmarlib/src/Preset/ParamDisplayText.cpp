#include "Preset/ParamDisplayText.h"

#include "stlutils/NumberText.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// The index of a normalized value among n names, clamped to the list.
std::string NameAt(const std::vector<std::string>& names, float normalized)
{
    const int count = static_cast<int>(names.size());
    const int index = std::clamp(static_cast<int>(static_cast<float>(count) * normalized), 0, count - 1);
    return names[static_cast<size_t>(index)];
}

/// The names of the version a value was saved with, or null when the current ones apply.
const std::vector<std::string>* NamesOfVersion(const ParamDisplayDescription& description,
                                               const ParamVersion& version)
{
    const auto& entries = description.mVersionedNames;
    if (entries.empty() || !(version < entries.back().mVersion))
        return nullptr;
    const ParamDisplayDescription::VersionedNames* chosen = nullptr;
    for (const auto& entry : entries)
        if (!(version < entry.mVersion))
            chosen = &entry;
    if (chosen == nullptr || chosen->mNames.empty())
        return nullptr;
    return &chosen->mNames;
}
} // namespace

std::pair<std::string, std::string> MakeParamDisplayText(const ParamDisplayDescription* description,
                                                         const std::string& name, float normalized,
                                                         const ParamVersion& version)
{
    if (description == nullptr)
        return {name, FormatFixed(static_cast<double>(normalized), kFixedDecimals)};
    if (!description->mDiscrete)
    {
        return {description->mTitle, FormatGeneral(description->mMapping.NormalizedToValue(normalized))};
    }
    if (const std::vector<std::string>* names = NamesOfVersion(*description, version))
        return {description->mTitle, NameAt(*names, normalized)};
    if (description->mValueNames.empty())
        return {description->mTitle, std::string()};
    return {description->mTitle, NameAt(description->mValueNames, normalized)};
}

} // namespace Quenmar::JuceQuenmarLib
