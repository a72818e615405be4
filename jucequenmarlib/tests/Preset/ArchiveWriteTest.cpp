// Writing preset archives: the exact token stream, and what writing does to
// the record (metadata mirror, non-finite values).

#include "PresetTestSupport.h"

#include "Preset/PresetArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quenmar::JuceQuenmarLib;
using PresetTest::Archive;

namespace
{
const std::string kDefaultArchive =
    "22 serialization::archive 10 0 7 0 7 0  0  0 0  7 Unknown 0 0 0 0 0 0 0  0 0  0 "
    "0 0 0 -1 0 0 0 0 0  0 0 0 0 0 0 0 7 0 0 0 0 0 0 0 0 0 0\n";

const std::string kDeepBassArchive = "22 serialization::archive 10 0 7 0 7 9 Deep Bass 7 My Pack 5 0  7 "
                                     "Unknown 0 0 0 0 0 0 0  0 5 3.0.0 0 0 0 0 -1 "
                                     "0 0 0 0 0  0 0 2 0 0 0 7 Subtype 10 Synth Bass 4 Type 4 Bass 0 0 0 7 0 "
                                     "0 0 0 0 0 2 0 0 0 6 Cutoff 0.5 4 Tune "
                                     "0.33333334 0 0\n";

// The record of PresetTest::MakeFullPreset, token by token.
std::string FullPresetArchive()
{
    return Archive({
        "22 serialization::archive",
        "10",
        "0",
        "7", // PresetData
        "0",
        "7", // PresetDataId
        "9 Deep Bass",
        "7 My Pack",
        "5",
        "9 Ana Lopez",
        "4 Bass",
        "0",
        "0",
        "2",
        "0",
        "4 dark",
        "8 fat bass", // legacy tags
        "1",
        "1",
        "17 line one\nline two",
        "1700000000",
        "7 3.0.0.0",
        "1",
        "200",
        "255",
        "1",
        "1", // bytes, mode, variation
        "0",
        "0",
        "3",
        "0",
        "12",
        "-3",
        "400", // product ids
        "5 extra",
        "0",
        "0",
        "19",
        "0", // metadata
        "0",
        "0",
        "6 Artist",
        "10 The Artist",
        "14 CVVersionFirst",
        "5 1.0.0",
        "13 CVVersionLast",
        "5 1.2.0",
        "15 Characteristics",
        "25 Genre,Techno|House;Mood,;",
        "10 Custom Key",
        "12 custom value",
        "15 HardwareVersion",
        "1 2",
        "16 InstVersionPart1",
        "5 2.1.0",
        "16 InstVersionPart2",
        "0 ",
        "15 InstrumentPart1",
        "1 3",
        "27 InstrumentPart1VariationIdx",
        "1 0",
        "15 InstrumentPart2",
        "1 9",
        "27 InstrumentPart2VariationIdx",
        "1 2",
        "12 IsInitPreset",
        "1 0",
        "15 OriginalFactory",
        "1 1",
        "16 OriginalPackName",
        "8 Old Pack",
        "18 OriginalPresetName",
        "8 Old Name",
        "14 PlaylistPreset",
        "1 7",
        "7 Subtype",
        "10 Synth Bass",
        "4 Type",
        "4 Bass",
        "0",
        "0",
        "2",
        "7", // children
        "8 Part One",
        "9 Part Pack",
        "3",
        "3 Sam",
        "7 Unknown",
        "0",
        "0",
        "0",
        "0",
        "0 ",
        "0",
        "0 ",
        "0",
        "0",
        "0",
        "0",
        "2",
        "0",
        "0",
        "0 ",
        "1",
        "0",
        "4 Type",
        "4 Lead",
        "8 Part Two",
        "0 ",
        "0",
        "0 ",
        "7 Unknown",
        "0",
        "0",
        "0",
        "0",
        "0 ",
        "0",
        "0 ",
        "0",
        "0",
        "0",
        "0",
        "-1",
        "0",
        "0",
        "0 ",
        "0",
        "0",
        "0",
        "0",
        "2",
        "0", // child groups
        "1",
        "7",
        "8 Part Two",
        "0 ",
        "0",
        "0 ",
        "7 Unknown",
        "0",
        "0",
        "0",
        "0",
        "0 ",
        "0",
        "0 ",
        "0",
        "0",
        "0",
        "0",
        "-1",
        "0",
        "0",
        "0 ",
        "0",
        "0",
        "0",
        "7",
        "0",
        "0",
        "4",
        "0", // parameters
        "0",
        "0",
        "18 A name with blanks",
        "-0.25",
        "6 Cutoff",
        "0.5",
        "4 Tiny",
        "9.9999997e-06",
        "4 Tune",
        "0.33333334",
        "3",
        "0", // data
        "5 Empty",
        "0 ",
        "5 Lines",
        "4 a\nb\n",
        "4 Text",
        "9 two words",
    });
}
} // namespace

