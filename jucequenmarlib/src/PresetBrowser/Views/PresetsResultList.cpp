#include "PresetBrowser/Views/PresetsResultList.h"

#include "encoding/Accessibility.h"

#include <boost/filesystem/path.hpp>

#include "Preset/PresetManager.h"
#include "PresetBrowser/PlaylistViews/TagColourIcon.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/BrowserPopupAdapters.h"
#include "PresetBrowser/Views/ContextMenuPopup.h"
#include "PresetBrowser/Views/PresetBrowserResultListHeader.h"
#include "UserPresets/PlaylistController.h"
#include "dialogs/TextInputPopup.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "log/CLog.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "widgets/viewport/ZoomableComponent.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The heart answers within this fraction of a row height of its centre.
constexpr float kHeartReach = 0.25f;
/// The marks are drawn this much larger than the row text.
constexpr float kMarkScale = 1.3f;
/// The outline heart under the mouse is drawn this faint (of 255).
constexpr juce::uint8 kHoverHeartAlpha = 51;
/// The marks in the GUI's symbol font, and in a text font without the GUI's look-and-feel.
constexpr PresetsResultList::MarkGlyphs kIconGlyphs{0xEAAD, 0xEA0D, 0xE900};
constexpr PresetsResultList::MarkGlyphs kTextGlyphs{0x2665, 0x2661, 0x2605};
/// Menu ids: 1 is the disabled "Tags..." title, the tags follow.
constexpr int kTagsTitleId = 1;
constexpr int kFirstTagId = 2;
constexpr int kDeleteId = 100000;
constexpr int kFirstBankId = 200000;
constexpr int kFirstPlaylistId = 300000;
constexpr int kNewPlaylistId = 299999;
/// How the dragged presets' files are read: the whole preset with its metadata.
constexpr unsigned kDragReadFlags = 3;

struct ColumnShare
{
    float mWidth;
    float mIconZone;
    int mJustification;
};

/// The columns of a columns mode: {name, type, third}; the name column's
/// icon zone holds the heart, before the name's text.
std::vector<ColumnShare> ColumnShares(int mode)
{
    const int left = juce::Justification::centredLeft;
    switch (mode)
    {
    case PresetsResultList::kNameOnly:
        return {{1.0f, 0.0f, juce::Justification::centred}};
    case PresetsResultList::kNameAndType:
        return {{0.64f, 0.11f, left}, {0.5f, 0.04f, left}};
    default:
        return {{0.36f, 0.07f, left}, {0.3f, 0.02f, left}, {0.3f, 0.02f, left}};
    }
}

juce::Component* AsComponent(MessagePopup* popup)
{
    return popup;
}
juce::Component* AsComponent(TextInputPopup* popup)
{
    return popup;
}

} // namespace

PresetsResultList::PresetsResultList(const std::string& name,
                                     std::unique_ptr<PresetsResultListController> controller,
                                     const ResultListParams& params, int columnsMode)
    : ResultList(name, params, *this), SRows<SBrowserRow>(&PresetsResultList::CellText),
      mController(std::move(controller)), mColumnsMode(columnsMode)
{
    mDragEnabled = true;
    mRightClickSelects = true;
    for (const ColumnShare& share : ColumnShares(mColumnsMode))
    {
        ColumnDescription column;
        column.widthRatio = share.mWidth;
        column.insetRatio = share.mIconZone;
        column.justification = share.mJustification;
        mColumns.push_back(column);
    }
    RegisterSignal<>("StartDraggingPreset", &mStartDraggingPreset);
    RegisterSignal<>("StartDraggingPresetRestricted", &mStartDraggingPresetRestricted);
    RegisterSignal<int>("StartDraggingPresetList", &mStartDraggingPresetList);
    RegisterSignal<>("PresetDropped", &mPresetDropped);
    RegisterSignal<>("OpenRecommendation", &mOpenRecommendation);
    RegisterSignal<>("EscapePressed", &mEscapePressed);
    RegisterSignal<>("CreateNewPlaylist", &mCreateNewPlaylist);
    RegisterSignal<const std::string&>("NbPresetsChanged", &mRowCountChanged);
    RegisterSlot<>("OpenRecommendation", std::function<void()>([this] { OpenRecommendation(); }));
    mRowCountText = RowCountText(0);
}

