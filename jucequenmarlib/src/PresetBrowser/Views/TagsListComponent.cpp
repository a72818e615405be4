#include "PresetBrowser/Views/TagsListComponent.h"
#include "PresetBrowser/PlaylistViews/TagColourIcon.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/IPresetDragSource.h"
#include "Utils/XMLUtils.h"
#include "graphics/StateColours.h"

#include <algorithm>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

// The switch's track and knob, as shares of the row's width and height.
constexpr float kTrackX = 0.8f;
constexpr float kTrackY = 0.3f;
constexpr float kTrackWidth = 0.12f;
constexpr float kTrackHeight = 0.47f;
constexpr float kTrackCorner = 0.25f;
const juce::Colour kHiddenTrack{0xFFC4C4C4};
const juce::Colour kKnob{0xFFFFFFFF};
/// The knob's margin in the track, in unscaled pixels.
constexpr float kKnobMargin = 5.0f;
constexpr float kDotOutline = 1.0f;
/// The ring around the chosen tag's filled dot, outside the dot.
constexpr float kCurrentRing = 1.5f;

} // namespace

// ---- Rows -------------------------------------------------------------------------------------------------

void TagDetailComponent::paint(juce::Graphics& g)
{
    Button::paint(g);
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const juce::Colour tagColour = ReadTagColour(mTag.mColor);
    if (!mTag.mColor.empty())
        g.setColour(tagColour);
    const auto dot = static_cast<float>(getHeight() / 3);
    if (mIsCurrent)
    {
        const juce::Rectangle<float> disc(static_cast<float>(mDotX), dot, dot, dot);
        g.fillEllipse(disc);
        // The chosen row's highlight may be of nearly the tag's own colour: a black or white ring,
        // whichever stands out of the tag's colour, keeps the dot apart from such a highlight.
        g.setColour(tagColour.contrasting(1.0f));
        g.drawEllipse(disc.expanded(kCurrentRing / 2.0f), kCurrentRing);
    }
    else
        g.drawEllipse(static_cast<float>(mDotX), dot, dot, dot, kDotOutline);
    if (!mShowSwitch)
        return;
    const float margin = mKnobMargin;
    const float knob = height * kTrackHeight - 2.0f * margin;
    g.setColour(mTag.mShowInMenu ? mSwitchColour : kHiddenTrack);
    g.fillRoundedRectangle(width * kTrackX, height * kTrackY, width * kTrackWidth, height * kTrackHeight,
                           height * kTrackCorner);
    const float offset = mTag.mShowInMenu ? width * kTrackWidth - knob - margin : margin;
    g.setColour(kKnob);
    g.fillEllipse(width * kTrackX + offset, height * kTrackY + margin, knob, knob);
}

// ---- The panel
// ----------------------------------------------------------------------------------------------

TagsListComponent::TagsListComponent(const std::string& name, TagsListModel* model,
                                     PresetBrowserController* controller)
    : UserPresetsViewBase(name), mModel(model), mController(controller)
{
    mDrawSeparators = false;
    RegisterSignal<const std::string&>("SelectTag", &mSelectTag);
    RegisterSignal<>("OpenTagsView", &mOpenTagsView);
    RegisterSignal<>("HideEditButton", &mHideEditButton);
    RegisterSignal<const std::string&>("SetEditButtonText", &mSetEditButtonText);
    RegisterSignal<>("OpenAllSoundsView", &mOpenAllSoundsView);
    RegisterSignal<>("OpenFavoritesView", &mOpenFavoritesView);
    RegisterSlot<>("ExitTagsMode", std::function<void()>(
                                       [this]
                                       {
                                           mController->SetCurrentTagName({});
                                           PostRefresh(false, false);
                                       }));
    RegisterSlot<>("ToggleEditMode", std::function<void()>(
                                         [this]
                                         {
                                             mModel->SetEditMode(!mModel->GetEditMode());
                                             mSetEditButtonText(mModel->GetEditMode() ? "Done" : "Edit");
                                             mModel->ReloadTags();
                                             PostRefresh(true, false);
                                             // Leaving edit mode may have shown or hidden tags in menus.
                                             mController->RefreshFavoritesFilter();
                                         }));
    RegisterSlot<>("ShouldHideEditButton", std::function<void()>(
                                               [this]
                                               {
                                                   if (!mModel->GetEditMode())
                                                       mHideEditButton();
                                               }));
    mModel->SetListView(this);
    if (!mModel->GetCurrentTagName().empty())
        PostRefresh(false, false);
    mModel->ReloadTags();
}

