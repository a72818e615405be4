// The mapping manager's set-up and its slots' loading and unloading; its
// look-ups and its propagation of edits are in ParamMappingMgrLookup.cpp and
// ParamMappingMgrPropagation.cpp.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "Preset/IPresetManager.h"
#include "wrapperlib/src/Macros/IMacroPanelView.h"
#include "wrapperlib/src/Macros/MappingParamNames.h"
#include "wrapperlib/src/Macros/TrailingNumber.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "error/CException.h"
#include "log/CLog.h"
#include "timing/CTiming.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/IParamManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>

namespace Quenmar::WrapperLib
{

namespace
{
using MappingParamNames::kHardwareFamily;
using MappingParamNames::kMacroEdited;
using MappingParamNames::kMappedFamily;
/// Ids from here on name no slot of the instance.
constexpr uint32_t kFirstInvalidSlotId = 3 * kParamIdsPerSlot;

bool IsBuiltInFamily(const std::string& family)
{
    return family == kMappedFamily || family == kHardwareFamily;
}

ParamId IdOf(uint32_t slot, uint32_t index)
{
    return MakeParamId(slot, index);
}

ParamId PlaceOr(const std::vector<ParamId>& list, size_t entry)
{
    return entry < list.size() ? list[entry] : kInvalidParamId;
}
} // namespace

ParamMappingMgr::ParamMappingMgr(IParamManager& controller) : mController(&controller)
{
    for (uint32_t slot = 0; slot < 3; ++slot)
    {
        mActiveTables[slot].mSlot = slot;
        mLoadingTables[slot].mSlot = slot;
    }
    mBaseValues.reserve(100);
}

// ---- Helpers over the owner ---------------------------------------------------------------------

const ParamDescriptor& ParamMappingMgr::Descriptor(ParamId id) const
{
    static const ParamDescriptor kNone;
    return mController != nullptr && id != kInvalidParamId ? mController->GetDescriptor(id) : kNone;
}

float ParamMappingMgr::ValueOf(ParamId id) const
{
    return mController != nullptr && id != kInvalidParamId ? mController->GetParamFloatValue(id) : 0.0f;
}

void ParamMappingMgr::Write(int origin, ParamId id, float value)
{
    if (mController != nullptr && id != kInvalidParamId)
        mController->SetParamValue(origin, id, ParamValue(value));
}

const MappingFamilyConfig* ParamMappingMgr::FindConfig(const std::string& family) const
{
    for (const MappingFamilyConfig& config : mMappedParamConfig)
        if (config.mName == family)
            return &config;
    return nullptr;
}

// ---- Life -----------------------------------------------------------------------------------------

bool ParamMappingMgr::Init(uint32_t instrument)
{
    if (mInitialised)
        return true;
    mInitialised = true;
    mOwnInstrument = instrument;
    if (!LoadConfig())
        return false;
    for (uint32_t slot = 0; slot < 3; ++slot)
    {
        mActiveTables[slot].mSlot = slot;
        mLoadingTables[slot].mSlot = slot;
    }
    mActiveTables[0].mInstrument = instrument;
    mLoadingTables[0].mInstrument = instrument;
    ListenToControlParams();
    return true;
}

void ParamMappingMgr::Shutdown()
{
    const PublishScope publish(*this);
    StopListeningToControlParams();
    for (uint32_t slot = 0; slot < 3; ++slot)
        UnloadSlot(slot, false);
    for (SlotMappingTable& table : mLoadingTables)
        table.Clear();
    mBaseValues.clear();
    mEnabled = false;
    mInitialised = false;
    mCurrentSlot = 0;
    mLoadingSlot = 0;
}

void ParamMappingMgr::SetAssignMode(uint32_t part, bool on)
{
    if (part < mAssignModes.size())
        mAssignModes[part] = on;
}

void ParamMappingMgr::ChangeControllerTab(uint32_t from, uint32_t to)
{
    if (to > 2)
        return;
    Log().Log("gui", LogLevel::Info, "Change controller tab from ", from, " to ", to);
    mCurrentSlot = to;
    mLoadingSlot = to;
}

// ---- Building a slot's table ------------------------------------------------------------------------

std::optional<size_t> ParamMappingMgr::MacroEditedCount(uint32_t instrument)
{
    const InstrumentParamDesc* description = GetInstrumentParamDesc(instrument);
    const std::optional<uint32_t> index = GetParamIdFromName(instrument, kMacroEdited);
    if (description == nullptr || !index)
        return std::nullopt;
    return description->GetDescriptor(*index).GetItemList().Size();
}

bool ParamMappingMgr::InitMacroParameters(SlotMappingTable& table, uint32_t slot, uint32_t instrument,
                                          std::optional<size_t> expectedCount)
{
    table.mMacroParams.clear();
    table.mMacroNameParams.clear();
    const InstrumentParamDesc* description = GetInstrumentParamDesc(instrument);
    if (description == nullptr)
        return true;
    std::vector<ParamId> names;
    auto walk = [&](const std::deque<ParamDescriptor>& list, uint32_t bit)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            const ParamDescriptor& d = list[i];
            const ParamId id = IdOf(slot, static_cast<uint32_t>(i) | bit);
            if ((d.mMappingFlags & MappingFlags::kMappable) != 0 && d.mNbMapping > 1)
                table.mMacroParams.push_back(id);
            if ((d.mMappingFlags & MappingFlags::kIsMacroNameParam) != 0)
                names.push_back(id);
        }
    };
    walk(description->GetVstParamDescriptors(), 0);
    walk(description->GetInternalParamDescriptors(), kInternalParamBit);
    table.mMacroNames.assign(table.mMacroParams.size(), std::string());
    if (names.empty())
        table.mMacroNameParams.assign(table.mMacroParams.size(), kInvalidParamId);
    else
    {
        table.mMacroNameParams = names;
        if (names.size() != table.mMacroParams.size())
        {
            Log().Log("parameters", LogLevel::Error, "There is ", table.mMacroParams.size(),
                      " macro parameters, but there is ", names.size(),
                      " parameters to give the name of these macros. These numbers should be equal.");
            table.mMacroNameParams.resize(table.mMacroParams.size(), kInvalidParamId);
            return false;
        }
    }
    // The GUI's macro selector must offer exactly the description's macros,
    // or selecting a macro would edit another one (or none).
    if (expectedCount && *expectedCount != table.mMacroParams.size())
    {
        Log().Log("parameters", LogLevel::Error, "The parameter ", kMacroEdited, " has ", *expectedCount,
                  " macros, but there are actually ", table.mMacroParams.size(),
                  " macro parameters defined in the XML.\n",
                  "[LOG] ## (A macro is a param with mappable=\"1\" and nb_mapping=\"X\", X > 1)");
        return false;
    }
    return true;
}

