#include "Preset/Catalogue/PresetClassificationTables.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const PresetTypeTable kInstrumentTypes = {
    {"Bass", {"Acid Bass", "Hard Bass", "Plucked Bass", "Sub Bass", "Synth Bass"}},
    {"Brass & Winds",
     {"Brass Acoustic", "Brass Hybrid", "Brass Synth", "Winds Acoustic", "Winds Hybrid", "Winds Synth"}},
    {"Custom", {}},
    {"Drums", {"Drum Loop", "Kick", "Percussion Hit", "Snare"}},
    {"Electric Piano", {"Classic EP", "Clavinet"}},
    {"Keys", {"Classic Synth Keys", "Plucked Keys"}},
    {"Lead", {"Hard Lead", "Plucked Lead", "Poly Lead", "Soft Lead", "Solo Lead"}},
    {"Organ", {"Combo Organ", "Synth Organ", "Tonewheel Organ"}},
    {"Pad", {"Ambient Pad", "Atmosphere", "Bright Pad", "Classic Synth Pad", "Evolving Pad"}},
    {"Piano", {"Acoustic Grand", "Acoustic Upright", "Hybrid"}},
    {"Sequence", {"Arpeggio", "Noise Sequence", "Pulsing Sequence"}},
    {"Sound Effects", {"Ambient SFX", "Noise", "Soundtrack"}},
    {"Strings", {"Bowed Strings", "Plucked Strings", "String Ensemble"}},
    {"Template", {"Default"}},
};

const PresetTypeTable kEffectTypes = {
    {"Custom", {}},
    {"Delay", {"Analog Delay", "Digital Delay", "Tape Delay"}},
    {"Dynamics", {"Compressor"}},
    {"EQ", {"Classic EQ"}},
    {"Filter", {"Sequenced Filter"}},
    {"Modulation", {"Chorus", "Flanger", "Phaser"}},
    {"Reverb", {"Plate", "Room", "Spring"}},
    {"Template", {"Default"}},
};

const CharacteristicsVocabulary kInstrumentVocabulary = {
    {"Characteristics", {"Acid",       "Ambient",       "Bizarre",         "Bright",   "Complex", "Dark",
                         "Digital",    "Distorted",     "Ensemble",        "Evolving", "Funky",   "Hard",
                         "Long",       "Long Release",  "Noise",           "Short",    "Simple",  "Soft",
                         "Soundscape", "Sequence/Loop", "Vintage Factory", "Warm"}},
    {"Genres", {"Cinematic", "Electro", "Hip Hop/Trap", "House", "Pop", "Soundtrack", "Techno"}},
    {"Styles", {"Classic", "Experimental", "Modern"}},
};

const CharacteristicsVocabulary kEffectVocabulary = {
    {"Characteristics", {"Bright", "Clean", "Dark", "Distorted", "Long", "Short", "Subtle", "Warm", "Wide"}},
    {"Genres", {"Cinematic", "Electro", "Hip Hop/Trap", "House", "Pop", "Techno"}},
    {"Styles", {"Classic", "Experimental", "Modern"}},
};
} // namespace

const PresetTypeTable& GetPresetTypeTable(bool effect)
{
    return effect ? kEffectTypes : kInstrumentTypes;
}

const CharacteristicsVocabulary& GetCharacteristicsVocabulary(bool effect)
{
    return effect ? kEffectVocabulary : kInstrumentVocabulary;
}

bool IsPresetType(const std::string& type, bool effect)
{
    return GetPresetTypeTable(effect).count(type) != 0;
}

const std::vector<std::string>& GetPresetSubtypes(const std::string& type, bool effect)
{
    static const std::vector<std::string> kNone;
    const PresetTypeTable& table = GetPresetTypeTable(effect);
    const auto found = table.find(type);
    return found == table.end() ? kNone : found->second;
}

bool IsPresetSubtype(const std::string& type, const std::string& subtype, bool effect)
{
    const std::vector<std::string>& subtypes = GetPresetSubtypes(type, effect);
    return std::find(subtypes.begin(), subtypes.end(), subtype) != subtypes.end();
}

} // namespace Quenmar::JuceQuenmarLib
