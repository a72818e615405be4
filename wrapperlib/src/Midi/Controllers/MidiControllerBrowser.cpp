#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"

#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"

#include "log/CLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kControllers = "controllers";
/// "MapControllerTab" spans three parts over 0..1.
constexpr float kControlledSlotSpan = 3.0f;
constexpr int kLastSlot = 2;
constexpr const char* kSecondPartText = "PART 2";
constexpr const char* kAddSecondPartText = "ADD P2";

std::string Identify(const void* object)
{
    std::ostringstream text;
    text << object;
    return text.str();
}
} // namespace

MidiControllerBrowser::MidiControllerBrowser(std::string name, OutputHWManager& manager)
    : SysexComponent(std::move(name)), mManager(manager)
{
    CLog::GetInstance().Log(kControllers, LogLevel::Info, "[OutputHWManager] inBrowser ", Identify(this));
    mManager.SetControllerBrowser(this);
    RegisterSignals();
    RegisterSlots();
    // The manager's display road is the Hardware Display writer: it cuts the message to the
    // parameter's size.
    mMessageSignal.connect([this](const std::string& message) { mManager.SendDisplayText(message, false); });
}

MidiControllerBrowser::~MidiControllerBrowser()
{
    EndConnections();
    // The manager never keeps a browser that is gone.
    if (mManager.GetControllerBrowser() == this)
        mManager.SetControllerBrowser(nullptr);
}

void MidiControllerBrowser::RegisterSignals()
{
    RegisterSignal("StateChanged", &mStateChanged);
    RegisterSignal("LikeChanged", &mLikeChanged);
    RegisterSignal("ShowSlotControls", &mShowSlotControls);
    RegisterSignal("ControlledSlotChanged", &mControlledSlotChanged);
    RegisterSignal("ControlledSlotColorChanged", &mControlledSlotColorChanged);
    RegisterSignal("HotswappedSlotChanged", &mHotswappedSlotChanged);
    RegisterSignal("LoadedPresetName", &mLoadedPresetName);
    RegisterSignal("IsCurrentPresetHighlighted", &mIsCurrentPresetHighlighted);
    RegisterSignal("PresetMultiChanged", &mPresetMultiChanged);
    RegisterSignal("LikedModeChanged", &mLikedModeChanged);
    RegisterSignal("RefreshFilters", &mRefreshFilters);
    RegisterSignal("SetTextForAddOrReplaceSlot", &mTextForAddOrReplaceSlot);
    RegisterSignal("SetTextAddPartButton", &mTextAddPartButton);
}

void MidiControllerBrowser::RegisterSlots()
{
    using Void = std::function<void()>;
    using Int = std::function<void(int)>;
    RegisterSlot<>("UndoState", Void([this] { GoBack(); }));
    RegisterSlot<int>("ChangeState", Int([this](int state) { SetState(state, false); }));
    RegisterSlot<>("SelectNextPreset", Void([this] { mManager.BrowsePresetRelative(1, 0.0f, true); }));
    RegisterSlot<>("SelectPreviousPreset", Void([this] { mManager.BrowsePresetRelative(-1, 0.0f, true); }));
    RegisterSlot<>("OpenTypesFilter", Void([this] { mManager.SetFilterCategory(0); }));
    RegisterSlot<>("OpenInstrumentsFilter", Void([this] { mManager.SetFilterCategory(3); }));
    RegisterSlot<>("OpenGenresFilter", Void([this] { mManager.SetFilterCategory(1); }));
    RegisterSlot<>("OpenBanksFilter", Void([this] { mManager.SetFilterCategory(2); }));
    RegisterSlot<int>("SetLikedFilter", Int([this](int value) { SetLikedFilter(value); }));
    RegisterSlot<>("LikeHighlightedPreset", Void([this] { LikeHighlightedPreset(); }));
    RegisterSlot<int>("SetControlledSlot", Int(
                                               [this](int slot)
                                               {
                                                   mManager.EndPartEdit(slot);
                                                   OnControlledSlotChanged(slot);
                                               }));
    RegisterSlot<int>("SetHotswappedSlot", Int([this](int slot) { SetHotswappedSlot(slot); }));
    RegisterSlot<int>("RemoveInstrumentFromSlot", Int([this](int slot) { RemoveInstrumentFromSlot(slot); }));
    RegisterSlot<>("ValidateHighlightedPreset", Void([this] { mManager.OnValidatePresetControl(0); }));
}