void ParamMappingMgr::InitMappableParameters(SlotMappingTable& table, uint32_t slot, uint32_t instrument)
{
    table.mMappableIndex.clear();
    table.mMappableOrder.clear();
    table.mSelectors.clear();
    const InstrumentParamDesc* description = GetInstrumentParamDesc(instrument);
    if (description == nullptr)
        return;
    auto walk = [&](const std::deque<ParamDescriptor>& list, uint32_t bit)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            const ParamDescriptor& d = list[i];
            if ((d.mMappingFlags & MappingFlags::kMappable) == 0)
                continue;
            const std::string family = StemOf(d.mMappingParam);
            if (!mMappedParamConfig.empty() && FindConfig(family) == nullptr)
            {
                Log().Log("parameters", LogLevel::Error, "Couldn't find parameter ", family,
                          " in the list of mapped parameters for instrument ",
                          GetInstrumentNameForLog(instrument), ".");
                continue;
            }
            MappableControl control;
            control.mFamily = family;
            control.mMappableName = d.mMappingParam;
            control.mParamName = d.mName;
            control.mNbMapping = d.mNbMapping;
            control.mSlot = slot == 0 ? d.mMappedSlot : static_cast<int32_t>(slot);
            const ParamId id = IdOf(slot, static_cast<uint32_t>(i) | bit);
            table.mMappableIndex.emplace(id, std::move(control));
            table.mMappableOrder.push_back(id);
            table.mSelectors.emplace(id, std::vector<IMappingSelector*>{});
        }
    };
    walk(description->GetVstParamDescriptors(), 0);
    walk(description->GetInternalParamDescriptors(), kInternalParamBit);
    // An effect may have nothing to map; an instrument without a single
    // mappable parameter has a description that lost its mapping attributes.
    if (table.mMappableIndex.empty() && !JuceQuenmarLib::InstrumentTables::GetDefault().IsEffect(instrument))
        Log().Log("parameters", LogLevel::Error,
                  "InitMappableParameters : Couldn't find any mappable parameters.");
}

