// Instruments in slots 1 and 2, and the exchange of a slot's live and loading banks.
#include "wrapperlib/src/VST3/ControllerSlots.h"

#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Preset/PresetManager.h"
#include "log/CLog.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "timing/CTiming.h"
#include "KnownFolders.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/SlotSamplesManager.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <filesystem>
#include <utility>

namespace Quenmar::WrapperLib
{

namespace
{
/// Moves every parameter of one container into the other and back.
void SwapContainers(Steinberg::Vst::ParameterContainer& a, Steinberg::Vst::ParameterContainer& b)
{
    auto take = [](Steinberg::Vst::ParameterContainer& container)
    {
        std::vector<Steinberg::Vst::Parameter*> taken;
        for (Steinberg::int32 i = 0; i < container.getParameterCount(); ++i)
        {
            Steinberg::Vst::Parameter* parameter = container.getParameterByIndex(i);
            parameter->addRef();
            taken.push_back(parameter);
        }
        container.removeAll();
        return taken;
    };
    std::vector<Steinberg::Vst::Parameter*> fromA = take(a);
    std::vector<Steinberg::Vst::Parameter*> fromB = take(b);
    if (!fromB.empty())
        a.init(static_cast<Steinberg::int32>(fromB.size()));
    for (Steinberg::Vst::Parameter* parameter : fromB)
        a.addParameter(parameter); // takes over our reference
    if (!fromA.empty())
        b.init(static_cast<Steinberg::int32>(fromA.size()));
    for (Steinberg::Vst::Parameter* parameter : fromA)
        b.addParameter(parameter);
}
} // namespace

ControllerSlots::ControllerSlots(const SlotsPorts& ports) : mPorts(ports) {}

// ---- Parsing another instrument's description ---------------------------------------------------

std::unique_ptr<ContentLoader> ControllerSlots::CreateContentLoader(uint32_t instrumentId, int32_t,
                                                                    const std::vector<std::string>& entries)
{
    // Only the instrument's own description lists the processors; a hosted
    // instrument's file must not replace that list.
    return std::make_unique<ContentLoader>(
        instrumentId, instrumentId == mPorts.mDescriptions.GetMainInstrumentId(), entries);
}

std::pair<bool, std::string> ControllerSlots::ParseParamXml(uint32_t instrumentId)
{
    const std::string name = mPorts.mDescriptions.GetInstrumentName(instrumentId, true);
    const std::string file = name + ".xml";
    std::string folder;
    Resources& resources = Resources::GetInstance();
    if (name.empty() || !resources.FindFile(file, folder, false))
        return {false, name};
    const std::string path = folder + file;

    const std::string savedFolder = resources.GetResourcesFolderIfSet();
    resources.AddNewResourcesPath(GetFolderFromPath(path));
    std::unique_ptr<ContentLoader> loader = CreateContentLoader(instrumentId, 0, {});
    std::string hostName = mPorts.mHostName;
    const int32_t status = loader->Load(path, hostName);
    bool ok = status != MultiThreadLoader::kStatusFailed && status != MultiThreadLoader::kStatusNotRead;
    if (!ok)
    {
        if (Log().IsEnabled("param", LogLevel::Error))
            Log().Log("param", LogLevel::Error, "The parameter file '", path,
                      "' has not been parsed correctly");
    }
    else if (InstrumentParamDesc* description = GetInstrumentParamDesc(instrumentId);
             description != nullptr && instrumentId != mPorts.mDescriptions.GetMainInstrumentId())
    {
        // A hosted instrument's parameters take no MIDI learn of their own.
        for (ParamDescriptor& descriptor :
             const_cast<std::deque<ParamDescriptor>&>(description->GetVstParamDescriptors()))
            descriptor.SetFlag(ParamFlags::kMidiAssignable, false);
        for (ParamDescriptor& descriptor :
             const_cast<std::deque<ParamDescriptor>&>(description->GetInternalParamDescriptors()))
            descriptor.SetFlag(ParamFlags::kMidiAssignable, false);
    }
    if (!savedFolder.empty())
        resources.AddNewResourcesPath(savedFolder);
    return {ok, path};
}

// ---- Loading an instrument into a slot ----------------------------------------------------------

void ControllerSlots::LoadInstrumentInSlot(uint32_t slot, uint32_t instrumentId)
{
    if (slot == 0 || slot >= IParametersModifier::kSlotCount)
        return; // slot 0 changes engine only with a multi-engine host
    const uint32_t bank = mPorts.mHost.GetLoadTargetBank();
    const SlotData slotData = mPorts.mSlotData.MakeSlotData(slot, bank);
    Slot& target = *slotData.mSlot;
    const uint32_t old = target.mInstrumentId;
    if (bank == 1)
        mPreparedInLoadingBank[slot] = true;
    target.mInstrumentChanged = old != instrumentId ? 1 : 0;

    uint32_t id = instrumentId;
    const std::string name = id != 0 ? mPorts.mDescriptions.GetInstrumentName(id, true) : std::string();
    const bool reload = !name.empty() && (old != id || bank == 1);

    if (name.empty())
    {
        // An emptied part keeps no action, lock, link or samples manager of its former instrument.
        target.mActionSet.ClearForReload();
        target.mInternalParameters.clear();
        target.mSlotVstParameters.clear();
    }

    Resources& resources = Resources::GetInstance();
    const std::string savedFolder = resources.GetResourcesFolderIfSet();
    if (old != id || reload)
    {
        CTiming timing("Reload params " + name, LogLevel::Notice, "timing");
        if (bank == 0)
            mPorts.mMappings.UnloadSlotMappings(slot, id == 0);
        std::string path;
        if (id != 0)
        {
            const auto [ok, parsed] = ParseParamXml(id);
            path = parsed;
            if (!ok)
                id = 0;
        }
        if (bank == 0 && target.mInstrumentId != id)
            SwapSlotWithLoadingBank(slot);
        IParametersModifier::ReservedIdTableSet& tables =
            mPorts.mReservedIds.GetReservedIdTableSet(static_cast<int>(bank));
        mPorts.mParameterMaker.CreateParameters(slotData, tables, id);
        target.mInstrumentId = id;
        if (id != 0)
            mPorts.mHostedControllers.LoadHostedMidiControllerIds(
                mPorts.mSlotData.MakeSlotData(0, bank).mSlot->mInstrumentId, id, tables, slot, name);
        target.mInstrumentUI = id != 0 ? name : std::string();
        // The console's parameter names of the slot belong to the former instrument.
        mPorts.mConsole.ClearConsoleParameterNames(slot);
        if (id != 0)
        {
            // The slot's preferences: the instrument's own folder when it is
            // installed, else a working folder of this user (never the bundle).
            std::string root;
            std::string folder;
            std::error_code error;
            if (Platform::GetKnownFolder(Platform::KnownFolder::AppData, root) &&
                std::filesystem::is_directory(root + "/" + Resources::kMakerFolder + "/" + name, error))
                folder = root + "/" + Resources::kMakerFolder + "/" + name;
            else if (Platform::GetKnownFolder(Platform::KnownFolder::UserWorking, root))
                folder = root + "/" + Resources::kMakerFolder + "/" + name;
            if (!folder.empty())
            {
                std::filesystem::create_directories(folder + "/tmp", error);
                target.mPreferences.SetFolder(folder + "/");
            }
        }
    }
    if (old != id)
    {
        // The new instrument's macro table waits in the loading place until the slot is exchanged.
        mPorts.mMappings.InitializeSlotMappings(slot, id);
        target.mMappingsPending = 1;
    }
    if (reload && id != 0)
    {
        try
        {
            mPorts.mActions.LoadActions(slotData, mPorts.mDescriptions.GetInstrumentName(id, true));
        }
        catch (const std::exception& e)
        {
            Log().Log("description", LogLevel::Error, "Actions of slot ", slot, " not loaded: ", e.what());
        }
    }
    if (!savedFolder.empty())
        resources.AddNewResourcesPath(savedFolder);
    if ((old != id || reload) && id != 0)
    {
        // Into the loading bank too: the part's preferences hold values no
        // preset brings, which the exchange makes live and the next save keeps.
        target.mPreferences.Load();
        mPorts.mPreferences.ApplySlotPreferences(slot, bank);
    }
}

void ControllerSlots::SwapSlotWithLoadingBank(uint32_t slot)
{
    if (slot >= IParametersModifier::kSlotCount)
        return;
    if (mPorts.mSlots[slot].mInstrumentId != 0)
        mPorts.mPreferences.SaveSlotPreferences(slot);
    // The part's former instrument leaves the current preset and the editor.
    if (JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get())
        manager->RemovePart(slot);
    mPorts.mGuis.UnloadSlotGui(slot, false);
    // The live instrument's locks and links go; the loading bank's take their place.
    SlotActionSet& live = mPorts.mSlots[slot].mActionSet;
    SlotActionSet& loading = mPorts.mAltSlots[slot].mActionSet;
    live.mPresetLocks.clear();
    live.mLinkedParams.clear();
    std::swap(live.mPresetLocks, loading.mPresetLocks);
    std::swap(live.mLinkedParams, loading.mLinkedParams);
}

void ControllerSlots::SetSlotActive(uint32_t slot, bool active)
{
    const auto first = mPorts.mParams.GetReservedParamId(ReservedParams::kSlotActive1, 0);
    // One flag per part: nothing beyond the run that starts at SlotActive1.
    if (!first || slot == 0 || slot > ReservedParams::GetReservedRunLength(ReservedParams::kSlotActive1))
        return;
    if (Log().IsEnabled("audio_engine", LogLevel::Notice))
        Log().Log("audio_engine", LogLevel::Notice, "[Controller] set param SlotActive to ", active ? 1 : 0,
                  " on slot ", slot);
    mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), *first + slot - 1,
                                 ParamValue(active ? 1.0f : 0.0f));
}

