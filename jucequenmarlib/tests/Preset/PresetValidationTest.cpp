#include "PresetTestSupport.h"

#include "Preset/Catalogue/InstrumentCatalogueCompanions.h"
#include "Preset/Catalogue/PresetClassificationTables.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "Preset/Validation/PresetContentLists.h"
#include "Preset/Validation/ValidationReport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace PresetTest;

/// A factory preset that passes every general check.
PresetData GoodPreset()
{
    PresetData preset;
    preset.mId.mInstrumentId = 5;
    preset.mId.mIsFactory = true;
    preset.mId.mPack = "Deep Space";
    preset.mId.mName = "Warm Pad of Night";
    preset.mId.mType = "Pad";
    preset.mId.mSubtype = "Atmosphere";
    preset.mId.mSoundDesigner = "Quenmar";
    preset.mId.mComment = "A slow pad that opens with the mod wheel.";
    preset.mId.mCharacteristics["Characteristics"] = {"Analog"};
    return preset;
}

struct Outcome
{
    std::map<int, std::size_t> mErrors;
    std::map<int, std::size_t> mWarnings;
    bool mModified = false;
};

Outcome Validate(PresetData preset)
{
    ValidationReport errors;
    ValidationReport warnings;
    Outcome outcome;
    ValidatePreset(errors, warnings, preset, GetPresetTypeTable(false), GetCharacteristicsVocabulary(false),
                   {"Deep Space", "my Pack", "Pack of Sounds", "Pack_01", "Pads"}, outcome.mModified);
    for (const auto& [type, issues] : errors.GetIssues())
        outcome.mErrors[type] = issues.size();
    for (const auto& [type, issues] : warnings.GetIssues())
        outcome.mWarnings[type] = issues.size();
    return outcome;
}

TEST(PresetValidation, GoodPresetHasNoFinding)
{
    const Outcome outcome = Validate(GoodPreset());
    EXPECT_TRUE(outcome.mErrors.empty());
    EXPECT_TRUE(outcome.mWarnings.empty());
    EXPECT_FALSE(outcome.mModified);
}

// The checks read the same tables as the preset database: the generated
// designer and artist lists, the taxonomy, and the superseded editions.
TEST(PresetValidation, SharesTheDatabaseTables)
{
    EXPECT_EQ(&GetPresetTypeTable(false), &PresetTaxonomy::InstrumentTypeSubtypes());
    EXPECT_EQ(&GetPresetTypeTable(true), &PresetTaxonomy::EffectTypeSubtypes());
    EXPECT_EQ(&GetCharacteristicsVocabulary(true), &PresetTaxonomy::EffectCharacteristics());
    for (const std::string& designer : PresetContentLists::KnownSoundDesigners())
    {
        PresetData preset = GoodPreset();
        preset.mId.mSoundDesigner = designer;
        EXPECT_TRUE(Validate(preset).mErrors.empty()) << designer;
    }
    for (const std::string& artist : PresetContentLists::KnownTributeArtists())
    {
        PresetData preset = GoodPreset();
        preset.mId.mArtist = artist;
        EXPECT_TRUE(Validate(preset).mErrors.empty()) << artist;
    }
    PresetData older = GoodPreset();
    older.mId.mIsFactory = false;
    older.mId.mInstrumentId = InstrumentCatalogueCompanions::InstrumentKeyPairs().begin()->first;
    EXPECT_TRUE(Validate(older).mErrors.empty()) << "superseded editions are not checked";
}