bool MidiControllerBrowser::HandleControllerEvent(const ControllerEvent& event)
{
    if (event.mKind != ControllerEvent::Kind::SoftConnect)
        return false;
    RefreshController(true);
    Display(true);
    return true;
}

void MidiControllerBrowser::SendToRoot(const std::string& message)
{
    mMessageSignal(message);
}

void MidiControllerBrowser::SetHotswappedSlot(int slot)
{
    mManager.SetControlledPart(slot);
}

void MidiControllerBrowser::RemoveInstrumentFromSlot(int slot)
{
    mManager.RemoveSlotOnCurrentPreset(slot);
}

void MidiControllerBrowser::ChangeState(int64_t from, int64_t to, bool fromHistory)
{
    if (from == to)
        return;
    if (!mNavigatingBack)
    {
        if (to == 0)
            mHistory.clear();
        else
            mHistory.push_back(from);
    }
    mInStateChange = true;
    OnStateChanging(from, to, fromHistory);
    OnStateEntered(to);
    mInStateChange = false;
    mStateChanged(static_cast<int>(to));
}

bool MidiControllerBrowser::GoBack()
{
    if (GetState() == 0)
    {
        if (mManager.IsBrowsing())
            mManager.ShowCurrentPreset(false);
        else
            mManager.SendSoftConnect(false);
        return true;
    }
    if (mHistory.empty())
        return false;
    const int64_t state = mHistory.back();
    mHistory.pop_back();
    mNavigatingBack = true;
    SetState(state, true);
    mNavigatingBack = false;
    return true;
}

void MidiControllerBrowser::UpdateFromPreset(const JuceQuenmarLib::PresetDataId& preset)
{
    mPresetUpdatedSignal();
    mLikeChanged(preset.mIsFavorite ? 1 : 0);
    const bool browsing = mManager.IsBrowsing();
    mIsCurrentPresetHighlighted(browsing ? 1 : 0);
    JuceQuenmarLib::PresetManager* presets = mManager.GetPresetManager();
    mLoadedPresetName(presets != nullptr ? presets->GetCurrentPreset().mId.mName : std::string());
    const bool multi = preset.IsTwoPartMulti();
    mPresetMultiChanged(multi ? 1 : 0);
    UpdateAddPartText();
    const float tab = presets != nullptr ? presets->GetMapControllerTab() : 0.0f;
    OnControlledSlotChanged(
        std::clamp(static_cast<int>(std::trunc(tab * kControlledSlotSpan)), 0, kLastSlot));
    OnPresetInfo(preset);
    mShowSlotControls(multi && !browsing ? 1 : 0);
    if (!mInStateChange)
        Display(true);
}

void MidiControllerBrowser::UpdateAddPartText()
{
    // Before the preset browser exists no part can be being loaded.
    if (mManager.GetBrowserController() == nullptr || mManager.GetLoadingPart().value_or(0) == 0)
        return;
    JuceQuenmarLib::PresetManager* presets = mManager.GetPresetManager();
    const bool hasSecondPart =
        presets != nullptr &&
        presets->GetCurrentPreset().mId.mInstrumentId == JuceQuenmarLib::kMultiHostInstrumentId &&
        presets->GetCurrentPreset().mId.mInstrumentPart2 != 0;
    mTextAddPartButton(hasSecondPart ? kSecondPartText : kAddSecondPartText);
}

void MidiControllerBrowser::SetLikedFilter(int value)
{
    JuceQuenmarLib::PresetBrowserController* browser = mManager.GetBrowserController();
    JuceQuenmarLib::IPresetBrowserPanel* panel = browser != nullptr ? browser->GetBrowserPanel() : nullptr;
    if (panel == nullptr)
        return;
    if (value > 0)
    {
        panel->OpenGuiPage("OpenGuiPageLiked");
        return;
    }
    panel->SwitchToFilterPane();
}

void MidiControllerBrowser::LikeHighlightedPreset()
{
    // The highlighted preset is liked as the plug-in controller likes it: the keyboard then shows
    // its new mark.
    if (mManager.IsBrowsing())
    {
        mManager.ToggleCurrentPresetLike();
        return;
    }
    // Before the preset browser exists there is nothing to like.
    if (JuceQuenmarLib::PresetBrowserController* browser = mManager.GetBrowserController())
        browser->SetCurrentPresetFavorite(!mManager.GetShownPreset().mId.mIsFavorite);
}

} // namespace Quenmar::WrapperLib
