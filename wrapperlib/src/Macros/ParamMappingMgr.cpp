// Longer than 600 lines: one manager whose loading, editing and propagation of mappings work on the same slot
// tables.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "Preset/IPresetManager.h"
#include "wrapperlib/src/Macros/IMacroPanelView.h"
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
constexpr const char* kBuiltInMapped = "__Mapped__";
constexpr const char* kHardwareMapped = "__HW_Mapped__";
constexpr const char* kMacroEditedName = "Macro Edited";
/// Ids from here on name no slot of the instance.
constexpr uint32_t kFirstInvalidSlotId = 3 * kParamIdsPerSlot;
/// The most targets one source reaches through the front end's propagation.
constexpr size_t kMaxTargetsPerSource = 108;

/// The name without its trailing decimal digits; a name made only of digits stays whole.
std::string Stem(const std::string& name)
{
    size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1])) != 0)
        --end;
    return end == 0 ? name : name.substr(0, end);
}

/// The trailing number of a name; -1 when it has none.
int64_t TrailingNumber(const std::string& name)
{
    const std::string stem = Stem(name);
    if (stem.size() == name.size())
        return -1;
    return std::stoll(name.substr(stem.size()));
}

bool IsBuiltInFamily(const std::string& family)
{
    return family == kBuiltInMapped || family == kHardwareMapped;
}

ParamId IdOf(uint32_t slot, uint32_t index)
{
    return MakeParamId(slot, index);
}

