#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/InstrumentCatalogueCompanions.h"
#include "Preset/Validation/PresetContentLists.h"
#include "PresetBrowser/PresetLintRules.h"
#include "Preset/Validation/ValidationReport.h"
#include "Preset/Validation/ValidationTables.h"
#include "Preset/Catalogue/PresetTaxonomy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Quenmar::JuceQuenmarLib;

namespace
{

std::size_t CountSubtypes(const PresetTaxonomy::TypeTable& table)
{
    std::size_t count = 0;
    for (const auto& entry : table)
    {
        count += entry.second.size();
    }
    return count;
}

constexpr unsigned kEffectRow = 15;

} // namespace

TEST(PresetTaxonomy, TableSizesAndEditions)
{
    EXPECT_EQ(PresetTaxonomy::InstrumentTypeSubtypes().size(), 15u);
    EXPECT_EQ(CountSubtypes(PresetTaxonomy::InstrumentTypeSubtypes()), 76u);
    EXPECT_EQ(PresetTaxonomy::EffectTypeSubtypes().size(), 18u);
    EXPECT_EQ(CountSubtypes(PresetTaxonomy::EffectTypeSubtypes()), 132u);
    EXPECT_EQ(PresetTaxonomy::EffectTypeSubtypes().begin()->first, "Custom");
    EXPECT_EQ(std::next(PresetTaxonomy::EffectTypeSubtypes().begin(), 6)->first, "FX Chain");
    const auto sizes = [](const PresetTaxonomy::CharacteristicTable& table)
    {
        return std::vector<std::size_t>{table.at("Characteristics").size(), table.at("Styles").size(),
                                        table.at("Genres").size()};
    };
    EXPECT_EQ(sizes(PresetTaxonomy::InstrumentCharacteristics()), (std::vector<std::size_t>{46, 25, 51}));
    EXPECT_EQ(sizes(PresetTaxonomy::EffectCharacteristics()), (std::vector<std::size_t>{39, 27, 51}));
    EXPECT_EQ(PresetTaxonomy::LegacyCharacteristicRenames().size(), 14u);
    EXPECT_EQ(PresetTaxonomy::LegacySubtypeFromCharacteristic().at("Pad").size(), 14u);
}

TEST(PresetTaxonomy, Lookups)
{
    EXPECT_EQ(PresetTaxonomy::GetTypeOfSubtype(kEffectRow, "Doubler"), "Delay");
    EXPECT_EQ(PresetTaxonomy::GetTypeOfSubtype(kEffectRow, "Enhancer"), "Other");
    EXPECT_EQ(PresetTaxonomy::GetTypeOfSubtype(5, "Sub Bass"), "Bass");
    EXPECT_EQ(PresetTaxonomy::GetTypeOfSubtype(5, "Digital Bass"), std::nullopt);
    EXPECT_EQ(PresetTaxonomy::GetTypeOfSubtype(200, "Doubler"), std::nullopt)
        << "105 and above: instrument edition";
    EXPECT_TRUE(PresetTaxonomy::IsCharacteristicAllowed(5, "Characteristics", " Ad Libs"));
    EXPECT_FALSE(PresetTaxonomy::IsCharacteristicAllowed(5, "Characteristics", "Ad Libs"));
    EXPECT_TRUE(PresetTaxonomy::IsCharacteristicAllowed(5, "Genres", "Hip Hop/Trap"));
    EXPECT_FALSE(PresetTaxonomy::IsCharacteristicAllowed(kEffectRow, "Genres", "Hip Hop/Trap"));
    EXPECT_TRUE(PresetTaxonomy::IsCharacteristicAllowed(kEffectRow, "Genres", "Hip Hop / Trap"));
    EXPECT_EQ(PresetTaxonomy::LegacyCharacteristicRenames().at("Hip Hop / Trap"), "Hip Hop/Trap");
    EXPECT_EQ(PresetTaxonomy::SortByTypeOrder({"Template", "Bass", "Nope", "Pad"}),
              (std::vector<std::string>{"Bass", "Pad", "Template"}));
}