PresetsResultList::~PresetsResultList() = default;

std::string PresetsResultList::CellText(const SBrowserRow& row, int column)
{
    return column == 0 ? row.mName : (column == 1 ? row.mType : row.mThird);
}

int PresetsResultList::ColumnsModeOf(bool onlyName, bool onlyTwoColumns)
{
    if (onlyName)
        return kNameOnly;
    return onlyTwoColumns ? kNameAndType : kThreeColumns;
}

std::string PresetsResultList::RowCountText(std::size_t rows)
{
    return PresetBrowserResultListHeader::CountText(0, rows);
}

void PresetsResultList::InitAfterAllGUILoaded()
{
    ResultList::InitAfterAllGUILoaded();
    if (mShared != nullptr)
        FindPopups(*mShared);
    EmitRowCount();
}

// ---- Rows and selection ------------------------------------------------------------------------------

void PresetsResultList::SetRows(std::vector<SBrowserRow> rows)
{
    Rows() = std::move(rows);
    {
        const juce::ScopedValueSetter<bool> quiet(mSelectingQuietly, true);
        SetSelectedRows({}, false);
    }
    Changed();
}

void PresetsResultList::Changed()
{
    SetHoveredRow(-1);
    if (mInitialised)
        LayoutChildren();
    repaint();
    EmitListChanged();
    EmitRowCount();
}

void PresetsResultList::EmitRowCount()
{
    mRowCountText = RowCountText(Rows().size());
    mRowCountChanged(mRowCountText);
}

void PresetsResultList::NotifySelectionChanged(const std::vector<int>& rows)
{
    if (!mSelectingQuietly)
        ResultList::NotifySelectionChanged(rows);
}

void PresetsResultList::SetSelectedRow(int row, bool scroll)
{
    const juce::ScopedValueSetter<bool> quiet(mSelectingQuietly, true);
    SetSelectedRows(IsValidRow(row) ? std::vector<int>{row} : std::vector<int>(), scroll);
}

void PresetsResultList::SelectFirstRowAndFocus(bool reportClick)
{
    if (reportClick)
    {
        ResultList::SelectFirstRowAndFocus();
        return;
    }
    const juce::Component::SafePointer<juce::Component> alive(this);
    if (GetRowCount() > 0)
        SetSelectedRows({0}, true);
    if (alive != nullptr)
        grabKeyboardFocus();
}

void PresetsResultList::SetFavorite(const std::vector<int>& rows, bool favorite)
{
    std::map<int, SBrowserRow> changed;
    for (int row : rows)
    {
        if (!IsValidRow(row))
            continue;
        SBrowserRow& shown = Rows()[static_cast<std::size_t>(row)];
        shown.mFavorite = favorite;
        changed.emplace(row, shown);
    }
    if (changed.empty())
        return;
    repaint();
    for (ResultList::IListener* listener : std::set<ResultList::IListener*>(mListeners))
        if (auto* presets = dynamic_cast<IListener*>(listener))
            presets->OnRowsFavoriteChanged(changed);
}

void PresetsResultList::ShowFavoriteMark(int row, bool favorite)
{
    if (!IsValidRow(row) || Rows()[static_cast<std::size_t>(row)].mFavorite == favorite)
        return;
    Rows()[static_cast<std::size_t>(row)].mFavorite = favorite;
    repaint(0, GetRowTop(row), getWidth(), GetRowHeight());
}

// ---- Geometry ----------------------------------------------------------------------------------------

juce::Rectangle<int> PresetsResultList::GetRowBounds(int row) const
{
    if (!IsValidRow(row))
        return {};
    const juce::Rectangle<int> bounds(0, GetRowTop(row), getWidth(), GetRowHeight());
    juce::Rectangle<int> shown = getLocalBounds();
    if (ZoomableComponent* owner = GetScrollOwner())
        shown = getLocalArea(&owner->GetViewport(), owner->GetViewport().getLocalBounds());
    return bounds.getIntersection(shown);
}

