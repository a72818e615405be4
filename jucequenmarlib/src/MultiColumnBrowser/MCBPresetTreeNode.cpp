#include "MultiColumnBrowser/MCBPresetTreeNode.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

namespace
{

constexpr int kPresetDepth = 1;
constexpr int kModeOne = 1;
constexpr int kDefaultMode = 2;

bool HoldsParts(int instrumentId)
{
    static constexpr int kPartInstruments[] = {1, 50, 60};
    return std::find(std::begin(kPartInstruments), std::end(kPartInstruments), instrumentId) !=
           std::end(kPartInstruments);
}

std::unique_ptr<MCBTreeNode> Folder(const std::string& name)
{
    return std::make_unique<MCBTreeNode>(name, std::string(), false);
}

} // namespace

MCBPresetTreeNode::MCBPresetTreeNode(const PresetDataId& preset)
    : MCBTreeNode(preset.mName, true), mPresetEntry(&preset)
{
    SetDepth(kPresetDepth);
}

namespace MCBPresetTree
{

Query QueryFor(const PresetDataId& current, const std::vector<PresetDataId>& parts, int partNumber)
{
    const PresetDataId* record = &current;
    if (HoldsParts(current.mInstrumentId) && partNumber >= 1 &&
        static_cast<std::size_t>(partNumber) <= parts.size())
        record = &parts[static_cast<std::size_t>(partNumber) - 1];
    Query query;
    query.mInstrumentId = record->mInstrumentId == 0 ? kUnknownInstrumentId : record->mInstrumentId;
    query.mMode = query.mInstrumentId == kModeOneInstrumentId ? kModeOne : kDefaultMode;
    return query;
}

std::vector<std::string> EntryNames(std::vector<std::string> typeNames,
                                    const std::vector<std::string>& subtypeTypes,
                                    const PresetTaxonomy::TypeTable& table)
{
    std::vector<std::string> names;
    for (const std::string& type : subtypeTypes)
    {
        const auto listed = std::find(typeNames.begin(), typeNames.end(), type);
        if (listed == typeNames.end())
            continue;
        if (const auto subtypes = table.find(type); subtypes != table.end())
            names.insert(names.end(), subtypes->second.begin(), subtypes->second.end());
        typeNames.erase(listed);
    }
    names.insert(names.end(), typeNames.begin(), typeNames.end());
    return names;
}

std::unique_ptr<MCBTreeNode> Build(const std::vector<PresetDataId>& all,
                                   const std::vector<PresetDataId>* filterRows,
                                   const std::vector<std::string>& entryNames)
{
    auto root = Folder("");
    root->SetDepth(-1);
    auto allFolder = Folder(kAll);
    for (const PresetDataId& preset : all)
        allFolder->AddChild(std::make_unique<MCBPresetTreeNode>(preset));
    root->AddChild(std::move(allFolder));
    if (filterRows)
    {
        auto filter = Folder(kFilter);
        for (const PresetDataId& preset : *filterRows)
            filter->AddChild(std::make_unique<MCBPresetTreeNode>(preset));
        root->AddChild(std::move(filter));
    }
    std::vector<std::unique_ptr<MCBTreeNode>> entries;
    for (const std::string& name : entryNames)
        if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e->GetName() == name; }))
            entries.push_back(Folder(name));
    const auto entryNamed = [&entries](const std::string& name) -> MCBTreeNode*
    {
        for (const auto& entry : entries)
            if (!name.empty() && entry->GetName() == name)
                return entry.get();
        return nullptr;
    };
    for (const PresetDataId& preset : all)
    {
        MCBTreeNode* entry = entryNamed(preset.mSubtype);
        if (!entry)
            entry = entryNamed(preset.mType);
        if (entry)
            entry->AddChild(std::make_unique<MCBPresetTreeNode>(preset));
    }
    for (auto& entry : entries)
        if (entry->HasChildren())
            root->AddChild(std::move(entry));
    return root;
}

} // namespace MCBPresetTree

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
