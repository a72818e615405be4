#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// A cell of the comparison sheet: absent (the preset has no such row) or a
/// text, possibly empty.
using CsvCell = std::optional<std::string>;
/// One row's cells, indexed by the preset's column.
using CsvCells = std::vector<CsvCell>;
/// Rows labelled by a plain text.
using CsvLabelSection = std::map<std::string, CsvCells>;
/// Rows keyed by (title, name): sorted by title first, labelled by the title.
using CsvParameterSection = std::map<std::pair<std::string, std::string>, CsvCells>;

/// One section of the preset comparison sheet: the presets added to it and
/// their rows, one column a preset.
struct CsvTable
{
    /// The name over each column; absent over the columns of presets this
    /// table does not hold, so every name stays above its own cells.
    CsvCells mNames;
    CsvLabelSection mInfo;
    CsvLabelSection mMetadata;
    CsvParameterSection mParameters;
    CsvParameterSection mDataParameters;
    CsvParameterSection mAddedParameters;
    CsvParameterSection mAddedDataParameters;
};

/// Names the preset of column `column`, padding the earlier columns with absent names.
void AddTableName(CsvTable& table, std::size_t column, const std::string& name);

/// Sets cell `column` of the row `key`, creating the row and padding it with
/// absent cells.
void AddTableRow(CsvLabelSection& section, const std::string& key, std::size_t column,
                 const std::string& text);
void AddTableRow(CsvParameterSection& section, const std::pair<std::string, std::string>& key,
                 std::size_t column, const std::string& text);

/// Drops the rows in which every one of the `count` presets has the same
/// cell; a row that only some presets have stays.
void RemoveUniformRows(CsvLabelSection& section, std::size_t count);
void RemoveUniformRows(CsvParameterSection& section, std::size_t count);

/// Moves the rows that some of the `count` presets lack into `added` (a key
/// already there keeps its row there and the moved one is dropped).
void MoveIncompleteRows(CsvParameterSection& section, CsvParameterSection& added, std::size_t count);

/// A present cell quoted with its quotes doubled; an absent cell is empty.
std::string QuoteCsvCell(const CsvCell& cell);

/// A blank line, the title, then each row: its label and its quoted cells.
void WriteCsvRows(std::ostream& out, const std::string& title, const CsvLabelSection& section);
void WriteCsvRows(std::ostream& out, const std::string& title, const CsvParameterSection& section);

/// The title with the quoted preset names, then every section of the table;
/// `twoWay` (two presets compared) names the sections "Modified ..." and adds
/// the "Added ..." ones.
void WriteCsvSection(std::ostream& out, const std::string& title, const CsvTable& table, bool twoWay);

/// The parameter name at an index of the parameter wrapper (empty when unknown).
using ParameterNameAt = std::function<std::string(std::uint32_t)>;

/// A data parameter's value as the sheet shows it: a mapping index as the
/// mapped parameter's name, a sample reference as AudioSample(...), binary
/// content as a hex dump, text with its NUL bytes folded.
std::string FormatDataValue(const std::string& name, const std::string& value, const ParameterNameAt& nameAt);

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
