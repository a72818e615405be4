#include "PresetBrowser/Views/PresetBrowserResultList.h"

#include "DeclarativeCore/BuilderConstants.h"
#include "encoding/Accessibility.h"

#include <boost/filesystem/path.hpp>

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/BrowserPopupAdapters.h"
#include "PresetBrowser/Views/ContextMenuPopup.h"
#include "PresetBrowser/Views/PresetBrowserResultListHeader.h"
#include "UserPresets/PlaylistController.h"
#include "log/CLog.h"
#include "graphics/AColour.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"
#include "widgets/viewport/ZoomableComponent.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kMaxRowHeight = 400;
constexpr float kMaxFontSize = 200.0f;
constexpr int kMaxFixedButtonWidth = 4000;
constexpr int kTextInset = 8;
/// The heart answers within this fraction of a row height of its centre.
constexpr float kHeartReach = 0.25f;
/// The marks are drawn this much larger than the row text.
constexpr float kMarkScale = 1.3f;
/// The outline heart under the mouse is drawn this faint (of 255).
constexpr juce::uint8 kHoverHeartAlpha = 51;
/// The marks in the GUI's symbol font, and in a text font without the GUI's look-and-feel.
constexpr PresetBrowserResultList::MarkGlyphs kIconGlyphs{0xEAAD, 0xEA0D, 0xE900};
constexpr PresetBrowserResultList::MarkGlyphs kTextGlyphs{0x2665, 0x2661, 0x2605};
constexpr const char* kMessagePopupName = "MessagePopup";
constexpr const char* kTextInputPopupName = DeclarativeUI::kTextInputPopupName.data();
/// Menu ids: 1 is the disabled "Tags..." title, the tags follow.
constexpr int kTagsTitleId = 1;
constexpr int kFirstTagId = 2;
constexpr int kDeleteId = 100000;
constexpr int kFirstBankId = 200000;
constexpr int kFirstPlaylistId = 300000;
constexpr int kNewPlaylistId = 299999;
/// How the dragged presets' files are read: the whole preset with its metadata.
constexpr unsigned kDragReadFlags = 3;

void ReadColour(juce::Colour& out, const char* name, const rapidxml::xml_node<>& node,
                const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared)
{
    if (const auto* attribute = XMLUtils::FindAttribute(name, &node, style))
        out = AColour::ColourFromXmlAttribute(attribute, shared);
}

juce::Component* FindShared(const DeclarativeUI::SShared& shared, const char* name)
{
    const auto found = shared.GetComponents().find(name);
    return found != shared.GetComponents().end() ? dynamic_cast<juce::Component*>(found->second) : nullptr;
}

} // namespace

