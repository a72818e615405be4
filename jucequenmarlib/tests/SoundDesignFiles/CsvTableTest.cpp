#include "PresetBrowser/SoundDesign/CsvTable.h"

#include "Samples/AudioSample.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::SoundDesignManager;

std::string Section(const CsvTable& table, bool twoWay)
{
    std::ostringstream out;
    WriteCsvSection(out, "Preset", table, twoWay);
    return out.str();
}

/// Two presets that differ in one parameter and their timestamps only.
CsvTable TwoPresetsDifferingInOneParameter()
{
    CsvTable table;
    table.mNames = {"Lead", "Lead 2"};
    for (std::size_t column = 0; column < 2; ++column)
    {
        AddTableRow(table.mInfo, "Bank", column, "Bank A");
        AddTableRow(table.mInfo, "Timestamp", column, column == 0 ? "100" : "200");
        AddTableRow(table.mMetadata, "Type", column, "Lead");
        AddTableRow(table.mParameters, {"Cutoff", "VCF_Cutoff"}, column, column == 0 ? "0.25" : "0.75");
        AddTableRow(table.mParameters, {"Volume", "Master_Volume"}, column, "0 dB");
        AddTableRow(table.mDataParameters, {"Name", "Part_Name"}, column, "same");
    }
    return table;
}

void CompareSections(CsvTable& table, std::size_t count, bool twoWay)
{
    RemoveUniformRows(table.mInfo, count);
    RemoveUniformRows(table.mMetadata, count);
    RemoveUniformRows(table.mParameters, count);
    RemoveUniformRows(table.mDataParameters, count);
    if (twoWay)
    {
        MoveIncompleteRows(table.mParameters, table.mAddedParameters, count);
        MoveIncompleteRows(table.mDataParameters, table.mAddedDataParameters, count);
    }
}

TEST(CsvTable, TwoWayComparisonKeepsOnlyTheDifferences)
{
    CsvTable table = TwoPresetsDifferingInOneParameter();
    CompareSections(table, 2, true);
    EXPECT_EQ(Section(table, true), "Preset,\"Lead\",\"Lead 2\"\n"
                                    "\nInfo\nTimestamp,\"100\",\"200\"\n"
                                    "\nMetadata\n"
                                    "\nModified Parameters\nCutoff,\"0.25\",\"0.75\"\n"
                                    "\nAdded Parameters\n"
                                    "\nModified Data Parameters\n"
                                    "\nAdded Data Parameters\n");
}

TEST(CsvTable, ThreeWayComparisonHasNoAddedSections)
{
    CsvTable table = TwoPresetsDifferingInOneParameter();
    table.mNames.push_back("Lead 3");
    AddTableRow(table.mParameters, {"Volume", "Master_Volume"}, 2, "0 dB");
    CompareSections(table, 3, false);
    // Volume was written by all three alike; the other rows only by two, so they stay.
    EXPECT_EQ(Section(table, false), "Preset,\"Lead\",\"Lead 2\",\"Lead 3\"\n"
                                     "\nInfo\nBank,\"Bank A\",\"Bank A\"\nTimestamp,\"100\",\"200\"\n"
                                     "\nMetadata\nType,\"Lead\",\"Lead\"\n"
                                     "\nParameters\nCutoff,\"0.25\",\"0.75\"\n"
                                     "\nData Parameters\nName,\"same\",\"same\"\n");
}

TEST(CsvTable, RowOnlyTheSecondPresetHasMovesToAddedWithAnEmptyFirstCell)
{
    CsvTable table;
    table.mNames = {"A", "B"};
    AddTableRow(table.mParameters, {"Drive", "Drive"}, 1, "3");
    AddTableRow(table.mParameters, {"Shared", "Shared"}, 0, "1");
    AddTableRow(table.mParameters, {"Shared", "Shared"}, 1, "2");
    // A row only the first preset has: its list stays shorter than the count.
    AddTableRow(table.mDataParameters, {"Only A", "OnlyA"}, 0, "x");
    CompareSections(table, 2, true);

    ASSERT_EQ(table.mAddedParameters.count({"Drive", "Drive"}), 1u);
    EXPECT_EQ(table.mParameters.count({"Drive", "Drive"}), 0u);
    EXPECT_EQ(table.mParameters.count({"Shared", "Shared"}), 1u);
    EXPECT_EQ(table.mAddedDataParameters.count({"Only A", "OnlyA"}), 1u);

    std::ostringstream out;
    WriteCsvRows(out, "Added Parameters", table.mAddedParameters);
    EXPECT_EQ(out.str(), "\nAdded Parameters\nDrive,,\"3\"\n");
}

TEST(CsvTable, UniformRowsAreDroppedOnlyWhenEveryPresetHasThem)
{
    struct Case
    {
        const char* mWhat;
        CsvCells mCells;
        bool mKept;
    };
    const Case cases[] = {
        {"all equal", {"1", "1", "1"}, false},
        {"empty list", {}, false},
        {"all absent", {std::nullopt, std::nullopt}, false},
        {"only the first two have it", {"1", "1"}, true},
        {"one differs", {"1", "1", "2"}, true},
        {"empty text against absent", {"", std::nullopt, ""}, true},
    };
    for (const Case& c : cases)
    {
        CsvLabelSection section{{"Row", c.mCells}};
        RemoveUniformRows(section, 3);
        EXPECT_EQ(section.count("Row") == 1, c.mKept) << c.mWhat;
    }
}

TEST(CsvTable, CellsAreQuotedSoSeparatorsStayInside)
{
    EXPECT_EQ(QuoteCsvCell(std::nullopt), "");
    EXPECT_EQ(QuoteCsvCell(std::string()), "\"\"");
    EXPECT_EQ(QuoteCsvCell(std::string("a,\"b\"\nc")), "\"a,\"\"b\"\"\nc\"");
}

TEST(CsvTable, DataValuesAreShownByTheirKind)
{
    auto nameAt = [](std::uint32_t index) { return index == 7 ? std::string("VCF_Cutoff") : std::string(); };
    const std::string minusOne("\xff\xff\xff\xff", 4);
    const std::string seven("\x07\x00\x00\x00", 4);
    const std::string unknown("\x2a\x01\x00\x00", 4);
    const std::string sample = AudioSample::Serialize(AudioSample("Factory/Pads/Air.wav", 0));
    const std::string emptySample = AudioSample::Serialize(AudioSample());

    struct Case
    {
        std::string mName;
        std::string mValue;
        std::string mShown;
    };
    const Case cases[] = {
        {"__Mapped3", minusOne, "None"},
        {"__HW_Mapped1", seven, "VCF_Cutoff"},
        {"Macro2_Mapped4", unknown, "298"},
        {"MacroName", seven, "(hexdump) 07000000"},
        {"Osc_SampleObject", sample, "AudioSample(\"Factory/Pads/Air.wav\", 0, -1)"},
        {"Osc_SampleObject", emptySample, "AudioSample()"},
        {"Blob", std::string("\x01\xff", 2), "(hexdump) 01ff"},
        {"Name", std::string("Warm\0\0\0Pad\0\0", 12), "Warm Pad"},
        {"Name", "plain text\twith tab", "plain text\twith tab"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FormatDataValue(c.mName, c.mValue, nameAt), c.mShown) << c.mName;
    }
}

} // namespace