int PresetsResultList::GetHeartCentreX() const
{
    if (mColumns.empty())
        return 0;
    const int pad = static_cast<int>(static_cast<float>(getWidth()) * mParams.paddingX);
    const float usable = static_cast<float>(getWidth() - 2 * pad);
    return pad + static_cast<int>(std::lround(usable * mColumns.front().insetRatio * 0.5f));
}

bool PresetsResultList::IsOnHeart(int x) const
{
    // Without an icon zone (the name alone, centred) the heart sits on the list's edge, where the
    // keys' clicks land (x 0): there it only shows.
    if (mColumns.empty() || mColumns.front().insetRatio <= 0.0f)
        return false;
    return std::abs(static_cast<float>(x - GetHeartCentreX())) <
           static_cast<float>(GetRowHeight()) * kHeartReach;
}

int PresetsResultList::GetColumnTextWidth(int column) const
{
    // The texts stop before the featured star.
    return std::max(0, ResultList::GetColumnTextWidth(column) - GetRowHeight());
}

void PresetsResultList::ScrollToTop()
{
    if (ZoomableComponent* owner = GetScrollOwner())
        owner->GetViewport().setViewPosition(owner->GetViewport().getViewPositionX(), 0);
}

// ---- Painting ------------------------------------------------------------------------------------------