PresetBrowserResultList::PresetBrowserResultList(const std::string& name, Style style,
                                                 PresetsResultListController controller)
    : SmartComponent(name), mStyle(std::move(style)), mBrowser(controller), mList(name + " Rows", this)
{
    mList.setRowHeight(mStyle.mRowHeight);
    mList.setColour(juce::ListBox::backgroundColourId, mStyle.mBackground);
    mList.setColour(juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    mList.setMultipleSelectionEnabled(true);
    addAndMakeVisible(mList);
    // The rows' presses and drags reach the list too: dragging selected rows drags their presets.
    mList.addMouseListener(this, true);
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

PresetBrowserResultList::~PresetBrowserResultList()
{
    mList.removeMouseListener(this);
    mList.setModel(nullptr);
}

int PresetBrowserResultList::ColumnsModeOf(bool onlyName, bool onlyTwoColumns)
{
    if (onlyName)
        return kNameOnly;
    return onlyTwoColumns ? kNameAndType : kThreeColumns;
}

std::string PresetBrowserResultList::RowCountText(std::size_t rows)
{
    return PresetBrowserResultListHeader::CountText(0, rows);
}

std::unique_ptr<DeclarativeUI::SmartComponent>
PresetBrowserResultList::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    Style look;
    look.mRowHeight = std::max(1, XMLUtils::GetIntAttributeWithMax("row-h", &node, style, look.mRowHeight,
                                                                   constants, kMaxRowHeight));
    ReadColour(look.mBackground, "bg-color", node, style, shared);
    ReadColour(look.mRowColour, "row-color", node, style, shared);
    ReadColour(look.mAlternateColour, "row-alt-color", node, style, shared);
    ReadColour(look.mSelectedColour, "row-selected-color", node, style, shared);
    ReadColour(look.mTextColour, "text-color", node, style, shared);
    ReadColour(look.mTypeColour, "type-text-color", node, style, shared);
    look.mHoverColour = look.mTextColour;
    ReadColour(look.mHoverColour, "text-hover-color", node, style, shared);
    look.mFont = XMLUtils::GetStringAttribute("text-font", &node, style, "");
    look.mFontSize = XMLUtils::GetFloatAttributeWithMax("text-fontsize", &node, style, look.mFontSize,
                                                        constants, kMaxFontSize);
    look.mColumnsMode =
        ColumnsModeOf(XMLUtils::GetBoolAttribute("display-only-preset-name", &node, style, false, constants),
                      XMLUtils::GetBoolAttribute("display-only-two-columns", &node, style, false, constants));
    look.mFixedButtonWidth =
        std::max(0, XMLUtils::GetIntAttributeWithMax("fixed-button-w", &node, style, kDefaultFixedButtonWidth,
                                                     constants, kMaxFixedButtonWidth));
    PresetsResultListController browser;
    if (auto* manager = dynamic_cast<PresetManager*>(shared.GetPresetManager()))
        if (PresetBrowserController* controller = manager->GetPresetBrowserController())
            browser = {controller, &controller->GetModel()};
    auto list = std::make_unique<PresetBrowserResultList>(name, std::move(look), browser);
    list->mShared = &shared;
    list->SetPlaylistsEnabled(shared.IsUsingPlaylists());
    return list;
}

void PresetBrowserResultList::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (mShared != nullptr)
    {
        mMessagePopup = FindShared(*mShared, kMessagePopupName);
        mTextInputPopup = FindShared(*mShared, kTextInputPopupName);
        mShared = nullptr;
    }
    auto* zoomable = findParentComponentOfClass<ZoomableComponent>();
    if (zoomable != nullptr && zoomable->GetAttachedName() == getName().toStdString())
        mScrollOwner = zoomable;
    EmitRowCount();
}

void PresetBrowserResultList::SetRows(std::vector<SBrowserRow> rows)
{
    mRows = std::move(rows);
    mHoverRow = -1;
    {
        const juce::ScopedValueSetter<bool> quiet(mSelectingQuietly, true);
        mList.deselectAllRows();
        mList.updateContent();
    }
    mList.repaint();
    EmitRowCount();
}

void PresetBrowserResultList::EmitRowCount()
{
    mRowCountText = RowCountText(mRows.size());
    mRowCountChanged(mRowCountText);
}

void PresetBrowserResultList::SetSelectedRow(int row, bool scroll)
{
    const juce::ScopedValueSetter<bool> quiet(mSelectingQuietly, true);
    if (!IsValidRow(row))
    {
        mList.deselectAllRows();
        if (scroll)
            mList.scrollToEnsureRowIsOnscreen(0);
        return;
    }
    mList.selectRow(row, !scroll, true);
}

std::vector<int> PresetBrowserResultList::GetSelectedRows() const
{
    std::vector<int> rows;
    const juce::SparseSet<int> selected = mList.getSelectedRows();
    for (int index = 0; index < selected.size(); ++index)
        rows.push_back(selected[index]);
    return rows;
}

void PresetBrowserResultList::SetFavorite(const std::vector<int>& rows, bool favorite)
{
    std::map<int, SBrowserRow> changed;
    for (int row : rows)
    {
        if (!IsValidRow(row))
            continue;
        SBrowserRow& shown = mRows[static_cast<std::size_t>(row)];
        shown.mFavorite = favorite;
        changed.emplace(row, shown);
    }
    if (changed.empty())
        return;
    mList.repaint();
    if (mListener != nullptr)
        mListener->OnRowsFavoriteChanged(changed);
}

void PresetBrowserResultList::ShowFavoriteMark(int row, bool favorite)
{
    if (!IsValidRow(row) || mRows[static_cast<std::size_t>(row)].mFavorite == favorite)
        return;
    mRows[static_cast<std::size_t>(row)].mFavorite = favorite;
    mList.repaintRow(row);
}

