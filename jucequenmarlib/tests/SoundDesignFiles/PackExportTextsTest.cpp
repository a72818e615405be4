#include "PresetBrowser/SoundDesign/PackExportTexts.h"
#include "PresetBrowser/SoundDesign/ParameterComparison.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "stlutils/NumberText.h"
#include "basictools/tests/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::SoundDesignManager;
using namespace Quenmar::JuceQuenmarLib::SoundDesignManager::PackExportTexts;

PresetDataId MakeId(const std::string& name, const std::string& designer, std::int32_t instrument,
                    const std::string& type = "Pad")
{
    PresetDataId id("Bank", name, type, designer);
    id.mInstrumentId = instrument;
    id.mType = type;
    return id;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

/// The lines of the YAML list that follows `key`, up to the next blank line.
std::vector<std::string> Block(const std::vector<std::string>& lines, const std::string& key)
{
    std::vector<std::string> block;
    auto it = std::find(lines.begin(), lines.end(), key);
    if (it == lines.end())
    {
        return {"<missing " + key + ">"};
    }
    for (++it; it != lines.end() && !it->empty(); ++it)
    {
        block.push_back(*it);
    }
    return block;
}

std::string Slug(std::int32_t id)
{
    return std::string(InstrumentTables::GetDefault().GetRow(id)->mSecondKey);
}
std::string Version(std::int32_t id)
{
    return std::to_string(InstrumentTables::GetDefault().GetVersionNumber(id));
}

TEST(PackExportTexts, DesignerListSkipsNamesAlreadyInside)
{
    EXPECT_EQ(BuildDesignerList({MakeId("a", "Ann", 5), MakeId("b", "Anne", 5)}), "Ann , Anne , ");
    EXPECT_EQ(BuildDesignerList({MakeId("a", "Anne", 5), MakeId("b", "Ann", 5)}), "Anne , ");
    EXPECT_EQ(BuildDesignerList({MakeId("a", "Bo", 5), MakeId("b", "Bo", 5), MakeId("c", "Cy", 5)}),
              "Bo , Cy , ");
    EXPECT_EQ(BuildDesignerList({}), "");
}

TEST(PackExportTexts, DatedFolderIsYearMonthDayHourMinute)
{
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 9;
    time.tm_min = 7;
    EXPECT_EQ(DatedFolderName(time), "20240305_09h07");
}

TEST(PackExportTexts, PackInfoListsPresetsDistributionsAndHosts)
{
    const std::vector<PresetDataId> presets = {
        MakeId("Air", "Ann", 66, "Pad"), MakeId("Bite", "Bo", 66, "Bass"), MakeId("Calm", "Ann", 66, "Pad")};
    int counted = 0;
    std::ostringstream out;
    WritePackInfoYaml(out, "My Pack", presets, [&counted] { ++counted; });
    EXPECT_EQ(counted, 9);

    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_GE(lines.size(), 14u);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 14);
    EXPECT_EQ(head, (std::vector<std::string>{"---", "  product_id: TBD", "  slug: TBD", "  is_inapp: true",
                                              "  name: My Pack", "  baseline: TBD", "  intro_phrase: TBD",
                                              "  sound_designer: Ann , Bo , ", "  preset_count: 3",
                                              "  price: 500", "  title_color: 0xFFFF0000",
                                              "  bg_color: 0xFFFF0000", "  description: TBD", ""}));
    EXPECT_EQ(Block(lines, "  previewable: "), std::vector<std::string>(5, "    - "));
    EXPECT_EQ(Block(lines, "  subgenres: "),
              (std::vector<std::string>{"    - genre: TBD", "      subgenre: TBD"}));
    EXPECT_EQ(Block(lines, "  all_presets: "),
              (std::vector<std::string>{"    - Air", "    - Bite", "    - Calm"}));
    EXPECT_EQ(
        Block(lines, "  sounds_distribution: "),
        (std::vector<std::string>{"    - type: bass", "      nb: 1", "    - type: pad", "      nb: 2"}));
    EXPECT_EQ(Block(lines, "  plugins_distribution: "),
              (std::vector<std::string>{"    - slug: " + Slug(66), "      version: " + Version(66),
                                        "      nb: 3"}));
    // Hosts: the preset host, the one instrument all presets share, the two
    // other host editions and, as no preset is of a keyboard-less instrument, the keyboard.
    const std::vector<std::string> hosts = Block(lines, "  hosts: ");
    ASSERT_EQ(hosts.size(), 10u);
    EXPECT_EQ(hosts[0], "    - slug: " + Slug(60));
    EXPECT_EQ(hosts[1], "      version: " + Version(60));
    EXPECT_EQ(hosts[2], "    - slug: " + Slug(66));
    EXPECT_EQ(hosts[3], "      version: " + Version(66));
    EXPECT_EQ(Block(lines, "  demo_songs: "), (std::vector<std::string>{"    - title:", "      file:"}));
}

TEST(PackExportTexts, HostsFollowTheInstrumentsOfTheSelection)
{
    auto hostCount = [](const std::vector<PresetDataId>& presets)
    {
        std::ostringstream out;
        WritePackInfoYaml(out, "P", presets, [] {});
        return Block(Lines(out.str()), "  hosts: ").size() / 2;
    };
    // Empty: 60, 22, 66, 48, two editions, keyboard.
    EXPECT_EQ(hostCount({}), 7u);
    // Mixed instruments: 60, two editions, keyboard.
    EXPECT_EQ(hostCount({MakeId("a", "x", 66), MakeId("b", "x", 22)}), 4u);
    // An instrument the keyboard does not play removes the keyboard.
    EXPECT_EQ(hostCount({MakeId("a", "x", 66), MakeId("b", "x", 4)}), 3u);
}