TEST(PresetValidation, EachRuleReportsItsType)
{
    const struct
    {
        const char* mLabel;
        std::function<void(PresetData&)> mChange;
        std::map<int, std::size_t> mErrors;
        std::map<int, std::size_t> mWarnings;
        bool mModified;
    } cases[] = {
        {"user favourite",
         [](PresetData& p)
         {
             p.mId.mIsFactory = false;
             p.mId.mIsFavorite = true;
         },
         {{8, 1}, {9, 1}},
         {},
         true},
        {"template without subtype",
         [](PresetData& p)
         {
             p.mId.mType = "Template";
             p.mId.mSubtype = "";
         },
         {},
         {},
         false},
        {"empty subtype",
         [](PresetData& p)
         {
             p.mId.mType = "Bass";
             p.mId.mSubtype = "";
         },
         {{11, 1}},
         {},
         false},
        {"unknown type", [](PresetData& p) { p.mId.mType = "Klang"; }, {{22, 1}}, {}, false},
        {"unknown designer", [](PresetData& p) { p.mId.mSoundDesigner = "Nobody"; }, {{23, 1}}, {}, false},
        {"tribute pack without artist",
         [](PresetData& p) { p.mId.mPack = "Pads Tribute"; },
         {{24, 1}, {25, 1}},
         {},
         true},
        {"unknown style",
         [](PresetData& p) {
             p.mId.mCharacteristics["Styles"] = {"Classic", "Shiny"};
         },
         {{10, 1}},
         {},
         false},
        {"no characteristic", [](PresetData& p) { p.mId.mCharacteristics.clear(); }, {}, {{10, 1}}, false},
        {"init preset",
         [](PresetData& p)
         {
             p.mId.mName = "Default";
             p.mId.mType = "Template";
             p.mId.mSubtype = "";
             p.mId.mCharacteristics = {{"Genres", {}}};
         },
         {},
         {},
         false},
        {"short lower-case comment",
         [](PresetData& p) { p.mId.mComment = "  nice pad "; },
         {},
         {{0, 1}, {1, 1}, {19, 1}},
         false},
        {"tiny comment", [](PresetData& p) { p.mId.mComment = "A."; }, {}, {{19, 1}}, false},
        {"no comment", [](PresetData& p) { p.mId.mComment = "x"; }, {}, {{20, 1}}, false},
        {"lower-case pack word", [](PresetData& p) { p.mId.mPack = "my Pack"; }, {{18, 1}}, {}, false},
        {"small pack word", [](PresetData& p) { p.mId.mPack = "Pack of Sounds"; }, {}, {}, false},
        {"underscore pack", [](PresetData& p) { p.mId.mPack = "Pack_01"; }, {{6, 1}}, {}, false},
        {"trademark", [](PresetData& p) { p.mId.mName = "Big MOOG Bass"; }, {{29, 1}}, {}, false},
        {"exempt trademark", [](PresetData& p) { p.mId.mName = "Vevur Izazuv"; }, {}, {}, false},
        {"lower-case name word", [](PresetData& p) { p.mId.mName = "Lead w/ Delay"; }, {{5, 1}}, {}, false},
        {"exempt name words", [](PresetData& p) { p.mId.mName = "Lead wDelay 2 dB"; }, {}, {}, false},
        {"brackets and underscore",
         [](PresetData& p) { p.mId.mName = "Lead ( Dark )_2"; },
         {{2, 1}, {3, 1}, {4, 1}},
         {},
         false},
        {"reserved state key",
         [](PresetData& p) { p.mData["x__STATE__RESERVED__"] = "1"; },
         {},
         {{15, 1}},
         false},
        {"macro range",
         [](PresetData& p)
         {
             p.mData["Macro1_Mapped1"] = std::string(4, '\0');
             p.mParams["Macro1_MinValue1"] = -0.01f;
             p.mParams["Macro1_MaxValue1"] = 1.000009f;
         },
         {},
         {{12, 1}},
         false},
        {"hardware mappings",
         [](PresetData& p) { p.mParams["HardwareMappingChanged"] = 1.0f; },
         {{16, 1}},
         {},
         false},
        {"replaced instrument",
         [](PresetData& p)
         {
             p.mId.mInstrumentId = 16;
             p.mId.mIsFactory = false;
         },
         {},
         {},
         false},
    };
    for (const auto& c : cases)
    {
        PresetData preset = GoodPreset();
        c.mChange(preset);
        const Outcome outcome = Validate(preset);
        EXPECT_EQ(outcome.mErrors, c.mErrors) << c.mLabel;
        EXPECT_EQ(outcome.mWarnings, c.mWarnings) << c.mLabel;
        EXPECT_EQ(outcome.mModified, c.mModified) << c.mLabel;
    }
}

TEST(PresetValidation, MessagesNameWhatIsWrong)
{
    PresetData preset = GoodPreset();
    preset.mId.mType = "Bass";
    preset.mId.mSubtype = "";
    preset.mId.mCharacteristics["Styles"] = {"Shiny"};
    ValidationReport errors;
    ValidationReport warnings;
    bool modified = false;
    ValidatePreset(errors, warnings, preset, GetPresetTypeTable(false), GetCharacteristicsVocabulary(false),
                   {"Deep Space"}, modified);
    const std::string path = "Tarvex3/Factory/Deep Space/Warm Pad of Night";
    EXPECT_EQ(errors.GetIssues().at(11)[0].mMessage, "Invalid SubType  [Type:Bass] for file " + path);
    EXPECT_EQ(errors.GetIssues().at(10)[0].mMessage, "Styles|Shiny for file " + path);
}

TEST(PresetValidation, HostPresetPartsMustBeOn)
{
    PresetData host = GoodPreset();
    host.mId.mInstrumentId = 60;
    host.mId.mMode = 1;
    host.mParams["Part2_OnOff"] = 0.5f;
    ValidationReport errors;
    ValidationReport warnings;
    bool modified = false;
    ValidatePreset(errors, warnings, host, {}, GetCharacteristicsVocabulary(false), {"Deep Space"}, modified);
    ASSERT_EQ(errors.Count(14), 1u);
    EXPECT_EQ(errors.GetIssues().at(14)[0].mMessage.rfind("Part 2 should be ON in ", 0), 0u);
}