juce::Rectangle<int> PresetBrowserResultList::GetRowBounds(int row) const
{
    if (!IsValidRow(row))
        return {};
    const juce::Rectangle<int> inList = mList.getRowPosition(row, true);
    const juce::Rectangle<int> visible = inList.getIntersection(mList.getLocalBounds());
    return visible.isEmpty() ? juce::Rectangle<int>() : visible.translated(mList.getX(), mList.getY());
}

void PresetBrowserResultList::FocusList()
{
    setVisible(true);
    mList.grabKeyboardFocus();
}

void PresetBrowserResultList::UpdateAccessibilityText(const std::string& prefix, bool force)
{
    const bool notify = hasKeyboardFocus(true);
    const std::vector<int> selected = GetSelectedRows();
    if (selected.empty())
    {
        const std::string title = (prefix.empty() ? std::string() : prefix + " presets, ") +
                                  std::to_string(mRows.size()) + " presets found";
        SetAccessibilityTexts(title, getHelpText().toStdString(), "", notify);
        return;
    }
    if (!IsValidRow(selected.back()))
        return;
    const SBrowserRow& row = mRows[static_cast<std::size_t>(selected.back())];
    const std::string title = row.mName + (row.mFavorite ? ", liked" : "");
    if (force || title != getTitle().toStdString())
        SetAccessibilityTexts(title, "", "", notify);
}

void PresetBrowserResultList::focusOfChildComponentChanged(juce::Component::FocusChangeType cause)
{
    SmartComponent::focusOfChildComponentChanged(cause);
    const bool focused = hasKeyboardFocus(true);
    const bool gained = focused && !mHadFocus;
    mHadFocus = focused;
    if (!gained)
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    UpdateAccessibilityText(mBrowser.mController != nullptr
                                ? mBrowser.mController->GetTagsModel().GetCurrentTagName()
                                : std::string(),
                            false);
    if (self != nullptr)
        EmitRowCount();
}

void PresetBrowserResultList::SelectFirstRowAndFocus(bool reportClick)
{
    const juce::Component::SafePointer<PresetBrowserResultList> alive(this);
    if (!mRows.empty())
    {
        mList.selectRow(0);
        if (reportClick && alive != nullptr && mListener != nullptr)
            mListener->OnRowActivated(0, kClick);
    }
    if (alive != nullptr)
        FocusList();
}

void PresetBrowserResultList::resized()
{
    SmartComponent::resized();
    // Rows follow the editor's zoom as the list's own box does.
    mList.setRowHeight(GetRowHeight());
    mList.setBounds(getLocalBounds());
}

int PresetBrowserResultList::GetRowHeight() const
{
    return std::max(
        1, static_cast<int>(std::lround(static_cast<float>(mStyle.mRowHeight) * GetComponentScale())));
}

juce::Font PresetBrowserResultList::GetRowFont() const
{
    const float size = mStyle.mFontSize * GetComponentScale();
    return mStyle.mFont.empty() ? juce::Font(size) : juce::Font(mStyle.mFont, size, juce::Font::plain);
}

std::vector<PresetBrowserResultList::ColumnShare> PresetBrowserResultList::ColumnShares() const
{
    // The name column's icon zone holds the heart, before the name's text.
    const juce::Justification left = juce::Justification::centredLeft;
    switch (mStyle.mColumnsMode)
    {
    case kNameOnly:
        return {{1.0f, 0.0f, juce::Justification::centred}};
    case kNameAndType:
        return {{0.64f, 0.11f, left}, {0.5f, 0.04f, left}};
    default:
        return {{0.36f, 0.07f, left}, {0.3f, 0.02f, left}, {0.3f, 0.02f, left}};
    }
}

int PresetBrowserResultList::GetHeartCentreX() const
{
    const int usable = mList.getVisibleRowWidth();
    return static_cast<int>(
        std::lround(static_cast<float>(usable) * ColumnShares().front().mIconZone * 0.5f));
}

bool PresetBrowserResultList::IsOnHeart(int x) const
{
    return std::abs(static_cast<float>(x - GetHeartCentreX())) <
           static_cast<float>(GetRowHeight()) * kHeartReach;
}

int PresetBrowserResultList::getNumRows()
{
    return static_cast<int>(mRows.size());
}

