#pragma once

#include "AAXShim_Bundle.h"

#include <string>
#include <vector>

namespace Quenmar::AAXShim
{

/// Where the hosted plug-in library may lie. Every folder is absolute; an
/// empty text means the folder is not known and gives no candidate.
struct LocatorFolders
{
    /// The shim's own resource lookup of "x64/<name>.<ext>", as found (folder + name).
    std::string mResourceHit;
    /// The machine-wide application data root.
    std::string mAppData;
    /// The user's own folder.
    std::string mHome;
};

/// The extension searched for: the build's, except that a VST2 build ("vst")
/// is a plain shared library file ("so").
std::string SearchExtension(const std::string& fileExtension);

/// The candidate paths in the order they are tried, relative ones left out:
///   1. the resource lookup's hit;
///   2. <app data>/Quenmar/<name>/x64/<name>.<ext>;
///   3. the user's plug-in folder (~/.vst3 or ~/.vst)/<name>.<ext>;
///   4. /usr/local/lib/(vst3|vst)/<name>.<ext>;
///   5. /usr/lib/(vst3|vst)/<name>.<ext>.
std::vector<std::string> BuildCandidatePaths(const BundleInfo& info, const LocatorFolders& folders);

/// The library file a candidate stands for: inside a VST3 bundle
/// (<bundle>/Contents/<machine>-linux/<name>.so), else the candidate itself.
std::string LibraryFileOfCandidate(const std::string& candidate, const BundleInfo& info);

/// The library file of the first candidate that opens as a regular file for
/// reading; each one that does not is logged ("VST file not found on ").
/// Empty when none opens.
std::string ChooseLibraryFile(const std::vector<std::string>& candidates, const BundleInfo& info);

/// The folders of this library and this machine.
LocatorFolders GetLocatorFolders(const BundleInfo& info);

} // namespace Quenmar::AAXShim
