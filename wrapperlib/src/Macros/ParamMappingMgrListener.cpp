// The mapping manager as a listener of the GUI's and the hardware's control
// parameters: mapping mode, the controller model, the current slot, the macro
// being edited, MIDI learn and the three hardware part buttons.

#include "wrapperlib/src/Macros/IMacroPanelView.h"
#include "wrapperlib/src/Macros/IMappingSelector.h"
#include "wrapperlib/src/Macros/MappingParamNames.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Preset/IPresetManager.h"
#include "log/CLog.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kMidiLearnMode = "MIDI Assign";
using MappingParamNames::kMidiLearnTarget;
constexpr const char* kControllerName = "MidiControllerName";
constexpr const char* kMappingMode = "MapAssignModeOn";
using MappingParamNames::kAssignTarget;
using MappingParamNames::kControllerTab;
using MappingParamNames::kMacroEdited;
/// The first of the three part-select buttons; the other two follow it.
constexpr const char* kFirstPartButton = "ControllerTabSelect1";
constexpr uint32_t kPartButtons = 3;
/// "MapControllerTab" holds slot x 1/3 (slot x 1/2 when the hardware wrote it).
constexpr float kTabSlots = 3.0f;
constexpr float kHardwareTabStep = 0.5f;
constexpr float kPressed = 1.0f;
constexpr float kReleased = 0.0f;
} // namespace

void ParamMappingMgr::ListenToControlParams()
{
    StopListeningToControlParams();
    if (mController == nullptr)
        return;
    std::vector<ParamId> ids;
    for (const char* name :
         {kMidiLearnMode, kControllerName, kMappingMode, kControllerTab, kMacroEdited, kAssignTarget})
        if (const std::optional<ParamId> id = SlotZeroParam(name))
            ids.push_back(*id);
    if (const std::optional<ParamId> first = SlotZeroParam(kFirstPartButton))
        for (uint32_t part = 0; part < kPartButtons; ++part)
            ids.push_back(*first + part);
    for (const ParamId id : ids)
    {
        try
        {
            mController->AddParamListener(id, this, false);
            mControlParams.push_back(id);
        }
        catch (const std::exception& error)
        {
            Log().Log("parameters", LogLevel::Error, "ParamMappingMgr: cannot listen to parameter ", id, ": ",
                      error.what());
        }
    }
}

void ParamMappingMgr::StopListeningToControlParams()
{
    if (mController != nullptr)
        for (const ParamId id : mControlParams)
            mController->UnregisterController(id, this);
    mControlParams.clear();
}

void ParamMappingMgr::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    // The manager's own writes come back here: never feed them into it again.
    if (origin == OriginCode(ChangeOrigin::kNotifyOnly) || origin == OriginCode(ChangeOrigin::kMapping))
        return;
    const std::string& name = Descriptor(id).mName;
    if (name == kControllerName)
    {
        if (origin == OriginCode(ChangeOrigin::kPreset) || mSuspended)
            return;
        struct Reload
        {
            bool& flag;
            explicit Reload(bool& f) : flag(f) { flag = true; }
            ~Reload() { flag = false; }
        } reload(mControllerReloadRunning);
        LoadSlotMappings(0);
        return;
    }
    if (name == kMappingMode)
    {
        OnMappingModeChanged(value);
        return;
    }
    if (name == kMacroEdited && origin > OriginCode(ChangeOrigin::kOneShot))
    {
        SetCurrentMapAssignTarget(-1);
        if (mMacroPanelView != nullptr && mMacroPanelView->IsPanelOpen())
            mMacroPanelView->RefreshRows();
    }
    if (name == kMidiLearnMode)
    {
        OnMidiLearnChanged(value);
        return;
    }
    if (name == kControllerTab)
    {
        OnControllerTabChanged(value, origin);
        return;
    }
    if (const std::optional<ParamId> first = SlotZeroParam(kFirstPartButton);
        first && id >= *first && id < *first + kPartButtons)
        OnPartButtonChanged(id - *first, value);
}

void ParamMappingMgr::OnMappingModeChanged(const ParamValue& value)
{
    const bool on = value.IsFloat() && value.GetFloat() > 0.0f;
    if (on)
    {
        // Mapping mode and MIDI learn exclude each other.
        if (const std::optional<ParamId> learn = SlotZeroParam(kMidiLearnMode))
            Write(OriginCode(ChangeOrigin::kProgram), *learn, 0.0f);
        if (const std::optional<ParamId> learnTarget = SlotZeroParam(kMidiLearnTarget))
            Write(OriginCode(ChangeOrigin::kProgram), *learnTarget, -1.0f);
        SelectControlForAssignment(-1);
    }
    mMappingInProgress = on;
    // While mapping mode lasts every selector of the current part shows as
    // defined (any of them may take a target); afterwards each shows its own state.
    if (mCurrentSlot > 2)
        return;
    for (const auto& [id, selectors] : mActiveTables[mCurrentSlot].mSelectors)
        for (IMappingSelector* selector : selectors)
            if (selector != nullptr)
                selector->SignalDefinedState(on || selector->IsDefined());
}

void ParamMappingMgr::OnMidiLearnChanged(const ParamValue& value)
{
    if (value.IsFloat() && value.GetFloat() > 0.0f)
        SetMappingActive(false);
    if (mMacroPanelView != nullptr)
        mMacroPanelView->UpdateMacroKnobs();
}

