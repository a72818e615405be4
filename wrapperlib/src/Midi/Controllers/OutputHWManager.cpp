#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"

#include "wrapperlib/src/Midi/ControllerDefinition.h"
#include "wrapperlib/src/Midi/ControllersFolder.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/SysexUIBuilder.h"
#include "wrapperlib/src/Midi/Controllers/Tskm3Browser.h"
#include "wrapperlib/src/Midi/HardwareOutput/KeyboardModel.h"
#include "wrapperlib/src/Midi/HardwareOutput/ScreenPayload.h"

#include "log/CLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kControllers = "controllers";
/// The characteristic type the keyboard's genre category browses.
constexpr const char* kGenresCategory = "Genres";
constexpr const char* kBrowseToLoad = "Browse to load";
constexpr const char* kPresetLabel = "Preset";
constexpr const char* kPartLabel = "Part";
constexpr const char* kReplaceLabel = "Replace";
/// A keyboard's screen description: "<controllers>/browser/<name>-generated.xml".
constexpr const char* kBrowserFolder = "browser";
constexpr const char* kDescriptionSuffix = "-generated.xml";
/// Instrument ids from here on have no name on the keyboard.
constexpr int32_t kFirstUnnamedInstrument = 105;
/// A load made before the call returns, not on the loader's worker.
constexpr int kLoadNow = 0;
} // namespace

OutputHWManager::OutputHWManager(HardwareFrontEnd frontEnd) : mFrontEnd(std::move(frontEnd))
{
    if (JuceQuenmarLib::PresetManager* presets = Presets())
        mShownPreset = presets->GetCurrentPreset();
    mTskm3Browser = std::make_unique<Tskm3Browser>(*this);
}

OutputHWManager::~OutputHWManager()
{
    // Nothing is sent to the keyboard: the timers only stop.
    stopTimer(kPopupEnd);
    stopTimer(kLikedEnd);
    stopTimer(kScreenThrottle);
    stopTimer(kLedRefresh);
    stopTimer(kBrowseLoad);
    stopTimer(kPopupRefresh);
    stopTimer(kPopupRefreshAgain);
    stopTimer(kTooltipWait);
    stopTimer(kPopupLock);
    DropBrowserTree();
}

void OutputHWManager::DropBrowserTree()
{
    mBrowser = nullptr;
    mShared.reset();
    mRoot.reset();
}

// ---- The controller browser ----------------------------------------------------------------------

bool OutputHWManager::BuildSysexBrowser(const std::string& controllerName, bool force)
{
    std::string name = controllerName;
    if (force && mRoot != nullptr)
        name = mRoot->GetName();
    if (mRoot != nullptr && mRoot->GetName() == name && !force)
        return true;
    mBrowser = nullptr;
    const std::string relative =
        (GetControllersFolderPath() / kBrowserFolder / (name + kDescriptionSuffix)).generic_string();
    const std::string path = mFrontEnd.mFindResource ? mFrontEnd.mFindResource(relative) : std::string();
    if (path.empty())
    {
        DropBrowserTree();
        return true;
    }
    mShared.reset();
    mRoot = std::make_unique<SysexComponent>(name);
    mShared = std::make_unique<SysexShared>(this, *mRoot);
    mShared->SetParamIdResolver([this](const std::string&, const std::string& paramName, bool&)
                                { return static_cast<int>(FindParam(paramName)); });
    if (mCreatorRows)
        mCreatorRows(*mShared);
    const bool built = SysexUIBuilder::BuildSysexBrowserFromFile(*mShared, path);
    if (built && mBrowser != nullptr)
        return true;
    if (built)
        CLog::GetInstance().Log(kControllers, LogLevel::Error, ": Midi Controller Browser not created");
    DropBrowserTree();
    return false;
}

bool OutputHWManager::DispatchControllerEvent(const ControllerEvent& event)
{
    return mBrowser != nullptr && mBrowser->DispatchControllerEvent(event);
}

void OutputHWManager::SetLikedMode(bool liked)
{
    if (mBrowser != nullptr)
        mBrowser->mLikedModeChanged(liked ? 1 : 0);
}

void OutputHWManager::EmitRefreshFilters()
{
    if (mBrowser != nullptr)
        mBrowser->mRefreshFilters();
}