TagsListComponent::~TagsListComponent()
{
    if (mModel->GetListView() == this)
        mModel->SetListView(nullptr);
    if (mLikedButton != nullptr)
        mLikedButton->RemoveListener(this);
}

std::unique_ptr<TagsListComponent> TagsListComponent::Create(const rapidxml::xml_node<>& node,
                                                             const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    IPresetManager* manager = shared.GetPresetManager();
    auto* controller =
        manager != nullptr ? dynamic_cast<PresetBrowserController*>(manager->GetPresetDatabase()) : nullptr;
    if (controller == nullptr)
        throw std::runtime_error(IPresetManager::kNoBrowserControllerText);
    auto panel = std::make_unique<TagsListComponent>(name, &controller->GetTagsModel(), controller);
    panel->InitFromXML(node, shared);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    panel->mTagIconX = XMLUtils::GetIntAttributeWithMax("tag-icon-x", &node, style, panel->mTagIconX,
                                                        shared.GetDoubleConstants(), 2147483647);
    panel->mSwitchColour = ReadColourAttribute("switch-color", &node, style, shared, panel->mSwitchColour);
    panel->SetSharedRegistry(&shared);
    return panel;
}

void TagsListComponent::InitAfterAllGUILoaded()
{
    UserPresetsViewBase::InitAfterAllGUILoaded();
    if (const DeclarativeUI::SShared* shared = GetSharedRegistry())
    {
        const auto found = shared->GetComponents().find(kLikedButtonName);
        mLikedButton =
            found != shared->GetComponents().end() ? dynamic_cast<Button*>(found->second) : nullptr;
    }
    if (mLikedButton != nullptr)
    {
        mLikedButton->AddListener(this);
        mLikedButton->setWantsKeyboardFocus(true);
    }
    setVisible(true);
    Refresh(true);
}

TagDetailComponent* TagsListComponent::GetRow(std::size_t index) const
{
    return index < mItems.size() ? dynamic_cast<TagDetailComponent*>(mItems[index].get()) : nullptr;
}

void TagsListComponent::PostRefresh(bool rebuild, bool focusResultList)
{
    if (mModel->GetListView() == nullptr)
        return;
    juce::MessageManager::callAsync(
        [self = juce::Component::SafePointer<TagsListComponent>(this), rebuild, focusResultList]
        {
            if (self == nullptr)
                return;
            self->Refresh(rebuild);
            if (focusResultList)
                self->FocusResultList();
        });
}

void TagsListComponent::FocusResultList()
{
    const DeclarativeUI::SShared* shared = GetSharedRegistry();
    if (shared == nullptr)
        return;
    const auto found = shared->GetComponents().find(kResultListName);
    if (found == shared->GetComponents().end())
        return;
    if (auto* list = dynamic_cast<juce::Component*>(found->second); list != nullptr && list->isShowing())
        list->grabKeyboardFocus();
}

void TagsListComponent::ShowTags(const std::vector<TagListEntry>& tags, const std::string& current)
{
    (void)tags, (void)current;
    PostRefresh(true, false);
}

void TagsListComponent::HighlightTag(const std::string& name)
{
    mMarkedTag.reset();
    if (const std::optional<std::size_t> found = mModel->FindTag(name))
        mMarkedTag = static_cast<int>(*found);
    RefreshItemStates();
}

void TagsListComponent::Refresh(bool rebuild)
{
    if (rebuild)
    {
        ClearItems();
        for (const TagListEntry& tag : mModel->GetTags())
        {
            auto row = std::make_unique<TagDetailComponent>(
                getName().toStdString() + "_Item_" + std::to_string(mItems.size()), tag);
            row->SetAccessibilityTexts(tag.mDisplayName, "Opens the " + tag.mDisplayName + " preset tag", {},
                                       false);
            AddItem(std::move(row));
        }
    }
    const std::string shown = mModel->GetCurrentTagDisplayName();
    if (!shown.empty())
    {
        // The liked presets by the pseudo tag itself: a tag may be renamed "Liked" too, and choosing
        // it still lists that tag's presets.
        if (mModel->GetCurrentTagName() == kLikedTagName)
            mOpenFavoritesView();
        else
            mOpenTagsView();
        mSelectTag(shown);
    }
    else if (!mModel->GetCurrentTagName().empty())
    {
        // The tag filtered by is gone: back to all sounds.
        mController->SetCurrentTagName({});
        PostRefresh(false, false);
        mOpenAllSoundsView();
    }
    LayoutChildren();
}