ParamId ParamMappingMgr::FindSource(const std::string& fullName, uint32_t slot,
                                    const SlotMappingTable& building) const
{
    const std::string stem = StemOf(fullName);
    const std::optional<uint64_t> number = SplitTrailingNumber(fullName).second;
    auto search = [&](const SlotMappingTable& table) -> ParamId
    {
        for (const ParamId id : table.mMappableOrder)
        {
            const MappableControl& control = table.mMappableIndex.at(id);
            if (control.mSlot != -1 && control.mSlot != static_cast<int32_t>(slot))
                continue;
            if (control.mMappableName == fullName)
                return id;
            if (control.mNbMapping >= 2 && number.has_value())
            {
                const auto [controlStem, first] = SplitTrailingNumber(control.mMappableName);
                if (controlStem == stem && first.has_value() && *number >= *first &&
                    *number - *first < control.mNbMapping)
                    return id;
            }
        }
        return kInvalidParamId;
    };
    ParamId found = search(building);
    for (uint32_t other = 0; other < 3 && found == kInvalidParamId; ++other)
        if (other != slot)
            found = search(mActiveTables[other]);
    return found;
}

bool ParamMappingMgr::InitializeSlot(uint32_t slot, uint32_t instrument)
{
    if (slot > 2)
        return false;
    CTiming timing("ParamMappingMgr::InitializeSlot", LogLevel::Info, "timing");
    if (slot == 0 && instrument == 0)
        instrument = 5;
    const uint32_t savedLoadingSlot = mLoadingSlot;
    mLoadingSlot = slot;
    SlotMappingTable& table = mLoadingTables[slot];
    table.Clear();
    table.mSlot = slot;
    bool result = true;
    const InstrumentParamDesc* description = instrument != 0 ? GetInstrumentParamDesc(instrument) : nullptr;
    if (description != nullptr)
    {
        // Slot 0 holds the GUI's macro selector, so its macros are checked against it.
        const std::optional<size_t> expected = slot == 0 ? MacroEditedCount(instrument) : std::nullopt;
        result = InitMacroParameters(table, slot, instrument, expected);
        InitMappableParameters(table, slot, instrument);

        auto family = [&](const std::string& name) -> FamilyMappings*
        {
            const auto own = table.mFamilies.find(name);
            if (own != table.mFamilies.end())
                return &own->second;
            for (uint32_t other = 0; other < 3; ++other)
            {
                if (other == slot)
                    continue;
                const auto found = mActiveTables[other].mFamilies.find(name);
                if (found != mActiveTables[other].mFamilies.end())
                    return &found->second;
            }
            return nullptr;
        };
        auto walk = [&](const std::deque<ParamDescriptor>& list, uint32_t bit)
        {
            for (size_t i = 0; i < list.size(); ++i)
            {
                const ParamDescriptor& d = list[i];
                const uint32_t roles = d.mMappingFlags;
                const ParamId id = IdOf(slot, static_cast<uint32_t>(i) | bit);
                if ((roles & MappingFlags::kIsMappingParam) != 0)
                {
                    // Built-in mapping parameters ("__Mapped__0"...) are named after their control.
                    const std::string& fullName = d.mMappableParam.empty() ? d.mName : d.mMappableParam;
                    const std::string key = StemOf(fullName);
                    FamilyMappings& mappings = table.mFamilies[key];
                    if (IsBuiltInFamily(key))
                    {
                        mappings.mType = MappingType::BuiltIn;
                    }
                    else if (const MappingFamilyConfig* config = FindConfig(key))
                    {
                        mappings.mType = config->mType;
                        mappings.mDestSlot = config->mDestSlot;
                    }
                    else if (!mMappedParamConfig.empty())
                    {
                        QUENMAR_THROW("Can't find mapping family " + key);
                    }
                    if (mappings.mType != MappingType::BuiltIn)
                        table.mMappingParamIndex[id] = {key, mappings.mMappingParams.size(), slot};
                    mappings.mMappingParams.push_back(id);
                    mappings.mSources.push_back(FindSource(fullName, slot, table));
                    continue;
                }
                const uint32_t controlRoles =
                    MappingFlags::kIsMappingAmountParam | MappingFlags::kIsMappingAmountEnvParam |
                    MappingFlags::kIsMappingBaseValueParam | MappingFlags::kIsMappingTotalValueParam |
                    MappingFlags::kIsMappingMinValueParam | MappingFlags::kIsMappingMaxValueParam;
                if ((roles & controlRoles) == 0)
                    continue;
                // An entry control names its family by its "mappable_param".
                FamilyMappings* mappings = family(d.mMappableParam);
                if (mappings == nullptr)
                    mappings = family(StemOf(d.mMappableParam));
                if (mappings == nullptr)
                {
                    Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: no mapping family ",
                              d.mMappableParam, " for ", d.mName);
                    continue;
                }
                if ((roles & MappingFlags::kIsMappingAmountParam) != 0)
                    mappings->mAmounts.push_back(id);
                if ((roles & MappingFlags::kIsMappingBaseValueParam) != 0)
                    mappings->mBaseValueParams.push_back(id);
                if ((roles & MappingFlags::kIsMappingTotalValueParam) != 0)
                    mappings->mTotalValueParams.push_back(id);
                if ((roles & MappingFlags::kIsMappingMinValueParam) != 0)
                    mappings->mMinParams.push_back(id);
                if ((roles & MappingFlags::kIsMappingMaxValueParam) != 0)
                    mappings->mMaxParams.push_back(id);
                if ((roles & MappingFlags::kIsMappingAmountEnvParam) != 0)
                {
                    if (mappings->mEnvelopes.empty() || mappings->mEnvelopes.back().IsFull())
                    {
                        if (mappings->mEnvelopes.empty())
                        {
                            const ParamId first = PlaceOr(mappings->mMappingParams, 0);
                            mappings->mPoints =
                                first != kInvalidParamId ? Descriptor(first).GetItemList().Size() : 0;
                        }
                        MappingEnvelopeParams envelope;
                        envelope.mPoints = mappings->mPoints;
                        mappings->mEnvelopes.push_back(envelope);
                    }
                    MappingEnvelopeParams& envelope = mappings->mEnvelopes.back();
                    const size_t position = envelope.mAssigned;
                    if (position == 0)
                        envelope.mStepParam = id;
                    else if (position <= envelope.mPoints)
                    {
                        if (position - 1 >= MappingEnvelopeParams::kMaxPoints)
                            throw std::out_of_range("too many envelope abscissae");
                        envelope.mXParams[position - 1] = id;
                    }
                    else
                    {
                        const size_t y = position - 1 - envelope.mPoints;
                        if (y >= MappingEnvelopeParams::kMaxPoints)
                            throw std::out_of_range("too many envelope ordinates");
                        envelope.mYParams[y] = id;
                    }
                    ++envelope.mAssigned;
                }
            }
        };
        walk(description->GetVstParamDescriptors(), 0);
        walk(description->GetInternalParamDescriptors(), kInternalParamBit);

        if (slot != 0)
        {
            const auto hardware = mActiveTables[0].mFamilies.find(kHardwareFamily);
            const auto own = table.mFamilies.find(kHardwareFamily);
            if (hardware != mActiveTables[0].mFamilies.end() && own != table.mFamilies.end())
            {
                own->second.mTotalValueParams = hardware->second.mTotalValueParams;
                own->second.mMinParams = hardware->second.mMinParams;
                own->second.mMaxParams = hardware->second.mMaxParams;
            }
        }
        for (auto& [name, mappings] : table.mFamilies)
        {
            if (!mappings.mEnvelopes.empty() && mappings.mAmounts.size() != mappings.mEnvelopes.size())
                QUENMAR_THROW("Inconsistency between macro amount and envelopes size");
            const size_t count = mappings.mMappingParams.size();
            mappings.mAmounts.resize(count, kInvalidParamId);
            mappings.mTargets.assign(count, kInvalidParamId);
            mappings.mBaseValueParams.resize(count, kInvalidParamId);
            mappings.mTotalValueParams.resize(count, kInvalidParamId);
            mappings.mMinParams.resize(count, kInvalidParamId);
            mappings.mMaxParams.resize(count, kInvalidParamId);
            mappings.mEnvelopes.resize(count);
        }
    }
    table.mInstrument = instrument;
    mLoadingSlot = savedLoadingSlot;
    return result;
}

