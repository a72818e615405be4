#pragma once

#include "Preset/PresetDataId.h"

#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// The texts the pack exports write, kept apart from the controller so that
/// their exact form can be checked without a preset database.
namespace PackExportTexts
{

/// Each designer of the presets once, in order, each followed by " , "; a
/// name already contained in the list is not added again.
std::string BuildDesignerList(const std::vector<PresetDataId>& presets);

/// The in-app export's dated folder name: "YYYYMMDD_HHhMM" of a local time.
std::string DatedFolderName(const std::tm& localTime);

/// Writes the pack's store description ("_info.yml"), its numbers in the C
/// locale (the stream is set to it); `onPresetCounted` is called once per
/// preset in each of the three per-preset passes.
void WritePackInfoYaml(std::ostream& out, const std::string& packName,
                       const std::vector<PresetDataId>& presets,
                       const std::function<void()>& onPresetCounted);

/// A field of a separated list, quoted (quotes doubled) only when it holds
/// the separator, a quote or a line break, so that every row keeps its columns.
std::string QuoteField(const std::string& text, char separator);

/// The header and one row of the pack's ".csv" list (separator ";").
std::string PackCsvHeader();
std::string PackCsvRow(const PresetDataId& id);

/// Every ";" of a text turned into "." (the comment of a ";" separated list).
std::string WithoutSemicolons(std::string text);

/// The text on one line: each line break (a line feed, a carriage return, or
/// the two together) turned into one space, so that a list of one line a
/// preset keeps its lines.
std::string OnOneLine(const std::string& text);

/// The preset's path below the presets folder: display name with version of
/// its instrument / "Factory" or "User" / pack / name, with slashes.
std::string RelativePresetPath(const PresetDataId& id);

/// One line of a recommendation list.
std::string RecommendationLine(const std::string& bank, const PresetDataId& id);

/// A line of a corrected comments file: the preset's relative path before
/// the first "," or ";" and the comment after it, unquoted when it is longer
/// than one character and both begins and ends with a double quote. False
/// when the line has neither separator.
bool SplitCommentLine(const std::string& line, std::string& relativePath, std::string& comment);

} // namespace PackExportTexts

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
