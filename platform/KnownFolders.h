#pragma once

#include <string>

namespace Quenmar::Platform
{

enum class KnownFolder
{
    Desktop,     ///< $XDG_DESKTOP_DIR, else ~/Desktop
    Downloads,   ///< $XDG_DOWNLOAD_DIR, else ~/Downloads
    Documents,   ///< $XDG_DOCUMENTS_DIR, else ~/Documents (it may not exist)
    Home,        ///< $HOME (the user's own folder)
    AppData,     ///< machine-wide application data root: $TARVEX_APPDATA_ROOT, else $XDG_DATA_HOME, else
                 ///< ~/.local/share
    UserWorking, ///< per-user writable working root: $XDG_STATE_HOME, else ~/.local/state
    UserData,    ///< per-user data root, never the machine-wide one: $XDG_DATA_HOME, else ~/.local/share
};

/// The folder's path without a trailing '/'. False (and the text unchanged)
/// when the system cannot tell it, e.g. without a home folder.
bool GetKnownFolder(KnownFolder folder, std::string& path);

} // namespace Quenmar::Platform