void TagsListComponent::LayoutChildren()
{
    UserPresetsViewBase::LayoutChildren();
    const float scale = GetScale();
    const int height = static_cast<int>(scale * static_cast<float>(mItemHeight));
    const int spacing = static_cast<int>(scale * mItemSpacing);
    int y = 0;
    int rows = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        TagDetailComponent* row = GetRow(i);
        if (row == nullptr || !row->isVisible())
            continue;
        if (rows++ > 0)
            y += spacing;
        row->setBounds(0, y, getWidth(), height);
        const juce::Rectangle<float> text = row->GetTextPart().GetBounds();
        row->GetTextPart().SetBounds(text.withX(GetTextPart().GetBounds().getX()));
        row->mIsCurrent = row->mTag.mName == mModel->GetCurrentTagName();
        row->mDotX = static_cast<std::int32_t>(scale * static_cast<float>(mTagIconX));
        row->mSwitchColour = mSwitchColour;
        row->mKnobMargin = scale * kKnobMargin;
        row->mShowSwitch = mModel->GetEditMode();
        row->GetTextPart().SetFont(GetTextPart().GetFont());
        row->SetText(row->mTag.mDisplayName);
        row->repaint();
        y += height;
    }
    if (rows == 0)
        setSize(getWidth(), 1);
    else if (y != getHeight() && y > 0)
        setSize(getWidth(), y);
    RefreshItemStates();
    // The liked row is the list's pseudo row: chosen while its filter holds, and only then.
    if (mLikedButton != nullptr)
        mLikedButton->SetToggleState(mModel->GetCurrentTagName() == kLikedTagName);
    repaint();
}

bool TagsListComponent::IsItemSelected(int index) const
{
    const TagDetailComponent* row = GetRow(static_cast<std::size_t>(index));
    if (row != nullptr && row->mTag.mName == mModel->GetCurrentTagName())
        return true;
    if (mHovering)
        return index == mHoverRow;
    return mMarkedTag == index;
}

// ---- Clicks -----------------------------------------------------------------------------------------------

void TagsListComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& event)
{
    auto* button = dynamic_cast<Button*>(component);
    if (button == nullptr)
        return;
    const int row = IndexOfItem(button);
    if (event.mods.isRightButtonDown() && button != mLikedButton)
        OnItemRightClicked(button);
    else if (!event.mouseWasDraggedSinceMouseDown())
        OnItemClicked(row);
    mMarkedTag.reset();
    RefreshItemStates();
}

void TagsListComponent::OnItemClicked(int index)
{
    const auto count = static_cast<int>(mModel->GetTags().size());
    if (index < -1 || index >= count)
        return;
    if (index == -1)
    {
        mController->SetCurrentTagName(kLikedTagName);
        PostRefresh(false, true);
        mLastSelectedIndex = -1;
        return;
    }
    TagDetailComponent* row = GetRow(static_cast<std::size_t>(index));
    if (row == nullptr)
        return;
    if (mModel->GetEditMode())
    {
        row->mTag.mShowInMenu = !row->mTag.mShowInMenu;
        mModel->SetTagShownInMenu(row->mTag.mName, row->mTag.mShowInMenu);
        row->repaint();
        return;
    }
    // The tag first: the switch to the tag mode lists the current tag's presets, and a
    // browser already in that mode lists them again here, or it would keep showing the
    // previous tag's.
    mController->SetCurrentTagName(row->mTag.mName);
    if (mController->GetBrowserMode() == kTagBrowseMode)
        mController->RefreshPresetList(true, true);
    else
        mController->SetBrowseMode(kTagBrowseMode, true);
    if (row->isShowing())
        row->grabKeyboardFocus();
    PostRefresh(false, true);
}

void TagsListComponent::OnItemRightClicked(Button* item)
{
    auto* row = dynamic_cast<TagDetailComponent*>(item);
    if (row == nullptr || mModel->GetEditMode())
        return;
    juce::PopupMenu menu;
    menu.addItem(kRenameItem, "Rename");
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(row),
                       [self = juce::Component::SafePointer<TagsListComponent>(this),
                        target = juce::Component::SafePointer<TagDetailComponent>(row)](int result)
                       {
                           if (self == nullptr)
                               return;
                           if (result == kRenameItem && target != nullptr)
                               self->ShowRenamePopup(*target);
                           else
                               self->RefreshItemStates();
                       });
}