TEST(PresetArchiveWrite, GoldenArchivesMatchByteForByte)
{
    PresetData defaultPreset;
    EXPECT_EQ(WritePresetArchiveText(defaultPreset), kDefaultArchive);

    PresetData deepBass;
    deepBass.mId.mName = "Deep Bass";
    deepBass.mId.mPack = "My Pack";
    deepBass.mId.mInstrumentId = 5;
    deepBass.mId.mInstrumentVersion = "3.0.0";
    deepBass.mId.mType = "Bass";
    deepBass.mId.mSubtype = "Synth Bass";
    deepBass.mParams = {{"Cutoff", 0.5f}, {"Tune", 1.0f / 3.0f}};
    EXPECT_EQ(WritePresetArchiveText(deepBass), kDeepBassArchive);

    PresetData full = PresetTest::MakeFullPreset();
    EXPECT_EQ(WritePresetArchiveText(full), FullPresetArchive());
}

TEST(PresetArchiveWrite, StreamFormBeginsWithTheHeaderAndEndsWithALineFeed)
{
    PresetData preset = PresetTest::MakeFullPreset();
    std::ostringstream stream;
    WritePresetArchive(stream, preset);
    EXPECT_EQ(stream.str().substr(0, 28), "22 serialization::archive 10");
    EXPECT_EQ(stream.str().back(), '\n');
    EXPECT_EQ(stream.str(), WritePresetArchiveText(preset));
}

TEST(PresetArchiveWrite, FloatsHaveEightSignificantDigits)
{
    struct Case
    {
        float mValue;
        const char* mText;
    };
    const Case cases[] = {
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {1e-5f, "9.9999997e-06"},
        {0.0f, "0"},
        {1.0f, "1"},
        {-2.75f, "-2.75"},
        {123456789.0f, "1.2345679e+08"},
        {0.999999f, "0.99999899"},
    };
    for (const Case& c : cases)
    {
        PresetData preset;
        preset.mParams["p"] = c.mValue;
        const std::string text = WritePresetArchiveText(preset);
        EXPECT_NE(text.find(std::string(" 1 p ") + c.mText + " "), std::string::npos)
            << c.mText << " in " << text;
    }
}

TEST(PresetArchiveWrite, NonFiniteParametersAreWrittenAsZeroAndZeroedInTheRecord)
{
    PresetData preset;
    preset.mParams = {{"inf", std::numeric_limits<float>::infinity()},
                      {"nan", std::numeric_limits<float>::quiet_NaN()},
                      {"neg", -std::numeric_limits<float>::infinity()}};
    const std::string text = WritePresetArchiveText(preset);
    EXPECT_NE(text.find("3 inf 0 3 nan 0 3 neg 0 0 0"), std::string::npos) << text;
    for (const auto& [name, value] : preset.mParams)
    {
        EXPECT_EQ(value, 0.0f) << name;
    }
}

