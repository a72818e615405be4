#include "Preset/Catalogue/InstrumentCatalogueCompanions.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "KeptAtExit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quenmar::JuceQuenmarLib::InstrumentCatalogueCompanions
{

const std::string kFactoryBank = "Factory";
const std::string kVintageFactoryBank = "Vintage Factory";
const std::string kVintageFactoryLabel = "Vintage Factory";

const std::map<std::int32_t, std::int32_t>& InstrumentKeyPairs()
{
    // Rows that share a table name, older edition first (see the catalogue).
    // Pianeth 1 -> 2 -> 3 is the one chain of three editions.
    // The preset-database worker reads it, and may still run at a host's exit.
    static const Platform::KeptAtExit<std::map<std::int32_t, std::int32_t>> pairs(
        std::map<std::int32_t, std::int32_t>{
            {3, 94},  // Mirelle 1 -> 2
            {4, 72},  // Quadrix 1 -> 2
            {6, 68},  // Solenne 1 -> 2
            {7, 58},  // Duvane 1 -> 2
            {8, 103}, // Orvelle 1 -> 2
            {9, 88},  // Brenmor 1 -> 2
            {16, 28}, // Pianeth 1 -> 2
            {17, 59}, // Zelvar 1 -> 2
            {18, 38}, // Obrenn 1 -> 2
            {28, 73}, // Pianeth 2 -> 3
            {50, 1},  // Corvane 3 -> 4
        });
    return pairs.Get();
}

const std::map<std::string, std::string>& InstrumentRenames()
{
    static const std::map<std::string, std::string> renames = {
        {"Caldris One V", "Caldris V"},
        {"Halvorn Classic V", "Halvorn V"},
        {"Stravik Strings V", "Stravik V"},
    };
    return renames;
}

const std::map<std::int32_t, std::vector<std::string>>& OwnFactoryBankLists()
{
    static const std::vector<std::string> corvane = {kFactoryBank, kVintageFactoryLabel, "Studio Parts",
                                                     "Layered Sets"};
    static const std::map<std::int32_t, std::vector<std::string>> lists = {
        {1, corvane},
        {50, corvane},
        {60,
         {kFactoryBank, "Factory 2.0", "Factory 3.0", "Split Keyboards", "Stage Sets", "Ambient Layers",
          "Film Cues", "Bass and Keys", "Ensemble Rooms", "Hybrid Drums", "Duo Leads", "Night Sessions"}},
        {12, {kFactoryBank, kVintageFactoryLabel, "Chamber Bows"}},
        {26, {kFactoryBank, "Vowel Pads", "Robot Choirs"}},
        {40, {kFactoryBank, "Model Classic"}},
    };
    return lists;
}

const std::vector<std::string>& GetFactoryBanks(unsigned instrumentId)
{
    static const std::vector<std::string> defaultList = {kFactoryBank, kVintageFactoryLabel};
    static const std::vector<std::string> effectList = {kFactoryBank, "Mono", "Stereo", "MonoToStereo"};
    const auto& own = OwnFactoryBankLists();
    const auto found = own.find(static_cast<std::int32_t>(instrumentId));
    if (found != own.end())
    {
        return found->second;
    }
    return InstrumentTables::GetDefault().IsEffect(instrumentId) ? effectList : defaultList;
}

bool IsSuperseded(std::int32_t instrumentId)
{
    return InstrumentKeyPairs().count(instrumentId) != 0;
}

std::optional<std::int32_t>
GetVariationIndex(std::int32_t instrumentId, int part,
                  const std::function<std::optional<float>(const std::string&)>& value)
{
    const InstrumentVariation* variation = InstrumentTables::GetDefault().GetVariation(instrumentId);
    if (variation == nullptr)
    {
        return std::nullopt;
    }
    const std::string prefix = part == 1 ? "_Slot1_" : part == 2 ? "_Slot2_" : "";
    const std::optional<float> normalized = value(prefix + variation->mParamName);
    if (!normalized)
    {
        return std::nullopt;
    }
    const auto count = static_cast<std::int32_t>(variation->mNames.size());
    if (count <= 0)
    {
        return 0;
    }
    // The product is truncated in single precision; one outside the int range (or not a number)
    // counts as the smallest int, as the processor's own conversion gives it, and so becomes 0.
    const float product = static_cast<float>(count) * *normalized;
    std::int32_t index = std::numeric_limits<std::int32_t>::min();
    if (std::isfinite(product) && product > -2147483648.0f && product < 2147483648.0f)
    {
        index = static_cast<std::int32_t>(std::trunc(product));
    }
    return std::clamp(index, 0, count - 1);
}

} // namespace Quenmar::JuceQuenmarLib::InstrumentCatalogueCompanions