// ---- Bank exchange -------------------------------------------------------------------------------------

void ControllerSlots::ExchangeBanks(uint32_t slot, bool swap)
{
    if (slot >= IParametersModifier::kSlotCount)
        return;
    const int32_t transition = mPorts.mEngineHost != nullptr ? mPorts.mEngineHost->GetTransitionKind() : 0;
    const bool audioSwitches =
        mPorts.mEngineHost != nullptr && transition != 0 && mPorts.mAudioRunning.load();
    const bool clearAll = mPorts.mEngineHost == nullptr || transition == 0;
    if (mPorts.mEngineHost != nullptr && slot == 0)
        mPorts.mEngineHost->ClearSlotQueues(0, clearAll);

    Slot& live = mPorts.mSlots[slot];
    Slot& loading = mPorts.mAltSlots[slot];
    if (swap)
    {
        if (live.mInstrumentId != loading.mInstrumentId)
        {
            mPorts.mMappings.UnloadSlotMappings(slot, loading.mInstrumentId == 0);
            SwapSlotWithLoadingBank(slot);
        }
        else if (slot != 0)
        {
            MoveSamplesManagerListeners(live, loading);
        }
        if (slot != 0)
        {
            // The live slot's actions go; the loading slot's take their place below.
            live.mActionSet.mActions.clear();
            live.mActionSet.mSamplesManager.reset();
            live.mActionSet.mEngineCache.reset();
        }
        // Listeners that waited for the loading bank's content now listen.
        mPorts.mNotifier->CommitPendingListeners(slot);
        // The reserved ids follow the parameter objects they name.
        mPorts.mReservedIds.ExchangeReservedIdTables(slot, true);
        std::swap(live.mInstrumentId, loading.mInstrumentId);
        std::swap(live.mInstrumentUI, loading.mInstrumentUI);
        std::swap(live.mInternalParameters, loading.mInternalParameters);
        std::swap(live.mSlotVstParameters, loading.mSlotVstParameters);
        std::swap(live.mInstrumentChanged, loading.mInstrumentChanged);
        std::swap(live.mMappingsPending, loading.mMappingsPending);
        if (slot != 0)
        {
            std::swap(live.mPreferences, loading.mPreferences);
            std::swap(live.mActionSet.mActions, loading.mActionSet.mActions);
            std::swap(live.mActionSet.mSamplesManager, loading.mActionSet.mSamplesManager);
            std::swap(live.mActionSet.mEngineCache, loading.mActionSet.mEngineCache);
            const auto* samples =
                dynamic_cast<const SlotSamplesManager*>(live.mActionSet.mSamplesManager.get());
            mPorts.mGuis.SlotSamplesManagerChanged(slot,
                                                   samples != nullptr ? samples->GetManager() : nullptr);
        }
        else
        {
            SwapContainers(mPorts.mLiveParameters, mPorts.mAltParameters);
        }
    }

    if (live.mInstrumentChanged != 0)
    {
        live.mInstrumentChanged = 0;
        if (mPorts.mEngineHost != nullptr && slot < mPorts.mEngineSlotCount)
        {
            if (!audioSwitches)
            {
                mPorts.mEngineHost->SwapActiveAndRetiring(slot);
                mPorts.mEngineHost->SwapIncomingAndActive(slot);
                mPorts.mEngineHost->LockRetiring(slot);
                mPorts.mEngineHost->ReleaseRetiredEngine(slot);
                mPorts.mEngineHost->UnlockRetiring(slot);
            }
            if (mPorts.mEngineHost->HasHandler(slot))
            {
                mPorts.mEngineHost->SetFeedbackStreamCount(
                    slot, mPorts.mEngineHost->GetEngineInfo(slot).mStreamCount,
                    static_cast<float>(mPorts.mProcessSetup.sampleRate));
                mPorts.mEngineStreams.BindEngineStreams(live.mInstrumentId, slot);
            }
        }
    }
    if (slot != 0)
    {
        if (mPorts.mEngineHost != nullptr)
            mPorts.mEngineHost->ClearSlotQueues(slot, clearAll);
        SetSlotActive(slot, live.mInstrumentId != 0);
    }
    if (live.mMappingsPending != 0)
    {
        live.mMappingsPending = 0;
        mPorts.mMappings.CommitSlotMappings(slot);
    }
}

