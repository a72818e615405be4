#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The vocabulary of preset metadata: types with their subtypes and the
/// characteristic groups with their values, each in an instrument edition
/// and an effect edition, and the tables that convert the first taxonomy.
/// Built once, read-only afterwards: any thread may read them.
namespace PresetTaxonomy
{

using TypeTable = std::map<std::string, std::vector<std::string>>;
using CharacteristicTable = std::map<std::string, std::vector<std::string>>;
using RenameTable = std::map<std::string, std::string>;

const TypeTable& InstrumentTypeSubtypes();
const TypeTable& EffectTypeSubtypes();
const std::vector<std::string>& InstrumentTypeOrder();
const CharacteristicTable& InstrumentCharacteristics();
const CharacteristicTable& EffectCharacteristics();

// Conversion of the first taxonomy.
const RenameTable& LegacyTypeRenames();
const std::map<std::string, RenameTable>& LegacySubtypeRenames();
const std::map<std::string, RenameTable>& LegacySubtypeFromCharacteristic();
/// An empty current value means that the old value is dropped.
const RenameTable& LegacyCharacteristicRenames();

/// The edition of an instrument: the effect tables for a catalogue row of
/// category 9, the instrument tables otherwise (ids of 105 and above too).
const TypeTable& TypeTableFor(unsigned instrumentId);
const CharacteristicTable& CharacteristicTableFor(unsigned instrumentId);

/// The first type, in table order, whose list holds the subtype.
std::optional<std::string> GetTypeOfSubtype(unsigned instrumentId, const std::string& subtype);
/// Whether the group is a group of the edition and lists the value.
bool IsCharacteristicAllowed(unsigned instrumentId, const std::string& group, const std::string& value);
/// The known types of `names`, in display order.
std::vector<std::string> SortByTypeOrder(const std::vector<std::string>& names);

} // namespace PresetTaxonomy

} // namespace Quenmar::JuceQuenmarLib