/// Counts one step of a mapped-to-mapped propagation while it lives.
class ChainStep
{
public:
    explicit ChainStep(int& depth) : mDepth(depth) { ++mDepth; }
    ~ChainStep() { --mDepth; }
    ChainStep(const ChainStep&) = delete;
    ChainStep& operator=(const ChainStep&) = delete;
    bool TooDeep() const { return mDepth > MappingSnapshot::kMaxChainDepth; }

private:
    int& mDepth;
};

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
    const std::optional<uint32_t> index = GetParamIdFromName(instrument, kMacroEditedName);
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
        Log().Log("parameters", LogLevel::Error, "The parameter ", kMacroEditedName, " has ", *expectedCount,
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
            const std::string family = Stem(d.mMappingParam);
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
    const std::string stem = Stem(fullName);
    const int64_t number = TrailingNumber(fullName);
    auto search = [&](const SlotMappingTable& table) -> ParamId
    {
        for (const ParamId id : table.mMappableOrder)
        {
            const MappableControl& control = table.mMappableIndex.at(id);
            if (control.mSlot != -1 && control.mSlot != static_cast<int32_t>(slot))
                continue;
            if (control.mMappableName == fullName)
                return id;
            if (control.mNbMapping >= 2 && Stem(control.mMappableName) == stem && number >= 0)
            {
                const int64_t first = TrailingNumber(control.mMappableName);
                if (first >= 0 && number >= first &&
                    number < first + static_cast<int64_t>(control.mNbMapping))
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
                    const std::string key = Stem(fullName);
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
                    mappings = family(Stem(d.mMappableParam));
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
            const auto hardware = mActiveTables[0].mFamilies.find(kHardwareMapped);
            const auto own = table.mFamilies.find(kHardwareMapped);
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

// ---- Look-ups ------------------------------------------------------------------------------------------

int32_t ParamMappingMgr::GetMappedParamId(ParamId mappingParam, int32_t slot) const
{
    if (mController == nullptr || mappingParam == kInvalidParamId)
        return -1;
    const auto [bytes, length] = mController->GetParamData(mappingParam);
    if (bytes == nullptr || length < sizeof(int32_t))
        return -1;
    int32_t stored = -1;
    std::memcpy(&stored, bytes, sizeof(stored));
    if (stored == -1)
        return -1;
    if (slot == -2)
        return stored;
    return static_cast<int32_t>(static_cast<uint32_t>(stored) +
                                static_cast<uint32_t>(slot) * kParamIdsPerSlot);
}

const MappableControl* ParamMappingMgr::FindControl(ParamId control, uint32_t& tableSlot) const
{
    for (uint32_t slot = 0; slot < 3; ++slot)
    {
        const auto found = mActiveTables[slot].mMappableIndex.find(control);
        if (found != mActiveTables[slot].mMappableIndex.end())
        {
            tableSlot = slot;
            return &found->second;
        }
    }
    return nullptr;
}

bool ParamMappingMgr::ResolveEntryTarget(ParamId control, const MappableControl& record, int32_t& target,
                                         size_t k) const
{
    if (k >= record.mNbMapping)
        return false;
    const uint32_t slot = record.mSlot == -1 ? mLoadingSlot : static_cast<uint32_t>(record.mSlot);
    if (slot > 2)
        return false;
    const auto family = mActiveTables[slot].mFamilies.find(record.mFamily);
    if (family == mActiveTables[slot].mFamilies.end())
        return false;
    const FamilyMappings& mappings = family->second;
    size_t occurrence = 0;
    for (size_t entry = 0; entry < mappings.mSources.size(); ++entry)
    {
        if (mappings.mSources[entry] != control)
            continue;
        if (occurrence++ != k)
            continue;
        const int32_t destination =
            mappings.mDestSlot != -1 ? mappings.mDestSlot : static_cast<int32_t>(slot);
        target = GetMappedParamId(mappings.mMappingParams[entry], destination);
        return target != -1;
    }
    return false;
}

bool ParamMappingMgr::FindParamMapping(ParamId control, int32_t& target, size_t k) const
{
    if (mLoadingSlot > 2)
        return false;
    uint32_t slot = 0;
    const MappableControl* record = FindControl(control, slot);
    return record != nullptr && ResolveEntryTarget(control, *record, target, k);
}

bool ParamMappingMgr::GetParamMapping(ParamId control, int32_t& target) const
{
    uint32_t slot = 0;
    const MappableControl* record = FindControl(control, slot);
    if (record == nullptr || record->mNbMapping > 1)
        return false;
    return FindParamMapping(control, target, 0);
}

int32_t ParamMappingMgr::FindParamMapping(const std::string& key, int32_t index, uint32_t slot) const
{
    if (index < 0 || slot > 2)
        return -1;
    const auto& families = mActiveTables[slot].mFamilies;
    auto family = families.find(key);
    if (family == families.end())
        family = families.find(Stem(key));
    if (family == families.end())
        return -1;
    const FamilyMappings& mappings = family->second;
    const size_t entry = static_cast<size_t>(index);
    if (entry >= mappings.mTargets.size() || mappings.mTargets[entry] == kInvalidParamId)
        return -1;
    return static_cast<int32_t>(mappings.mTargets[entry]);
}

std::vector<ParamMappingMgr::MappingIndexEntry> ParamMappingMgr::GetMappingIndexForParam(ParamId target) const
{
    std::vector<MappingIndexEntry> entries;
    if (target == kInvalidParamId)
        return entries;
    for (const SlotMappingTable& table : mActiveTables)
    {
        for (const auto& [name, family] : table.mFamilies)
        {
            for (size_t entry = 0; entry < family.mTargets.size(); ++entry)
            {
                if (family.mTargets[entry] != target || family.mSources[entry] == kInvalidParamId)
                    continue;
                const ParamId source = family.mSources[entry];
                uint32_t slot = 0;
                const MappableControl* control = FindControl(source, slot);
                entries.push_back({static_cast<int32_t>(source), control != nullptr ? control->mSlot : -1});
            }
        }
    }
    return entries;
}

bool ParamMappingMgr::IsOnMappingPage(ParamId id) const
{
    return std::any_of(mActiveTables.begin(), mActiveTables.end(),
                       [id](const SlotMappingTable& table) { return table.mListened.count(id) != 0; });
}

bool ParamMappingMgr::IsParamMappedToHardware(ParamId id) const
{
    for (const SlotMappingTable& table : mActiveTables)
    {
        const auto family = table.mFamilies.find(kHardwareMapped);
        if (family == table.mFamilies.end())
            continue;
        const FamilyMappings& mappings = family->second;
        for (size_t entry = 0; entry < mappings.mSources.size(); ++entry)
            if (mappings.mSources[entry] == id && mappings.mTargets[entry] != kInvalidParamId)
                return true;
    }
    return false;
}

std::vector<ParamId> ParamMappingMgr::GetControlsMappedTo(ParamId target) const
{
    std::vector<ParamId> controls;
    const uint32_t slot = SlotOfParamId(target);
    if (slot > 2)
        return controls;
    const SlotMappingTable& table = mActiveTables[slot];
    for (const ParamId control : table.mMappableOrder)
    {
        const MappableControl& record = table.mMappableIndex.at(control);
        for (size_t k = 0; k < record.mNbMapping && k < kMaxTargetsPerSource; ++k)
        {
            int32_t mapped = -1;
            if (ResolveEntryTarget(control, record, mapped, k) && static_cast<ParamId>(mapped) == target)
                controls.push_back(control);
        }
    }
    return controls;
}

// ---- Contributions and bases -------------------------------------------------------------------------

std::optional<float> ParamMappingMgr::FindBaseValue(ParamId target) const
{
    for (const auto& [id, base] : mBaseValues)
        if (id == target)
            return base;
    return std::nullopt;
}

float ParamMappingMgr::GetBaseValue(ParamId target)
{
    if (const auto base = FindBaseValue(target))
        return *base;
    const float current = ValueOf(target);
    mBaseValues.emplace_back(target, current);
    return current;
}

void ParamMappingMgr::SetStoredBase(ParamId target, float base)
{
    for (auto& [id, stored] : mBaseValues)
    {
        if (id == target)
        {
            stored = base;
            return;
        }
    }
    mBaseValues.emplace_back(target, base);
}

void ParamMappingMgr::EraseStoredBase(ParamId target)
{
    mBaseValues.erase(std::remove_if(mBaseValues.begin(), mBaseValues.end(),
                                     [target](const auto& pair) { return pair.first == target; }),
                      mBaseValues.end());
}

ParamMappingMgr::ContributionRecord ParamMappingMgr::ContributionRecord::OfEntry(const FamilyMappings& family,
                                                                                 size_t entry)
{
    ContributionRecord record;
    record.mSource = family.mSources[entry];
    record.mBaseValue = family.mBaseValueParams[entry];
    record.mTotalValue = family.mTotalValueParams[entry];
    record.mMin = family.mMinParams[entry];
    record.mMax = family.mMaxParams[entry];
    record.mAmount = family.mAmounts[entry];
    record.mEnvelope = family.mEnvelopes[entry];
    return record;
}

std::vector<ParamMappingMgr::ContributionRecord> ParamMappingMgr::GetContributions(ParamId target) const
{
    std::vector<ContributionRecord> records;
    if (target == kInvalidParamId)
        return records;
    for (const SlotMappingTable& table : mActiveTables)
    {
        for (const auto& [name, family] : table.mFamilies)
        {
            for (size_t entry = 0; entry < family.mTargets.size(); ++entry)
            {
                if (family.mTargets[entry] != target)
                    continue;
                const ParamId source = family.mSources[entry];
                if (family.mType == MappingType::Slot && source != kInvalidParamId &&
                    SlotOfParamId(source) != mCurrentSlot)
                    continue;
                if (records.size() >= kMaxContributions)
                    throw std::out_of_range("more than 36 mappings reach parameter " +
                                            std::to_string(target));
                records.push_back(ContributionRecord::OfEntry(family, entry));
            }
        }
    }
    return records;
}

MappingEnvelopeValues ParamMappingMgr::EnvelopeValues(const MappingEnvelopeParams& envelope) const
{
    MappingEnvelopeValues values;
    if (envelope.mStepParam == kInvalidParamId)
        return values;
    values.mPoints = static_cast<uint32_t>(std::min(envelope.mPoints, MappingEnvelopeValues::kMaxPoints));
    values.mStep = ValueOf(envelope.mStepParam);
    for (size_t i = 0; i < values.mPoints; ++i)
    {
        values.mX[i] = ValueOf(envelope.mXParams[i]);
        values.mY[i] = ValueOf(envelope.mYParams[i]);
    }
    return values;
}

float ParamMappingMgr::Contribution(const ContributionRecord& record, bool twoValued) const
{
    if (record.mSource == kInvalidParamId || record.mAmount == kInvalidParamId)
        return 0.0f;
    return MappingContribution(EnvelopeValues(record.mEnvelope), ValueOf(record.mAmount),
                               ValueOf(record.mSource), twoValued);
}

float ParamMappingMgr::ComputeTotal(ParamId target, float base) const
{
    const ParamDescriptor& descriptor = Descriptor(target);
    const bool twoValued = descriptor.GetItemList().Size() == 2;
    float sum = 0.0f;
    for (const ContributionRecord& record : GetContributions(target))
        sum += Contribution(record, twoValued);
    return std::clamp(base + sum, 0.0f, 1.0f);
}

// ---- Changes -------------------------------------------------------------------------------------------

bool ParamMappingMgr::FindEntry(ParamId mappingParam, FamilyMappings*& family, size_t& entry, uint32_t& slot)
{
    for (uint32_t s = 0; s < 3; ++s)
    {
        for (auto& [name, mappings] : mActiveTables[s].mFamilies)
        {
            const auto found =
                std::find(mappings.mMappingParams.begin(), mappings.mMappingParams.end(), mappingParam);
            if (found != mappings.mMappingParams.end())
            {
                family = &mappings;
                entry = static_cast<size_t>(found - mappings.mMappingParams.begin());
                slot = s;
                return true;
            }
        }
    }
    return false;
}

void ParamMappingMgr::SetMapping(ParamId mappingParam, int32_t slot, int32_t target,
                                 const std::string& family, std::optional<size_t> index)
{
    const PublishScope publish(*this);
    mMacrosModified = true;
    if (target != -1 && slot != 0 && slot != -2 &&
        static_cast<int32_t>(SlotOfParamId(static_cast<ParamId>(target))) != slot)
    {
        Log().Log("parameters", LogLevel::Error, "Can't set mapping: paramid ", target,
                  " doesn't belong to slot ", slot);
        return;
    }
    int32_t stored = target;
    if (target != -1 && slot != 0 && slot != -2)
        stored = static_cast<int32_t>(static_cast<uint32_t>(target) -
                                      static_cast<uint32_t>(slot) * kParamIdsPerSlot);

    FamilyMappings* mappings = nullptr;
    size_t entry = 0;
    uint32_t tableSlot = 0;
    if (FindEntry(mappingParam, mappings, entry, tableSlot))
    {
        if (index && *index < mappings->mTargets.size())
            entry = *index;
        if (entry < mappings->mTargets.size())
            mappings->mTargets[entry] = target == -1 ? kInvalidParamId : static_cast<ParamId>(target);
        if (target != -1)
        {
            mActiveTables[tableSlot].mListened.insert(static_cast<ParamId>(target));
            NoteExtraName(family, *mappings, static_cast<ParamId>(target));
        }
    }
    if (mController != nullptr)
        mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), mappingParam,
                                   ParamValue(&stored, sizeof(stored)));
}

void ParamMappingMgr::SetBaseValue(int origin, int32_t target, float base)
{
    const PublishScope publish(*this);
    if (target == -1 || mController == nullptr)
        return;
    const ChainStep step(mChainDepth);
    if (step.TooDeep())
    {
        Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: mapping chain deeper than ",
                  MappingSnapshot::kMaxChainDepth, " at parameter ", target, "; stopped there");
        return;
    }
    const ParamId id = static_cast<ParamId>(target);
    mMacrosModified = true;
    const std::vector<ContributionRecord> records = GetContributions(id);
    const float total = ComputeTotal(id, base);
    SetStoredBase(id, base);

    const bool listened = mReloadRunning || mRestoringState ||
                          (mCurrentSlot < 3 && mActiveTables[mCurrentSlot].mListened.count(id) != 0) ||
                          IsOnMappingPage(id);
    if (listened)
    {
        for (const ContributionRecord& record : records)
            if (record.mAmount == kInvalidParamId && record.mSource != kInvalidParamId)
                Write(OriginCode(ChangeOrigin::kMapping), record.mSource, std::clamp(base, 0.0f, 1.0f));
        Write(OriginCode(ChangeOrigin::kMapping), id, total);
    }
    for (const ContributionRecord& record : records)
    {
        if (record.mSource == kInvalidParamId || record.mAmount == kInvalidParamId)
            continue;
        const float amount = (ValueOf(record.mAmount) - 0.5f) * 2.0f;
        Write(OriginCode(ChangeOrigin::kMapping), record.mBaseValue, base);
        Write(OriginCode(ChangeOrigin::kMapping), record.mTotalValue, total);
        Write(OriginCode(ChangeOrigin::kMapping), id, total);
        Write(OriginCode(ChangeOrigin::kMapping), record.mMin, base);
        Write(OriginCode(ChangeOrigin::kMapping), record.mMax, base + amount);
    }
    if (origin == OriginCode(ChangeOrigin::kHost) || origin > OriginCode(ChangeOrigin::kOneShot))
    {
        const bool hostParam = !IsInternalParamId(id) && id < kParamIdsPerSlot;
        // Inside a gesture already open (the control's own) the write joins it.
        const bool gesture = hostParam && mController->GetOpenHostGesture() == -1;
        if (hostParam)
            mController->ReportPresetParamChanged(id, 0);
        if (gesture)
            mController->BeginEdit(OriginCode(ChangeOrigin::kMappingAssign), id);
        Write(OriginCode(ChangeOrigin::kMappingFollow), id, total);
        if (gesture)
            mController->EndEdit(OriginCode(ChangeOrigin::kMappingAssign), id);
    }
    const ParamDescriptor& descriptor = Descriptor(id);
    if (SlotOfParamId(id) != 0 && (descriptor.mMappingFlags & MappingFlags::kMappable) != 0 &&
        descriptor.mNbMapping > 1)
    {
        for (size_t k = 0; k < descriptor.mNbMapping && k < kMaxTargetsPerSource; ++k)
        {
            int32_t child = -1;
            if (FindParamMapping(id, child, k) && static_cast<ParamId>(child) != id)
                SetBaseValue(OriginCode(ChangeOrigin::kProgram), child,
                             GetBaseValue(static_cast<ParamId>(child)));
        }
    }
}

void ParamMappingMgr::OnTargetChanged(int origin, ParamId target, float value)
{
    const PublishScope publish(*this);
    if (target == kInvalidParamId || mController == nullptr)
        return;
    const std::vector<ContributionRecord> records = GetContributions(target);
    const ParamDescriptor& descriptor = Descriptor(target);
    const bool twoValued = descriptor.GetItemList().Size() == 2;
    float sum = 0.0f;
    for (const ContributionRecord& record : records)
        sum += Contribution(record, twoValued);
    const float base = value - sum;
    SetStoredBase(target, base);
    mMacrosModified = true;
    const float clamped = std::clamp(base, 0.0f, 1.0f);
    for (const ContributionRecord& record : records)
    {
        if (record.mSource == kInvalidParamId)
            continue;
        if (record.mAmount == kInvalidParamId)
        {
            Write(OriginCode(ChangeOrigin::kMapping), record.mSource, clamped);
            if (origin == OriginCode(ChangeOrigin::kHost) || origin > OriginCode(ChangeOrigin::kOneShot))
                Write(OriginCode(ChangeOrigin::kMappingFollow), record.mSource, clamped);
            continue;
        }
        const float amount = (ValueOf(record.mAmount) - 0.5f) * 2.0f;
        Write(OriginCode(ChangeOrigin::kMapping), record.mBaseValue, base);
        Write(OriginCode(ChangeOrigin::kMapping), record.mTotalValue, value);
        Write(OriginCode(ChangeOrigin::kMapping), record.mMin, base);
        Write(OriginCode(ChangeOrigin::kMapping), record.mMax, base + amount);
    }
}

// ---- Edit hooks -------------------------------------------------------------------------------------------

void ParamMappingMgr::OnMacroEdited(ParamId macro, const ParamValue& value)
{
    const PublishScope publish(*this);
    if (mController == nullptr || !value.IsFloat())
        return;
    const ParamDescriptor& descriptor = Descriptor(macro);
    if (descriptor.mNbMapping == 1)
        return;
    Write(OriginCode(ChangeOrigin::kMapping), macro, value.GetFloat());
    for (size_t k = 0; k < descriptor.mNbMapping && k < kMaxTargetsPerSource; ++k)
    {
        int32_t target = -1;
        if (FindParamMapping(macro, target, k))
            SetBaseValue(OriginCode(ChangeOrigin::kProgram), target,
                         GetBaseValue(static_cast<ParamId>(target)));
    }
}

void ParamMappingMgr::EditSingleMappingControl(int origin, ParamId control, const ParamValue& value)
{
    const PublishScope publish(*this);
    if (mController == nullptr || !value.IsFloat())
        return;
    const ChainStep step(mChainDepth);
    if (step.TooDeep())
    {
        Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: mapping chain deeper than ",
                  MappingSnapshot::kMaxChainDepth, " at parameter ", control, "; stopped there");
        return;
    }
    int32_t mapped = -1;
    if (!FindParamMapping(control, mapped, 0))
        return;
    const ParamId target = static_cast<ParamId>(mapped);
    const ParamDescriptor& own = Descriptor(control);
    const bool plain =
        (own.mMappingFlags & MappingFlags::kMappable) != 0 && own.mNbMapping == 1 && own.mMappedSlot == -1;
    const ParamDescriptor& descriptor = Descriptor(target);
    const bool targetMappable = (descriptor.mMappingFlags & MappingFlags::kMappable) != 0;
    const float v = value.GetFloat();
    if (!targetMappable)
    {
        int o = OriginCode(ChangeOrigin::kMapping);
        if (!plain)
            SetStoredBase(control, v);
        else
            o = (origin == OriginCode(ChangeOrigin::kHost) || origin == OriginCode(ChangeOrigin::kMidiLearn))
                    ? OriginCode(ChangeOrigin::kProgram)
                    : OriginCode(ChangeOrigin::kMappingAssign);
        SetBaseValue(o, mapped, v);
        ApplyParamLinks(target);
        return;
    }
    if (descriptor.mNbMapping == 1)
    {
        EditSingleMappingControl(origin, target, value);
    }
    else
    {
        SetStoredBase(target, v);
        SetBaseValue(OriginCode(ChangeOrigin::kMapping), mapped, v);
        OnMacroEdited(target, ParamValue(ValueOf(target)));
    }
    if (origin == OriginCode(ChangeOrigin::kMidiLearn) || origin > OriginCode(ChangeOrigin::kMappingFollow))
    {
        const bool gesture = plain && origin != OriginCode(ChangeOrigin::kMidiLearn) &&
                             mController->GetOpenHostGesture() == -1;
        if (gesture)
            mController->BeginEdit(OriginCode(ChangeOrigin::kMappingAssign), target);
        if (plain)
            mController->ReportPresetParamChanged(target, SlotOfParamId(target));
        Write(origin == OriginCode(ChangeOrigin::kMidiLearn) ? OriginCode(ChangeOrigin::kMapping)
                                                             : OriginCode(ChangeOrigin::kMappingFollow),
              target, descriptor.mNbMapping == 1 ? v : ValueOf(target));
        if (gesture)
            mController->EndEdit(OriginCode(ChangeOrigin::kMappingAssign), target);
    }
}