void ParamMappingMgr::OnControllerTabChanged(const ParamValue& value, int origin)
{
    if (origin == OriginCode(ChangeOrigin::kPreset) || mSuspended || !value.IsFloat())
        return;
    if (origin == OriginCode(ChangeOrigin::kMidiLearn))
    {
        // The hardware's part button 0 drives the split point.
        const bool held = value.GetFloat() > kHardwareTabStep;
        SetSplitPointMode(held);
        mHeldParts[0] = held;
        return;
    }
    const uint32_t slot =
        static_cast<uint32_t>(std::clamp(static_cast<int>(std::trunc(value.GetFloat() * kTabSlots)), 0, 2));
    if (slot == mCurrentSlot)
        return;
    mCurrentSlot = slot;
    mLoadingSlot = slot;
    const bool presetLoading = mController != nullptr && mController->GetFrontEndState().applyingPreset;
    if (!presetLoading)
        LoadCurrentSlot(OriginCode(ChangeOrigin::kProgram), slot);
    if (mPresetManager == nullptr)
        Log().Log("gui", LogLevel::Error, JuceQuenmarLib::IPresetManager::kNoBrowserControllerText);
    if (mMacroPanelView != nullptr && mMacroPanelView->IsPanelOpen())
        mMacroPanelView->RefreshRows();
    SetMappingActive(false);
    if (mController != nullptr)
        mController->ShowCurrentPartOnHardware();
}

void ParamMappingMgr::OnPartButtonChanged(uint32_t part, const ParamValue& value)
{
    const std::optional<ParamId> tab = SlotZeroParam(kControllerTab);
    if (!tab || !value.IsFloat() || part >= kPartButtons)
        return;
    auto writeTabAgain = [this, &tab] { Write(OriginCode(ChangeOrigin::kProgram), *tab, ValueOf(*tab)); };
    if (mMappingInProgress)
    {
        Log().Log("gui", LogLevel::Warning, "Cannot process hw event to select slot : mapping in progress");
        writeTabAgain();
        return;
    }
    const float state = value.GetFloat();
    if (state == kPressed)
    {
        mHeldParts[part] = true;
        SetSplitPointMode(true);
        if (mHeldParts[1] && mHeldParts[2])
            mBothPartButtonsHeld = true;
    }
    else if (state == kReleased)
    {
        // A release of a button that is not held changes nothing at all.
        if (!mHeldParts[part])
            return;
        mHeldParts[part] = false;
        SetSplitPointMode(false);
        mPendingSelection.clear();
        if (!mBothPartButtonsHeld && !mPartButtonConsumed)
        {
            SelectSlotFromHardware(mCurrentSlot, static_cast<int>(part));
        }
        else if (std::none_of(mHeldParts.begin(), mHeldParts.end(), [](bool held) { return held; }))
        {
            mBothPartButtonsHeld = false;
            mPartButtonConsumed = false;
        }
    }
    writeTabAgain();
}

bool ParamMappingMgr::SelectSlotFromHardware(uint32_t currentSlot, int index)
{
    if (!SlotZeroParam(kControllerTab))
        return false;
    mHardwareSelectPending = true;
    if (mPresetManager == nullptr)
        Log().Log("gui", LogLevel::Error, JuceQuenmarLib::IPresetManager::kNoBrowserControllerText);
    // The preset browser of this product selects parts itself and refuses
    // every selection asked from the hardware.
    (void)currentSlot;
    (void)index;
    mHardwareSelectPending = false;
    return false;
}

void ParamMappingMgr::OnMappingParamEdited(ParamId id)
{
    const PublishScope publish(*this);
    for (SlotMappingTable& table : mActiveTables)
    {
        const auto found = table.mMappingParamIndex.find(id);
        if (found == table.mMappingParamIndex.end())
            continue;
        const MappingParamLocation& where = found->second;
        const auto family = table.mFamilies.find(where.mFamily);
        if (family == table.mFamilies.end() || where.mEntry >= family->second.mTargets.size())
            continue;
        FamilyMappings& mappings = family->second;
        const int32_t slot =
            mappings.mDestSlot == -1 ? static_cast<int32_t>(where.mSlot) : mappings.mDestSlot;
        const int32_t target = GetMappedParamId(id, slot);
        mappings.mTargets[where.mEntry] = target == -1 ? kInvalidParamId : static_cast<ParamId>(target);
        if (target != -1)
        {
            table.mListened.insert(static_cast<ParamId>(target));
            NoteExtraName(where.mFamily, mappings, static_cast<ParamId>(target));
        }
    }
}

void ParamMappingMgr::NoteExtraName(const std::string& familyName, FamilyMappings& family, ParamId target)
{
    const MappingFamilyConfig* config = FindConfig(familyName);
    if (config == nullptr || target == kInvalidParamId || family.mType == MappingType::BuiltIn)
        return;
    unsigned page = 0;
    try
    {
        page = GetCurrentMappingPage(static_cast<int>(config->mType));
    }
    catch (const std::out_of_range&)
    {
        return;
    }
    const std::string& name = Descriptor(target).mName;
    if (name.empty() || page >= config->mPages.size())
        return;
    const std::vector<DefaultParam>& destinations = config->mPages[page];
    const bool configured =
        std::any_of(destinations.begin(), destinations.end(),
                    [&name](const DefaultParam& destination) { return destination.mName == name; });
    if (!configured)
        family.mExtraNames.insert(name);
}

} // namespace Quenmar::WrapperLib
