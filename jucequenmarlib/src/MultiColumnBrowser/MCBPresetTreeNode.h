#pragma once

#include "MultiColumnBrowser/MCBTreeNode.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "Preset/PresetDataId.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// A preset of the toolbar browser: a leaf named by the preset, referring to
/// a record that the browser (or the preset browser controller) keeps.
class MCBPresetTreeNode : public MCBTreeNode
{
public:
    explicit MCBPresetTreeNode(const PresetDataId& preset);
    const PresetDataId& GetPreset() const { return *mPresetEntry; }

private:
    const PresetDataId* mPresetEntry;
};

/// The toolbar browser's tree: "All", "Filter" (while the controller
/// filters), then one folder per preset type or, for the types named,
/// per subtype.
namespace MCBPresetTree
{

constexpr const char* kAll = "All";
constexpr const char* kFilter = "Filter";
/// The instrument asked for when the current preset names none.
constexpr int kUnknownInstrumentId = 105;
/// The instrument whose presets are queried in mode 1.
constexpr int kModeOneInstrumentId = 26;

struct Query
{
    int mInstrumentId = 0;
    int mMode = 2;
};

/// The instrument and query mode of the current preset: for instruments
/// with parts, the part being edited (1-based `partNumber`) when there is one.
Query QueryFor(const PresetDataId& current, const std::vector<PresetDataId>& parts, int partNumber);

/// The entry names: the subtypes of the listed types (table order) first,
/// then the remaining types in their order.
std::vector<std::string> EntryNames(std::vector<std::string> typeNames,
                                    const std::vector<std::string>& subtypeTypes,
                                    const PresetTaxonomy::TypeTable& table);

/// `filterRows` null: no "Filter" folder. Presets whose subtype and type have
/// no folder are under "All" only; folders without presets are dropped.
std::unique_ptr<MCBTreeNode> Build(const std::vector<PresetDataId>& all,
                                   const std::vector<PresetDataId>* filterRows,
                                   const std::vector<std::string>& entryNames);

} // namespace MCBPresetTree

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
