#include "Preset/Catalogue/PresetTaxonomy.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"

#include "KeptAtExit.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib::PresetTaxonomy
{

// A host may end its process while a preset-database worker still converts
// or classifies presets: the tables stay through the exit.

const TypeTable& InstrumentTypeSubtypes()
{
    static const Platform::KeptAtExit<TypeTable> table(TypeTable{
        {"Bass", {"Bass Line", "Hard Bass", "Plucked Bass", "Soft Bass", "Sub Bass"}},
        {"Brass & Winds",
         {"Brass Acoustic", "Brass Hybrid", "Brass Synth", "Winds Acoustic", "Winds Hybrid", "Winds Synth"}},
        {"Custom", {}},
        {"Drums",
         {"Clap", "Cowbell", "Cymbal", "High Hat", "Kick", "Drum Kit", "Snare", "Tom", "Percussion",
          "Creative Drums", "Drum Loop"}},
        {"Electric Piano", {"Clavinet", "Classic EP", "Creative EP", "Digital Piano"}},
        {"Keys",
         {"Classic Synth Keys", "Lofi Keys", "Evolving Keys", "Percussive Keys", "Plucked Keys", "Bells",
          "Mallets"}},
        {"Lead",
         {"Solo Lead", "Poly Lead", "Big Lead", "Hard Lead", "Soft Lead", "Percussive Lead", "Plucked Lead",
          "Dirty Lead", "Synced Lead"}},
        {"Organ", {"Combo Organ", "Synth Organ", "Tonewheel Organ", "Pipe Organ"}},
        {"Pad", {"Choir", "Atmosphere", "Classic Synth Pad", "Evolving Pad", "Bright Pad", "Strings Pad"}},
        {"Piano", {"Acoustic Grand", "Acoustic Upright", "Hybrid", "Percussive"}},
        {"Sequence", {"Arpeggio", "Rhythmic Sequence", "Noise Sequence", "Melodic Sequence"}},
        {"Sound Effects",
         {"Ambient SFX", "Nature Sounds", "Soundtrack", "Noise", "Creative SFX", "Machines", "Hit", "Sweeps",
          "Drone"}},
        {"Strings", {"Bowed Strings", "Plucked Strings", "String Ensemble", "Guitar"}},
        {"Template", {}},
        {"Vocal", {"Real Choir", "Synth Choir", "Vocoder"}},
    });
    return table.Get();
}

const TypeTable& EffectTypeSubtypes()
{
    static const Platform::KeptAtExit<TypeTable> table(TypeTable{
        {"Custom", {}},
        {"Delay",
         {"Analog Delay", "Creative Delay", "Digital Delay", "Doubler", "Looper", "M/S Delay",
          "Modulated Delay", "Multi-tap Delay", "Ping-Pong Delay", "Slap Delay", "Tape Delay"}},
        {"Distortion",
         {"Bass Amp", "Bitcrusher", "Cabinet & Speaker", "Feedback", "Fuzz", "Guitar Amp",
          "Multiband Distortion", "Overdrive", "Preamp", "Saturation", "Tube Distortion", "Waveshaper"}},
        {"Dynamics",
         {"Clipper", "Compressor", "De-Esser", "Ducker", "Expander", "Gate", "Glue Comp", "Limiter",
          "Multiband Comp", "Levelling", "Transient Shaper", "Wobble"}},
        {"EQ",
         {"Classic EQ", "Dynamic EQ", "Graphical EQ", "Loudness Curve", "M/S EQ", "Resonant EQ",
          "Telephone FX", "Tilt", "Vocal Presence"}},
        {"Experimental", {"Glitches", "Sci-Fi"}},
        {"FX Chain", {"Bus Processing", "Channel Strip", "Mastering", "Mixing", "Multi FX"}},
        {"Filter",
         {"Bandpass", "Comb Filter", "Envelope Filter", "Formant", "High pass", "Low pass",
          "Modulated Filter", "Multimode Filter", "Notch Filter", "Sequenced Filter", "Static Filter",
          "Wah FX"}},
        {"Modulation",
         {"Chorus", "Flanger", "Rotator", "Panner", "Phaser", "Ring Mod", "Sequenced Modulation", "Tremolo",
          "Vibrato", "Frequency Shifter"}},
        {"Other",
         {"Enhancer", "Exciter", "Imaging", "Mechanical", "Phase Shifter", "Spectral FX", "Sub Bass",
          "Surround", "Tape", "Template", "Time Stretch", "Vinyl"}},
        {"Pitch",
         {"Arpeggiator", "Pitch Shifter", "Doubler", "Granular", "Harmonizer", "MicroShift",
          "Pitch Correction", "Octaver", "Unison/Spread", "Vocoder", "Tape Stop"}},
        {"Reverb",
         {"Ambience Reverb", "Chamber", "Church Reverb", "Early Reflections", "FX Reverb", "Gated Reverb",
          "Hall", "IR Reverb", "Non Linear", "Plate", "Reverse Reverb", "Room", "Spring", "Studio Reverb"}},
        {"Rhythmic", {"Gated Rhythm", "Stutter", "Beat Repeat", "Groove & Swing", "Sequenced"}},
        {"Stereo", {"Enhancer", "Modulated Stereo"}},
        {"Template", {}},
        {"Texture", {"Crackles", "Ambiance", "Slow Movement", "Reverse"}},
        {"Transition", {"Sweeps", "Risers"}},
        {"Utilities",
         {"Audio Repair", "Dithering", "Gain", "Metering", "Noise Reduction", "Signal Generator", "Tuner",
          "Modulator", "Phase Correction"}},
    });
    return table.Get();
}

const std::vector<std::string>& InstrumentTypeOrder()
{
    static const Platform::KeptAtExit<std::vector<std::string>> order(std::vector<std::string>{
        "Bass",
        "Keys",
        "Lead",
        "Pad",
        "Piano",
        "Electric Piano",
        "Organ",
        "Strings",
        "Brass & Winds",
        "Drums",
        "Sequence",
        "Vocal",
        "Sound Effects",
        "Custom",
        "Template",
    });
    return order.Get();
}

const CharacteristicTable& InstrumentCharacteristics()
{
    static const Platform::KeptAtExit<CharacteristicTable> table(CharacteristicTable{
        {"Characteristics",
         {"Acoustic",    "Additive",    " Ad Libs", "Amp",       "Analog",       "Arpeggiated",
          "Chord",       "Delay",       "Digital",  "Distorted", "Dry",          "Ensemble",
          "Evolving",    "Filtered",    "FM",       "Gated",     "Glide",        "Glitch",
          "Granular",    "Hoover",      "Hybrid",   "Layered",   "Leslie",       "Long",
          "Multi/Split", "Natural",     "Noise",    "Phrases",   "Processed",    "Random",
          "Reese",       "Reverb",      "Reversed", "Rise",      "Sample-based", "Sequence/Loop",
          "Short",       "Slow Attack", "Solo",     "Stab",      "Synced",       "Synth",
          "Transient",   "Tribute",     "Vibrato",  "Wah"}},
        {"Styles",
         {"Acid", "Airy",  "Atmospheric", "Bizarre", "Bright",     "Classic", "Clean",  "Complex", "Dark",
          "Deep", "Dirty", "Funky",       "Hard",    "Harsh",      "Huge",    "Mellow", "Melodic", "Punchy",
          "Sad",  "Sharp", "Simple",      "Soft",    "Soundscape", "Thin",    "Warm"}},
        {"Genres", {"60s",
                    "70s",
                    "80s",
                    "90s",
                    "Ambient",
                    "Bass Music",
                    "Berlin",
                    "Breakbeat",
                    "Chiptune",
                    "Cinematic",
                    "Classical",
                    "Disco",
                    "Detroit",
                    "Downtempo",
                    "Drum & Bass",
                    "Dub/Reggae",
                    "Dubstep",
                    "Electro",
                    "Experimental",
                    "Footwork",
                    "Funk",
                    "Fusion",
                    "Future Bass",
                    "Game Audio",
                    "Grime",
                    "Hard Techno",
                    "Heavy Metal",
                    "Hip Hop/Trap",
                    "House",
                    "IDM",
                    "Industrial",
                    "Indie Dance",
                    "Jazz/Blues",
                    "Jungle",
                    "Latin",
                    "Lofi",
                    "Minimal",
                    "Modern",
                    "Pop",
                    "Psytrance",
                    "Reggaeton",
                    "Rock",
                    "Soundtrack",
                    "Soul/R&B",
                    "Synthwave",
                    "Techno",
                    "Trance",
                    "Trip Hop",
                    "Tropical House",
                    "UK Garage",
                    "World"}},
    });
    return table.Get();
}

const CharacteristicTable& EffectCharacteristics()
{
    static const Platform::KeptAtExit<CharacteristicTable> table(CharacteristicTable{
        {"Characteristics",
         {"Acoustic",      "Bass",         "Digital",      "Distorted",  "Drums",       "Envelope Follower",
          "Evolving",      "Feedback",     "Filtered",     "Gated",      "Guitar",      "Keys",
          "LFO",           "Long Release", "Mechanical",   "Mono",       "Noise",       "Orchestral",
          "Parallel",      "Piano",        "Plucks",       "Random",     "Resonant",    "Reverse",
          "Rhythmic",      "Rotating",     "Sequenced",    "Short Tail", "Side Chain",  "Solid State",
          "Sound Effects", "Synth",        "Tempo-Synced", "Threshold",  "Transformer", "Transient",
          "Triggered",     "Tube",         "Vocals"}},
        {"Styles", {"Airy",   "Atmospheric", "Bizarre",  "Bright",    "Chaotic",  "Dark",    "Dusty",
                    "Fast",   "Glitchy",     "Harsh",    "Hissy",     "Hypnotic", "Loud",    "Lush",
                    "Mellow", "Metallic",    "Piercing", "Pulsating", "Sci-Fi",   "Shimmer", "Slammed",
                    "Slow",   "Subtle",      "Thick",    "Thin",      "Warm",     "Wide"}},
        {"Genres", {"60s",
                    "70s",
                    "80s",
                    "90s",
                    "Ambient",
                    "Bass Music",
                    "Berlin",
                    "Breakbeat",
                    "Chiptune",
                    "Cinematic",
                    "Classical",
                    "Detroit",
                    "Disco",
                    "Downtempo",
                    "Drum & Bass",
                    "Dub / Reggae",
                    "Dubstep",
                    "Electro",
                    "Experimental",
                    "Footwork",
                    "Funk",
                    "Fusion",
                    "Future Bass",
                    "Game Audio",
                    "Grime",
                    "Hard Techno",
                    "Heavy Metal",
                    "Hip Hop / Trap",
                    "House",
                    "IDM",
                    "Indie Dance",
                    "Industrial",
                    "Jazz / Blues",
                    "Jungle",
                    "Lofi",
                    "Minimal",
                    "Modern",
                    "Neo-Classical",
                    "Pop",
                    "Psytrance",
                    "Reggaeton",
                    "Rock",
                    "Soul / R&B",
                    "Soundtrack",
                    "Synthwave",
                    "Techno",
                    "Trance",
                    "Trip Hop",
                    "Tropical House",
                    "UK Garage",
                    "World"}},
    });
    return table.Get();
}

const RenameTable& LegacyTypeRenames()
{
    static const Platform::KeptAtExit<RenameTable> table(RenameTable{
        {"Brass", "Brass & Winds"},
        {"Guitar", "Keys"},
        {"Percussion", "Drums"},
        {"Percussive", "Drums"},
        {"SFX", "Sound Effects"},
        {"Synth Lead", "Lead"},
    });
    return table.Get();
}

const std::map<std::string, RenameTable>& LegacySubtypeRenames()
{
    static const Platform::KeptAtExit<std::map<std::string, RenameTable>> table(
        std::map<std::string, RenameTable>{
            {"Piano",
             {{"Cinematic Piano", "Hybrid"},
              {"Creative Piano", "Hybrid"},
              {"Grand Piano", "Acoustic Grand"},
              {"Upright Piano", "Acoustic Upright"}}},
            {"Brass & Winds",
             {{"Creative Brass", "Brass Hybrid"},
              {"Orchestral Brass", "Brass Acoustic"},
              {"Synth Brass", "Brass Synth"},
              {"Wind Ensemble", "Winds Hybrid"},
              {"Woodwind", "Winds Acoustic"}}},
        });
    return table.Get();
}

const std::map<std::string, RenameTable>& LegacySubtypeFromCharacteristic()
{
    static const Platform::KeptAtExit<std::map<std::string, RenameTable>> table(
        std::map<std::string, RenameTable>{
            {"Bass",
             {{"Aggressive", "Hard Bass"},
              {"Dark", "Sub Bass"},
              {"Digital", "Digital Bass"},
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
              {"Bright", "Bright Pad"},
              {"Digital", "Bright Pad"},
              {"Hard", "Bright Pad"},
              {"Bizarre", "Evolving Pad"},
              {"Complex", "Evolving Pad"},
              {"Soundtrack", "Evolving Pad"},
              {"Ambient", "Ambient Pad"},
              {"Dark", "Ambient Pad"},
              {"Long", "Ambient Pad"},
              {"Quiet", "Ambient Pad"},
              {"Simple", "Ambient Pad"},
              {"Soft", "Ambient Pad"}}},
            {"Sound Effects", {{"Ambient", "Ambient SFX"}, {"Noise", "Noise"}, {"Soundtrack", "Soundtrack"}}},
            {"Strings",
             {{"Ensemble", "String Ensemble"}, {"Long", "Bowed Strings"}, {"Short", "Plucked Strings"}}},
        });
    return table.Get();
}

const RenameTable& LegacyCharacteristicRenames()
{
    static const Platform::KeptAtExit<RenameTable> table(RenameTable{
        {"Hip Hop / Trap", "Hip Hop/Trap"},
        {"Overdrive", "Distorted"},
        {"Pop/Rock", "Pop"},
        {"Sequence", "Sequence/Loop"},
        {"Soundscapes", "Soundscape"},
        {"Aggressive", ""},
        {"Arpeggio", ""},
        {"Initial", ""},
        {"Kick", ""},
        {"Long", ""},
        {"Phase", ""},
        {"Quiet", ""},
        {"Synth Choir", ""},
        {"Woodwind", ""},
    });
    return table.Get();
}

const TypeTable& TypeTableFor(unsigned instrumentId)
{
    return InstrumentTables::GetDefault().IsEffect(instrumentId) ? EffectTypeSubtypes()
                                                                 : InstrumentTypeSubtypes();
}

const CharacteristicTable& CharacteristicTableFor(unsigned instrumentId)
{
    return InstrumentTables::GetDefault().IsEffect(instrumentId) ? EffectCharacteristics()
                                                                 : InstrumentCharacteristics();
}

std::optional<std::string> GetTypeOfSubtype(unsigned instrumentId, const std::string& subtype)
{
    for (const auto& [type, subtypes] : TypeTableFor(instrumentId))
    {
        if (std::find(subtypes.begin(), subtypes.end(), subtype) != subtypes.end())
        {
            return type;
        }
    }
    return std::nullopt;
}

bool IsCharacteristicAllowed(unsigned instrumentId, const std::string& group, const std::string& value)
{
    const CharacteristicTable& table = CharacteristicTableFor(instrumentId);
    const auto found = table.find(group);
    return found != table.end() &&
           std::find(found->second.begin(), found->second.end(), value) != found->second.end();
}

std::vector<std::string> SortByTypeOrder(const std::vector<std::string>& names)
{
    std::vector<std::string> sorted;
    for (const std::string& type : InstrumentTypeOrder())
    {
        if (std::find(names.begin(), names.end(), type) != names.end())
        {
            sorted.push_back(type);
        }
    }
    return sorted;
}

} // namespace Quenmar::JuceQuenmarLib::PresetTaxonomy
