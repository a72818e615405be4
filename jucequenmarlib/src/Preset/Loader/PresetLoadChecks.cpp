#include "Preset/Loader/PresetLoadChecks.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace Quenmar::JuceQuenmarLib::PresetLoadChecks
{

namespace
{
const char* const kCategory = "preset";

/// The table names of every instrument of the preset, joined by ", ".
std::string InstrumentNames(const PresetData& preset)
{
    std::string names = GetInstrumentTableName(static_cast<unsigned>(preset.mId.mInstrumentId));
    for (const PresetDataId& child : preset.mChildren)
        names += ", " + GetInstrumentTableName(static_cast<unsigned>(child.mInstrumentId));
    return names;
}
} // namespace

std::optional<std::int32_t> ParseMajorVersion(const std::string& versionText)
{
    const std::string major = versionText.substr(0, versionText.find('.'));
    const char* begin = major.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

bool IsMajorVersionLoadable(const PresetDataId& id)
{
    const std::string& text = id.mInstrumentVersion;
    if (text.empty() || text.find('.') == std::string::npos)
        return true;
    const std::optional<std::int32_t> major = ParseMajorVersion(text);
    if (!major)
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                           "Error while checking if the current plugin's version is compatible with the "
                           "preset's version");
        return false;
    }
    // Rows past the catalogue have no version of their own: every numbered preset is newer.
    const std::int32_t current =
        id.mInstrumentId < 0 || static_cast<unsigned>(id.mInstrumentId) >= kInstrumentCount
            ? 0
            : InstrumentTables::GetDefault().GetVersionNumber(static_cast<unsigned>(id.mInstrumentId));
    if (*major > current)
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Error instrument preset version mismatch: ", *major,
                           " > ", current);
        return false;
    }
    return true;
}

bool ConvertHostPlaylistPreset(PresetData& preset, std::int32_t loadingInstrument)
{
    if (preset.mId.mPlaylistPreset == 0 || IsHostInstrument(loadingInstrument) ||
        !IsHostInstrument(preset.mId.mInstrumentId))
        return true;
    PRESET_LOG_LOCATED(kCategory, LogLevel::Warning,
                       "Loading a playlist Corvane preset into a single product: automatic conversion done");
    preset.ConvertCorvaneSlotToPluginSingle(PresetData::kFirstPart, false);
    if (preset.mId.mInstrumentId == loadingInstrument)
        return true;
    PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Preset converted coming from instrument ",
                       GetInstrumentTableName(static_cast<unsigned>(preset.mId.mInstrumentId)));
    return false;
}

bool IncludesInstrumentOf(const PresetData& preset, const std::set<std::int32_t>& instruments)
{
    if (instruments.count(preset.mId.mInstrumentId) != 0)
        return true;
    return std::any_of(preset.mChildren.begin(), preset.mChildren.end(),
                       [&instruments](const PresetDataId& child)
                       { return child.mInstrumentId != 0 && instruments.count(child.mInstrumentId) != 0; });
}

bool RefusesForbiddenInstrument(const PresetData& preset, const std::set<std::int32_t>& forbidden)
{
    if (!IncludesInstrumentOf(preset, forbidden))
        return false;
    PRESET_LOG_LOCATED(kCategory, LogLevel::Error,
                       "Error preset includes forbidden instrument: ", InstrumentNames(preset));
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::PresetLoadChecks