TEST(PackExportTexts, PackCsvKeepsItsColumns)
{
    const std::string header = PackCsvHeader();
    EXPECT_EQ(header, "Preset;Designer;Bank;Instrument;Type;Subtype;Artist;Comment;");
    EXPECT_EQ(std::count(header.begin(), header.end(), ';'), 8);

    PresetDataId id = MakeId("Warm", "Ann", kProductInstrumentId, "Pad");
    id.mSubtype = "Warm Pad";
    id.mArtist = "Zed";
    id.mComment = "Warm; bright";
    EXPECT_EQ(PackCsvRow(id), "Warm;Ann;Bank;" + GetInstrumentName(kProductInstrumentId, false) +
                                  ";Pad;Warm Pad;Zed;Warm. bright");

    // A separator, quote or line break in another field is quoted, so the row keeps eight fields.
    id.mName = "A;B";
    id.mComment = "say \"hi\"\nthen";
    id.mInstrumentId = 200;
    EXPECT_EQ(PackCsvRow(id), "\"A;B\";Ann;Bank;;Pad;Warm Pad;Zed;\"say \"\"hi\"\"\nthen\"");
}

TEST(PackExportTexts, RelativePathsAndRecommendationLines)
{
    PresetDataId id = MakeId("Name", "Ann", kProductInstrumentId);
    id.mIsFactory = true;
    const std::string instrument = GetInstrumentName(kProductInstrumentId, true);
    EXPECT_EQ(RelativePresetPath(id), instrument + "/Factory/Bank/Name");
    id.mIsFactory = false;
    EXPECT_EQ(RecommendationLine("Bank", id),
              "Bank/Name - " + instrument + " - Path : " + instrument + "/User/Bank/Name");
}

TEST(PackExportTexts, CommentLinesSplitAtTheFirstSeparator)
{
    struct Case
    {
        std::string mLine;
        bool mOk;
        std::string mPath;
        std::string mComment;
    };
    const Case cases[] = {
        {"Instr V1/Factory/Bank/Name,\"Nice pad\"", true, "Instr V1/Factory/Bank/Name", "Nice pad"},
        {"Instr V1/Factory/Bank/Name,\"", true, "Instr V1/Factory/Bank/Name", "\""},
        {"a/b;c,d", true, "a/b", "c,d"},
        {"a/b,say \"x\" twice", true, "a/b", "say \"x\" twice"},
        {"a/b,", true, "a/b", ""},
        {"no separator here", false, "", ""},
    };
    for (const Case& c : cases)
    {
        std::string path;
        std::string comment;
        ASSERT_EQ(SplitCommentLine(c.mLine, path, comment), c.mOk) << c.mLine;
        if (c.mOk)
        {
            EXPECT_EQ(path, c.mPath) << c.mLine;
            EXPECT_EQ(comment, c.mComment) << c.mLine;
        }
    }
}

TEST(PackExportTexts, FloatsInTheirShortestDefaultForm)
{
    EXPECT_EQ(Quenmar::FormatGeneral(0.5f), "0.5");
    EXPECT_EQ(Quenmar::FormatGeneral(1.0f), "1");
    EXPECT_EQ(Quenmar::FormatGeneral(1.0f / 3.0f), "0.333333");
}

// A host may set a locale with a decimal comma and digit grouping: the files keep the C forms.
TEST(PackExportTexts, NumbersIgnoreTheHostsLocale)
{
    const Quenmar::Testing::ScopedCommaLocale comma;
    const std::vector<PresetDataId> presets(1234, MakeId("Air", "Ann", 66, "Pad"));
    std::ostringstream out;
    WritePackInfoYaml(out, "Big Pack", presets, [] {});
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[8], "  preset_count: 1234");
    EXPECT_EQ(Block(lines, "  sounds_distribution: "),
              (std::vector<std::string>{"    - type: pad", "      nb: 1234"}));
    EXPECT_EQ(Block(lines, "  plugins_distribution: ").back(), "      nb: 1234");

    EXPECT_EQ(Quenmar::FormatGeneral(0.5f), "0.5");
    EXPECT_EQ(Quenmar::FormatGeneral(1234.5f), "1234.5");
}

TEST(ParameterComparison, CodesCompareValueWithNumber)
{
    struct Case
    {
        int mCode;
        float mValue;
        float mNumber;
        bool mMatch;
    };
    const Case cases[] = {
        {Equal, 0.5f, 0.5f, true},
        {Equal, 0.4f, 0.5f, false},
        {LessOrEqual, 0.5f, 0.5f, true},
        {LessOrEqual, 0.6f, 0.5f, false},
        {GreaterOrEqual, 0.5f, 0.5f, true},
        {GreaterOrEqual, 0.9f, 0.5f, true},
        {GreaterOrEqual, 0.4f, 0.5f, false},
        {Less, 0.5f, 0.5f, false},
        {Less, 0.4f, 0.5f, true},
        {Greater, 0.5f, 0.5f, false},
        {Greater, 0.6f, 0.5f, true},
        {NotEqual, 0.0f, 0.0f, false},
        {NotEqual, 0.1f, 0.0f, true},
        {6, 1.0f, 1.0f, false},
        {-1, 1.0f, 1.0f, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(MatchesComparison(c.mCode, c.mValue, c.mNumber), c.mMatch)
            << c.mCode << " " << c.mValue << " " << c.mNumber;
    }
}

} // namespace
