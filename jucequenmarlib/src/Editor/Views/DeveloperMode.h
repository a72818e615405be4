#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// Developer-mode marker files: "<key>mode.txt" in the maker's folder of the
/// machine-wide application data folder switches developer tools on.
///
/// Any local user could drop such a file into a shared folder, so a marker
/// counts only when the maker's folder and the file belong to this user (or
/// to root) and neither is writable by the group or by others. A symbolic
/// link is not followed.
class DeveloperMode
{
public:
    static constexpr const char* kMarkerSuffix = "mode.txt";
    static constexpr const char* kDebugKey = "debug";

    /// The marker's path under the given application data folder.
    static std::string MarkerPath(const std::string& programDataFolder, const std::string& key);
    /// The marker exists, opens for reading, and passes the ownership checks.
    static bool IsModeFilePresent(const std::string& key);
    static bool IsModeFilePresentIn(const std::string& programDataFolder, const std::string& key);
    /// Why a marker does not count; empty when it does.
    static std::string RefusalOf(const std::string& programDataFolder, const std::string& key);
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
