#include "PresetBrowser/Views/PresetTransferNames.h"

#include "UserPresets/PlaylistController.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <array>

namespace Quenmar::JuceQuenmarLib::PresetTransferNames
{

namespace
{
constexpr const char* kTimestampFormat = "%Y%m%d_%Hh%M";
constexpr const char* kNoTimestamp = "00000000_00h00";
constexpr std::size_t kTimestampCapacity = 32;

/// From the last "." of the file's name, with the dot; empty without one.
std::string Extension(const std::string& path)
{
    const std::size_t nameStart = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart))
        return {};
    return path.substr(dot);
}
} // namespace

std::string FormatTimestamp(const std::tm* local)
{
    if (local == nullptr)
        return kNoTimestamp;
    std::array<char, kTimestampCapacity> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), kTimestampFormat, local);
    return length == 0 ? kNoTimestamp : std::string(text.data(), length);
}

std::string PresetFileName(const std::string& instrument, const std::string& preset, const std::string& stamp)
{
    return instrument + "_Preset_" + preset + "_" + stamp;
}

std::string BankFileName(const std::string& instrument, const std::string& bank, const std::string& stamp)
{
    return instrument + "_Bank_" + bank + "_" + stamp;
}

std::string WithExportExtension(const std::string& path, const std::string& extension)
{
    if (path.empty() || extension.empty())
        return path;
    // A preset or bank name may hold a dot: only the export extension itself counts as one.
    const std::string suffix = "." + extension;
    return stlutils::ToLowerAscii(Extension(path)) == stlutils::ToLowerAscii(suffix) ? path : path + suffix;
}

std::string RelativePath(bool factory, const std::string& bank, const std::string& preset)
{
    std::string path = factory ? "Factory" : "User";
    for (const std::string* part : {&bank, &preset})
        if (!part->empty())
            path += "\\" + *part;
    return path;
}

ImportKind ClassifyImportFile(const std::string& path, const std::string& backupExtension)
{
    const std::string extension = stlutils::ToLowerAscii(Extension(path));
    if (extension == kSysexExtension)
        return ImportKind::eSysex;
    if (extension == kPlaylistExtension ||
        extension == stlutils::ToLowerAscii(PlaylistController::GetArchiveExtension()))
        return ImportKind::ePlaylist;
    if (!backupExtension.empty() && extension == "." + stlutils::ToLowerAscii(backupExtension))
        return ImportKind::eBackup;
    return ImportKind::eArchive;
}

std::string ImportFilters(const std::string& pattern, bool withSysex)
{
    std::string filters = std::string("*") + kPlaylistExtension + ";*" +
                          PlaylistController::GetArchiveExtension() + ";" + pattern + ";";
    if (withSysex)
        filters += std::string(";*") + kSysexExtension;
    return filters;
}

} // namespace Quenmar::JuceQuenmarLib::PresetTransferNames
