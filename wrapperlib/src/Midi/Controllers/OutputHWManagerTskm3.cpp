// The compact third-generation keyboard's screens and LEDs without a
// controller browser: each screen is three payloads (fields, header and the
// four buttons its browsing state shows) sent together through "Hardware
// Display". The keyboard's buttons and encoder go to its browsing state.

#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Format.h"
#include "wrapperlib/src/Midi/Controllers/Tskm3Browser.h"
#include "wrapperlib/src/Midi/HardwareOutput/ScreenPayload.h"

#include "log/CLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Subvisitable.h"
#include "UserPresets/IPlaylistController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace Quenmar::WrapperLib
{

namespace
{
using HardwareOutput::EncodeIconField;
using HardwareOutput::EncodeTitleField;

/// The bytes a line of a plain-text keyboard holds.
constexpr size_t kPlainLineBytes = 16;
/// The filter item indicator of the small third-generation keyboard.
constexpr int32_t kNoIndicator = 0;
constexpr int32_t kFilterIndicator = 1;
constexpr int32_t kSubtypeIndicator = 2;

/// The compact keyboard lays out its own fields: their texts go whole.
std::string CompactFields(const std::map<int32_t, std::string>& fields)
{
    return HardwareOutput::EncodeScreenFields(fields, HardwareOutput::FieldCut::kNone);
}

/// First byte of a compact-keyboard fields payload: the screen it draws.
namespace Kind
{
constexpr char kSplitPointPrompt = 0x12;
constexpr char kTwoLinePopup = 0x17;
constexpr char kRemovePart2 = 0x1A;
constexpr char kFilterItem = 0x1B;
constexpr char kLoadedPreset = 0x1C;
constexpr char kKeyRanges = 0x1D;
constexpr char kPartSetting = 0x1E;
constexpr char kBrowsedPreset = 0x1F;
} // namespace Kind

constexpr uint16_t kPartIcon = 42;
constexpr uint16_t kSinglePartIcon = 10;
constexpr size_t kPartLedStates = 7;
/// 1/7 in single precision: one step of the part LED's seven values.
constexpr float kPartLedStep = 0.14285715f;
/// The part LED's values: off, then the controlled part of a multi (c + 1), then the part edits.
constexpr int32_t kPartLedEditing = 4;
constexpr int32_t kPartLedLoadingPart1 = 5;
constexpr int32_t kPartLedLoadingPart2 = 6;
constexpr int32_t kNotes = 128;
constexpr int32_t kOctaveSteps = 8;
constexpr int32_t kOctaveOffset = 4;
constexpr int32_t kMidiChannelSteps = 16;
constexpr int32_t kControlledParts = 3;
constexpr const char* kRootNode = "Root";

struct CategoryIcons
{
    uint16_t mFilter;
    uint16_t mScreen;
};

const std::map<std::string, CategoryIcons>& CategoryTable()
{
    static const std::map<std::string, CategoryIcons> table{{"Bass", {3, 4}},
                                                            {"Brass & Winds", {5, 6}},
                                                            {"Drums", {11, 12}},
                                                            {"Electric Piano", {13, 14}},
                                                            {"Keys", {24, 25}},
                                                            {"Lead", {26, 27}},
                                                            {"Organ", {31, 32}},
                                                            {"Pad", {33, 34}},
                                                            {"Piano", {40, 41}},
                                                            {"Sequence", {45, 46}},
                                                            {"Sound Effects", {47, 48}},
                                                            {"Strings", {49, 50}},
                                                            {"Template", {51, 0}},
                                                            {"Custom", {53, 54}},
                                                            {"Vocal", {55, 56}}};
    return table;
}
} // namespace

uint16_t OutputHWManager::GetCategoryIcon(const std::string& type, bool forFilter)
{
    const auto found = CategoryTable().find(type);
    if (found == CategoryTable().end())
        return 0;
    return forFilter ? found->second.mFilter : found->second.mScreen;
}

// ---- The preset side's answers --------------------------------------------------------------------

std::optional<int32_t> OutputHWManager::GetLoadingPart() const
{
    if (BrowserController() == nullptr)
        return std::nullopt;
    return static_cast<int32_t>(std::min(mPartMode, 2u));
}

bool OutputHWManager::IsPlaylistPlaying() const
{
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    return browser != nullptr && browser->IsPlaylistModeActive();
}

bool OutputHWManager::IsCurrentEntryLiked() const
{
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    return browser != nullptr && browser->GetSelectedPresetId().mIsFavorite;
}

JuceQuenmarLib::PresetDataId OutputHWManager::GetLoadedPresetId() const
{
    JuceQuenmarLib::PresetManager* presets = Presets();
    return presets != nullptr ? presets->GetCurrentPreset().mId : JuceQuenmarLib::PresetDataId();
}

int32_t OutputHWManager::GetControlledPart() const
{
    JuceQuenmarLib::PresetManager* presets = Presets();
    if (presets == nullptr)
        return 0;
    const auto part = static_cast<int32_t>(std::trunc(presets->GetMapControllerTab() * kControlledParts));
    return std::clamp(part, 0, kControlledParts - 1);
}

std::string OutputHWManager::AddOrReplaceText(int32_t part) const
{
    JuceQuenmarLib::PresetManager* presets = Presets();
    const std::vector<JuceQuenmarLib::PresetDataId>* parts =
        presets != nullptr ? &presets->GetCurrentPreset().mChildren : nullptr;
    const bool replacing = (part == 1 || part == 2) && parts != nullptr &&
                           parts->size() >= static_cast<size_t>(part) &&
                           (*parts)[static_cast<size_t>(part - 1)].mInstrumentId != 0;
    return (replacing ? "Replacing Part " : "Adding Part ") + std::to_string(part);
}

bool OutputHWManager::IsPlaylistEntry(const JuceQuenmarLib::PresetData& preset) const
{
    return IsPlaylistPlaying() || (preset.mId.mPlaylistPreset != 0 && !preset.mId.mIsReadFromState);
}

std::pair<std::string, std::string> OutputHWManager::GetPlaylistTexts(bool browsing, bool useEntryName) const
{
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    const JuceQuenmarLib::IPlaylistController* playlist =
        browser != nullptr ? browser->GetPlaylistController() : nullptr;
    if (playlist == nullptr)
        return {};
    if (browsing)
        return {playlist->GetCurrentSongName(), playlist->GetHighlightedEntryDisplayName()};
    // The loaded entry's song, wherever the highlight is.
    auto [song, preset] = playlist->GetCurrentSongAndPreset();
    if (!useEntryName)
        return {song, preset};
    const int current = playlist->GetCurrentEntryIndex();
    return {song, current >= 0 ? playlist->GetEntryDisplayName(current, false) : std::string()};
}

std::optional<float> OutputHWManager::ReservedValue(const std::string& name) const
{
    const int32_t id = FindParam(name);
    if (id == kNoParam || !mFrontEnd.mParamValue)
        return std::nullopt;
    const ParamValue value = mFrontEnd.mParamValue(id);
    return value.IsFloat() ? std::optional<float>(value.GetFloat()) : std::nullopt;
}

// ---- The keyboard's buttons and encoder -----------------------------------------------------------

bool OutputHWManager::OnTskm3EncoderTurn(int32_t steps, float fraction)
{
    bool taken = false;
    if (mBrowser == nullptr && IsTskm3Keyboard())
        Guarded("encoder", [&] { taken = mTskm3Browser->OnEncoderTurn(steps, fraction); });
    return taken;
}

bool OutputHWManager::OnTskm3EncoderClick(bool pressed)
{
    bool taken = false;
    if (mBrowser == nullptr && IsTskm3Keyboard())
        Guarded("encoder", [&] { taken = mTskm3Browser->OnEncoderClick(pressed); });
    return taken;
}

// ---- Screens --------------------------------------------------------------------------------------

void OutputHWManager::QueueTskm3Screen(const std::string& fields, const std::string& header)
{
    mTskm3Browser->RefreshButtons();
    QueueScreen(fields, header, HardwareOutput::EncodeScreenButtons(mTskm3Browser->GetButtons()));
}

void OutputHWManager::ShowTskm3PresetScreen(const JuceQuenmarLib::PresetData& preset, bool refresh)
{
    if (refresh)
        mTskm3Browser->EnterBrowsingPresets();
    const std::optional<int32_t> loading = GetLoadingPart();
    const int32_t part = loading.value_or(0);
    JuceQuenmarLib::PresetManager* presets = Presets();
    const JuceQuenmarLib::PresetData* loaded = presets != nullptr ? &presets->GetCurrentPreset() : nullptr;

    const std::string name = GetPresetDisplayName(preset);

    const std::string header =
        part == 0 ? EncodeTitleField(0, "") : EncodeTitleField(kPartIcon, AddOrReplaceText(part));
    std::string fields = CompactFields({{1, name}});
    if (part == 0 && mTskm3Browser->GetId() == Tskm3Browser::kControllingPart)
        fields += CompactFields({{2, "Controlling Part " + std::to_string(mPartLedValue - 1)}, {3, "\t"}});
    else if (IsPlaylistEntry(preset))
        fields += CompactFields({{2, GetPlaylistTexts(mBrowsing, false).first}, {3, ""}});
    else
        fields += CompactFields({{2, GetCategoryLine(preset.mId)}}) +
                  EncodeIconField(3, GetCategoryIcon(preset.mId.mType, false));

    // The file each identity names (instrument, factory or user, pack, name):
    // the preset side answers it without its browser, which may be missing.
    const bool isLoaded =
        loaded != nullptr && preset.mId.GetRelativePresetPath() == loaded->mId.GetRelativePresetPath();
    QueueTskm3Screen((isLoaded ? Kind::kLoadedPreset : Kind::kBrowsedPreset) + fields, header);
}

void OutputHWManager::ShowFilterItem(const JuceQuenmarLib::HardwareBrowseDisplay& item)
{
    if (mBrowser != nullptr)
    {
        mBrowser->mFilterItemSignal(item);
        return;
    }
    if (!IsTskm3Keyboard())
    {
        mBrowseDisplay = item;
        ShowPlainFilterItem(item);
        return;
    }
    if (mTskm3Browser->GetId() != Tskm3Browser::kBrowsingFilters ||
        (item.mItem.empty() && item.mCategory.empty()))
        return;
    const std::string fields = Kind::kFilterItem + CompactFields({{1, item.mItem}}) +
                               EncodeIconField(3, GetCategoryIcon(item.mItem, true));
    QueueTskm3Screen(fields, EncodeTitleField(GetCategoryIcon(item.mCategory, false), item.mCategory));
}

void OutputHWManager::ShowPlainFilterItem(const JuceQuenmarLib::HardwareBrowseDisplay& item)
{
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    if (IsPocketra3Keyboard())
    {
        // Its indicator tells a walk of subtypes from the other filters.
        int32_t indicator = kNoIndicator;
        if (Presets() != nullptr)
        {
            const JuceQuenmarLib::Subvisitable* node =
                browser != nullptr ? browser->GetCurrentBrowseNode() : nullptr;
            indicator = node != nullptr && node->mKind == JuceQuenmarLib::eBrowseSubtypes ? kSubtypeIndicator
                                                                                          : kFilterIndicator;
        }
        ShowFilterItemText(item, false, true, indicator);
        return;
    }
    // A playlist played without the filter walk has no categories to step through.
    const bool categoryArrows =
        browser == nullptr || !browser->IsPlaylistModeActive() || browser->IsHardwareBrowsing();
    ShowFilterItemText(item, categoryArrows, false, kNoIndicator);
}

void OutputHWManager::ShowFilterItemText(const JuceQuenmarLib::HardwareBrowseDisplay& item,
                                         bool categoryArrows, bool itemArrows, int32_t indicator)
{
    auto cut = [](std::string text)
    {
        if (text.size() > kPlainLineBytes)
            text.resize(kPlainLineBytes);
        return text;
    };
    auto withArrows = [](const std::string& line)
    { return "<" + HardwareOutput::CenterText(line, kPlainLineBytes - 2) + ">"; };
    std::string category = cut(item.mCategory);
    if (categoryArrows)
        category = withArrows(category);
    std::string line = cut((item.mIsLoadedPreset ? "*" : "") + item.mItem);
    line = itemArrows && !line.empty() ? withArrows(line) : HardwareOutput::CenterText(line, kPlainLineBytes);
    std::map<int32_t, std::string> fields{
        {1, category}, {2, line}, {3, item.mDetail.empty() ? category : item.mDetail}};
    if (indicator != kNoIndicator)
        fields[4] = std::string("i") + static_cast<char>(indicator);
    SendDisplayText(HardwareOutput::EncodeScreenFields(fields), true);
}

void OutputHWManager::ShowPartsScreenAt(int32_t row, bool editing)
{
    if (!IsTskm3Keyboard())
        return;
    mTskm3Browser->EnterEditingParts();
    static const std::array<const char*, 4> kNoteParams = {"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote",
                                                           "Slot2_HighNote"};
    static const std::array<const char*, 4> kRowTitles = {
        "Part 1 Start: ", "Part 1 Stop: ", "Part 2 Start: ", "Part 2 Stop: "};
    std::array<int32_t, 4> notes{};
    bool complete = true;
    for (size_t k = 0; k < notes.size(); ++k)
    {
        const std::optional<float> value = ReservedValue(kNoteParams[k]);
        complete = complete && value.has_value();
        if (value)
            notes[k] = std::clamp(static_cast<int32_t>(std::trunc(*value * kNotes)), 0, kNotes - 1);
    }
    std::string fields(1, Kind::kKeyRanges);
    std::string title;
    if (complete)
    {
        const int32_t low1 = notes[0];
        const int32_t high1 = notes[1];
        const int32_t low2 = notes[2];
        const int32_t high2 = notes[3];
        if (editing && row >= 0 && row < static_cast<int32_t>(notes.size()))
            title =
                kRowTitles[static_cast<size_t>(row)] + Tsk3Format::NoteName(notes[static_cast<size_t>(row)]);
        else if (!editing && low2 == high1 + 1)
            title = "Split Point: " + Tsk3Format::NoteName(high1);
        else if (!editing && low1 == high2 + 1)
            title = "Split Point: " + Tsk3Format::NoteName(low1);
        else if (!editing)
            title = "Multi Part";
        // One byte each: the notes, the row and the edit flag (0 included).
        for (size_t k = 0; k < notes.size(); ++k)
            fields += EncodeIconField(static_cast<int32_t>(k + 1), static_cast<uint16_t>(notes[k]));
        fields += EncodeIconField(5, static_cast<uint16_t>(row & 0xFF));
        fields += EncodeIconField(6, editing ? 1 : 0);
    }
    QueueTskm3Screen(fields, EncodeTitleField(0, title));
    UpdatePartLEDState();
    mPartsRow = row;
    mPartsEditing = editing;
}

void OutputHWManager::ShowPartSetting(int32_t part, const std::string& name, const std::string& value)
{
    const std::string fields = Kind::kPartSetting + CompactFields({{1, name}, {2, value}});
    QueueTskm3Screen(fields, EncodeTitleField(0, "Editing part " + std::to_string(part)));
}

void OutputHWManager::ShowPartOctave(int32_t part)
{
    if (!IsTskm3Keyboard())
        return;
    int32_t octave = 0;
    if (part == 1 || part == 2)
        if (const std::optional<float> value =
                ReservedValue(part == 1 ? "Slot1_TransposeOctave" : "Slot2_TransposeOctave"))
            octave = static_cast<int32_t>(std::trunc(*value * kOctaveSteps)) - kOctaveOffset;
    ShowPartSetting(part, "Octave", std::to_string(octave));
}

void OutputHWManager::ShowPartMidiChannel(int32_t part)
{
    if (!IsTskm3Keyboard())
        return;
    const std::string name = part == 1 ? "Slot1_MidiChannel" : "Slot2_MidiChannel";
    std::string text = "0";
    if (const std::optional<float> value = ReservedValue(name))
    {
        const auto x = static_cast<int32_t>(std::trunc(*value * kMidiChannelSteps));
        const std::vector<std::string> texts =
            mFrontEnd.mValueTexts ? mFrontEnd.mValueTexts(FindParam(name)) : std::vector<std::string>();
        text = x >= 0 && static_cast<size_t>(x) < texts.size() ? texts[static_cast<size_t>(x)]
                                                               : std::to_string(x);
    }
    ShowPartSetting(part, "Midi Ch.", text);
}

void OutputHWManager::ShowRemovePart2()
{
    if (!IsTskm3Keyboard())
        return;
    const std::string fields =
        Kind::kRemovePart2 + CompactFields({{1, "Remove Part 2 ?"}}) + EncodeIconField(3, kSinglePartIcon);
    QueueTskm3Screen(fields, EncodeTitleField(0, ""));
}

void OutputHWManager::ShowPresetAgain()
{
    if (JuceQuenmarLib::PresetManager* presets = Presets())
        mSaveLedArmed = presets->IsCurrentPresetEdited();
    ShowPreset(mShownPreset, false, false);
}

void OutputHWManager::ShowTwoLinePopup(const std::string& line1, const std::string& line2)
{
    if (!IsTskm3Keyboard())
        return;
    SendDisplayText(Kind::kTwoLinePopup + CompactFields({{1, line1}, {2, line2}}) + EncodeIconField(3, 0),
                    true);
}

void OutputHWManager::ShowSplitPointPrompt()
{
    if (!IsTskm3Keyboard())
        return;
    SendDisplayText(Kind::kSplitPointPrompt +
                        CompactFields({{1, "Split point setting"},
                                       {2, "Press a key to set split\nOr release button to edit"}}),
                    true);
}

void OutputHWManager::ShowPartTranspose(int32_t part, const std::string& text, bool transpose, int32_t value)
{
    if (mBrowser != nullptr)
    {
        ControllerEvent event;
        event.mKind = ControllerEvent::Kind::PartOffset;
        event.mIndex = part;
        event.mText = text;
        event.mFlag = transpose;
        event.mValue = value;
        DispatchControllerEvent(event);
        UpdateTransposeLEDs();
        return;
    }
    SendDisplayText("Part " + std::to_string(part) + (transpose ? " Transp" : " Oct") + ":\n" + text, true);
}

void OutputHWManager::UpdateControlledPart()
{
    const int32_t controlled = GetControlledPart();
    if (mBrowser != nullptr)
        mBrowser->OnControlledSlotChanged(controlled);
    if (IsTskm3Keyboard())
    {
        UpdatePartLEDState();
        // The part being loaded comes from the preset browser: nothing more before it exists.
        if (BrowserController() == nullptr)
            return;
    }
    const bool multi = GetLoadedPresetId().IsTwoPartMulti();
    // The controlling-part state and its popup belong to the compact keyboard.
    if (IsTskm3Keyboard() && controlled != 0 && GetLoadingPart().value_or(0) == 0 && multi)
    {
        mTskm3Browser->EnterControllingPart();
        ShowPresetAgain();
        SendDisplayText(
            Kind::kTwoLinePopup +
                CompactFields({{1, "Controlling P" + std::to_string(controlled)}, {2, "Long press to edit"}}),
            true);
        return;
    }
    ShowPresetAgain();
}

bool OutputHWManager::SetAddOrReplacePart(unsigned part)
{
    constexpr unsigned kParts = 2;
    if (mBrowser != nullptr && part <= kParts)
        mBrowser->mHotswappedSlotChanged(static_cast<int>(part));
    if (part == 0)
    {
        ShowCurrentPreset(true);
        return false;
    }
    const std::string text = AddOrReplaceText(GetLoadingPart().value_or(static_cast<int32_t>(part)));
    if (mBrowser != nullptr)
    {
        mBrowser->mTextForAddOrReplaceSlot(text);
        mBrowser->UpdateAddPartText();
        mBrowser->RequestState2();
        return false;
    }
    return IsTskm3Keyboard() && mTskm3Browser->EnterAddingOrReplacingPart();
}

// ---- Filter browsing ------------------------------------------------------------------------------

void OutputHWManager::SetFilterBrowsing(bool on)
{
    if (on == mFilterBrowsing)
        return;
    mFilterBrowsing = on;
    const bool compact = IsTskm3Keyboard();
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    if (browser == nullptr)
        return;
    if (on)
    {
        if (compact || IsTsk3Keyboard())
        {
            if (browser->IsPlaylistModeActive())
                return;
            ShowFilterPaneInEditor(*browser, compact);
        }
        if (compact)
            mTskm3Browser->EnterBrowsingFilters();
        if (!IsTsk3Keyboard())
            ShowFilterItem(browser->GetHardwareBrowseDisplay());
        return;
    }
    if (!compact && !IsTsk3Keyboard())
        return;
    browser->ResetHardwareBrowsing(true);
    const bool loadingPart = GetLoadingPart().value_or(0) != 0;
    if (compact)
    {
        if (loadingPart)
            mTskm3Browser->EnterAddingOrReplacingPart();
        else
            mTskm3Browser->EnterBrowsingPresets();
    }
    // A browser that is leaving its filter state already goes where it was asked to.
    if (mBrowser != nullptr && !mBrowser->IsChangingState())
    {
        if (loadingPart)
            mBrowser->RequestState2();
        else
            mBrowser->RequestState0();
    }
}

void OutputHWManager::ShowFilterPaneInEditor(JuceQuenmarLib::PresetBrowserController& browser, bool compact)
{
    // The editor mirrors the keyboard, unless its browser's filter pane already shows. The
    // browser holds its view only while the view shows: a closed browser's filter panel does
    // not show, and opening it binds the view again.
    if (const JuceQuenmarLib::IPresetBrowserPanel* view = browser.GetBrowserPanel();
        view != nullptr && view->IsFilterPanelShowing())
        return;
    if (mFrontEnd.mOpenPresetBrowser)
        mFrontEnd.mOpenPresetBrowser();
    // The hardware cursor stays: the keyboard is entering its filter walk. The third-generation
    // keyboard leaves a second pane that shows as it is.
    JuceQuenmarLib::IPresetBrowserPanel* view = browser.GetBrowserPanel();
    if (view != nullptr && (compact || !view->IsSecondFilterPanelShowing()))
        view->SwitchToFilterPane();
}

bool OutputHWManager::ValidateFilterFromHardware()
{
    const bool compact = IsTskm3Keyboard();
    if (!compact && !IsTsk3Keyboard())
        return false;
    if (compact && mTskm3Browser->GetId() != Tskm3Browser::kBrowsingFilters)
        return false;
    JuceQuenmarLib::PresetBrowserController* browser = BrowserController();
    if (browser == nullptr)
        return false;
    const JuceQuenmarLib::Subvisitable* node = browser->GetCurrentBrowseNode();
    if (!browser->IsHardwareBrowsing() && (node == nullptr || node->mName != kRootNode))
    {
        ShowFilterItem(browser->HardwareBrowsePush(true));
        return true;
    }
    if (compact)
    {
        if (GetLoadingPart().value_or(0) != 0)
            mTskm3Browser->EnterAddingOrReplacingPart();
        else
            mTskm3Browser->EnterBrowsingPresets();
    }
    return false;
}

void OutputHWManager::StepFilterItem(int32_t steps)
{
    if (JuceQuenmarLib::PresetBrowserController* browser = BrowserController())
        ShowFilterItem(browser->HardwareBrowseTurn({steps, 0.0f}, true));
}

void OutputHWManager::OnBrowseFilterControl(int32_t steps, float fraction, bool fromEncoder)
{
    if (mFrontEnd.mBrowseFilter)
        mFrontEnd.mBrowseFilter(steps, fraction, fromEncoder);
}

void OutputHWManager::OnValidateFilterControl(bool pressed)
{
    if (mFrontEnd.mValidateFilter)
        mFrontEnd.mValidateFilter(pressed);
}

std::string OutputHWManager::GetRememberedFilter(int32_t category) const
{
    if (category < 0 || static_cast<size_t>(category) >= mRememberedFilters.size())
        return {};
    return mRememberedFilters[static_cast<size_t>(category)];
}

void OutputHWManager::RememberFilter(int32_t category, const std::string& value)
{
    if (category >= 0 && static_cast<size_t>(category) < mRememberedFilters.size())
        mRememberedFilters[static_cast<size_t>(category)] = value;
}

// ---- Parts and LEDs -------------------------------------------------------------------------------

void OutputHWManager::ResetControlledPart()
{
    if (mFrontEnd.mSelectHardwareSlot)
        mFrontEnd.mSelectHardwareSlot(0);
    UpdatePartLEDState();
}

void OutputHWManager::UpdatePartLEDState()
{
    if (!IsTskm3Keyboard())
        return;
    const int32_t id = FindParam(kPartLedParam);
    if (id == kNoParam)
        return;
    if (ValueTextCount(id) != kPartLedStates)
    {
        CLog::GetInstance().Log(
            "midi", LogLevel::Error,
            "OutputHWManager Part button LED States don't match with parameter values items nb for ",
            kPartLedParam);
        return;
    }
    int32_t value = 0;
    if (mTskm3Browser->IsPartEditState())
    {
        const int32_t loading = GetLoadingPart().value_or(0);
        value = loading == 1 ? kPartLedLoadingPart1 : (loading == 2 ? kPartLedLoadingPart2 : kPartLedEditing);
    }
    else if (GetLoadedPresetId().IsTwoPartMulti())
    {
        value = GetControlledPart() + 1;
    }
    mPartLedValue = value;
    SetFloat(id, static_cast<float>(value) * kPartLedStep);
}

void OutputHWManager::RefreshLEDs()
{
    if (!IsTskm3Keyboard())
        return;
    UpdatePartLEDState();
    const auto& buttons = mTskm3Browser->GetButtons();
    for (size_t k = 0; k < buttons.size(); ++k)
        SetHardwareScreenButtonLEDState(static_cast<int32_t>(k), buttons[k].mLedState);
}

// ---- The plug-in controller's edits ---------------------------------------------------------------

void OutputHWManager::ToggleCurrentPresetLike()
{
    if (mFrontEnd.mToggleCurrentPresetLike)
        mFrontEnd.mToggleCurrentPresetLike();
}

void OutputHWManager::OnHardwareValidateFilter(bool pressed)
{
    OnValidateFilterControl(pressed);
}

void OutputHWManager::OnHardwareBrowseFilter(int32_t steps, float fraction)
{
    OnBrowseFilterControl(steps, fraction, true);
}

void OutputHWManager::ChangeMultiPartValue(int32_t steps)
{
    if (mFrontEnd.mChangeMultiPartValue)
        mFrontEnd.mChangeMultiPartValue(steps);
}

void OutputHWManager::ChangePartOctave(int32_t part, int32_t steps)
{
    if (mFrontEnd.mChangePartOctave)
        mFrontEnd.mChangePartOctave(part, steps);
}

void OutputHWManager::ChangePartMidiChannel(int32_t part, int32_t steps)
{
    if (mFrontEnd.mChangePartMidiChannel)
        mFrontEnd.mChangePartMidiChannel(part, steps);
    ShowPartMidiChannel(part);
}

} // namespace Quenmar::WrapperLib
