#include "PresetBrowser/Views/PresetBrowser.h"

#include "DeclarativeUI/MouseEventSpec.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/ActiveFiltersModel.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"
#include "Utils/WebLink.h"
#include "log/CLog.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"

#include <boost/filesystem/operations.hpp>

#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
PresetBrowserController& RequireController(PresetManager& manager)
{
    return manager.RequirePresetBrowserController();
}

/// The preset manager's current file as the browser's rows spell paths (weakly canonical).
std::string LoadedPresetPath(const PresetManager& manager)
{
    const boost::filesystem::path& path = manager.GetCurrentPresetPath();
    if (path.empty())
        return {};
    boost::system::error_code error;
    const boost::filesystem::path canonical = boost::filesystem::weakly_canonical(path, error);
    return error ? path.string() : canonical.string();
}

constexpr const char* kLikedSoundsButton = "Liked Sounds Button";
constexpr const char* kReinstallText = "Reinstall";
constexpr const char* kOkText = "Ok";
/// A header reset shows the third column's first kind again.
constexpr int kFirstThirdColumnKind = 0;
/// The filter buttons in the order in which a toggled one takes the focus back.
constexpr const char* kFocusOrderFilterButtons[] = {"Types Filter Button", "Variations Filter Button",
                                                    "Characteristics Filter Button", "Packs Filter Button",
                                                    "Artists Filter Button"};
} // namespace

PresetBrowser::PresetBrowser(const std::string& name, PresetManager& manager)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mPresetManager(manager),
      mController(RequireController(manager))
{
    mPresetManager.AddListener(static_cast<IPresetManager::IListener*>(this));
    RegisterSignalsAndSlots();
}

PresetBrowser::~PresetBrowser()
{
    mPresetManager.RemoveListener(static_cast<IPresetManager::IListener*>(this));
    for (auto& panel : mFilterPanels)
        if (panel != nullptr)
            panel->RemoveListener(this);
    for (auto& button : mListButtons)
        if (button != nullptr)
            button->RemoveListener(this);
    if (mClearButton != nullptr)
        mClearButton->RemoveListener(this);
    if (mMessageButton != nullptr)
        mMessageButton->RemoveListener(this);
    UncoverSiblings();
    Unbind();
    if (mResultList != nullptr)
        mResultList->RemoveListener(this);
    if (mHeader != nullptr)
        mHeader->RemoveListener(this);
}

std::unique_ptr<DeclarativeUI::SmartComponent> PresetBrowser::Create(const rapidxml::xml_node<>& node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    (void)node;
    auto* manager = dynamic_cast<PresetManager*>(shared.GetPresetManager());
    if (manager == nullptr || manager->GetPresetBrowserController() == nullptr)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, "The preset browser ", name,
                                " is left out: the preset Browser Controller hasn't been created yet");
        return nullptr;
    }
    auto panel = std::make_unique<PresetBrowser>(name, *manager);
    // The editor's message pop-up is looked up there once the whole GUI is built.
    panel->SetSharedRegistry(&shared);
    return panel;
}

void PresetBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    for (auto& button : mListButtons)
        if (button != nullptr)
            button->RemoveListener(this);
    mListButtons.clear();
    for (const char* buttonName : {kFilterButtonName, kSortButtonName})
        if (DeclarativeUI::SmartComponent* button = FindChild(buttonName, true))
        {
            button->AddListener(this);
            mListButtons.emplace_back(button);
        }
    mResultList = dynamic_cast<PresetBrowserResultList*>(FindChild(kResultListName, true));
    if (mResultList == nullptr)
        throw std::runtime_error(std::string("Failed to load mandatory component ") + kResultListName);
    mResultList->AddListener(this);
    mHeader = dynamic_cast<PresetBrowserResultListHeader*>(FindChild(kHeaderName, true));
    if (mHeader != nullptr)
    {
        mHeader->AddListener(this);
        // The first columns show their first title until the preferences say otherwise.
        mHeader->ResetSortDisplay(-1);
        // The order is the browser's and outlives this view: a view built again shows the
        // order its list keeps.
        const PresetBrowserModel& model = mController.GetModel();
        if (model.mPrimarySort != kSortFeatured)
            mHeader->ShowSort(ColumnOfSortKind(model.mPrimarySort), !model.mPrimaryDescending);
    }
    mSearchBar =
        dynamic_cast<SmartSearchBarPresetBrowser*>(FindChild(SmartSearchBarPresetBrowser::kName, true));
    mCountLabel = FindChild(kCountLabelName, true);
    if (DeclarativeUI::SmartComponent* liked = FindChild(kLikedSoundsButton, true))
        liked->SetAccessibilityTexts("Liked presets", "Opens the liked presets tab", "", false);
    mClearButton = dynamic_cast<ButtonBase*>(FindChild(kClearButtonName, true)) != nullptr
                       ? FindChild(kClearButtonName, true)
                       : nullptr;
    if (mClearButton != nullptr)
        mClearButton->AddListener(this);
    if (DeclarativeUI::SmartComponent* message = FindChild(kMessageButtonName, true);
        dynamic_cast<ButtonBase*>(message) != nullptr)
    {
        mMessageButton = message;
        message->AddListener(this);
    }
    mFilterPanels.clear();
    for (const char* panelName : {kGridFilterPanelName, kAnimatedFilterPanelName})
        if (DeclarativeUI::SmartComponent* panel = FindChild(panelName, true))
        {
            panel->AddListener(this);
            mFilterPanels.emplace_back(panel);
        }
    if (mSearchBar != nullptr)
    {
        juce::Component::SafePointer<juce::Component> self(this);
        mSearchBar->SetSearchHandler(
            [self](const std::string& text)
            {
                if (auto* panel = dynamic_cast<PresetBrowser*>(self.getComponent()))
                    panel->UpdateSearchBar(text);
            });
    }
    if (isVisible())
        Bind();
}

void PresetBrowser::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (isVisible())
        CoverSiblingsBehind();
    else
        UncoverSiblings();
    if (mResultList == nullptr)
        return;
    if (isVisible())
        Bind();
    else
        Unbind();
}

void PresetBrowser::CoverSiblingsBehind()
{
    juce::Component* parent = getParentComponent();
    if (parent == nullptr || !mCovered.empty())
        return;
    for (juce::Component* sibling : parent->getChildren())
    {
        if (sibling == this)
            break;
        if (sibling->isVisible() && sibling->getBounds().intersects(getBounds()))
        {
            mCovered.emplace_back(sibling);
            sibling->setVisible(false);
        }
    }
}

void PresetBrowser::UncoverSiblings()
{
    for (auto& sibling : mCovered)
        if (sibling != nullptr)
            sibling->setVisible(true);
    mCovered.clear();
}

void PresetBrowser::Bind()
{
    if (mBound)
        return;
    try
    {
        mController.ConnectCallingThread();
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error,
                                "The preset browser cannot reach its database: ", error.what());
        return;
    }
    try
    {
        mController.setBrowserComponent(this);
    }
    catch (const std::exception& error)
    {
        // A description without a banks or a types list: the list still shows and loads.
        CLog::GetInstance().Log("gui", LogLevel::Error, "The preset browser ", getName().toStdString(),
                                " lacks its filter lists: ", error.what());
    }
    mBound = true;
    if (mSearchBar != nullptr)
        mSearchBar->SetSearchText(mController.GetModel().mSearchText);
    // The stored list settings before the first refresh that shows the panel.
    mController.ApplyResultListPreferences();
    mController.SetBrowserShown(true);
    FillResultRows();
}

void PresetBrowser::Unbind()
{
    if (!mBound)
        return;
    mBound = false;
    if (mController.GetBrowserPanel() == this)
        mController.SetBrowserShown(false);
}

// ---- IPresetBrowserPanel ----------------------------------------------------------------------------

ISmartFilledView* PresetBrowser::FindFilterView(const std::string& name)
{
    return dynamic_cast<ISmartFilledView*>(FindChild(name, true));
}

IActiveFiltersView* PresetBrowser::FindActiveFiltersView(const std::string& name)
{
    return dynamic_cast<IActiveFiltersView*>(FindChild(name, true));
}

void PresetBrowser::FocusResultList()
{
    // A list hidden on purpose (the banks panel over it) stays hidden.
    if (mResultList != nullptr && mResultList->isShowing())
        mResultList->FocusList();
}

int PresetBrowser::GetSelectedRowCount() const
{
    return mResultList != nullptr ? static_cast<int>(mResultList->GetSelectedRows().size()) : 0;
}

void PresetBrowser::SelectRow(int row, bool scroll)
{
    // Chosen quietly, but the model's selection is what a deletion takes.
    if (mResultList != nullptr)
        mResultList->SetSelectedRow(row, scroll);
    TakeListSelection();
}

