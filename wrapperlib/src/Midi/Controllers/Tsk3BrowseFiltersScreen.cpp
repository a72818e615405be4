#include "wrapperlib/src/Midi/Controllers/Tsk3BrowseFiltersScreen.h"

#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"

#include "log/CLog.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/FilterControllers.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <algorithm>
#include <map>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kControllers = "controllers";
constexpr uint32_t kOpaqueBlack = 0xff000000u;
constexpr uint8_t kLine1Fields = 0;
constexpr uint8_t kLine2Fields = 3;

const std::map<std::string, int>& CategoryModes()
{
    static const std::map<std::string, int> modes{{"Types", Tsk3BrowseFiltersScreen::kTypes},
                                                  {"Instruments", Tsk3BrowseFiltersScreen::kInstruments},
                                                  {"Genres", Tsk3BrowseFiltersScreen::kGenres},
                                                  {"Characteristics", Tsk3BrowseFiltersScreen::kGenres},
                                                  {"Sound Banks", Tsk3BrowseFiltersScreen::kBanks}};
    return modes;
}
} // namespace

Tsk3BrowseFiltersScreen::Tsk3BrowseFiltersScreen(std::string name, OutputHWManager& manager)
    : Tsk3ListView(std::move(name), manager, "TYPES")
{
    mShown = GetShownSignal().connect([this] { UpdateContent(false); });
    if (mBrowser != nullptr)
        mFilterItem = mBrowser->mFilterItemSignal.connect(
            [this](const JuceQuenmarLib::HardwareBrowseDisplay& item) { OnFiltersChanged(item); });
}

Tsk3BrowseFiltersScreen::~Tsk3BrowseFiltersScreen()
{
    // The slots use members: they end before the members do.
    mShown.disconnect();
    mFilterItem.disconnect();
}

JuceQuenmarLib::SmartFilledController* Tsk3BrowseFiltersScreen::GetFilterController() const
{
    JuceQuenmarLib::PresetBrowserController* browser = mManager.GetBrowserController();
    if (browser == nullptr)
        return nullptr;
    switch (mFilterMode)
    {
    case kTypes:
        return &browser->GetTypesFilter();
    case kSubtypes:
        return &browser->GetSubtypesFilter();
    case kInstruments:
        return &browser->GetVariationsFilter();
    case kGenres:
        return &browser->GetCharacteristicsFilter();
    default:
        return &browser->GetPacksFilter();
    }
}

std::vector<std::string> Tsk3BrowseFiltersScreen::ModeValues() const
{
    JuceQuenmarLib::SmartFilledController* filter = GetFilterController();
    if (filter == nullptr)
        return {};
    if (mFilterMode == kSubtypes)
        return static_cast<JuceQuenmarLib::FilterSubtypesController*>(filter)->GetSubtypesOfType(
            mSelectedType);
    return filter->GetNames();
}

std::string Tsk3BrowseFiltersScreen::ModeTitle() const
{
    switch (mFilterMode)
    {
    case kTypes:
        return "TYPES";
    case kSubtypes:
        return mSelectedType;
    case kInstruments:
        return "INSTRUMENTS";
    case kGenres:
        return "GENRES";
    default:
        return "BANKS";
    }
}

void Tsk3BrowseFiltersScreen::SetFilteringModeFromString(const std::string& name)
{
    if (name.empty())
        return;
    int mode = mFilterMode;
    const auto category = CategoryModes().find(name);
    if (category != CategoryModes().end())
    {
        mode = category->second;
    }
    else if (mFilterMode == kTypes)
    {
        JuceQuenmarLib::SmartFilledController* types = GetFilterController();
        const std::vector<std::string> names =
            types != nullptr ? types->GetNames() : std::vector<std::string>();
        if (std::find(names.begin(), names.end(), name) == names.end())
        {
            CLog::GetInstance().Log(kControllers, LogLevel::Error, "Cannot set filtering mode to ", name,
                                    ": unknown type");
            return;
        }
        CLog::GetInstance().Log(kControllers, LogLevel::Debug, "Setting selected type: ", name);
        mSelectedType = name;
        mode = kSubtypes;
    }
    else if (mFilterMode == kSubtypes)
    {
        return;
    }
    else
    {
        CLog::GetInstance().Log(kControllers, LogLevel::Error, "Cannot set filtering mode to ", name,
                                ": unknown mode");
        return;
    }
    if (mode == mFilterMode)
        return;
    const bool backToTypes = mFilterMode == kSubtypes && mode == kTypes;
    mFilterMode = mode;
    UpdateContent(true);
    if (mBrowser != nullptr && !backToTypes)
        mManager.SetFilterRestoreRequested(true);
}

void Tsk3BrowseFiltersScreen::UpdateContent(bool display)
{
    mList.mTitle = ModeTitle();
    mList.mActive = false;
    RebuildEntries();
    mList.mActive = true;
    if (display)
        Display(false);
}

