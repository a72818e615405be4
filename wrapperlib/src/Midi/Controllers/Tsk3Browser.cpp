#include "wrapperlib/src/Midi/Controllers/Tsk3Browser.h"

#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Format.h"

#include "log/CLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <cstdio>
#include <optional>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kControllers = "controllers";
/// The category of the browser's refusals, as the keyboard's log readers know it.
constexpr const char* kControllersRefusal = "controllers ";
constexpr uint8_t kGlobalColourMessage = 0;
/// No part being loaded: the preset is loaded whole.
constexpr int kNoPartLoading = 0;
/// How an undone part swap reloads the kept preset: asynchronously, from no playlist, as a whole
/// preset file.
constexpr int kReloadAsynchronous = 1;
constexpr int kReloadOrigin = 0;
constexpr int kReloadOptions = 3;

std::string ArgbText(uint32_t colour)
{
    char text[9];
    std::snprintf(text, sizeof(text), "%08x", colour);
    return text;
}

std::string RgbText(uint32_t colour)
{
    char text[7];
    std::snprintf(text, sizeof(text), "%06X", colour & 0xffffffu);
    return text;
}
} // namespace

Tsk3Browser::Tsk3Browser(std::string name, OutputHWManager& manager)
    : MidiControllerBrowser(std::move(name), manager)
{
    RegisterOwnSlots();
}

void Tsk3Browser::RegisterOwnSlots()
{
    using Int = std::function<void(int)>;
    RegisterSlot<int>("SetKeyboardSettingsSlot", Int(
                                                     [this](int n)
                                                     {
                                                         mKeyboardSettingsColour =
                                                             IsShownPresetMulti()
                                                                 ? (n != 0 ? kPart2Colour : kPart1Colour)
                                                                 : kNeutralColour;
                                                         UpdateGlobalColor();
                                                     }));
    RegisterSlot<int>("SetEditPresetControl", Int(
                                                  [this](int n)
                                                  {
                                                      mEditPresetColour = n == 0   ? kPart1Colour
                                                                          : n == 1 ? kPart2Colour
                                                                                   : kNeutralColour;
                                                      UpdateGlobalColor();
                                                  }));
    RegisterSlot<int>("SetCurrentFilterCategory",
                      Int(
                          [this](int n)
                          {
                              if (static_cast<unsigned>(n) < static_cast<unsigned>(kFilterCategoryCount))
                                  mFilterCategory = n;
                              else
                                  CLog::GetInstance().Log(
                                      kControllersRefusal, LogLevel::Error,
                                      "[Tsk3Browser] Trying to set a filter category that does not exists. ",
                                      n);
                          }));
    RegisterSlot<int>("SplitShortcutPressed",
                      Int([this](int value) { mManager.SetSplitPointShortcut(value > 0); }));
    RegisterSlot<int, int>(
        "PartShortcutPressed",
        std::function<void(int, int)>([this](int part, int value) { PartShortcutPressed(part, value); }));
    RegisterSlot<>("EnterEditPresetState", std::function<void()>([this] { SetState(kEditPreset, false); }));
    RegisterSlot<>("EnterKeyboardSettingsState",
                   std::function<void()>([this] { SetState(kKeyboardSettings, false); }));
}

bool Tsk3Browser::IsShownPresetMulti() const
{
    return mManager.GetShownPreset().mId.IsTwoPartMulti();
}

void Tsk3Browser::SendMessage(const std::vector<uint8_t>& bytes)
{
    SendToRoot(std::string(bytes.begin(), bytes.end()));
}

void Tsk3Browser::SetState(int64_t state, bool fromHistory)
{
    if (static_cast<uint64_t>(state) >= static_cast<uint64_t>(kStateCount))
    {
        CLog::GetInstance().Log(kControllersRefusal, LogLevel::Error,
                                "[Tsk3Browser] Trying to set a state that does not exists. ", state);
        return;
    }
    CLog::GetInstance().Log(kControllers, LogLevel::Debug, "Set state ", state);
    if (state == mState)
        return;
    const int64_t old = mState;
    mState = state;
    ChangeState(old, state, fromHistory);
}