void PresetBrowser::TakeListSelection()
{
    if (mResultList != nullptr)
        mController.GetModel().mSelectedRows = mResultList->GetSelectedRows();
    mController.SetSelectionCount(GetSelectedRowCount());
    ShowCount();
    if (mHeader != nullptr)
        mHeader->UpdateCount(static_cast<std::size_t>(GetSelectedRowCount()),
                             mController.GetModel().GetResultRows().size());
}

void PresetBrowser::ScrollResultListToRow(int row)
{
    if (mResultList != nullptr)
        mResultList->ScrollToRow(row);
}

std::string PresetBrowser::CountText(std::size_t selected, std::size_t total)
{
    return PresetBrowserResultListHeader::CountText(selected, total);
}

void PresetBrowser::ShowCount()
{
    if (DeclarativeUI::SmartComponent* label = mCountLabel.getComponent())
        label->SetText(CountText(static_cast<std::size_t>(GetSelectedRowCount()),
                                 mController.GetModel().GetResultRows().size()));
}

void PresetBrowser::ClearSearchAndActiveFilters()
{
    if (mSearchBar != nullptr)
        mSearchBar->ClearSearch();
    // The cleared filters' chips go (the suggestions would still show them as
    // active); a filter that a plain clear keeps gets its chip back.
    ActiveFiltersModel& active = mController.GetActiveFiltersModel();
    active.RemoveAllEntries();
    active.Refresh();
}

void PresetBrowser::ResetResultListHeader()
{
    if (mHeader != nullptr)
        mHeader->ResetSortDisplay(kFirstThirdColumnKind);
}

void PresetBrowser::FillResultRows()
{
    if (mResultList == nullptr)
        return;
    const std::vector<PresetResultRow>& rows = mController.GetModel().GetResultRows();
    // The third column shows what the header's third title names.
    const int thirdKind = mHeader != nullptr ? mHeader->GetThirdColumnKind() : 0;
    std::vector<SBrowserRow> shown;
    shown.reserve(rows.size());
    for (const PresetResultRow& row : rows)
    {
        SBrowserRow entry;
        entry.mName = row.mId.mName;
        entry.mType = mController.GetModel().GetTypeDisplayText(row.mId);
        entry.mThird = thirdKind == 1 ? row.mId.mPack : row.mId.mSoundDesigner;
        entry.mFavorite = row.mId.mIsFavorite;
        entry.mFeatured = row.mFeatured;
        shown.push_back(std::move(entry));
    }
    mResultList->SetRows(std::move(shown));
    SyncToCurrentPreset();
}

void PresetBrowser::ShowRowFavorite(std::size_t row, bool favorite)
{
    if (mResultList != nullptr)
        mResultList->ShowFavoriteMark(static_cast<int>(row), favorite);
}

// ---- The buttons a controller keyboard drives -----------------------------------------------------

DeclarativeUI::SmartComponent* PresetBrowser::FindWidget(const std::string& name) const
{
    // Looking a child up changes nothing of the panel.
    return const_cast<PresetBrowser*>(this)->FindChild(name, true);
}

IPresetBrowserPanel::WidgetState PresetBrowser::GetWidgetState(const std::string& name) const
{
    DeclarativeUI::SmartComponent* widget = FindWidget(name);
    if (widget == nullptr)
        return WidgetState::Absent;
    const auto* button = dynamic_cast<const ButtonBase*>(widget);
    return button != nullptr && button->GetToggleState() ? WidgetState::On : WidgetState::Off;
}

bool PresetBrowser::IsWidgetShowing(const std::string& name) const
{
    const DeclarativeUI::SmartComponent* widget = FindWidget(name);
    return widget != nullptr && widget->isShowing();
}

void PresetBrowser::PressWidget(const std::string& name)
{
    // Highlighted between its press and its release, as under a real click.
    if (DeclarativeUI::SmartComponent* widget = FindWidget(name))
        widget->SimulateClick();
}

void PresetBrowser::HoverWidget(const std::string& name, bool hovered)
{
    DeclarativeUI::SmartComponent* widget = FindWidget(name);
    if (widget == nullptr)
        return;
    const juce::Component::SafePointer<juce::Component> alive(widget);
    DeclarativeUI::MouseEventSpec spec;
    spec.mEventComponent = widget;
    const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent(spec);
    if (hovered)
        widget->mouseEnter(event);
    else
        widget->mouseExit(event);
    if (alive == nullptr)
        return;
    widget->SetSimulatedHover(hovered);
    widget->repaint();
}