void PresetBrowserResultList::paintListBoxItem(int row, juce::Graphics& g, int width, int height,
                                               bool selected)
{
    if (!IsValidRow(row))
        return;
    const SBrowserRow& shown = mRows[static_cast<std::size_t>(row)];
    g.fillAll(selected ? mStyle.mSelectedColour
                       : (row % 2 == 0 ? mStyle.mRowColour : mStyle.mAlternateColour));
    const juce::Font font = GetRowFont();
    const int inset = static_cast<int>(std::lround(static_cast<float>(kTextInset) * GetComponentScale()));
    // The columns span the list's whole width, as the header's do, with or without the scroll bar.
    const float columnsWidth = static_cast<float>(getWidth());
    const std::vector<ColumnShare> shares = ColumnShares();
    const std::string* texts[] = {&shown.mName, &shown.mType, &shown.mThird};
    int x = 0;
    for (std::size_t column = 0; column < shares.size(); ++column)
    {
        const int columnWidth = static_cast<int>(columnsWidth * shares[column].mWidth);
        const int textX = x + static_cast<int>(columnsWidth * shares[column].mIconZone);
        int textEnd = std::min(width, x + columnWidth) - inset;
        if (column == 0)
            textEnd -= height; // the name stops before the featured star
        g.setFont(font);
        g.setColour(column == 0 || selected ? mStyle.mTextColour : mStyle.mTypeColour);
        g.drawText(juce::String::fromUTF8(texts[column]->c_str()), textX, 0, std::max(0, textEnd - textX),
                   height, shares[column].mJustification, true);
        x += columnWidth;
    }

    // The marks: a filled heart on liked rows (a faint outline one under the mouse), a star on featured ones.
    const Marks marks = GetMarks();
    const MarkGlyphs& glyphs = marks.mGlyphs;
    g.setFont(marks.mFont);
    const juce::Rectangle<int> heartCell(GetHeartCentreX() - height / 2, 0, height, height);
    const bool hovered = row == mHoverRow;
    // A selected row keeps the selected texts' colour; the row under the mouse lights its marks.
    const juce::Colour markColour = selected || !hovered ? mStyle.mTextColour : mStyle.mHoverColour;
    if (shown.mFavorite)
    {
        g.setColour(markColour);
        g.drawText(juce::String::charToString(glyphs.mFilledHeart), heartCell, juce::Justification::centred,
                   false);
    }
    else if (hovered)
    {
        g.setColour(mStyle.mHoverColour.withAlpha(kHoverHeartAlpha));
        g.drawText(juce::String::charToString(glyphs.mOutlineHeart), heartCell, juce::Justification::centred,
                   false);
    }
    if (shown.mFeatured)
    {
        const int nameEnd = static_cast<int>(static_cast<float>(width) * shares[0].mWidth);
        const int starX =
            nameEnd -
            static_cast<int>(std::lround(static_cast<float>(mStyle.mFixedButtonWidth) * GetComponentScale()));
        g.setColour(markColour);
        g.drawText(juce::String::charToString(glyphs.mFeatured), starX - height / 2, 0, height, height,
                   juce::Justification::centred, false);
    }
}

