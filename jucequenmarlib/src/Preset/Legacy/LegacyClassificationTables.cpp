#include "Preset/Legacy/LegacyClassificationTables.h"

#include <algorithm>
#include <array>

namespace Quenmar::JuceQuenmarLib::LegacyClassification
{

namespace
{
constexpr std::int32_t kFirstAcousticRangeId = 86;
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
    // "Digital" basses were never a subtype of their own: they file with the synth basses.
    static const std::map<std::string, TextMap> kTable = {
        {"Bass",
         {{"Aggressive", "Hard Bass"},
          {"Dark", "Sub Bass"},
          {"Digital", "Synth Bass"},
          {"Hard", "Hard Bass"},
          {"Quiet", "Sub Bass"},
          {"Short", "Plucked Bass"}}},
        {"Lead",
         {{"Aggressive", "Hard Lead"},
          {"Ambient", "Soft Lead"},
          {"Dark", "Soft Lead"},
          {"Ensemble", "Poly Lead"},
          {"Funky", "Solo Lead"},
          {"Hard", "Hard Lead"},
          {"Quiet", "Soft Lead"},
          {"Short", "Plucked Lead"},
          {"Simple", "Solo Lead"},
          {"Soft", "Soft Lead"}}},
        {"Pad",
         {{"Acid", "Bright Pad"},
          {"Aggressive", "Bright Pad"},
          {"Ambient", "Ambient Pad"},
          {"Bizarre", "Evolving Pad"},
          {"Bright", "Bright Pad"},
          {"Complex", "Evolving Pad"},
          {"Dark", "Ambient Pad"},
          {"Digital", "Bright Pad"},
          {"Hard", "Bright Pad"},
          {"Long", "Ambient Pad"},
          {"Quiet", "Ambient Pad"},
          {"Simple", "Ambient Pad"},
          {"Soft", "Ambient Pad"},
          {"Soundtrack", "Evolving Pad"}}},
        {"SFX", {{"Ambient", "Ambient SFX"}, {"Noise", "Noise"}, {"Soundtrack", "Soundtrack"}}},
        {"Strings",
         {{"Ensemble", "String Ensemble"}, {"Long", "Bowed Strings"}, {"Short", "Plucked Strings"}}},
    };
    return kTable;
}

std::string GetTagSubtypeType(const std::string& legacyType)
{
    return legacyType == "SFX" ? std::string("Sound Effects") : legacyType;
}

const TextMap& GetTypeRenames()
{
    static const TextMap kTable = {
        {"Percussive", "Drums"}, {"Percussion", "Drums"},  {"Brass", "Brass & Winds"},
        {"Synth Lead", "Lead"},  {"SFX", "Sound Effects"}, {"Guitar", "Keys"},
    };
    return kTable;
}

const std::map<std::string, TextMap>& GetFactorySubtypeRenames()
{
    static const std::map<std::string, TextMap> kTable = {
        {"Piano",
         {{"Grand Piano", "Acoustic Grand"},
          {"Upright Piano", "Acoustic Upright"},
          {"Cinematic Piano", "Hybrid"},
          {"Creative Piano", "Hybrid"}}},
        {"Brass & Winds",
         {{"Orchestral Brass", "Brass Acoustic"},
          {"Creative Brass", "Brass Hybrid"},
          {"Wind Ensemble", "Winds Hybrid"},
          {"Woodwind", "Winds Acoustic"},
          {"Synth Brass", "Brass Synth"}}},
    };
    return kTable;
}

const TextMap& GetFactoryTagRenames()
{
    static const TextMap kTable = {
        {"Soundscapes", "Soundscape"},
        {"Sequence", "Sequence/Loop"},
        {"Overdrive", "Distorted"},
        {"Pop/Rock", "Pop"},
        {"Hip Hop / Trap", "Hip Hop/Trap"},
        {"Aggressive", ""},
        {"Arpeggio", ""},
        {"Kick", ""},
        {"Synth Choir", ""},
        {"Woodwind", ""},
        {"Initial", ""},
        {"Long", ""},
        {"Phase", ""},
        {"Quiet", ""},
    };
    return kTable;
}

bool IsSynthesizerForBrassAndWinds(std::int32_t instrumentId)
{
    if (instrumentId >= kFirstAcousticRangeId)
        return false;
    return std::find(kAcousticInstruments.begin(), kAcousticInstruments.end(), instrumentId) ==
           kAcousticInstruments.end();
}

} // namespace Quenmar::JuceQuenmarLib::LegacyClassification