void OutputHWManager::RefreshHardware(bool force)
{
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    if (browser == nullptr)
        return;
    if (browser->IsHardwareBrowsing())
    {
        // A rebuild in the middle of a filter walk leaves the walk on the screen: it is shown again
        // only while a hand is on the preset steps or the preset button, which are walking it.
        using JuceQuenmarLib::HardwareButton;
        const bool walking = browser->IsHardwareButtonHeld(HardwareButton::kPrevious) ||
                             browser->IsHardwareButtonHeld(HardwareButton::kNext) ||
                             browser->IsHardwareButtonHeld(HardwareButton::kValidate);
        if (!walking)
            return;
        const JuceQuenmarLib::HardwareBrowseDisplay item = browser->GetHardwareBrowseDisplay();
        if (!item.mItem.empty() && !item.mCategory.empty())
            ShowFilterItem(item);
        return;
    }
    if (mBrowser != nullptr)
        mBrowser->RefreshController(force);
    // While a part is being loaded the keyboard stays where it chooses that part.
    ShowCurrentPreset(GetLoadingPart().value_or(0) == 0);
}

// ---- Parts ---------------------------------------------------------------------------------------

void OutputHWManager::OnValidatePresetControl(int32_t pressed)
{
    if (mFrontEnd.mValidatePreset)
        mFrontEnd.mValidatePreset(pressed);
}

bool OutputHWManager::EndPartEdit(int32_t part)
{
    // The preset browser keeps no part edit of its own: the edit simply ends.
    (void)part;
    return true;
}

void OutputHWManager::SetControlledPart(int32_t part)
{
    if (mFrontEnd.mPartControlEnabled && mFrontEnd.mPartControlEnabled() && mFrontEnd.mSelectHardwareSlot)
        mFrontEnd.mSelectHardwareSlot(part);
}

// ---- Front-end answers ------------------------------------------------------------------------

std::string OutputHWManager::ControllerName() const
{
    return mFrontEnd.mControllerName ? mFrontEnd.mControllerName() : std::string();
}

int32_t OutputHWManager::FindParam(const std::string& name) const
{
    return mFrontEnd.mFindParam ? mFrontEnd.mFindParam(name) : -1;
}

size_t OutputHWManager::ValueTextCount(int32_t id) const
{
    return mFrontEnd.mValueTexts ? mFrontEnd.mValueTexts(id).size() : 0;
}

void OutputHWManager::SetFloat(int32_t id, float value) const
{
    if (id != kNoParam && mFrontEnd.mSetParam)
        mFrontEnd.mSetParam(id, ParamValue(value));
}

JuceQuenmarLib::PresetManager* OutputHWManager::Presets() const
{
    return mFrontEnd.mPresetManager ? mFrontEnd.mPresetManager() : nullptr;
}

JuceQuenmarLib::PresetBrowserController* OutputHWManager::BrowserController() const
{
    JuceQuenmarLib::PresetManager* presets = Presets();
    return presets != nullptr ? presets->GetPresetBrowserController() : nullptr;
}

std::string OutputHWManager::GetPresetInstrumentName(const JuceQuenmarLib::PresetData& preset) const
{
    const int32_t part = GetLoadingPart().value_or(0);
    int32_t instrumentId = preset.mId.mInstrumentId;
    if (part != 0)
    {
        if (preset.mChildren.size() < static_cast<size_t>(part))
            return {};
        instrumentId = preset.mChildren[static_cast<size_t>(part - 1)].mInstrumentId;
    }
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    if (browser == nullptr || instrumentId <= 0 || instrumentId >= kFirstUnnamedInstrument)
        return {};
    return browser->GetInstrumentDisplayName(static_cast<unsigned>(instrumentId));
}

std::string OutputHWManager::GetCategoryLine(const JuceQuenmarLib::PresetDataId& id)
{
    return id.mSubtype.empty() ? id.mType : id.mSubtype;
}

void OutputHWManager::Guarded(const char* where, const std::function<void()>& body)
{
    try
    {
        body();
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log(kControllers, LogLevel::Error, "OutputHWManager ", where, ": ", error.what());
    }
}

// ---- Which keyboard ----------------------------------------------------------------------------

bool OutputHWManager::IsTskm3Keyboard() const
{
    return HardwareOutput::RecogniseKeyboard(ControllerName()) ==
           HardwareOutput::KeyboardModel::CompactThirdGeneration;
}