PresetBrowserResultList::Marks PresetBrowserResultList::GetMarks() const
{
    // The hearts and the star are glyphs of the GUI's own symbol font, not of
    // the look-and-feel's icon font, which has other code points.
    const juce::Font text = GetRowFont();
    const float height = text.getHeight() * kMarkScale;
    if (auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
        return {lookAndFeel->GetSymbolFont().withHeight(height), kIconGlyphs};
    return {text.withHeight(height), kTextGlyphs};
}

std::vector<int> PresetBrowserResultList::RowsActedOn(int row, bool needsRowInSelection) const
{
    const std::vector<int> selected = GetSelectedRows();
    const bool rowSelected = std::find(selected.begin(), selected.end(), row) != selected.end();
    if ((needsRowInSelection && rowSelected) || (!needsRowInSelection && selected.size() >= 2))
        return selected;
    return {row};
}

void PresetBrowserResultList::listBoxItemClicked(int row, const juce::MouseEvent& event)
{
    if (!IsValidRow(row))
        return;
    if (event.mods.isPopupMenu())
    {
        // The list box has already selected an unselected row; a right click never loads.
        if (mListener != nullptr)
            mListener->OnRowActivated(row, kContextClick);
        ShowRowMenu(row);
        return;
    }
    const int x = event.getEventRelativeTo(&mList).x;
    if (IsOnHeart(x))
    {
        SetFavorite(RowsActedOn(row, true), !mRows[static_cast<std::size_t>(row)].mFavorite);
        return;
    }
    if (mListener != nullptr)
        mListener->OnRowActivated(row, kClick);
}

void PresetBrowserResultList::listBoxItemDoubleClicked(int row, const juce::MouseEvent& event)
{
    if (!IsValidRow(row) || event.mods.isPopupMenu())
        return;
    // Each click of a double click on the heart switched it already.
    if (IsOnHeart(event.getEventRelativeTo(&mList).x))
        return;
    if (mListener != nullptr)
        mListener->OnRowActivated(row, kDoubleClick);
}

void PresetBrowserResultList::backgroundClicked(const juce::MouseEvent& event)
{
    // The row under the mouse is one past the last: alone it names no preset.
    if (event.mods.isPopupMenu())
        ShowRowMenu(static_cast<int>(mRows.size()));
}

void PresetBrowserResultList::selectedRowsChanged(int lastRowSelected)
{
    (void)lastRowSelected;
    if (!mSelectingQuietly && mListener != nullptr)
        mListener->OnSelectionChanged();
}

bool PresetBrowserResultList::keyPressed(const juce::KeyPress& key)
{
    if (mBrowser.mController != nullptr && mBrowser.mController->HandleBrowserKey(key.getKeyCode()))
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
            const std::vector<TagListEntry>& tags = mBrowser.mController != nullptr
                                                        ? mBrowser.mController->GetTagsModel().GetTags()
                                                        : std::vector<TagListEntry>();
            if (static_cast<std::size_t>(*digit - 1) < tags.size())
                ToggleTagOnRows(tags[static_cast<std::size_t>(*digit - 1)].mName, selected);
            return true;
        }
    }
    if (command && !selected.empty() && IsValidRow(selected.front()) &&
        juce::CharacterFunctions::toUpperCase(key.getTextCharacter()) == 'L')
    {
        SetFavorite(selected, !mRows[static_cast<std::size_t>(selected.front())].mFavorite);
        return true;
    }
    // Browsing a tag, Delete takes the selected presets out of it.
    if (key.getKeyCode() == juce::KeyPress::deleteKey && mBrowser.mController != nullptr &&
        !mBrowser.mController->GetTagsModel().GetCurrentTagName().empty())
    {
        ToggleTagOnRows(mBrowser.mController->GetTagsModel().GetCurrentTagName(), selected);
        return true;
    }
    return SmartComponent::keyPressed(key);
}

std::optional<int> PresetBrowserResultList::TagShortcutDigit(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code >= '1' && code <= '9')
        return code - '0';
    if (code >= juce::KeyPress::numberPad1 && code <= juce::KeyPress::numberPad9)
        return code - juce::KeyPress::numberPad0;
    return std::nullopt;
}

std::vector<std::string> PresetBrowserResultList::PathsOf(const std::vector<int>& rows) const
{
    std::vector<std::string> paths;
    if (mBrowser.mModel == nullptr)
        return paths;
    const std::vector<PresetResultRow>& results = mBrowser.mModel->GetResultRows();
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(results.size()) &&
            !results[static_cast<std::size_t>(row)].mId.mName.empty() &&
            !results[static_cast<std::size_t>(row)].mFilePath.empty())
            paths.push_back(results[static_cast<std::size_t>(row)].mFilePath);
    return paths;
}

juce::PopupMenu PresetBrowserResultList::BuildRowMenu(const std::vector<int>& rows)
{
    juce::PopupMenu menu;
    const std::vector<std::string> paths = PathsOf(rows);
    if (paths.empty() || mBrowser.mController == nullptr)
        return menu;
    PresetBrowserController& controller = *mBrowser.mController;
    const std::vector<PresetResultRow>& results = mBrowser.mModel->GetResultRows();
    const bool anyFactory = std::any_of(rows.begin(), rows.end(),
                                        [&results](int row)
                                        {
                                            return row >= 0 && row < static_cast<int>(results.size()) &&
                                                   results[static_cast<std::size_t>(row)].mId.mIsFactory;
                                        });
    const IPresetManager* manager = controller.GetPresetManager();
    if (!anyFactory || (manager != nullptr && manager->IsSoundDesignMode()))
    {
        menu.addItem(kDeleteId, "Delete Preset");
        menu.addSeparator();
    }
    menu.addItem(kTagsTitleId, "Tags...", false);
    const std::set<std::string> carried = mBrowser.mModel->GetTagsOfPresets(paths);
    const std::vector<TagListEntry>& tags = controller.GetTagsModel().GetTags();
    for (std::size_t index = 0; index < tags.size(); ++index)
        menu.addItem(
            kFirstTagId + static_cast<int>(index),
            juce::String::fromUTF8(
                (tags[index].mDisplayName.empty() ? tags[index].mName : tags[index].mDisplayName).c_str()),
            true, carried.count(tags[index].mName) != 0);
    AddPlaylistMenu(menu, paths);
    return menu;
}