TEST(PresetArchiveWrite, MetadataIsRewrittenFromTheMirroredMembers)
{
    struct Case
    {
        const char* mName;
        void (*mSetUp)(PresetDataId&);
        std::map<std::string, std::string> mExpected;
    };
    const Case cases[] = {
        {"tags are never written",
         [](PresetDataId& id) {
             id.mMetadata = {{"Tags", "a,b"}, {"Other", "kept"}};
         },
         {{"Other", "kept"}}},
        {"part 1 with an empty version writes the version key",
         [](PresetDataId& id) { id.mInstrumentPart1 = 3; },
         {{"InstrumentPart1", "3"}, {"InstVersionPart1", ""}}},
        {"part 1 of 0 removes both keys",
         [](PresetDataId& id)
         {
             id.mInstVersionPart1 = "1.0";
             id.mMetadata = {{"InstrumentPart1", "4"}, {"InstVersionPart1", "1.0"}};
         },
         {}},
        {"stale keys follow the members",
         [](PresetDataId& id)
         {
             id.mMetadata = {{"Type", "Old"}, {"HardwareVersion", "3"}, {"PlaylistPreset", "2"}};
             id.mType = "New";
         },
         {{"Type", "New"}}},
        {"playlist preset only when positive", [](PresetDataId& id) { id.mPlaylistPreset = -4; }, {}},
        {"variation indexes and flags",
         [](PresetDataId& id)
         {
             id.mInstrumentPart2VariationIdx = 0;
             id.mIsInitPreset = 1;
             id.mOriginalFactory = true;
         },
         {{"InstrumentPart2VariationIdx", "0"}, {"IsInitPreset", "1"}, {"OriginalFactory", "1"}}},
        {"characteristics text form",
         [](PresetDataId& id) {
             id.mCharacteristics = {{"Mood", {}}, {"Genre", {"Techno", "House"}}};
         },
         {{"Characteristics", "Genre,Techno|House;Mood,;"}}},
    };
    for (const Case& c : cases)
    {
        PresetData preset;
        c.mSetUp(preset.mId);
        WritePresetArchiveText(preset);
        EXPECT_EQ(preset.mId.mMetadata, c.mExpected) << c.mName;
    }
}

// A value that holds a separator of the characteristics text, or is empty,
// is written as the values a reader finds in it, so that a saved preset
// reads back and saves again unchanged (before, such a value split into
// other values or groups, or vanished, at every save).
TEST(PresetArchiveWrite, CharacteristicsReadBackAsTheyAreWritten)
{
    struct Case
    {
        std::map<std::string, std::vector<std::string>> mCharacteristics;
        const char* mText;
    };
    const Case cases[] = {
        {{{"Genre", {"Techno", "House"}}}, "Genre,Techno|House;"},
        {{{"Genre", {"Techno|House"}}}, "Genre,Techno|House;"},
        {{{"Genre", {"Tech;no", "House"}}}, "Genre,Tech|no|House;"},
        {{{"Genre", {"Tech,no"}}}, "Genre,Tech|no;"},
        {{{"Genre", {"", ""}}}, "Genre,;"},
        {{{"Genre", {"|;,", "House"}}}, "Genre,House;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        PresetData preset;
        preset.mId.mCharacteristics = c.mCharacteristics;
        const std::string written = WritePresetArchiveText(preset);
        EXPECT_EQ(preset.mId.mMetadata.at("Characteristics"), c.mText);
        PresetData read;
        ReadPresetArchiveText(read, written);
        EXPECT_EQ(WritePresetArchiveText(read), written);
        EXPECT_EQ(read.mId.GetCharacteristicsText(), c.mText);
    }
}

TEST(PresetArchiveWrite, FactoryModifiedRecord)
{
    std::ostringstream stream;
    PresetDataFactoryModified record;
    record.mIsFavorite = true;
    WriteFactoryModifiedArchive(stream, record);
    EXPECT_EQ(stream.str(), "22 serialization::archive 10 0 7 1\n");
}

TEST(PresetArchiveWrite, FailingStreamGivesTheOutputStreamError)
{
    PresetData preset;
    std::ostringstream stream;
    stream.setstate(std::ios::badbit);
    try
    {
        WritePresetArchive(stream, preset);
        FAIL() << "no error";
    }
    catch (const ArchiveError& error)
    {
        EXPECT_EQ(error.GetCode(), ArchiveError::Code::OutputStreamError);
        EXPECT_EQ(std::string(error.what()).rfind("output stream error", 0), 0u);
    }
}