bool OutputHWManager::IsPocketra3Keyboard() const
{
    return HardwareOutput::RecogniseKeyboard(ControllerName()) ==
           HardwareOutput::KeyboardModel::SmallThirdGeneration;
}

bool OutputHWManager::IsTsk3Keyboard() const
{
    return HardwareOutput::RecogniseKeyboard(ControllerName()) ==
           HardwareOutput::KeyboardModel::ThirdGeneration;
}

bool OutputHWManager::CanSelectFilteringMode() const
{
    return mFrontEnd.mControllerFlags &&
           (mFrontEnd.mControllerFlags() & ControllerFlags::kCanSelectFilteringMode) != 0;
}

// ---- The display parameter road ----------------------------------------------------------------

void OutputHWManager::SendDisplayText(const std::string& payload, bool remember)
{
    const int32_t id = FindParam(kDisplayParam);
    if (id == kNoParam)
        return;
    if (remember && &payload != &mLastDisplayText)
        mLastDisplayText = payload;
    const size_t limit = mFrontEnd.mMaxDataLength ? mFrontEnd.mMaxDataLength(id) : payload.size();
    const size_t length = std::min(payload.size(), limit);
    if (mFrontEnd.mSetParam)
        mFrontEnd.mSetParam(id, ParamValue(payload.data(), length));
}

void OutputHWManager::QueueScreen(const std::string& fields, const std::string& header,
                                  const std::string& buttons)
{
    mScreenPayload = {fields, header, buttons};
    if (isTimerRunning(kScreenThrottle))
    {
        mScreenPending = true;
        return;
    }
    SendQueuedScreen();
    startTimer(kScreenThrottle, kShortPeriodMs);
}

void OutputHWManager::SendQueuedScreen()
{
    for (const std::string& payload : mScreenPayload)
        if (!payload.empty())
            SendDisplayText(payload, false);
}

// ---- Soft connect and buttons ------------------------------------------------------------------

void OutputHWManager::OnSoftConnect()
{
    CLog::GetInstance().Log(kControllers, LogLevel::Debug, "Received soft connect event");
    SendSoftConnect(true);
    DispatchControllerEvent(ControllerEvent::SoftConnect());
}

void OutputHWManager::SendSoftConnect(bool active)
{
    CLog::GetInstance().Log(kControllers, LogLevel::Debug, "active=", active ? 1 : 0);
    const int32_t id = FindParam(kSendSoftConnectParam);
    if (id == kNoParam)
        return;
    SetFloat(id, active ? 1.0f : 0.0f);
    if (active || (mFrontEnd.mIsStandaloneHost && mFrontEnd.mIsStandaloneHost()))
        return;
    IMidiOutputPort* port = mFrontEnd.mOutputPort ? mFrontEnd.mOutputPort() : nullptr;
    if (port != nullptr && !port->CanSpeak())
        port->SendSoftDisconnect();
}

void OutputHWManager::OnBackButton(int32_t pressed)
{
    // Only a controller browser handles the back button.
    DispatchControllerEvent(ControllerEvent::BackButton(pressed));
}

void OutputHWManager::OnScreenButton(int32_t button, bool pressed)
{
    Guarded("screen button",
            [&]
            {
                if (DispatchControllerEvent(ControllerEvent::ScreenButton(button, pressed)))
                    return;
                // Without a controller browser only the compact keyboard's own browsing handles them.
                if (!IsTskm3Keyboard())
                    return;
                mTskm3Browser->OnButton(button, pressed);
                const auto& buttons = mTskm3Browser->GetButtons();
                const int32_t led = button >= 0 && static_cast<size_t>(button) < buttons.size()
                                        ? buttons[static_cast<size_t>(button)].mLedState
                                        : Tskm3Browser::kLedOff;
                // A lit button shows highlighted while it is held.
                SetHardwareScreenButtonLEDState(
                    button, pressed && led != Tskm3Browser::kLedOff ? Tskm3Browser::kLedHighlighted : led);
            });
}

// ---- Presets -------------------------------------------------------------------------------------

namespace
{
/// Whether two presets are one for the keyboard: same name, sound pack and instrument.
bool PresetIdsDiffer(const JuceQuenmarLib::PresetDataId& a, const JuceQuenmarLib::PresetDataId& b)
{
    return a.mName != b.mName || a.mPack != b.mPack || a.mInstrumentId != b.mInstrumentId;
}
} // namespace

