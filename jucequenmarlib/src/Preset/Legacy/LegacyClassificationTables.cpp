#include "Preset/Legacy/LegacyClassificationTables.h"

#include "Preset/Catalogue/PresetTaxonomy.h"

#include <algorithm>
#include <array>

namespace Quenmar::JuceQuenmarLib::LegacyClassification
{

namespace
{
constexpr std::int32_t kFirstAcousticRangeId = 86;
const char* const kSoundEffectsType = "Sound Effects";
const char* const kLegacySoundEffectsType = "SFX";
constexpr std::array<std::int32_t, 10> kAcousticInstruments = {22, 26, 35, 53, 69, 71, 77, 78, 82, 84};

std::map<std::int32_t, InstrumentClassification> MakeInstrumentClassifications()
{
    std::map<std::int32_t, InstrumentClassification> table;
    const auto add = [&table](std::initializer_list<std::int32_t> ids, const char* type, const char* subtype,
                              bool effectOnly)
    {
        for (std::int32_t id : ids)
            table[id] = {type, subtype, effectOnly};
    };
    add({16, 28}, "Piano", "", false);
    add({9, 17}, "Electric Piano", "Classic EP", false);
    add({23}, "Electric Piano", "Clavinet", false);
    add({18, 38}, "Organ", "Tonewheel Organ", false);
    add({11, 14}, "Organ", "Combo Organ", false);
    add({29, 30, 33}, "EQ", "Classic EQ", true);
    add({24, 31, 32}, "Filter", "Sequenced Filter", true);
    add({40, 41, 42}, "Dynamics", "Compressor", true);
    add({43}, "Reverb", "Room", true);
    add({44}, "Delay", "Tape Delay", true);
    add({45}, "Delay", "Digital Delay", true);
    add({46}, "Delay", "Analog Delay", true);
    add({47}, "Reverb", "Spring", true);
    add({49}, "Reverb", "Plate", true);
    add({54, 61}, "Modulation", "Chorus", true);
    add({55}, "Modulation", "Flanger", true);
    add({56}, "Modulation", "Phaser", true);
    return table;
}
} // namespace

const std::map<std::int32_t, InstrumentClassification>& GetInstrumentClassifications()
{
    static const auto kTable = MakeInstrumentClassifications();
    return kTable;
}

const std::map<std::string, TextMap>& GetTagSubtypes()
{
    // The taxonomy keys these maps by current type; the old presets name the
    // sound effects "SFX", so that one map is filed under the old name.
    static const std::map<std::string, TextMap> kTable = []
    {
        std::map<std::string, TextMap> byLegacyType = PresetTaxonomy::LegacySubtypeFromCharacteristic();
        const auto effects = byLegacyType.find(kSoundEffectsType);
        if (effects != byLegacyType.end())
        {
            TextMap subtypes = std::move(effects->second);
            byLegacyType.erase(effects);
            byLegacyType.emplace(kLegacySoundEffectsType, std::move(subtypes));
        }
        return byLegacyType;
    }();
    return kTable;
}

std::string GetTagSubtypeType(const std::string& legacyType)
{
    return legacyType == kLegacySoundEffectsType ? std::string(kSoundEffectsType) : legacyType;
}

const TextMap& GetTypeRenames()
{
    return PresetTaxonomy::LegacyTypeRenames();
}

const std::map<std::string, TextMap>& GetFactorySubtypeRenames()
{
    return PresetTaxonomy::LegacySubtypeRenames();
}

const TextMap& GetFactoryTagRenames()
{
    return PresetTaxonomy::LegacyCharacteristicRenames();
}

bool IsSynthesizerForBrassAndWinds(std::int32_t instrumentId)
{
    if (instrumentId >= kFirstAcousticRangeId)
        return false;
    return std::find(kAcousticInstruments.begin(), kAcousticInstruments.end(), instrumentId) ==
           kAcousticInstruments.end();
}

} // namespace Quenmar::JuceQuenmarLib::LegacyClassification