bool Tsk3Browser::AcceptsPresetUpdate() const
{
    return !(IsChangingState() && mEnteringState != kBrowsingPresets);
}

void Tsk3Browser::OnStateChanging(int64_t from, int64_t to, bool fromHistory)
{
    mEnteringState = to;
    // Back from the removal prompt returns to a part swap only when the prompt interrupted one: a
    // part kept by an earlier swap would otherwise send a prompt opened from home into that swap.
    if (to == kRemovingPart2 && from != kSwappingPart && !fromHistory)
        mSavedPart = kNoPartLoading;
    JuceQuenmarLib::PresetBrowserController* browser = mManager.GetBrowserController();
    switch (from)
    {
    case kBrowsingFilters:
        mManager.SetFilterBrowsing(false);
        if (CurrentPart() != kNoPartLoading && to != kSwappingPart)
            mManager.ResetControlledPart();
        // Leaving the filters for the presets shows the first preset they leave.
        if (to == kBrowsingPresets && !fromHistory && browser != nullptr)
            browser->LoadFirstResult();
        break;
    case kSwappingPart:
        LeaveSwappingPart(to, fromHistory);
        break;
    case kRemovingPart2:
        if (fromHistory)
        {
            mManager.SetControlledPart(mSavedPart);
            if (mSavedPart > 0)
                SetState(kSwappingPart, false);
        }
        break;
    case kKeyboardSettings:
        if (browser != nullptr)
            browser->OnHardwareKeyboardSettings(false);
        break;
    case kEditPreset:
        if (browser != nullptr)
            browser->OnHardwareEditPreset(false);
        break;
    default:
        break;
    }
    UpdateGlobalColor();
}

void Tsk3Browser::LeaveSwappingPart(int64_t to, bool fromHistory)
{
    if (to == kBrowsingFilters)
        return;
    if (to == kRemovingPart2)
        mSavedPart = CurrentPart();
    mManager.ResetControlledPart();
    if (!fromHistory || mPendingPresetPath.empty() || to == kRemovingPart2)
        return;
    // Back out of the swap: the preset as it was before it comes back.
    if (JuceQuenmarLib::PresetBrowserController* browser = mManager.GetBrowserController())
        browser->LoadPresetFromPath(kReloadAsynchronous, kReloadOrigin, mPendingPresetPath, kReloadOptions,
                                    true);
    mPendingPresetPath.clear();
}

void Tsk3Browser::SavePresetBeforeSwap()
{
    // A preset kept by an earlier swap that was never undone belongs to that swap: undoing this
    // one must not bring it back over the edits made since.
    mPendingPresetPath.clear();
    JuceQuenmarLib::PresetManager* presets = mManager.GetPresetManager();
    if (CurrentPart() == kNoPartLoading || presets == nullptr)
        return;
    if (!presets->SaveCurrentPresetToTmp(mPendingPresetPath))
    {
        mPendingPresetPath.clear();
        CLog::GetInstance().Log(kControllers, LogLevel::Error,
                                "[Tsk3Browser] The preset could not be kept before the part swap: undoing "
                                "the swap will not bring it back.");
    }
}

std::optional<uint32_t> Tsk3Browser::PartColour(int part)
{
    if (part == 1)
        return kPart1Colour;
    if (part == 2)
        return kPart2Colour;
    return std::nullopt;
}

int Tsk3Browser::CurrentPart() const
{
    return mManager.GetLoadingPart().value_or(kNoPartLoading);
}

void Tsk3Browser::OnStateEntered(int64_t to)
{
    JuceQuenmarLib::PresetBrowserController* browser = mManager.GetBrowserController();
    switch (to)
    {
    case kBrowsingPresets:
        mManager.ShowPresetAgain();
        break;
    case kBrowsingFilters:
        // The filter page shows the value last chosen in the category while it is set.
        mManager.SetFilterRestoreRequested(true);
        mManager.SetFilterBrowsing(true);
        mManager.SetFilterCategory(mFilterCategory);
        mManager.SetFilterRestoreRequested(false);
        break;
    case kSwappingPart:
        SavePresetBeforeSwap();
        break;
    case kKeyboardSettings:
        if (browser != nullptr)
            browser->OnHardwareKeyboardSettings(true);
        break;
    case kEditPreset:
        if (browser != nullptr)
            browser->OnHardwareEditPreset(true);
        break;
    default:
        break;
    }
    mEnteringState = kStateCount;
    UpdateGlobalColor();
}