std::vector<std::string> PresetBrowserResultList::PlaylistNames() const
{
    const IPlaylistController* playlists =
        mBrowser.mController != nullptr ? mBrowser.mController->GetPlaylistController() : nullptr;
    return playlists != nullptr ? playlists->GetPlaylistNames() : std::vector<std::string>();
}

void PresetBrowserResultList::AddPlaylistMenu(juce::PopupMenu& menu, const std::vector<std::string>& paths)
{
    if (!mPlaylistsEnabled)
        return;
    const juce::Component::SafePointer<PresetBrowserResultList> self(this);
    juce::PopupMenu playlists;
    const std::vector<std::string> names = PlaylistNames();
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        juce::PopupMenu::Item item(juce::String::fromUTF8(names[index].c_str()));
        item.itemID = kFirstPlaylistId + static_cast<int>(index);
        item.action = [self, paths, name = names[index]]
        {
            if (self == nullptr || self->mBrowser.mController == nullptr)
                return;
            if (auto* controller =
                    dynamic_cast<PlaylistController*>(self->mBrowser.mController->GetPlaylistController()))
                controller->AddPresetFiles(paths, name);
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

void PresetBrowserResultList::ToggleTagOnRows(const std::string& tag, const std::vector<int>& rows)
{
    if (mBrowser.mController == nullptr)
        return;
    const std::vector<std::string> paths = PathsOf(rows);
    if (paths.empty())
        return;
    TagsListModel& tags = mBrowser.mController->GetTagsModel();
    const std::optional<std::size_t> index = tags.FindTag(tag);
    if (!index)
        return;
    const TagListEntry entry = tags.GetTags()[*index];
    const bool removing = mBrowser.mModel->GetTagsOfPresets(paths).count(tag) != 0;
    if (removing)
        tags.RemovePresetsFromTag(paths, entry);
    else
        tags.AddPresetsToTag(paths, entry);
    AnnounceForAccessibility(TagToggleAnnouncement(paths, tag, !removing));
}

std::string PresetBrowserResultList::TagToggleAnnouncement(const std::vector<std::string>& paths,
                                                           const std::string& tag, bool added)
{
    std::string text = "Preset ";
    for (std::size_t i = 0; i < paths.size(); ++i)
        text += (i == 0 ? "" : ",") + boost::filesystem::path(paths[i]).filename().string() + " ";
    return text + (added ? "added to" : "removed from") + " tag " + tag;
}

void PresetBrowserResultList::ShowRowMenu(int row)
{
    const std::vector<int> rows = RowsActedOn(row, false);
    juce::PopupMenu menu = BuildRowMenu(rows);
    if (menu.getNumItems() == 0)
        return;
    // The bank menus come from the controller, their entries numbered after ours.
    auto bankMenu = std::make_shared<ContextPopupMenu>();
    if (mBrowser.mController != nullptr)
    {
        const BrowserPopups popups =
            MakeBrowserPopups(mMessagePopup.getComponent(), mTextInputPopup.getComponent());
        *bankMenu = BuildContextPopupMenu(
            mBrowser.mController->BuildBankMenu(PathsOf(rows), popups.mMessage.get(), popups.mInput.get()));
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
    const std::vector<std::string> playlistNames =
        mPlaylistsEnabled ? PlaylistNames() : std::vector<std::string>();
    const std::vector<std::string> paths = PathsOf(rows);
    std::vector<std::string> tagNames;
    if (mBrowser.mController != nullptr)
        for (const TagListEntry& tag : mBrowser.mController->GetTagsModel().GetTags())
            tagNames.push_back(tag.mName);
    const juce::Component::SafePointer<PresetBrowserResultList> self(this);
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

void PresetBrowserResultList::ConfirmDelete(std::size_t count)
{
    auto* popup = dynamic_cast<IMessagePopup*>(mMessagePopup.getComponent());
    if (popup == nullptr || mBrowser.mController == nullptr)
        return;
    const std::string plural = count >= 2 ? "s" : "";
    PresetBrowserController* controller = mBrowser.mController;
    AskOkCancel(popup, *this, "Delete Preset" + plural,
                "Are you sure you want to delete " + std::to_string(count) + " preset" + plural + "?",
                [controller]
                {
                    controller->DeleteSelectedPresets();
                    return true;
                });
}

} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib
{

void PresetBrowserResultList::mouseDrag(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
    {
        SmartComponent::mouseDrag(event);
        return;
    }
    if (!mDragging && event.mods.isLeftButtonDown() && event.getDistanceFromDragStart() > kDragThreshold)
        StartDrag(event);
}

void PresetBrowserResultList::mouseUp(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
    {
        SmartComponent::mouseUp(event);
        return;
    }
    if (!mDragging)
        return;
    // The drop target has taken the presets by now: the rows stay readable until the next drag.
    mDragging = false;
    mPresetDropped();
}

void PresetBrowserResultList::mouseMove(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
    {
        SmartComponent::mouseMove(event);
        return;
    }
    FollowHoverRow(event);
}

void PresetBrowserResultList::mouseExit(const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
    {
        SmartComponent::mouseExit(event);
        return;
    }
    FollowHoverRow(event);
}

void PresetBrowserResultList::FollowHoverRow(const juce::MouseEvent& event)
{
    const juce::Point<int> at = event.getEventRelativeTo(&mList).getPosition();
    const int row = mList.getLocalBounds().contains(at) ? mList.getRowContainingPosition(at.x, at.y) : -1;
    if (row == mHoverRow)
        return;
    if (IsValidRow(mHoverRow))
        mList.repaintRow(mHoverRow);
    mHoverRow = row;
    if (IsValidRow(mHoverRow))
        mList.repaintRow(mHoverRow);
}

void PresetBrowserResultList::StartDrag(const juce::MouseEvent& event)
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty() || !IsValidRow(rows.front()) ||
        mRows[static_cast<std::size_t>(rows.front())].mName.empty())
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr || container->isDragAndDropActive())
        return;
    mDraggedRows = rows;
    mDragging = true;
    juce::SparseSet<int> shown;
    for (int row : rows)
        shown.addRange({row, row + 1});
    int x = 0;
    int y = 0;
    const juce::ScaledImage image = mList.createSnapshotOfRows(shown, x, y);
    const juce::Point<int> listOffset = getLocalPoint(&mList, juce::Point<int>(x, y));
    const juce::Point<int> offset = listOffset - event.getEventRelativeTo(this).position.toInt();
    container->startDragging(kDragDescription, this, image, false, &offset, &event.source);
    mStartDraggingPresetList(static_cast<int>(rows.size()));
    if (rows.size() == 1)
    {
        mStartDraggingPreset();
        mStartDraggingPresetRestricted();
    }
}

std::string PresetBrowserResultList::GetFirstDraggedPresetPath() const
{
    if (mDraggedRows.empty() || mBrowser.mModel == nullptr)
        return {};
    const std::vector<PresetResultRow>& results = mBrowser.mModel->GetResultRows();
    const int row = mDraggedRows.front();
    return row >= 0 && row < static_cast<int>(results.size())
               ? results[static_cast<std::size_t>(row)].mFilePath
               : std::string();
}

std::vector<DraggedPreset> PresetBrowserResultList::GetDraggedPresets() const
{
    std::vector<DraggedPreset> presets;
    for (const std::string& path : PathsOf(mDraggedRows))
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

void PresetBrowserResultList::OpenRecommendation()
{
    if (mDragging)
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    mOpenRecommendation();
    if (self == nullptr)
        return;
    // The recommendation opens beside the chosen preset: its row goes to the top of the view.
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty() || mScrollOwner == nullptr)
        return;
    QuenmarViewport& view = mScrollOwner->GetViewport();
    view.setViewPosition(view.getViewPositionX(), rows.front() * mList.getRowHeight());
}

} // namespace Quenmar::JuceQuenmarLib