PresetsResultList::Marks PresetsResultList::GetMarks() const
{
    // The hearts and the star are glyphs of the GUI's own symbol font, not of
    // the look-and-feel's icon font, which has other code points.
    const juce::Font text = GetRowFont();
    const float height = text.getHeight() * kMarkScale;
    if (auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
        return {lookAndFeel->GetSymbolFont().withHeight(height), kIconGlyphs};
    return {text.withHeight(height), kTextGlyphs};
}

void PresetsResultList::PaintBackground(juce::Graphics& g)
{
    ResultList::PaintBackground(g);
    if (!mInitialised || mColumns.empty())
        return;
    const int h = GetRowHeight();
    const int pad = static_cast<int>(static_cast<float>(getWidth()) * mParams.paddingX);
    const Marks marks = GetMarks();
    g.setFont(marks.mFont);
    const int heartX = GetHeartCentreX() - h / 2;
    const int starX =
        pad + mColumns.front().width -
        static_cast<int>(std::lround(static_cast<float>(mFixedButtonWidth) * GetComponentScale())) - h / 2;
    const int end = GetEndVisibleRow();
    for (int row = GetFirstVisibleRow(); row < end; ++row)
    {
        const SBrowserRow& shown = Rows()[static_cast<std::size_t>(row)];
        const int top = row * h;
        const bool lit = row == GetHoveredRow() || row == GetHighlightedRow();
        const juce::Colour colour = IsRowSelected(row) ? mParams.textActiveColour
                                    : lit              ? mParams.textHoverColour
                                                       : GetTextPart().GetColour();
        if (shown.mFeatured)
        {
            g.setColour(colour);
            g.drawText(juce::String::charToString(marks.mGlyphs.mFeatured), starX, top, h, h,
                       juce::Justification::centred, false);
        }
        if (shown.mFavorite)
        {
            g.setColour(colour);
            g.drawText(juce::String::charToString(marks.mGlyphs.mFilledHeart), heartX, top, h, h,
                       juce::Justification::centred, false);
        }
        else if (row == GetHoveredRow())
        {
            g.setColour(mParams.textHoverColour.withAlpha(kHoverHeartAlpha));
            g.drawText(juce::String::charToString(marks.mGlyphs.mOutlineHeart), heartX, top, h, h,
                       juce::Justification::centred, false);
        }
    }
}

// ---- Mouse -----------------------------------------------------------------------------------------------

void PresetsResultList::mouseUp(const juce::MouseEvent& event)
{
    if (mDragging)
    {
        // The drop target has taken the presets by now: the rows stay readable until the next drag.
        const juce::Component::SafePointer<juce::Component> alive(this);
        ResultList::mouseUp(event);
        if (alive != nullptr)
            mPresetDropped();
        return;
    }
    if (event.mods.isPopupMenu())
    {
        ShowContextMenu(event);
        return;
    }
    if (IsOnHeart(event.x))
        KeepSelectionForNextRelease();
    ResultList::mouseUp(event);
}

void PresetsResultList::RowClicked(int kind, int row, int x, const juce::ModifierKeys& mods)
{
    // A right click on a heart opens the row's menu and leaves the heart as it is.
    if (kind != kRightClick && IsValidRow(row) && IsOnHeart(x))
    {
        const std::vector<int> rows = IsRowSelected(row) ? GetSelectedRows() : std::vector<int>{row};
        SetFavorite(rows, !Rows()[static_cast<std::size_t>(row)].mFavorite);
        return;
    }
    ResultList::RowClicked(kind, row, x, mods);
}

void PresetsResultList::ShowContextMenu(const juce::MouseEvent& event)
{
    // Below the rows (and the spare row) the row is the one past the last: alone it names no preset.
    const int row = std::clamp(event.y / GetRowHeight(), 0, GetRowCount());
    const juce::Component::SafePointer<PresetsResultList> self(this);
    if (IsValidRow(row) && !Rows()[static_cast<std::size_t>(row)].mName.empty() && !IsRowSelected(row))
    {
        // As a plain release: the row is chosen and the listeners hear a context click on it.
        ResultList::mouseUp(event);
        if (self == nullptr)
            return;
    }
    const std::vector<int> rows = GetSelectedRows().size() >= 2 ? GetSelectedRows() : std::vector<int>{row};
    juce::PopupMenu menu = BuildRowMenu(rows);
    if (menu.getNumItems() == 0)
        return;
    // The bank menus come from the controller, their entries numbered after ours.
    auto bankMenu = std::make_shared<ContextPopupMenu>();
    const std::vector<std::string> paths = PathsOf(rows);
    if (PresetBrowserController* controller = GetController())
    {
        const BrowserPopups popups =
            MakeBrowserPopups(AsComponent(GetMessagePopup()), AsComponent(GetTextInputPopup()));
        *bankMenu = BuildContextPopupMenu(
            controller->BuildBankMenu(paths, popups.mMessage.get(), popups.mInput.get()));
        menu.addSeparator();
        juce::PopupMenu::MenuItemIterator items(bankMenu->mMenu);
        while (items.next())
        {
            juce::PopupMenu::Item item = items.getItem();
            if (item.subMenu != nullptr)
            {
                juce::PopupMenu sub;
                juce::PopupMenu::MenuItemIterator subItems(*item.subMenu);
                while (subItems.next())
                {
                    juce::PopupMenu::Item copy = subItems.getItem();
                    copy.itemID += kFirstBankId;
                    sub.addItem(copy);
                }
                menu.addSubMenu(item.text, sub);
            }
            else
            {
                item.itemID += kFirstBankId;
                menu.addItem(item);
            }
        }
        // The adapters live as long as the menu's choice can still use them.
        bankMenu->mActions.push_back([popups] {});
    }
    std::vector<std::string> tagNames;
    if (PresetBrowserController* controller = GetController())
        for (const TagListEntry& tag : controller->GetTagsModel().GetTags())
            tagNames.push_back(tag.mName);
    const std::size_t count = rows.size();
    menu.showMenuAsync(
        juce::PopupMenu::Options().withTargetComponent(this).withMousePosition(),
        [self, rows, tagNames, bankMenu, count](int id)
        {
            if (self == nullptr || id <= 0)
                return;
            // The playlist items run their own actions.
            if (id >= kNewPlaylistId)
                return;
            if (id == kDeleteId)
                self->ConfirmDelete(count);
            else if (id >= kFirstBankId)
                MakeContextMenuResultHandler(bankMenu, juce::Component::SafePointer<juce::Component>(
                                                           self.getComponent()))(id - kFirstBankId);
            else if (id >= kFirstTagId && id - kFirstTagId < static_cast<int>(tagNames.size()))
                self->ToggleTagOnRows(tagNames[static_cast<std::size_t>(id - kFirstTagId)], rows);
        });
}

// ---- Keys and focus ------------------------------------------------------------------------------------

bool PresetsResultList::keyPressed(const juce::KeyPress& key)
{
    PresetBrowserController* controller = GetController();
    if (controller != nullptr && controller->HandleBrowserKey(key.getKeyCode()))
        return true;
    const juce::ModifierKeys mods = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && !mods.isShiftDown() && !mods.isCtrlDown() &&
        !mods.isAltDown())
        mEscapePressed();
    const std::vector<int> selected = GetSelectedRows();
    const bool command = mods.isCommandDown() && !mods.isAltDown();
    if (command && !selected.empty())
    {
        if (const std::optional<int> digit = TagShortcutDigit(key))
        {
            const std::vector<TagListEntry>& tags =
                controller != nullptr ? controller->GetTagsModel().GetTags() : std::vector<TagListEntry>();
            if (static_cast<std::size_t>(*digit - 1) < tags.size())
                ToggleTagOnRows(tags[static_cast<std::size_t>(*digit - 1)].mName, selected);
            return true;
        }
    }
    // With Ctrl held the X server gives the control character (0x0C) as the key's text: the key
    // code names the letter.
    const int code = key.getKeyCode();
    if (command && !selected.empty() && IsValidRow(selected.front()) &&
        (code == 'L' || code == 'l' || juce::CharacterFunctions::toUpperCase(key.getTextCharacter()) == 'L'))
    {
        SetFavorite(selected, !Rows()[static_cast<std::size_t>(selected.front())].mFavorite);
        return true;
    }
    // Browsing a tag, Delete takes the selected presets out of it.
    if (key.getKeyCode() == juce::KeyPress::deleteKey && controller != nullptr &&
        !controller->GetTagsModel().GetCurrentTagName().empty())
    {
        ToggleTagOnRows(controller->GetTagsModel().GetCurrentTagName(), selected);
        return true;
    }
    return ResultList::keyPressed(key);
}

