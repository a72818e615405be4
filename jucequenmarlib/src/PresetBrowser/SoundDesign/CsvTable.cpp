#include "PresetBrowser/SoundDesign/CsvTable.h"

#include "Samples/AudioSample.h"

#include <cstdint>
#include <cstdio>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{

constexpr std::size_t kMappingIndexBytes = 4;
constexpr std::int32_t kNoMapping = -1;

void SetColumn(CsvCells& cells, std::size_t column, const std::string& text)
{
    if (cells.size() < column + 1)
    {
        cells.resize(column + 1);
    }
    cells[column] = text;
}

template <typename Section, typename Key>
void SetCell(Section& section, const Key& key, std::size_t column, const std::string& text)
{
    SetColumn(section[key], column, text);
}

bool IsUniform(const CsvCells& cells, std::size_t count)
{
    if (cells.empty())
    {
        return true;
    }
    for (const CsvCell& cell : cells)
    {
        if (cell != cells.front())
        {
            return false;
        }
    }
    return !cells.front().has_value() || cells.size() == count;
}

template <typename Section> void DropUniform(Section& section, std::size_t count)
{
    for (auto it = section.begin(); it != section.end();)
    {
        it = IsUniform(it->second, count) ? section.erase(it) : std::next(it);
    }
}

std::string JoinQuoted(const CsvCells& cells)
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        if (i > 0)
        {
            line += ',';
        }
        line += QuoteCsvCell(cells[i]);
    }
    return line;
}

const std::string& LabelOf(const std::string& key)
{
    return key;
}
const std::string& LabelOf(const std::pair<std::string, std::string>& key)
{
    return key.first;
}

template <typename Section>
void WriteRows(std::ostream& out, const std::string& title, const Section& section)
{
    out << '\n' << title << '\n';
    for (const auto& [key, cells] : section)
    {
        out << LabelOf(key) << ',' << JoinQuoted(cells) << '\n';
    }
}

bool IsMappingName(const std::string& name)
{
    const bool mapped = name.rfind("__Mapped", 0) == 0 || name.rfind("__HW_Mapped", 0) == 0;
    const bool macro = name.rfind("Macro", 0) == 0 && name.find("Mapped") != std::string::npos;
    return mapped || macro;
}

std::string FormatMappingIndex(const std::string& value, const ParameterNameAt& nameAt)
{
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kMappingIndexBytes; ++i)
    {
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(value[i])) << (8 * i);
    }
    if (static_cast<std::int32_t>(bits) == kNoMapping)
    {
        return "None";
    }
    std::string name = nameAt ? nameAt(bits) : std::string();
    return name.empty() ? std::to_string(bits) : name;
}

std::string FormatSample(const std::string& value)
{
    const AudioSample sample = AudioSample::Deserialize(value);
    const std::string path = sample.GetPathText();
    if (path.empty())
    {
        return "AudioSample()";
    }
    return "AudioSample(\"" + path + "\", " + std::to_string(sample.mState) + ", " +
           std::to_string(sample.mFolderIndex) + ")";
}

bool IsTextByte(unsigned char byte)
{
    const bool printable = byte >= 0x20 && byte <= 0x7e;
    const bool space = byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
    return byte == 0 || printable || space;
}

std::string HexDump(const std::string& value)
{
    std::string text = "(hexdump) ";
    char digits[3];
    for (const char c : value)
    {
        std::snprintf(digits, sizeof(digits), "%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        text += digits;
    }
    return text;
}

std::string FoldNulBytes(const std::string& value)
{
    std::string text;
    bool pendingNul = false;
    for (const char c : value)
    {
        if (c == '\0')
        {
            pendingNul = true;
            continue;
        }
        if (pendingNul && !text.empty())
        {
            text += ' ';
        }
        pendingNul = false;
        text += c;
    }
    return text;
}

} // namespace

void AddTableName(CsvTable& table, std::size_t column, const std::string& name)
{
    SetColumn(table.mNames, column, name);
}

void AddTableRow(CsvLabelSection& section, const std::string& key, std::size_t column,
                 const std::string& text)
{
    SetCell(section, key, column, text);
}

void AddTableRow(CsvParameterSection& section, const std::pair<std::string, std::string>& key,
                 std::size_t column, const std::string& text)
{
    SetCell(section, key, column, text);
}

void RemoveUniformRows(CsvLabelSection& section, std::size_t count)
{
    DropUniform(section, count);
}

void RemoveUniformRows(CsvParameterSection& section, std::size_t count)
{
    DropUniform(section, count);
}

void MoveIncompleteRows(CsvParameterSection& section, CsvParameterSection& added, std::size_t count)
{
    for (auto it = section.begin(); it != section.end();)
    {
        const CsvCells& cells = it->second;
        bool incomplete = cells.size() < count;
        for (const CsvCell& cell : cells)
        {
            incomplete = incomplete || !cell.has_value();
        }
        if (!incomplete)
        {
            ++it;
            continue;
        }
        added.emplace(it->first, cells);
        it = section.erase(it);
    }
}

std::string QuoteCsvCell(const CsvCell& cell)
{
    if (!cell)
    {
        return {};
    }
    std::string text = "\"";
    for (const char c : *cell)
    {
        text += c;
        if (c == '"')
        {
            text += '"';
        }
    }
    return text + "\"";
}

void WriteCsvRows(std::ostream& out, const std::string& title, const CsvLabelSection& section)
{
    WriteRows(out, title, section);
}

void WriteCsvRows(std::ostream& out, const std::string& title, const CsvParameterSection& section)
{
    WriteRows(out, title, section);
}

void WriteCsvSection(std::ostream& out, const std::string& title, const CsvTable& table, bool twoWay)
{
    out << title << ',' << JoinQuoted(table.mNames) << '\n';
    WriteCsvRows(out, "Info", table.mInfo);
    WriteCsvRows(out, "Metadata", table.mMetadata);
    WriteCsvRows(out, twoWay ? "Modified Parameters" : "Parameters", table.mParameters);
    if (twoWay)
    {
        WriteCsvRows(out, "Added Parameters", table.mAddedParameters);
    }
    WriteCsvRows(out, twoWay ? "Modified Data Parameters" : "Data Parameters", table.mDataParameters);
    if (twoWay)
    {
        WriteCsvRows(out, "Added Data Parameters", table.mAddedDataParameters);
    }
}

std::string FormatDataValue(const std::string& name, const std::string& value, const ParameterNameAt& nameAt)
{
    if (IsMappingName(name) && value.size() >= kMappingIndexBytes)
    {
        return FormatMappingIndex(value, nameAt);
    }
    if (name.find("SampleObject") != std::string::npos)
    {
        return FormatSample(value);
    }
    for (const char c : value)
    {
        if (!IsTextByte(static_cast<unsigned char>(c)))
        {
            return HexDump(value);
        }
    }
    return FoldNulBytes(value);
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
