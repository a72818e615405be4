#pragma once

#include "Tutorials/ITutorialReaderContext.h"
#include "Tutorials/TutorialData.h"
#include "Tutorials/TutorialFiles.h"

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::TutorialReader
{

/// Reads the tutorial files (sorted by name, then path) into tutorials.
/// A file with an error of its content is read to its end, its errors logged
/// ("gui", error), then dropped; an attribute the GUI build cannot read ends
/// the reading with its CException (tutorials read before stay).
/// hasCategory: whether any file names a category; paramIds: every parameter
/// a "set" names (appended); newsTutorialName: the tutorial one of whose
/// screens is the news tutorial (unchanged when none).
void GetTutosAndParams(std::vector<TutorialFile> files, std::vector<TutorialData>& tutorials,
                       bool& hasCategory, std::vector<int>& paramIds, std::string& newsTutorialName,
                       ITutorialReaderContext& context);

} // namespace Quenmar::JuceQuenmarLib::TutorialReader
