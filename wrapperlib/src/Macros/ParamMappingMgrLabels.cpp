// The names the mapping GUI shows for mapped parameters, the texts of the
// selectors, the targets a selector menu offers, the checks on a preset's
// saved mappings and a debug dump.

#include "wrapperlib/src/Macros/IMappingSelector.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Preset/PresetData.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr unsigned kMacrosPerSlot = 4;
constexpr unsigned kEntriesPerMacro = 32;
constexpr unsigned kHardwareEntries = 20;
constexpr const char* kNoDestination = "-";

/// The key prefix of a slot's values in a preset: none for the main slot.
std::string PresetKeyPrefix(unsigned slot)
{
    return slot == 0 ? std::string() : "_Slot" + std::to_string(slot) + "_";
}

/// Whether the preset's data value holds a target (its first four bytes, as an int, are not -1).
bool HoldsTarget(const JuceQuenmarLib::PresetData& preset, const std::string& key)
{
    const auto found = preset.mData.find(key);
    if (found == preset.mData.end() || found->second.size() < sizeof(int32_t))
        return false;
    int32_t stored = -1;
    std::memcpy(&stored, found->second.data(), sizeof(stored));
    return stored != -1;
}
} // namespace

// ---- Helpers -------------------------------------------------------------------------------------

uint32_t ParamMappingMgr::SlotInstrumentFor(uint32_t slot) const
{
    if (slot > 2)
        return 0;
    const uint32_t reported = mController != nullptr ? mController->SlotInstrument(slot) : 0;
    return reported != 0 ? reported : mActiveTables[slot].mInstrument;
}

std::optional<ParamId> ParamMappingMgr::SlotParam(uint32_t slot, const std::string& name) const
{
    if (slot > 2 || name.empty())
        return std::nullopt;
    const std::optional<uint32_t> index = GetParamIdFromName(SlotInstrumentFor(slot), name);
    if (!index)
        return std::nullopt;
    return MakeParamId(slot, *index);
}

int32_t ParamMappingMgr::EntryTargetSlot(const MappableControl& record, const MappingFamily* config) const
{
    const int32_t own = record.mSlot == -1 ? static_cast<int32_t>(mLoadingSlot) : record.mSlot;
    int32_t slot = own;
    if (config != nullptr && config->mDestSlot != -1)
        slot = config->mDestSlot;
    // A family of "any" slot names its targets in the control's own slot.
    return slot == -2 ? own : slot;
}

std::string ParamMappingMgr::SlotPrefix(const std::string& family, uint32_t slot) const
{
    const MappingFamilyConfig* config = FindConfig(family);
    return config != nullptr && slot < config->mSlotPrefixes.size() ? config->mSlotPrefixes[slot]
                                                                    : std::string();
}

std::string ParamMappingMgr::Title(ParamId id) const
{
    const ParamDescriptor& descriptor = Descriptor(id);
    return descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
}

bool ParamMappingMgr::IsMappable(ParamId id) const
{
    return (Descriptor(id).mMappingFlags & MappingFlags::kMappable) != 0;
}

// ---- Display names ---------------------------------------------------------------------------------

std::string ParamMappingMgr::GetMappedParamDisplayName(int32_t id, bool withSlotPrefix) const
{
    if (id == -1)
        return {};
    std::string name;
    std::string prefix;
    BuildDisplayName(static_cast<ParamId>(id), name, prefix);
    if (!withSlotPrefix)
        return name;
    return name.empty() ? std::string() : prefix + name;
}

void ParamMappingMgr::BuildDisplayName(ParamId id, std::string& name, std::string& prefix, int depth) const
{
    name = Title(id);
    if (depth > MappingSnapshot::kMaxChainDepth)
        return;
    const uint32_t slot = SlotOfParamId(id);
    if (slot > 2 || mController == nullptr)
        return;
    const SlotMappingTable& table = mActiveTables[slot];
    const ParamMappingInstrumentData& rules = mInstrumentData.at(table.mInstrument);
    const uint32_t instrument = SlotInstrumentFor(slot);
    const ParamDescriptor& descriptor = Descriptor(id);

    const std::optional<ParamDisplay> display =
        FindDisplayRule(rules, {descriptor.mName, instrument, slot}, *mController);
    const auto named = std::find_if(rules.mNames.begin(), rules.mNames.end(),
                                    [&](const ParamDisplayName& entry)
                                    { return SlotParam(slot, entry.mName) == std::optional<ParamId>(id); });
    bool useDisplayRule = true;
    if (named != rules.mNames.end())
    {
        if (const std::optional<ParamId> shown = SlotParam(slot, named->mDisplayParamName))
        {
            const auto [bytes, length] = mController->GetParamData(*shown);
            std::string text =
                bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), length) : "";
            text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
            if (!text.empty())
                name = text;
            return;
        }
        useDisplayRule = false;
    }
    if (useDisplayRule && display)
    {
        name = display->mDisplayName;
        return;
    }
    if ((descriptor.mMappingFlags & MappingFlags::kMappable) == 0)
        return;
    const auto record = table.mMappableIndex.find(id);
    if (record == table.mMappableIndex.end())
        return;
    if (record->second.mNbMapping > 1)
    {
        const auto position = std::find(table.mMacroParams.begin(), table.mMacroParams.end(), id);
        const size_t index = static_cast<size_t>(position - table.mMacroParams.begin());
        if (position != table.mMacroParams.end() && index < table.mMacroNames.size() &&
            !table.mMacroNames[index].empty())
            name = table.mMacroNames[index];
        return;
    }
    int32_t target = -1;
    if (!FindParamMapping(id, target, 0))
    {
        name.clear();
        return;
    }
    prefix += SlotPrefix(record->second.mFamily, SlotOfParamId(static_cast<ParamId>(target)));
    BuildDisplayName(static_cast<ParamId>(target), name, prefix, depth + 1);
}