bool OutputHWManager::IsShownPresetBrowsed(const JuceQuenmarLib::PresetData& loaded) const
{
    const JuceQuenmarLib::PresetDataId& shown = mShownPreset.mId;
    const JuceQuenmarLib::PresetDataId& id = loaded.mId;
    const int32_t part = GetLoadingPart().value_or(0);
    if (part != 0 && loaded.mChildren.size() >= static_cast<size_t>(part))
        return PresetIdsDiffer(shown, loaded.mChildren[static_cast<size_t>(part - 1)]);
    bool browsing = false;
    if (id.mInstrumentId != JuceQuenmarLib::kMultiHostInstrumentId || id.IsTwoPartMulti() ||
        loaded.mChildren.empty())
        browsing = PresetIdsDiffer(shown, id);
    else if (mShownPreset.mChildren.empty())
        browsing = PresetIdsDiffer(
            shown, id.mMode == JuceQuenmarLib::PresetDataId::eMode_Multi ? id : loaded.mChildren.front());
    else
        browsing = PresetIdsDiffer(mShownPreset.mChildren.front(), loaded.mChildren.front());
    // A single preset turned into this multi is still the loaded one when shown under its name.
    if (browsing && part == 0 && id.mInstrumentId == JuceQuenmarLib::kMultiHostInstrumentId &&
        id.mConvertedToMulti && id.IsTwoPartMulti() && !loaded.mChildren.empty())
    {
        const bool isAPart = !PresetIdsDiffer(shown, loaded.mChildren.front()) ||
                             (loaded.mChildren.size() > 1 && !PresetIdsDiffer(shown, loaded.mChildren[1]));
        if (isAPart && shown.mName == id.mName)
            browsing = false;
    }
    return browsing;
}

void OutputHWManager::ShowPreset(const JuceQuenmarLib::PresetData& preset, bool refresh, bool asLoaded)
{
    if (mBrowser != nullptr && !mBrowser->AcceptsPresetUpdate())
        return;
    mShownPreset = preset;
    mPresetName = preset.mId.mName;
    JuceQuenmarLib::PresetManager* presets = Presets();
    if (asLoaded)
        mBrowsing = false;
    else if (presets != nullptr)
        mBrowsing = IsShownPresetBrowsed(presets->GetCurrentPreset());
    // A controller browser draws the preset on its own pages.
    if (mBrowser != nullptr)
    {
        mBrowser->UpdateFromPreset(mBrowsing || presets == nullptr ? mShownPreset.mId
                                                                   : presets->GetCurrentPreset().mId);
        if (refresh)
            mBrowser->RequestState0();
        return;
    }
    if (IsTskm3Keyboard())
    {
        if (!mBrowsing)
        {
            // A burst of loads refreshes the LEDs once more when it ends.
            if (isTimerRunning(kLedRefresh))
            {
                mLedRefreshPending = true;
            }
            else
            {
                RefreshLEDs();
                startTimer(kLedRefresh, kLedRefreshMs);
            }
        }
        ShowTskm3PresetScreen(preset, refresh);
        return;
    }
    ShowPresetText(mShownPreset);
}

void OutputHWManager::ShowPresetText(const JuceQuenmarLib::PresetData& preset)
{
    JuceQuenmarLib::PresetManager* presets = Presets();
    std::map<int32_t, std::string> fields;
    if (IsPlaylistEntry(preset))
    {
        // A playlist's keyboard reads the song over its entry.
        const auto [song, entry] = GetPlaylistTexts(mBrowsing, true);
        fields = {{1, song}, {2, entry}, {3, song}};
        SendDisplayText(HardwareOutput::EncodeScreenFields(fields), true);
        return;
    }
    const int32_t part = GetLoadingPart().value_or(0);
    const std::string instrument = GetPresetInstrumentName(preset);
    const std::string name = GetPresetDisplayName(preset);
    const bool sameAsLoaded = presets != nullptr && name == presets->GetCurrentPreset().mId.mName;
    // No blank between "Part" and its number: "Part1 Replace".
    fields[1] = part == 0 ? (instrument.empty() ? kPresetLabel : instrument)
                          : kPartLabel + std::to_string(part) + " " +
                                (instrument.empty() ? kReplaceLabel : instrument);
    fields[2] = (!mBrowsing || sameAsLoaded ? "*" : " ") + name;
    fields[3] = GetCategoryLine(preset.mId);
    // A liked mark belongs to the whole preset, not to a part being loaded.
    fields[4] = part == 0 && preset.mId.mIsFavorite ? GetLikedPrefix() : std::string();
    SendDisplayText(HardwareOutput::EncodeScreenFields(fields), true);
}