void ParamMappingMgr::OnMappingControlEdited(int origin, ParamId id)
{
    const PublishScope publish(*this);
    const ParamDescriptor& descriptor = Descriptor(id);
    const uint32_t controlRoles =
        MappingFlags::kIsMappingAmountParam | MappingFlags::kIsMappingAmountEnvParam |
        MappingFlags::kIsMappingMinValueParam | MappingFlags::kIsMappingMaxValueParam;
    if ((descriptor.mMappingFlags & controlRoles) == 0 || descriptor.mMappingIndex < 0)
        return;
    const uint32_t slot = SlotOfParamId(id);
    if (slot > 2)
        return;
    const int32_t mapped = FindParamMapping(descriptor.mMappableParam, descriptor.mMappingIndex, slot);
    if (mapped == -1)
        return;
    const ParamId target = static_cast<ParamId>(mapped);
    std::vector<ContributionRecord> records = GetContributions(target);
    if (Descriptor(target).GetItemList().Size() == 2)
    {
        for (const ContributionRecord& record : records)
        {
            if (record.mMin != kInvalidParamId && ValueOf(record.mMin) != 0.0f)
                Write(OriginCode(ChangeOrigin::kMapping), record.mMin, 0.0f);
            if (record.mMax != kInvalidParamId && ValueOf(record.mMax) != 1.0f)
                Write(OriginCode(ChangeOrigin::kMapping), record.mMax, 1.0f);
        }
    }
    for (const ContributionRecord& record : records)
    {
        if (record.mMin == kInvalidParamId || record.mMax == kInvalidParamId)
        {
            SetBaseValue(origin, static_cast<int32_t>(record.mSource), GetBaseValue(target));
            return;
        }
        const float low = ValueOf(record.mMin);
        const float high = ValueOf(record.mMax);
        const float amount = (high - low + 1.0f) * 0.5f;
        if (id == record.mMin)
        {
            Write(OriginCode(ChangeOrigin::kMapping), record.mBaseValue, low);
            Write(OriginCode(ChangeOrigin::kMapping), record.mAmount, amount);
            SetBaseValue(origin, mapped, low);
            return;
        }
        if (id == record.mMax)
            Write(OriginCode(ChangeOrigin::kMapping), record.mAmount, amount);
    }
    SetBaseValue(origin, mapped, GetBaseValue(target));
}