void Tsk3Browser::UpdateGlobalColor()
{
    uint32_t colour = mSlotColour;
    if (mState == kBrowsingFilters)
        colour = PartColour(CurrentPart()).value_or(kNeutralColour);
    else if (mState == kKeyboardSettings)
        colour = mKeyboardSettingsColour;
    else if (mState == kEditPreset)
        colour = mEditPresetColour;
    if (colour == mLastSentColour)
        return;
    mLastSentColour = colour;
    CLog::GetInstance().Log(kControllers, LogLevel::Debug, "Set global color: ", RgbText(colour));
    SendMessage(Tsk3Format::Message(kGlobalColourMessage).Set(0, Tsk3Format::Colour{colour}).Serialize());
}

void Tsk3Browser::OnControlledSlotChanged(int slot)
{
    const bool multi = IsShownPresetMulti();
    int emitted = slot;
    if (const std::optional<uint32_t> loading = PartColour(CurrentPart()))
    {
        // The part being loaded lights the keyboard whatever the controlled slot.
        mSlotColour = *loading;
    }
    else if (mManager.IsBrowsing())
    {
        mSlotColour = kNoColour;
        emitted = 0;
    }
    else if (!multi || slot == 0)
    {
        mSlotColour = kNeutralColour;
    }
    else if (const std::optional<uint32_t> controlled = PartColour(slot))
    {
        mSlotColour = *controlled;
    }
    else
    {
        CLog::GetInstance().Log(kControllersRefusal, LogLevel::Error, "[Tsk3Browser] Slot does not exist ",
                                slot);
    }
    UpdateGlobalColor();
    mControlledSlotChanged(emitted);
    mControlledSlotColorChanged(
        ArgbText(multi && slot != 0 ? (slot == 1 ? kPart1Colour : kPart2Colour) : kNeutralColour));
}

uint32_t Tsk3Browser::GetColor(int kind) const
{
    return kind == 1 ? kPart1Colour : kind == 2 ? kPart2Colour : kNeutralColour;
}

void Tsk3Browser::SetHotswappedSlot(int slot)
{
    mManager.SetControlledPart(slot);
    if (slot > 0)
        SetState(kSwappingPart, false);
}

void Tsk3Browser::OnPresetInfo(const JuceQuenmarLib::PresetDataId& preset)
{
    (void)preset;
    mKeyboardSettingsColour = IsShownPresetMulti() ? kPart1Colour : kNeutralColour;
    UpdateGlobalColor();
}

void Tsk3Browser::RefreshController(bool force)
{
    if (!force && !IsChangingState())
        return;
    for (int type = 1; type <= kKeyboardButtonCount; ++type)
        SendMessage(Tsk3Format::Message(static_cast<uint8_t>(type)).Set(0, Tsk3Format::Byte{0}).Serialize());
}

bool Tsk3Browser::HandleControllerEvent(const ControllerEvent& event)
{
    if (mState == kRemovingPart2 && (event.mKind == ControllerEvent::Kind::EncoderClick ||
                                     event.mKind == ControllerEvent::Kind::EncoderTurn))
    {
        if (event.mKind == ControllerEvent::Kind::EncoderClick && !event.mFlag)
        {
            mManager.RemoveSlotOnCurrentPreset(2);
            SetState(kBrowsingPresets, false);
        }
        return true;
    }
    if (event.mKind == ControllerEvent::Kind::SoftConnect)
    {
        RefreshController(true);
        Display(true);
        return true;
    }
    return false;
}

void Tsk3Browser::PartShortcutPressed(int part, int value)
{
    if (!mManager.IsTsk3Keyboard())
        return;
    mManager.SetPartShortcut(value > 0);
    if (static_cast<unsigned>(part) <= 1u)
        mManager.SetTransposePart(part);
    mManager.UpdateTransposeLEDs();
}

} // namespace Quenmar::WrapperLib