std::optional<int> PresetsResultList::TagShortcutDigit(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code >= '1' && code <= '9')
        return code - '0';
    if (code >= juce::KeyPress::numberPad1 && code <= juce::KeyPress::numberPad9)
        return code - juce::KeyPress::numberPad0;
    return std::nullopt;
}

void PresetsResultList::focusGained(juce::Component::FocusChangeType cause)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    PresetBrowserController* controller = GetController();
    UpdateAccessibilityText(
        controller != nullptr ? controller->GetTagsModel().GetCurrentTagName() : std::string(), false);
    // The result list's own step would title the list again without the tag.
    DeclarativeUI::SmartComponent::focusGained(cause);
    if (self != nullptr)
        EmitRowCount();
}

void PresetsResultList::UpdateAccessibilityTitle(const std::string& text, int flag)
{
    UpdateAccessibilityText(text, flag != 0);
}

void PresetsResultList::UpdateAccessibilityText(const std::string& prefix, bool force)
{
    const bool notify = hasKeyboardFocus(true);
    const std::vector<int>& selected = GetSelectedRows();
    if (selected.empty())
    {
        const std::string title = (prefix.empty() ? std::string() : prefix + " presets, ") +
                                  std::to_string(Rows().size()) + " presets found";
        SetAccessibilityTexts(title, getHelpText().toStdString(), "", notify);
        return;
    }
    if (!IsValidRow(selected.back()))
        return;
    const SBrowserRow& row = Rows()[static_cast<std::size_t>(selected.back())];
    const std::string title = row.mName + (row.mFavorite ? ", liked" : "");
    if (force || title != getTitle().toStdString())
        SetAccessibilityTexts(title, "", "", notify);
}

// ---- Tags, the menu and deleting ------------------------------------------------------------------------

std::vector<std::string> PresetsResultList::PathsOf(const std::vector<int>& rows) const
{
    std::vector<std::string> paths;
    const PresetBrowserModel* model = GetModel();
    if (model == nullptr)
        return paths;
    const std::vector<PresetResultRow>& results = model->GetResultRows();
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(results.size()) &&
            !results[static_cast<std::size_t>(row)].mId.mName.empty() &&
            !results[static_cast<std::size_t>(row)].mFilePath.empty())
            paths.push_back(results[static_cast<std::size_t>(row)].mFilePath);
    return paths;
}