TEST(PresetLintRules, TextsAndFixes)
{
    EXPECT_EQ(ValidationTables::GetTitles().size(), 47u);
    EXPECT_EQ(GetValidationTitle(0), "Comment shoud start with a capital letter ");
    EXPECT_EQ(GetValidationTitle(29), "The preset name shouldn't contain the word \"Moog\"");
    EXPECT_EQ(ValidationTables::GetTitles().count(41), 0u);
    EXPECT_EQ(PresetLintRules::GetFixDescription(41), std::nullopt);
    EXPECT_EQ(PresetLintRules::GetFixDescription(11), "Force the type according to the subtype.");
    EXPECT_EQ(PresetLintRules::FixDescriptions().size(), 5u);
}

// The lists the checks accept follow the checks' own rules: banks of at most
// 24 characters, no "_" anywhere.
TEST(PresetContentLists, ListsFollowTheCheckRules)
{
    for (const auto* list : {&PresetContentLists::KnownPacks(), &PresetContentLists::KnownSoundDesigners(),
                             &PresetContentLists::KnownTributeArtists()})
    {
        EXPECT_FALSE(list->empty());
        for (const std::string& name : *list)
        {
            EXPECT_EQ(name.find('_'), std::string::npos) << name;
        }
    }
    for (const std::string& pack : PresetContentLists::KnownPacks())
    {
        EXPECT_LE(pack.size(), 24u) << pack;
    }
    const auto& packs = PresetContentLists::KnownPacks();
    for (const std::string& bank : InstrumentCatalogueCompanions::GetFactoryBanks(kProductInstrumentId))
    {
        EXPECT_NE(std::find(packs.begin(), packs.end(), bank), packs.end()) << bank;
    }
}

TEST(InstrumentCatalogueCompanions, AgreeWithTheCatalogueRows)
{
    const InstrumentTables& tables = InstrumentTables::GetDefault();
    EXPECT_EQ(tables.GetCategory(kProductInstrumentId), 1);
    EXPECT_EQ(tables.GetVersionNumber(kProductInstrumentId), 3);
    // Superseded editions: same table name, next version.
    EXPECT_EQ(InstrumentCatalogueCompanions::InstrumentKeyPairs().size(), 11u);
    for (const auto& [older, newer] : InstrumentCatalogueCompanions::InstrumentKeyPairs())
    {
        EXPECT_EQ(GetInstrumentTableName(older), GetInstrumentTableName(newer)) << older;
        EXPECT_EQ(tables.GetVersionNumber(older) + 1, tables.GetVersionNumber(newer)) << older;
    }
    EXPECT_TRUE(InstrumentCatalogueCompanions::IsSuperseded(16));
    EXPECT_TRUE(InstrumentCatalogueCompanions::IsSuperseded(28));
    EXPECT_FALSE(InstrumentCatalogueCompanions::IsSuperseded(73));
    // Former display names lead to a current row.
    EXPECT_EQ(InstrumentCatalogueCompanions::InstrumentRenames().size(), 3u);
    for (const auto& [former, current] : InstrumentCatalogueCompanions::InstrumentRenames())
    {
        EXPECT_NE(GetInstrumentIdFromDisplayName(current), 0) << current;
        EXPECT_EQ(GetInstrumentIdFromDisplayName(former), 0) << former;
    }
    // Factory banks: own lists, the effect list, the default list.
    EXPECT_EQ(InstrumentCatalogueCompanions::OwnFactoryBankLists().size(), 6u);
    EXPECT_EQ(InstrumentCatalogueCompanions::GetFactoryBanks(kProductInstrumentId),
              (std::vector<std::string>{"Factory", "Vintage Factory"}));
    EXPECT_EQ(InstrumentCatalogueCompanions::GetFactoryBanks(kEffectRow),
              (std::vector<std::string>{"Factory", "Mono", "Stereo", "MonoToStereo"}));
    for (const auto& [row, banks] : InstrumentCatalogueCompanions::OwnFactoryBankLists())
    {
        EXPECT_EQ(banks.front(), "Factory") << row;
        EXPECT_FALSE(tables.IsEffect(row)) << row;
    }
}