void ParamMappingMgr::OnBaseValueParamEdited(int origin, ParamId id, const ParamValue& value)
{
    const ParamDescriptor& descriptor = Descriptor(id);
    if (!value.IsFloat() || descriptor.mMappingIndex < 0)
        return;
    const uint32_t slot = SlotOfParamId(id);
    const int32_t target = FindParamMapping(descriptor.mMappableParam, descriptor.mMappingIndex, slot);
    if (target != -1)
        SetBaseValue(origin, target, value.GetFloat());
}

void ParamMappingMgr::OnTotalValueParamEdited(int origin, ParamId id, const ParamValue& value)
{
    const ParamDescriptor& descriptor = Descriptor(id);
    if (mController == nullptr || descriptor.mMappingIndex < 0)
        return;
    const uint32_t slot = SlotOfParamId(id);
    const int32_t target = FindParamMapping(descriptor.mMappableParam, descriptor.mMappingIndex, slot);
    if (target != -1)
        mController->SetParamValue(origin, static_cast<ParamId>(target), value);
}

void ParamMappingMgr::OnMacroNameEdited(ParamId id)
{
    if (mSuspended || mController == nullptr)
        return;
    const uint32_t slot = SlotOfParamId(id);
    if (slot > 2)
        return;
    SlotMappingTable& table = mActiveTables[slot];
    const auto found = std::find(table.mMacroNameParams.begin(), table.mMacroNameParams.end(), id);
    if (found == table.mMacroNameParams.end())
        return;
    mMacrosModified = true;
    const size_t position = static_cast<size_t>(found - table.mMacroNameParams.begin());
    const auto [bytes, length] = mController->GetParamData(id);
    std::string name;
    if (bytes != nullptr)
        name.assign(reinterpret_cast<const char*>(bytes), length);
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
    if (position < table.mMacroNames.size())
        table.mMacroNames[position] = name;
    if (position < table.mMacroParams.size())
        mController->SetParamTitle(table.mMacroParams[position], name);
}

} // namespace Quenmar::WrapperLib