PresetsResultList::RowsTags PresetsResultList::GetTagsOfRows(const std::vector<int>& rows) const
{
    RowsTags found;
    found.mPaths = PathsOf(rows);
    if (PresetBrowserModel* model = GetModel())
        found.mTags = model->GetTagsOfPresets(found.mPaths);
    return found;
}

juce::PopupMenu PresetsResultList::BuildRowMenu(const std::vector<int>& rows)
{
    juce::PopupMenu menu;
    const RowsTags carried = GetTagsOfRows(rows);
    PresetBrowserController* controller = GetController();
    if (carried.mPaths.empty() || controller == nullptr)
        return menu;
    const std::vector<PresetResultRow>& results = GetModel()->GetResultRows();
    const bool anyFactory = std::any_of(rows.begin(), rows.end(),
                                        [&results](int row)
                                        {
                                            return row >= 0 && row < static_cast<int>(results.size()) &&
                                                   results[static_cast<std::size_t>(row)].mId.mIsFactory;
                                        });
    const IPresetManager* manager = controller->GetPresetManager();
    if (mDeleteKeyEnabled && (!anyFactory || (manager != nullptr && manager->IsSoundDesignMode())))
    {
        menu.addItem(kDeleteId, "Delete Preset");
        menu.addSeparator();
    }
    menu.addItem(kTagsTitleId, "Tags...", false);
    const std::vector<TagListEntry>& tags = controller->GetTagsModel().GetTags();
    for (std::size_t index = 0; index < tags.size(); ++index)
    {
        const TagListEntry& tag = tags[index];
        const bool carriedTag = carried.mTags.count(tag.mName) != 0;
        juce::PopupMenu::Item item(
            juce::String::fromUTF8((tag.mDisplayName.empty() ? tag.mName : tag.mDisplayName).c_str()));
        item.itemID = kFirstTagId + static_cast<int>(index);
        item.isTicked = carriedTag;
        // The tag's swatch, as in the toolbar's preset menu: filled while the rows carry the tag.
        item.setImage(std::make_unique<juce::DrawableImage>(MakeTagColourIcon(tag.mColor, carriedTag)));
        menu.addItem(std::move(item));
    }
    AddPlaylistMenu(menu, carried.mPaths);
    return menu;
}

void PresetsResultList::AddPlaylistMenu(juce::PopupMenu& menu, const std::vector<std::string>& paths)
{
    if (!mPlaylistsEnabled)
        return;
    PresetBrowserController* controller = GetController();
    const IPlaylistController* playlistController =
        controller != nullptr ? controller->GetPlaylistController() : nullptr;
    const std::vector<std::string> names =
        playlistController != nullptr ? playlistController->GetPlaylistNames() : std::vector<std::string>();
    const juce::Component::SafePointer<PresetsResultList> self(this);
    juce::PopupMenu playlists;
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        juce::PopupMenu::Item item(juce::String::fromUTF8(names[index].c_str()));
        item.itemID = kFirstPlaylistId + static_cast<int>(index);
        item.action = [self, paths, name = names[index]]
        {
            PresetBrowserController* browser = self != nullptr ? self->GetController() : nullptr;
            if (browser == nullptr)
                return;
            if (auto* playlistsOwner = dynamic_cast<PlaylistController*>(browser->GetPlaylistController()))
                playlistsOwner->AddPresetFiles(paths, name);
        };
        playlists.addItem(std::move(item));
    }
    playlists.addSeparator();
    juce::PopupMenu::Item create("+ New Playlist");
    create.itemID = kNewPlaylistId;
    create.action = [self]
    {
        if (self != nullptr)
            self->mCreateNewPlaylist();
    };
    playlists.addItem(std::move(create));
    menu.addSubMenu("Add To Playlist", playlists);
}