void ParamMappingMgr::RefreshMappedTitle(int32_t id, int depth)
{
    if (id == -1 || mController == nullptr || depth > MappingSnapshot::kMaxChainDepth)
        return;
    const ParamId param = static_cast<ParamId>(id);
    mController->SetParamTitle(param, GetMappedParamDisplayName(id, true));
    for (const ContributionRecord& record : GetContributions(param))
        if (record.mAmount == kInvalidParamId && record.mSource != kInvalidParamId && record.mSource != param)
            RefreshMappedTitle(static_cast<int32_t>(record.mSource), depth + 1);
}

// ---- Selectors -------------------------------------------------------------------------------------

void ParamMappingMgr::RecordParamSelector(const std::string& paramName, IMappingSelector* selector)
{
    const std::optional<ParamId> id = SlotZeroParam(paramName);
    if (!id)
    {
        Log().Log("parameters", LogLevel::Error,
                  "ParamMappingMgr::RecordParamSelector : No ParamId found for parameter: ", paramName);
        return;
    }
    const auto list = mActiveTables[0].mSelectors.find(*id);
    if (list != mActiveTables[0].mSelectors.end() && selector != nullptr)
        list->second.push_back(selector);
}

void ParamMappingMgr::UnrecordParamSelector(const std::string& paramName, IMappingSelector* selector)
{
    const std::optional<ParamId> id = SlotZeroParam(paramName);
    if (!id)
    {
        Log().Log("parameters", LogLevel::Error,
                  "ParamMappingMgr::RecordParamSelector : No ParamId found for parameter: ", paramName);
        return;
    }
    // The tables swap on every slot load: the widget may sit in either.
    for (auto* tables : {&mActiveTables, &mLoadingTables})
    {
        const auto list = (*tables)[0].mSelectors.find(*id);
        if (list != (*tables)[0].mSelectors.end())
            list->second.erase(std::remove(list->second.begin(), list->second.end(), selector),
                               list->second.end());
    }
}

void ParamMappingMgr::UpdateSelectorTexts(int32_t control, int32_t target, int index)
{
    if (control == -1)
        return;
    const ParamId id = static_cast<ParamId>(control);
    const uint32_t slot = SlotOfParamId(id);
    if (slot > 2)
        return;
    SlotMappingTable& table = mActiveTables[slot];
    const auto record = table.mMappableIndex.find(id);
    if (record == table.mMappableIndex.end())
        return;
    std::string label;
    std::string prefix;
    if (target != -1)
    {
        prefix = SlotPrefix(record->second.mFamily, SlotOfParamId(static_cast<ParamId>(target)));
        BuildDisplayName(static_cast<ParamId>(target), label, prefix);
    }
    const bool single = record->second.mNbMapping == 1;
    const auto selectors = table.mSelectors.find(id);
    if (selectors == table.mSelectors.end())
        return;
    // A macro drives something when one of its entries holds a target.
    const ParamId macro = !single ? id
                          : target != -1 && Descriptor(static_cast<ParamId>(target)).mNbMapping > 1
                              ? static_cast<ParamId>(target)
                              : kInvalidParamId;
    const std::vector<IMappingSelector*> list = selectors->second;
    for (IMappingSelector* selector : list)
    {
        const int entry = selector->GetMappingIndex();
        if (entry == -1 && !single)
        {
            const auto position = std::find(table.mMacroParams.begin(), table.mMacroParams.end(), id);
            const size_t macroIndex = static_cast<size_t>(position - table.mMacroParams.begin());
            std::string name = macroIndex < table.mMacroNames.size() ? table.mMacroNames[macroIndex] : "";
            selector->ShowMappedLabel(name.empty() ? Title(id) : name);
        }
        else if (entry == index || (entry == -1 && single))
        {
            selector->ShowMappedLabel(!selector->ShowsSlotPrefix() ? label
                                      : label.empty()              ? std::string()
                                                                   : prefix + label);
            selector->SetDefinedState(!label.empty());
        }
        else
        {
            continue;
        }
        if (macro != kInvalidParamId)
        {
            bool driven = false;
            for (size_t k = 0; k < Descriptor(macro).mNbMapping && !driven; ++k)
            {
                int32_t mapped = -1;
                driven = FindParamMapping(macro, mapped, k);
            }
            selector->SetAssociatedMacroState(driven);
        }
    }
}

