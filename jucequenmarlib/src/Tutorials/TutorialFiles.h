#pragma once

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

struct TutorialFile
{
    std::string mName; ///< the file name without ".xml"
    std::string mPath;
};

/// The ".xml" files below a folder, walked recursively; empty for a missing
/// folder or a path that is no folder.
std::vector<TutorialFile> ListTutorialFiles(const std::string& folder);

/// The text a tutorial is shown under: "02_Filters" shows "Filters",
/// "Routing_Help" shows "Routing", a name without "_" shows unchanged.
std::string GetTutoDisplayName(const std::string& name);

} // namespace Quenmar::JuceQuenmarLib
