#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::LegacyClassification
{

using TextMap = std::map<std::string, std::string>;

/// Type and subtype that an instrument's presets always get; the effect rows
/// apply only when the instrument is an effect. An empty subtype leaves the
/// subtype to another rule (the piano variations).
struct InstrumentClassification
{
    std::string mType;
    std::string mSubtype;
    bool mEffectOnly = false;
};

/// Instrument id -> classification.
const std::map<std::int32_t, InstrumentClassification>& GetInstrumentClassifications();
/// Legacy type -> (tag -> subtype): the taxonomy's conversion map, with the
/// sound effects under their old type name "SFX". Two values, "Digital Bass"
/// and "Ambient Pad", are no current subtypes; the conversion replaces the
/// second afterwards.
const std::map<std::string, TextMap>& GetTagSubtypes();
/// The type a legacy type's subtypes belong to ("SFX" presets become "Sound Effects").
std::string GetTagSubtypeType(const std::string& legacyType);
/// Old type -> current type (the taxonomy's conversion table).
const TextMap& GetTypeRenames();
/// Type -> (old subtype -> current subtype), factory presets only.
const std::map<std::string, TextMap>& GetFactorySubtypeRenames();
/// Old tag -> current tag; an empty value removes the tag. Factory presets only.
const TextMap& GetFactoryTagRenames();
/// Whether an instrument counts as a synthesizer for the brass and winds renames.
bool IsSynthesizerForBrassAndWinds(std::int32_t instrumentId);

} // namespace Quenmar::JuceQuenmarLib::LegacyClassification