std::vector<ParamMappingMgr::SelectableTarget>
ParamMappingMgr::GetSelectableTargets(const std::string& controlName, bool withSlotPrefix) const
{
    std::vector<SelectableTarget> items;
    if (mLoadingSlot > 2)
        return items;
    const std::optional<ParamId> control = SlotZeroParam(controlName);
    uint32_t tableSlot = 0;
    const MappableControl* record = control ? FindControl(*control, tableSlot) : nullptr;
    const MappingFamilyConfig* config = record != nullptr ? FindConfig(record->mFamily) : nullptr;
    if (config == nullptr)
        return items;
    unsigned page = 0;
    try
    {
        page = GetCurrentMappingPage(static_cast<int>(config->mType));
    }
    catch (const std::out_of_range&)
    {
        // A family of a type without pages offers nothing (already logged).
        return items;
    }
    if (page >= config->mPages.size())
        return items;
    std::vector<DefaultParam> candidates = config->mPages[page];
    const auto& families = mActiveTables[mLoadingSlot].mFamilies;
    if (const auto family = families.find(record->mFamily); family != families.end())
        for (const std::string& name : family->second.mExtraNames)
        {
            DefaultParam extra;
            extra.mName = name;
            candidates.push_back(extra);
        }
    const int32_t slot = EntryTargetSlot(*record, config);
    if (slot < 0 || slot > 2)
        return items;
    for (const DefaultParam& candidate : candidates)
    {
        if (!candidate.mSelectable || candidate.mName == kNoDestination)
            continue;
        const std::optional<ParamId> target = SlotParam(static_cast<uint32_t>(slot), candidate.mName);
        if (!target)
            continue;
        const std::string shown = GetMappedParamDisplayName(static_cast<int32_t>(*target), withSlotPrefix);
        if (shown.empty())
            continue;
        const bool mappable = IsMappable(*target);
        if (mappable)
        {
            const auto& macros = mActiveTables[SlotOfParamId(*target)].mMacroParams;
            int32_t next = -1;
            int macro = 0;
            if (std::find(macros.begin(), macros.end(), *target) != macros.end() ||
                (FindParamMapping(*target, next, 0) && GetMacroNumber(static_cast<ParamId>(next), macro)))
                continue;
        }
        const std::string prefix = withSlotPrefix && static_cast<size_t>(slot) < config->mSlotPrefixes.size()
                                       ? config->mSlotPrefixes[slot]
                                       : "";
        items.push_back({mappable ? Descriptor(*target).mMappedSlot : 0, candidate.mName, prefix + shown});
    }
    return items;
}

// ---- Saved mappings of a preset -------------------------------------------------------------------

bool ParamMappingMgr::PresetHasSavedMacroMappings(const JuceQuenmarLib::PresetData& preset, unsigned slot)
{
    const std::string prefix = PresetKeyPrefix(slot);
    for (unsigned macro = 1; macro <= kMacrosPerSlot; ++macro)
    {
        const auto value = preset.mParams.find(prefix + "__Macro" + std::to_string(macro));
        if (value != preset.mParams.end() && value->second > 0.0f)
            return true;
        for (unsigned entry = 1; entry <= kEntriesPerMacro; ++entry)
            if (HoldsTarget(preset,
                            prefix + "Macro" + std::to_string(macro) + "_Mapped" + std::to_string(entry)))
                return true;
    }
    return false;
}

bool ParamMappingMgr::PresetHasSavedHardwareMappings(const JuceQuenmarLib::PresetData& preset, unsigned slot)
{
    if (slot == 0)
        return false;
    const std::string prefix = PresetKeyPrefix(slot);
    for (unsigned entry = 0; entry < kHardwareEntries; ++entry)
        if (HoldsTarget(preset, prefix + "__HW_Mapped__" + std::to_string(entry)))
            return true;
    return false;
}

// ---- Diagnostics ------------------------------------------------------------------------------------

void ParamMappingMgr::DumpParamMapping(ParamId id) const
{
    const ParamDescriptor& descriptor = Descriptor(id);
    std::cout << "ParamName: " << descriptor.mName << " mappable : " << (IsMappable(id) ? 1 : 0) << '\n';
    int32_t target = -1;
    if (!GetParamMapping(id, target) || target == -1)
        return;
    const ParamId mapped = static_cast<ParamId>(target);
    const ParamDescriptor& targetDescriptor = Descriptor(mapped);
    std::cout << "Mapped: " << targetDescriptor.mName << '\n';
    std::cout << "Mapped - NbMapping: " << targetDescriptor.mNbMapping << '\n';
    std::cout << "Mapped - Mappable:" << (IsMappable(mapped) ? 1 : 0) << '\n';
    if (!IsMappable(mapped))
        return;
    int32_t second = -1;
    if (GetParamMapping(mapped, second) && second != -1)
        std::cout << "MappedMapped: " << Descriptor(static_cast<ParamId>(second)).mName << '\n';
    else
        std::cout << "MappedMapped: NONE" << '\n';
}

} // namespace Quenmar::WrapperLib