void ControllerSlots::ApplyLoadedSlot(uint32_t part, bool swap)
{
    if (part >= IParametersModifier::kSlotCount)
        return;
    for (uint32_t slot = 0; slot < IParametersModifier::kSlotCount; ++slot)
    {
        // A whole preset brings slot 0 and the parts it prepared; a part only its own slot.
        const bool covered = part == 0 ? slot == 0 || mPreparedInLoadingBank[slot] : slot == part;
        if (!covered)
            continue;
        if (swap)
        {
            CarryOverParameters(slot);
            NoteExchangedValues(slot);
        }
        mPreparedInLoadingBank[slot] = false;
        ExchangeBanks(slot, swap);
    }
}

void ControllerSlots::NoteExchangedValues(uint32_t slot)
{
    const Slot& loading = mPorts.mAltSlots[slot];
    const bool sameInstrument = loading.mInstrumentId == mPorts.mSlots[slot].mInstrumentId;
    const SlotData live = mPorts.mSlotData.MakeSlotData(slot, 0);
    auto note = [&](BaseParameter& next)
    {
        const BaseParameter* current =
            sameInstrument ? mPorts.mParams.FindParam(next.GetId(), live) : nullptr;
        if (current == nullptr)
        {
            mPorts.mLoadChanges.NoteLoadChangedParam(next.GetId());
            return;
        }
        if (!(current->GetValue() == next.GetValue()))
            mPorts.mLoadChanges.NoteLoadChangedParam(next.GetId());
        // A title the instrument gave a parameter at run time (a macro's name, a
        // role) is no preset content: the parameter keeps it across the exchange.
        if (current->GetTitle() != next.GetTitle())
            next.SetTitle(current->GetTitle());
    };
    for (const auto& parameter : loading.mInternalParameters)
        note(*parameter);
    if (slot != 0)
    {
        for (const auto& parameter : loading.mSlotVstParameters)
            note(*parameter);
        return;
    }
    for (Steinberg::int32 i = 0; i < mPorts.mAltParameters.getParameterCount(); ++i)
        if (auto* parameter = dynamic_cast<VstParam*>(mPorts.mAltParameters.getParameterByIndex(i)))
            note(*parameter);
}