void PresetsResultList::ToggleTagOnRows(const std::string& tag, const std::vector<int>& rows)
{
    PresetBrowserController* controller = GetController();
    if (controller == nullptr)
        return;
    const RowsTags carried = GetTagsOfRows(rows);
    if (carried.mPaths.empty())
        return;
    TagsListModel& tags = controller->GetTagsModel();
    const std::optional<std::size_t> index = tags.FindTag(tag);
    if (!index)
        return;
    const TagListEntry entry = tags.GetTags()[*index];
    const bool removing = carried.mTags.count(tag) != 0;
    if (removing)
        tags.RemovePresetsFromTag(carried.mPaths, entry);
    else
        tags.AddPresetsToTag(carried.mPaths, entry);
    AnnounceForAccessibility(TagToggleAnnouncement(carried.mPaths, tag, !removing));
}

std::string PresetsResultList::TagToggleAnnouncement(const std::vector<std::string>& paths,
                                                     const std::string& tag, bool added)
{
    std::string text = "Preset ";
    for (std::size_t i = 0; i < paths.size(); ++i)
        text += (i == 0 ? "" : ",") + boost::filesystem::path(paths[i]).filename().string() + " ";
    return text + (added ? "added to" : "removed from") + " tag " + tag;
}

std::string PresetsResultList::DeleteQuestion(std::size_t count)
{
    return "Are you sure you want to delete " + std::to_string(count) + " preset" + (count >= 2 ? "s" : "") +
           "?";
}

void PresetsResultList::ConfirmDelete(std::size_t count)
{
    auto* popup = dynamic_cast<IMessagePopup*>(GetMessagePopup());
    PresetBrowserController* controller = GetController();
    if (popup == nullptr || controller == nullptr)
        return;
    const std::string plural = count >= 2 ? "s" : "";
    AskOkCancel(popup, *this, "Delete Preset" + plural, DeleteQuestion(count),
                [controller]
                {
                    controller->DeleteSelectedPresets();
                    return true;
                });
}

// ---- Dragging ------------------------------------------------------------------------------------------

void PresetsResultList::StartRowDrag(juce::DragAndDropContainer& container, const juce::Image& image,
                                     juce::Point<int> offset)
{
    const std::vector<int>& rows = GetDraggedRows();
    if (rows.empty() || !IsValidRow(rows.front()) ||
        Rows()[static_cast<std::size_t>(rows.front())].mName.empty())
        return;
    if (container.isDragAndDropActive())
        return;
    container.startDragging(juce::String(GetDragDescription()), this, juce::ScaledImage(image), false,
                            &offset);
    mStartDraggingPresetList(static_cast<int>(rows.size()));
    if (rows.size() == 1)
    {
        mStartDraggingPreset();
        mStartDraggingPresetRestricted();
    }
}

std::string PresetsResultList::GetFirstDraggedPresetPath() const
{
    const PresetBrowserModel* model = GetModel();
    if (GetDraggedRows().empty() || model == nullptr)
        return {};
    const std::vector<PresetResultRow>& results = model->GetResultRows();
    const int row = GetDraggedRows().front();
    return row >= 0 && row < static_cast<int>(results.size())
               ? results[static_cast<std::size_t>(row)].mFilePath
               : std::string();
}

std::vector<DraggedPreset> PresetsResultList::GetDraggedPresets() const
{
    std::vector<DraggedPreset> presets;
    for (const std::string& path : PathsOf(GetDraggedRows()))
    {
        DraggedPreset dragged;
        if (!PresetData::ReadPresetFile(path, dragged.mPreset, kDragReadFlags))
        {
            CLog::GetInstance().Log("internal", LogLevel::Error, "Preset ", path, " could not be read");
            continue;
        }
        dragged.mPath = path;
        presets.push_back(std::move(dragged));
    }
    return presets;
}

void PresetsResultList::OpenRecommendation()
{
    if (mDragging)
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    mOpenRecommendation();
    if (self == nullptr)
        return;
    // The recommendation opens beside the chosen preset: its row goes to the top of the view.
    const std::vector<int>& rows = GetSelectedRows();
    ZoomableComponent* owner = GetScrollOwner();
    if (rows.empty() || owner == nullptr)
        return;
    QuenmarViewport& view = owner->GetViewport();
    view.setViewPosition(view.getViewPositionX(), rows.front() * GetRowHeight());
}

} // namespace Quenmar::JuceQuenmarLib