// ---- The result list's notices ----------------------------------------------------------------------

void PresetBrowser::OnRowClicked(int row, int kind)
{
    // The first click of a double click already loaded the row. A right
    // click is heard only on a row it newly selects for its menu: that row
    // plays, as after a click.
    if (kind == PresetsResultList::kDoubleClick)
        return;
    mController.LoadPresetAtRow(row);
    mPresetManager.AddUsageEventWithContent("Preset", "Clicked",
                                            mController.GetModel().GetCurrentPreset().ToJson(), 1);
    // The chosen row answers the search: its suggestions have had their turn.
    if (mSearchBar != nullptr)
        mSearchBar->HideSuggestions();
}

void PresetBrowser::OnSelectionChanged(const std::vector<int>& /*rows*/)
{
    if (mResultList == nullptr)
        return;
    TakeListSelection();
    mNewPresetToDisplay("", 0);
    const juce::ScopedValueSetter<bool> guard(mSelectionRelayGuard, true);
    mResultListSelectionChanged();
}

void PresetBrowser::UpdateSearchBar(const std::string& text)
{
    mController.SetSearchText(text);
    if (mBound)
        mController.RefreshList();
}

void PresetBrowser::SyncToCurrentPreset()
{
    if (mResultList == nullptr)
        return;
    const PresetBrowserModel& model = mController.GetModel();
    const std::vector<PresetResultRow>& rows = model.GetResultRows();
    const int count = static_cast<int>(rows.size());
    int row = model.GetCurrentRow();
    const bool currentListed = row >= 0 && row < count &&
                               rows[static_cast<std::size_t>(row)].mFilePath == model.GetCurrentPresetPath();
    // A preset played from a playlist is the playlist's entry, not the row of its file.
    if (mPresetManager.GetCurrentPreset().mId.mPlaylistPreset != 0)
        row = -1;
    else if (!currentListed)
    {
        // A preset loaded elsewhere (the toolbar, a program change, the host's state): found by its file.
        row = -1;
        const std::string path = LoadedPresetPath(mPresetManager);
        for (int index = 0; index < count && !path.empty(); ++index)
            if (rows[static_cast<std::size_t>(index)].mFilePath == path)
            {
                row = index;
                break;
            }
    }
    SelectRow(row, true);
}

bool PresetBrowser::onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component)
{
    const bool fromFilterPanel =
        std::any_of(mFilterPanels.begin(), mFilterPanels.end(),
                    [component](const auto& panel) { return panel.getComponent() == component; });
    if (!fromFilterPanel)
        return false;
    for (const char* name : kFocusOrderFilterButtons)
        if (GetWidgetState(name) == WidgetState::On)
        {
            FindWidget(name)->grabKeyboardFocus();
            break;
        }
    ClosePanels();
    return true;
}

void PresetBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                            const juce::MouseEvent& /*event*/)
{
    if (component == nullptr)
        return;
    if (component->getName() == kFilterButtonName)
    {
        mController.RefreshPresetList(true, true);
        return;
    }
    if (component != mClearButton.getComponent() || mResultList == nullptr)
        return;
    // The emptied search bar stops editing (it stays editable on the next click).
    if (mSearchBar != nullptr)
    {
        mSearchBar->SetEditing(false);
        mSearchBar->MoveCaretToEnd();
    }
    mResultList->FocusList();
}

void PresetBrowser::ShowMissingFilesWarning()
{
    if (mMessagePopup == nullptr)
        return;
    SetPopupTexts(*mMessagePopup, IMessagePopup::kError, "", kMissingFilesMessage);
    const DescriptionProvider descriptions = MakeProductDescriptionProvider(&mPresetManager);
    ArmClosingButton(mMessagePopup->GetButtonSlot(0), kReinstallText,
                     [descriptions]
                     {
                         if (const std::optional<std::string> url =
                                 GetUrlFromDescription(descriptions, kProductDescriptionId, "ResourcesUrl"))
                             OpenWebLink(*url);
                         return true;
                     });
    ArmClosingButton(mMessagePopup->GetButtonSlot(1), kOkText, [] { return true; });
    mMessagePopup->Show();
}

void PresetBrowser::CurrentPresetChanged()
{
    mPresetRefresh.Request();
}

void PresetBrowser::ShowCurrentPreset()
{
    SyncToCurrentPreset();
    // The row is chosen quietly: what the GUI shows of the preset follows this notice.
    mNewPresetToDisplay("", 0);
}

} // namespace Quenmar::JuceQuenmarLib