std::string OutputHWManager::GetPresetDisplayName(const JuceQuenmarLib::PresetData& preset) const
{
    const int32_t part = GetLoadingPart().value_or(0);
    if (part == 0)
        return preset.mId.mName.empty() ? kBrowseToLoad : preset.mId.mName;
    JuceQuenmarLib::PresetManager* presets = Presets();
    const JuceQuenmarLib::PresetData* loaded = presets != nullptr ? &presets->GetCurrentPreset() : nullptr;
    std::string name;
    if (mBrowsing)
        name = loaded != nullptr && preset.mId.mName != loaded->mId.mName ? preset.mId.mName : std::string();
    else if (loaded != nullptr && loaded->mChildren.size() >= static_cast<size_t>(part))
        name = loaded->mChildren[static_cast<size_t>(part - 1)].mName;
    if (!name.empty())
        return name;
    return IsTsk3Keyboard() && !preset.mId.mName.empty() ? preset.mId.mName : kBrowseToLoad;
}

void OutputHWManager::ShowCurrentPreset(bool refresh)
{
    if (JuceQuenmarLib::PresetManager* presets = Presets())
        ShowPreset(presets->GetCurrentPreset(), refresh, true);
}

void OutputHWManager::ShowHighlightedPreset()
{
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    if (browser == nullptr)
        return;
    JuceQuenmarLib::PresetData highlighted;
    highlighted.mId = browser->GetRelativePreset(0, 0.0f);
    ShowPreset(highlighted, false, false);
}

void OutputHWManager::RefreshBrowseSelection()
{
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    if (browser == nullptr)
        return;
    // The browser's query for the entry 0 steps away keeps or picks the playlist's current entry,
    // else the highlighted result (the loaded preset's or the first when none is).
    if (mFrontEnd.mControllerConnected && mFrontEnd.mControllerConnected())
    {
        if (CanSelectFilteringMode())
            (void)browser->GetRelativePreset(0, 0.0f);
        else
            ShowHighlightedPreset();
    }
    if (!IsTskm3Keyboard())
        return;
    if (mTskm3Browser->GetId() == Tskm3Browser::kBrowsingFilters && GetLoadingPart().value_or(0) != 0)
        mTskm3Browser->EnterAddingOrReplacingPart();
    else
        mTskm3Browser->EnterBrowsingPresets();
}

void OutputHWManager::BrowsePresetRelative(int32_t steps, float fraction, bool load)
{
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    if (browser == nullptr)
        return;
    JuceQuenmarLib::PresetData highlighted;
    highlighted.mId = browser->GetRelativePreset(steps, fraction);
    ShowPreset(highlighted, false, false);
    if (load)
        startTimer(kBrowseLoad, kBrowseLoadDelayMs);
}

bool OutputHWManager::ShowLiked(bool liked, const std::string& name)
{
    // The copy on the screen keeps the mark it had when shown: the liked preset returns with its new
    // one after the animation.
    if (mShownPreset.mId.mName == name)
        mShownPreset.mId.mIsFavorite = liked;
    if (mBrowser != nullptr)
    {
        mBrowser->ShowLiked(liked);
        return true;
    }
    if (mFrontEnd.mControllerFlags &&
        (mFrontEnd.mControllerFlags() & ControllerFlags::kDontDisplayLikeAnimation) != 0)
        return false;
    const std::string text = std::string(liked ? "Liked" : "Unliked") + " " + name;
    // A screen still held back by the throttle is older than the like: it
    // would replace it at the period's end instead of after the animation.
    mScreenPending = false;
    SendDisplayText(HardwareOutput::EncodeScreenFields({{1, text}, {2, ""}, {3, text}}), true);
    startTimer(kLikedEnd, kLikedDisplayMs);
    return true;
}

void OutputHWManager::RemoveSlotOnCurrentPreset(int32_t slot)
{
    if (slot != 1 && slot != 2)
    {
        CLog::GetInstance().Log(kControllers, LogLevel::Error,
                                "OutputHWManager - Trying to remove a slot that does not exists : ", slot);
        return;
    }
    // Loading no file into the part empties it; the other part plays on.
    if (JuceQuenmarLib::PresetBrowserController* browser = BrowserController())
        browser->LoadPresetIntoPart(kLoadNow, static_cast<unsigned>(slot), "",
                                    JuceQuenmarLib::PresetData::eReadDefault);
}