// The short names and the variation records keep the shapes that stored
// presets and the browser's lists rely on.
TEST(InstrumentCatalogueCompanions, ShortNamesAndVariationRecords)
{
    const InstrumentTables& tables = InstrumentTables::GetDefault();
    EXPECT_EQ(GetInstrumentAliasTableData().size(), 10u);
    for (const auto& [row, shortName] : GetInstrumentAliasTableData())
    {
        EXPECT_GT(row, 0) << shortName;
        EXPECT_LT(static_cast<unsigned>(row), kInstrumentCount) << shortName;
        EXPECT_EQ(GetInstrumentAlias(static_cast<unsigned>(row)), shortName);
        EXPECT_EQ(GetCanonicalInstrumentName(shortName), GetInstrumentTableName(static_cast<unsigned>(row)));
    }
    EXPECT_EQ(GetInstrumentAlias(kProductInstrumentId), GetInstrumentTableName(kProductInstrumentId));

    const InstrumentVariationTable& variations = tables.GetVariations();
    ASSERT_EQ(variations.size(), 24u);
    const InstrumentVariation& none = variations.at(0);
    EXPECT_EQ(none.mParamName, "");
    EXPECT_EQ(none.mNames, std::vector<std::string>{"Undefined"});
    EXPECT_EQ(tables.GetVariation(0), nullptr) << "no instrument has no variation to select";
    std::map<std::vector<std::string>, int> effectShapes;
    int others = 0;
    for (const auto& [row, variation] : variations)
    {
        EXPECT_FALSE(variation.mListed) << row;
        if (row == 0)
        {
            continue;
        }
        if (tables.IsEffect(static_cast<unsigned>(row)))
        {
            EXPECT_EQ(variation.mParamName, "Variations") << row;
            ++effectShapes[variation.mNames];
        }
        else
        {
            ++others;
            ASSERT_EQ(variation.mNames.size(), 3u) << row;
            EXPECT_EQ(std::count(variation.mNames.begin(), variation.mNames.end(), variation.mNames[0]), 3)
                << row;
        }
    }
    EXPECT_EQ(others, 1);
    const std::map<std::vector<std::string>, int> expectedShapes = {
        {{"Stereo", "Mono"}, 16}, {{"Stereo", "MonoToStereo", "Mono"}, 3}, {{"Stereo", "MonoToStereo"}, 3}};
    EXPECT_EQ(effectShapes, expectedShapes);
}

TEST(InstrumentCatalogueCompanions, VariationIndexes)
{
    const auto value = [](float v)
    {
        return [v](const std::string& name) -> std::optional<float>
        { return name == "Variations" ? std::optional<float>(v) : std::nullopt; };
    };
    EXPECT_EQ(InstrumentCatalogueCompanions::GetVariationIndex(kEffectRow, 0, value(1.0F)), 1);
    EXPECT_EQ(InstrumentCatalogueCompanions::GetVariationIndex(kEffectRow, 0, value(0.49F)), 0);
    EXPECT_EQ(InstrumentCatalogueCompanions::GetVariationIndex(kEffectRow, 0, value(-1.0F)), 0);
    // A value that is no number, or whose product leaves the int range, selects the first variation.
    EXPECT_EQ(InstrumentCatalogueCompanions::GetVariationIndex(kEffectRow, 0, value(std::nanf(""))), 0);
    EXPECT_EQ(InstrumentCatalogueCompanions::GetVariationIndex(kEffectRow, 0, value(3.0e9F)), 0);
    EXPECT_EQ(InstrumentCatalogueCompanions::GetVariationIndex(kEffectRow, 1, value(1.0F)), std::nullopt)
        << "part 1 reads _Slot1_Variations";
    EXPECT_EQ(InstrumentCatalogueCompanions::GetVariationIndex(kProductInstrumentId, 0, value(1.0F)),
              std::nullopt);
}