void TagsListComponent::ShowRenamePopup(TagDetailComponent& row)
{
    // The pop-up is shared and may outlive the panel.
    ShowNameInput("Rename " + TagsListModel::GetTagWord(), kEditIcon, row.mTag.mDisplayName,
                  [self = juce::Component::SafePointer<TagsListComponent>(this), tag = row.mTag,
                   old = row.mTag.mDisplayName](const std::string& typed)
                  {
                      if (self != nullptr)
                          self->RenameTag(tag, old, typed);
                      return true;
                  });
}

void TagsListComponent::RenameTag(const TagListEntry& tag, const std::string& oldDisplayName,
                                  const std::string& typed)
{
    std::string error;
    if (mModel->RenameTag(tag, oldDisplayName, typed, error))
        mSelectTag(typed);
    else
        ShowMessagePopup("Error", error);
}

// ---- Keyboard ---------------------------------------------------------------------------------------------

std::unique_ptr<juce::AccessibilityHandler> TagsListComponent::createAccessibilityHandler()
{
    return std::make_unique<TagsListAH>(*this);
}

bool TagsListComponent::SelectForKeyboard(int index)
{
    if (index < -1 || index >= static_cast<int>(mItems.size()))
        return false;
    mSelectedIndexes = {index};
    mLastSelectedIndex = index;
    juce::Component* target = index == -1 ? static_cast<juce::Component*>(mLikedButton)
                                          : mItems[static_cast<std::size_t>(index)].get();
    if (target != nullptr && target->isShowing())
        target->grabKeyboardFocus();
    return true;
}

bool TagsListComponent::keyPressed(const juce::KeyPress& key)
{
    const bool focused = hasKeyboardFocus(false);
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::tabKey && !focused)
    {
        grabKeyboardFocus();
        return true;
    }
    if (code == juce::KeyPress::downKey || code == juce::KeyPress::upKey)
    {
        if (focused)
            return SelectForKeyboard(-1);
        if (code == juce::KeyPress::downKey)
            return SelectForKeyboard(mLastSelectedIndex + 1) || SelectForKeyboard(-1);
        return SelectForKeyboard(mLastSelectedIndex - 1) ||
               SelectForKeyboard(static_cast<int>(mItems.size()) - 1);
    }
    return SmartComponent::keyPressed(key);
}

void TagsListComponent::onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component)
{
    if (component != nullptr && component == mLikedButton)
        mLastSelectedIndex = -1;
}

bool TagsListComponent::onSmartComponentArrowKey(DeclarativeUI::SmartComponent* component, bool up)
{
    if (component == nullptr || component != mLikedButton || mItems.empty())
        return false;
    SelectForKeyboard(up ? static_cast<int>(mItems.size()) - 1 : 0);
    return true;
}

// ---- Presets dropped onto a tag
// -----------------------------------------------------------------------------

bool TagsListComponent::isInterestedInDragSource(const SourceDetails& details)
{
    return dynamic_cast<IPresetDragSource*>(details.sourceComponent.get()) != nullptr;
}

void TagsListComponent::itemDragEnter(const SourceDetails& details)
{
    (void)details;
    mHoverRow = 0;
    mHovering = false;
}

int TagsListComponent::RowAt(juce::Point<int> position) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (GetRow(i) != nullptr && mItems[i]->getBounds().contains(position))
            return static_cast<int>(i);
    return -1;
}

void TagsListComponent::itemDragMove(const SourceDetails& details)
{
    const int row = RowAt(details.localPosition);
    if (row < 0)
    {
        mHovering = false;
        RefreshItemStates();
        return;
    }
    if (row == mHoverRow && mHovering)
        return;
    mHoverRow = row;
    mHovering = true;
    RefreshItemStates();
    mDragSource = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::CopyingCursor);
}

void TagsListComponent::itemDragExit(const SourceDetails& details)
{
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    mHoverRow = 0;
    mHovering = false;
    RefreshItemStates();
}

void TagsListComponent::itemDropped(const SourceDetails& details)
{
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    const TagDetailComponent* row = mHovering ? GetRow(static_cast<std::size_t>(mHoverRow)) : nullptr;
    // The source may be gone since it was last seen over a row.
    auto* source = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
    if (row != nullptr && mDragSource != nullptr && source == mDragSource)
    {
        std::vector<std::string> paths;
        for (const DraggedPreset& preset : source->TakeDraggedPresets())
        {
            std::string path = preset.mPath;
            std::replace(path.begin(), path.end(), '\\', '/');
            paths.push_back(std::move(path));
        }
        mModel->AddPresetsToTag(paths, row->mTag);
    }
    mDragSource = nullptr;
    mHovering = false;
    RefreshItemStates();
}

} // namespace Quenmar::JuceQuenmarLib