void OutputHWManager::SetActivePlaylist(int32_t playlist)
{
    (void)playlist;
    CLog::GetInstance().Log(kControllers, LogLevel::Warning, "TODO: setting active playlist not implemented");
}

void OutputHWManager::SetFilterCategory(int32_t category)
{
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    if (browser == nullptr)
        return;
    browser->ClearFilters(category == 1);
    mLastFilterCategory = category;
    switch (category)
    {
    case 0:
        browser->SetCurrentFilterCategory(1);
        break;
    case 1:
        // The keyboard's genre category walks one characteristic type of the characteristics.
        browser->GetCharacteristicsFilter().SetCurrentType(kGenresCategory);
        browser->SetCurrentFilterCategory(4);
        break;
    case 2:
        browser->BrowseSoundBanks();
        break;
    case 3:
        browser->SetCurrentFilterCategory(0);
        break;
    default:
        CLog::GetInstance().Log(kControllers, LogLevel::Warning,
                                "OutputHWManager - Filter category not implemented : ", category);
        break;
    }
}

// ---- Timers and the undo history ---------------------------------------------------------------

void OutputHWManager::timerCallback(int timerId)
{
    stopTimer(timerId);
    Guarded("timer",
            [this, timerId]
            {
                switch (timerId)
                {
                case kPopupEnd:
                    if (mBrowser != nullptr)
                        mBrowser->Display(true);
                    else if (IsTskm3Keyboard())
                        SendQueuedScreen();
                    else
                        SendDisplayText(mLastDisplayText, true);
                    if (mFrontEnd.mShowOverlay)
                        mFrontEnd.mShowOverlay(std::string());
                    break;
                case kPopupRefresh:
                case kPopupRefreshAgain:
                case kTooltipWait:
                    RefreshPopup(timerId);
                    break;
                case kLikedEnd:
                    if (JuceQuenmarLib::PresetManager* presets = Presets())
                        mSaveLedArmed = presets->IsCurrentPresetEdited();
                    ShowPreset(mShownPreset, true, false);
                    break;
                case kScreenThrottle:
                    if (mScreenPending)
                    {
                        SendQueuedScreen();
                        mScreenPending = false;
                    }
                    break;
                case kLedRefresh:
                    if (std::exchange(mLedRefreshPending, false))
                        RefreshLEDs();
                    break;
                case kBrowseLoad:
                    if (JuceQuenmarLib::PresetBrowserController* browser = BrowserController())
                        browser->LoadSelectedPreset();
                    break;
                default:
                    break;
                }
            });
}

void OutputHWManager::UndoSystemChanged()
{
    Guarded("undo",
            [this]
            {
                UpdateUndoRedoLED(false, false);
                UpdateUndoRedoLED(true, false);
            });
}

// ---- What the front end reports ------------------------------------------------------------------

void OutputHWManager::OnPresetLoaded(const JuceQuenmarLib::PresetData& record, bool refresh, bool asLoaded)
{
    ShowPreset(record, refresh, asLoaded);
}

void OutputHWManager::ShowText(const std::string& text)
{
    mShownText = text;
    SendDisplayText(text, true);
}

void OutputHWManager::RefreshDisplay()
{
    ShowLoadedPresetAgain(true);
}

void OutputHWManager::ShowLoadedPresetAgain(bool refresh)
{
    JuceQuenmarLib::PresetManager* presets = Presets();
    // While the keyboard browses, or chooses the preset of a part, its screen stays on the preset it
    // shows. Otherwise the screen shows the loaded preset, which a load or a like made elsewhere (the
    // editor, the host, a program change) replaced or marked since it was shown.
    if (presets == nullptr || mBrowsing || GetLoadingPart().value_or(0) != 0)
    {
        ShowPreset(mShownPreset, refresh, !mBrowsing);
        return;
    }
    ShowPreset(presets->GetCurrentPreset(), refresh, true);
}

void OutputHWManager::SendPresetName(const std::string& name)
{
    mPresetName = name;
}

void OutputHWManager::SetPresetModified(bool modified)
{
    mSaveLedArmed = modified;
    UpdateSaveLED(false);
}

} // namespace Quenmar::WrapperLib