void ParamMappingMgr::CommitSlot(uint32_t slot)
{
    const PublishScope publish(*this);
    if (slot > 2)
        return;
    std::swap(mActiveTables[slot], mLoadingTables[slot]);
}

bool ParamMappingMgr::UnloadSlot(uint32_t slot, bool rebaseSlot0Targets)
{
    const PublishScope publish(*this);
    if (slot > 2)
        return true;
    SlotMappingTable& table = mActiveTables[slot];
    for (const ParamId id : table.mListened)
        EraseStoredBase(id);
    table.Clear();
    table.mSlot = slot;

    std::vector<ParamId> rebased;
    for (uint32_t other = 0; other < 3; ++other)
    {
        SlotMappingTable& each = mActiveTables[other];
        for (auto& [name, family] : each.mFamilies)
        {
            for (size_t entry = 0; entry < family.mMappingParams.size(); ++entry)
            {
                const ParamId target = family.mTargets[entry];
                if (target == kInvalidParamId)
                    continue;
                bool unmap = SlotOfParamId(target) == slot;
                if (!unmap && rebaseSlot0Targets && other == 0)
                {
                    const ParamId source = family.mSources[entry];
                    const auto control = each.mMappableIndex.find(source);
                    if (control != each.mMappableIndex.end() && control->second.mNbMapping > 1)
                    {
                        unmap = true;
                        rebased.push_back(target);
                    }
                }
                if (unmap)
                    SetMapping(family.mMappingParams[entry], -2, -1, name, entry);
            }
        }
    }
    for (const ParamId target : rebased)
        OnTargetChanged(OriginCode(ChangeOrigin::kProgram), target, ValueOf(target));
    for (SlotMappingTable& each : mActiveTables)
    {
        for (auto it = each.mListened.begin(); it != each.mListened.end();)
        {
            if (SlotOfParamId(*it) == slot)
            {
                EraseStoredBase(*it);
                it = each.mListened.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    if (mMacroPanelView != nullptr)
        mMacroPanelView->OnSlotUnloaded(slot);
    return true;
}

// ---- Loading the targets -----------------------------------------------------------------------------

bool ParamMappingMgr::NeedsHardwareDefaults(uint32_t slot) const
{
    if (mPresetManager != nullptr && PresetHasSavedHardwareMappings(mPresetManager->GetCurrentPreset(), slot))
        return false;
    const std::optional<ParamId> changed = SlotParam(slot, "HardwareMappingChanged");
    return !changed || ValueOf(*changed) <= 0.0f;
}

bool ParamMappingMgr::NeedsMacroDefaults(uint32_t slot) const
{
    if (mPresetManager != nullptr && PresetHasSavedMacroMappings(mPresetManager->GetCurrentPreset(), slot))
        return false;
    // What the slot's parameters hold counts too: a restored state or an
    // edited macro is never replaced by the defaults.
    const SlotMappingTable& table = mActiveTables[slot];
    for (const ParamId macro : table.mMacroParams)
        if (ValueOf(macro) > 0.0f)
            return false;
    for (const auto& [name, family] : table.mFamilies)
    {
        if (family.mType == MappingType::BuiltIn)
            continue;
        for (const ParamId mapping : family.mMappingParams)
            if (GetMappedParamId(mapping, -2) != -1)
                return false;
    }
    return true;
}

void ParamMappingMgr::ReadSlotTargets(uint32_t slot)
{
    SlotMappingTable& table = mActiveTables[slot];
    for (auto& [name, family] : table.mFamilies)
    {
        const int32_t familySlot = family.mDestSlot == -1 ? static_cast<int32_t>(slot) : family.mDestSlot;
        for (size_t entry = 0; entry < family.mMappingParams.size(); ++entry)
        {
            int32_t target = GetMappedParamId(family.mMappingParams[entry], familySlot);
            if (target != -1 && (static_cast<uint32_t>(target) & ~kInternalParamBit) >= kFirstInvalidSlotId)
            {
                Log().Log("common", LogLevel::Error, "Incorrect mapped id ", target, " on slot ", slot,
                          " mapping_family ", name, " idx ", entry);
                SetMapping(family.mMappingParams[entry], familySlot, -1, name, entry);
                target = -1;
            }
            family.mTargets[entry] = target == -1 ? kInvalidParamId : static_cast<ParamId>(target);
            if (target != -1)
            {
                table.mListened.insert(static_cast<ParamId>(target));
                NoteExtraName(name, family, static_cast<ParamId>(target));
            }
        }
    }
}

void ParamMappingMgr::LoadCurrentSlot(int origin, uint32_t slot)
{
    LoadCurrentSlot(origin, slot, SlotLoadOptions{});
}

void ParamMappingMgr::LoadCurrentSlot(int origin, uint32_t slot, const SlotLoadOptions& options)
{
    const PublishScope publish(*this);
    if (slot > 2)
        return;
    CTiming timing("LoadCurrentSlot " + std::to_string(slot) + " Mappings (" +
                       std::to_string(options.mLoadHardwareDefaults) + ") and macros (" +
                       std::to_string(options.mLoadMacroDefaults) + ")",
                   LogLevel::Info, "timing");
    // The look-ups of the entries below read the loading slot's table.
    struct LoadingSlot
    {
        uint32_t& mSlot;
        uint32_t mSaved;
        LoadingSlot(uint32_t& loading, uint32_t slot) : mSlot(loading), mSaved(loading) { mSlot = slot; }
        ~LoadingSlot() { mSlot = mSaved; }
        LoadingSlot(const LoadingSlot&) = delete;
        LoadingSlot& operator=(const LoadingSlot&) = delete;
    } loading(mLoadingSlot, slot);
    ClearSelectorTexts(slot);
    const LegacyMappingFlags legacy =
        slot == 0 ? DeriveLegacyMappingFlags(options.mPresetVersion, options.mPartInstruments)
                  : LegacyMappingFlags{};
    if (legacy.mOldIds)
        ConvertLegacyIds(0);
    if (legacy.mOldMacros || legacy.mOldPartMacros)
        ConvertLegacyPartMacros(legacy, options.mPartInstruments);
    ReadSlotTargets(slot);
    if (!options.mRequest && (options.mLoadHardwareDefaults || options.mForceHardwareDefaults) &&
        mController != nullptr)
        LoadHardwareDefaults(slot, !options.mLoadHardwareDefaults);
    if ((options.mLoadMacroDefaults || options.mRequest) && mController != nullptr)
        LoadMacroDefaults(slot, options.mRequest);

    if (origin == OriginCode(ChangeOrigin::kPreset))
        RebaseLegacyAmounts();

    const std::vector<ParamId> sources = RebaseLoadedTargets(origin, slot);
    FinishSlotLoad(slot, sources);
}

} // namespace Quenmar::WrapperLib