void ControllerSlots::MoveSamplesManagerListeners(Slot& from, Slot& to)
{
    // The part's views stay (same instrument): the sample loaders and the
    // missing-sample pop-up follow the manager that replaces the live one.
    auto* live = dynamic_cast<SlotSamplesManager*>(from.mActionSet.mSamplesManager.get());
    auto* loading = dynamic_cast<SlotSamplesManager*>(to.mActionSet.mSamplesManager.get());
    if (live == nullptr || loading == nullptr || live->GetManager() == nullptr ||
        loading->GetManager() == nullptr)
        return;
    live->GetManager()->HandListenersTo(*loading->GetManager());
}

void ControllerSlots::CarryOverParameters(uint32_t slot)
{
    if (slot >= IParametersModifier::kSlotCount)
        return;
    const uint32_t instrument = mPorts.mSlots[slot].mInstrumentId;
    if (instrument == 0 || mPorts.mAltSlots[slot].mInstrumentId != instrument)
        return;
    const InstrumentParamDesc* description = GetInstrumentParamDesc(instrument);
    if (description == nullptr)
        return;
    const SlotData live = mPorts.mSlotData.MakeSlotData(slot, 0);
    const SlotData loading = mPorts.mSlotData.MakeSlotData(slot, 1);
    auto pair = [&](uint32_t index)
    {
        const ParamId id = MakeParamId(slot, index);
        return std::make_pair(mPorts.mParams.FindParam(id, live), mPorts.mParams.FindParam(id, loading));
    };
    // A value that a preset loaded with the live one's value carries no news:
    // its change mark goes, so only what really changed is announced after the exchange.
    for (const uint32_t index : description->GetOptimizedLoadParams())
    {
        auto [from, to] = pair(index);
        if (from != nullptr && to != nullptr && !from->HasChangedSinceNotify() &&
            from->GetValue() == to->GetValue())
            to->SetChangedSinceNotify(false);
    }
    auto carry = [&](uint32_t index)
    {
        auto [from, to] = pair(index);
        if (from == nullptr || to == nullptr)
            return;
        ParamValue value = from->GetValue();
        to->SetValue(std::move(value), OriginCode(ChangeOrigin::kSilent), NotifyMode::Never);
        to->SetChangedSinceNotify(from->HasChangedSinceNotify());
    };
    // Values that no preset holds always follow; state-only values follow a
    // preset load but not a state restore, which brings its own.
    for (const uint32_t index : description->GetUnsavedParams())
        carry(index);
    if (!mPorts.mSettingState)
        for (const uint32_t index : description->GetStateOnlyParams())
            carry(index);
}

} // namespace Quenmar::WrapperLib