TEST(PresetValidation, NameRules)
{
    const struct
    {
        std::int32_t mInstrument;
        std::string mName;
        std::string mFile;
        std::map<int, std::size_t> mIssues;
    } cases[] = {
        {5, std::string(32, 'A'), "ok", {}},
        {5, std::string(33, 'A'), "ok", {{32, 1}}},
        {66, std::string(13, 'A'), "ok", {}},
        {66, std::string(14, 'A'), "ok", {{32, 1}}},
        {5, "Tab\tName", "ok", {{30, 1}, {31, 1}}},
        {5, "Caf\xC3\xA9", "Caf\xC3\xA9", {{30, 2}}},
        {5, " Lead", "ok", {{31, 1}}},
    };
    for (const auto& c : cases)
    {
        PresetData preset = GoodPreset();
        preset.mId.mInstrumentId = c.mInstrument;
        preset.mId.mName = c.mName;
        ValidationReport report;
        CheckPresetName(preset, report, c.mFile);
        std::map<int, std::size_t> issues;
        for (const auto& [type, list] : report.GetIssues())
            issues[type] = list.size();
        EXPECT_EQ(issues, c.mIssues) << c.mName;
    }
}

class FakeSpeller : public ISpellChecker
{
public:
    bool Spell(const std::string& word) override
    {
        mAsked.push_back(word);
        return word != "warmm";
    }
    std::vector<std::string> Suggest(const std::string&) override { return {"warm", "warmer"}; }
    std::vector<std::string> mAsked;
};

TEST(PresetValidation, CommentSpellingTokens)
{
    PresetData preset = GoodPreset();
    preset.mId.mComment = "(warm)/bright, (warm), really. warmm";
    FakeSpeller speller;
    ValidationReport warnings;
    warnings.CheckCommentSpelling(preset, speller);
    EXPECT_EQ(speller.mAsked, (std::vector<std::string>{"(warm)", "bright", "warm", "really", "warmm"}));
    ASSERT_EQ(warnings.Count(44), 1u);
    EXPECT_EQ(warnings.GetIssues().at(44)[0].mMessage, "Warm Pad of Night: warmm -> (warm, warmer)");

    // The name is checked the same way, under its own type.
    preset.mId.mName = "Warm Night";
    warnings.CheckNameSpelling(preset, speller);
    EXPECT_EQ(warnings.Count(45), 0u);
    preset.mId.mName = "warmm Night";
    warnings.CheckNameSpelling(preset, speller);
    ASSERT_EQ(warnings.Count(45), 1u);
    EXPECT_EQ(warnings.GetIssues().at(45)[0].mMessage, "warmm Night: warmm -> (warm, warmer)");
}

TEST(PresetValidation, FileVersionAndTitles)
{
    TempFolder folder;
    PresetData preset = GoodPreset();
    const boost::filesystem::path file = folder.Path() / "p";
    ASSERT_TRUE(PresetData::WritePresetFile(file, preset));
    ValidationReport report;
    EXPECT_EQ(report.ReadPresetFileVersion(file.string()), 7);
    EXPECT_TRUE(report.GetIssues().empty());
    WriteFile(folder.Path() / "bad", "not an archive");
    EXPECT_EQ(report.ReadPresetFileVersion((folder.Path() / "bad").string()), -1);
    EXPECT_EQ(report.Count(38), 1u);
    EXPECT_EQ(report.ReadPresetFileVersion((folder.Path() / "none").string()), -1);
    EXPECT_EQ(report.Count(34), 1u);
    // Type 41 has no title of its own: it is named, not an error.
    EXPECT_EQ(GetValidationTitle(41), "Error type 41");
    EXPECT_EQ(GetValidationTitle(20), "No comments");
}

TEST(PresetValidation, FixedIssuesAreRemovedAndTheOthersFollowThePreset)
{
    ValidationReport report;
    PresetData preset = GoodPreset();
    report.AddIssue(5, "a", preset);
    report.AddIssue(6, "b", preset);
    ValidationIssue fixed = report.GetIssues().at(5)[0];
    fixed.mPath = "/new/path";
    fixed.mPreset.mId.mName = "Fixed";
    report.UpdateIssues(fixed);
    EXPECT_EQ(report.Count(5), 0u);
    ASSERT_EQ(report.Count(6), 1u);
    EXPECT_EQ(report.GetIssues().at(6)[0].mFiledPath, "/new/path");
    EXPECT_EQ(report.GetIssues().at(6)[0].mPreset.mId.mName, "Fixed");
    EXPECT_FALSE(report.RemoveIssue(fixed));
}

} // namespace