void Tsk3BrowseFiltersScreen::RebuildEntries()
{
    const std::string remembered =
        mList.mItems.empty() ? std::string()
                             : mList.mItems[std::min(mList.mSelected, mList.mItems.size() - 1)].mText;
    const bool hadEntries = mHasEntries;
    mList.Clear();
    mList.mSideIcon = mFilterMode == kSubtypes ? std::optional<uint16_t>(Tsk3Format::TypeIcon(mSelectedType))
                                               : std::nullopt;
    bool added = false;
    for (const std::string& value : ModeValues())
    {
        if (value.empty())
            continue;
        AddEntry(value, remembered, hadEntries);
        added = true;
    }
    mHasEntries = added;
}

void Tsk3BrowseFiltersScreen::AddEntry(const std::string& value, const std::string& remembered,
                                       bool hadEntries)
{
    std::optional<uint16_t> icon;
    if (mFilterMode == kTypes)
        icon = Tsk3Format::TypeIcon(value);
    else if (mFilterMode == kInstruments)
        if (const std::optional<uint8_t> instrument = Tsk3Format::InstrumentIcon(
                JuceQuenmarLib::GetInstrumentIdFromName(JuceQuenmarLib::GetCanonicalInstrumentName(value))))
            icon = *instrument;
    mList.AddItem({value, {}, icon});
    if (hadEntries && remembered == value)
        SetSelected(value);
}

void Tsk3BrowseFiltersScreen::SetSelected(const std::string& text)
{
    if (text.empty())
        return;
    const auto found = std::find_if(mList.mItems.begin(), mList.mItems.end(),
                                    [&text](const auto& item) { return item.mText == text; });
    if (found == mList.mItems.end())
    {
        CLog::GetInstance().Log(kControllers, LogLevel::Error, "Filter ", text, " not found in list view");
        return;
    }
    mList.Select(static_cast<size_t>(found - mList.mItems.begin()));
}

void Tsk3BrowseFiltersScreen::OnFiltersChanged(const JuceQuenmarLib::HardwareBrowseDisplay& item)
{
    SetFilteringModeFromString(item.mCategory);
    if (mBrowser != nullptr && mManager.IsFilterRestoreRequested())
    {
        mManager.SetFilterRestoreRequested(false);
        const std::string remembered = mManager.GetRememberedFilter(mManager.GetLastFilterCategory());
        if (!remembered.empty() && remembered != item.mItem)
        {
            SetSelected(remembered);
            JuceQuenmarLib::SmartFilledController* filter = GetFilterController();
            const int position = filter != nullptr ? std::max(filter->IndexOfName(remembered), 0) : 0;
            mManager.OnBrowseFilterControl(position, 0.0f, false);
            return;
        }
    }
    SetSelected(item.mItem);
}

void Tsk3BrowseFiltersScreen::DisplayImpl()
{
    if (mHasEntries)
    {
        mList.FullRefresh();
        return;
    }
    Tsk3Format::Message message(Tsk3Format::kFilterListEmpty);
    Tsk3Format::SetLineFields(message, kLine1Fields, {kNoPresets, kOpaqueBlack, true});
    Tsk3Format::SetLineFields(message, kLine2Fields, {kClearFilters, 0, false});
    const std::vector<uint8_t> bytes = message.Serialize();
    SendToRoot(std::string(bytes.begin(), bytes.end()));
}

bool Tsk3BrowseFiltersScreen::HandleControllerEvent(const ControllerEvent& event)
{
    if (mBrowser == nullptr)
        return Tsk3ListView::HandleControllerEvent(event);
    switch (event.mKind)
    {
    case ControllerEvent::Kind::EncoderTurn:
        mManager.OnBrowseFilterControl(event.mValue, event.mFraction, true);
        return true;
    case ControllerEvent::Kind::EncoderClick:
        mManager.OnValidateFilterControl(event.mFlag);
        if (mFilterMode != kSubtypes && !mList.mItems.empty())
        {
            const std::string& selected =
                mList.mItems[std::min(mList.mSelected, mList.mItems.size() - 1)].mText;
            if (!selected.empty())
                mManager.RememberFilter(mManager.GetLastFilterCategory(), selected);
        }
        return true;
    case ControllerEvent::Kind::BackButton:
        if (event.mValue == 0)
            return false;
        if (!mHasEntries)
        {
            mBrowser->SetState(0, true);
            mBrowser->GoBack();
            return true;
        }
        if (!mManager.ValidateFilterFromHardware())
        {
            if (JuceQuenmarLib::PresetBrowserController* browser = mManager.GetBrowserController())
                browser->RefreshPresetList(true, true);
            return false;
        }
        return true;
    default:
        return false;
    }
}

} // namespace Quenmar::WrapperLib
