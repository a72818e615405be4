#pragma once

#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/PresetListMode.h"
#include "PresetBrowser/TagsListModel.h"
#include "PresetBrowser/PlaylistViews/UserPresetsViewBase.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

class IPresetDragSource;
class PresetBrowserController;

/// One tag row: a coloured dot, the tag's display name, and in edit mode a
/// switch telling whether the tag is shown in menus.
class TagDetailComponent : public Button
{
public:
    TagDetailComponent(const std::string& name, TagListEntry tag) : Button(name, true), mTag(std::move(tag))
    {
    }
    void paint(juce::Graphics& g) override;

    TagListEntry mTag;
    float mKnobMargin = 0.0f;
    bool mIsCurrent = false;
    std::int32_t mDotX = 0;
    bool mShowSwitch = false;
    juce::Colour mSwitchColour;
};

/// The preset browser's list of tags ("tagslistcomponent"): one row per tag
/// of the tags model, with the browser's "Liked Sounds Button" as a row above
/// the first. A click filters the browser by the tag; in edit mode it shows
/// or hides the tag in menus instead. Presets dragged onto a row get that tag.
/// Message thread only.
class TagsListComponent : public UserPresetsViewBase, public ITagsListView
{
public:
    static constexpr const char* kLikedButtonName = "Liked Sounds Button";
    static constexpr const char* kResultListName = "PRL Body";
    static constexpr const char* kEditIcon = "\xEE\xA7\xBE";
    static constexpr int kRenameItem = 1;
    /// The browser's tag browsing mode.
    static constexpr int kTagBrowseMode = ePresetListTag;

    TagsListComponent(const std::string& name, TagsListModel* model, PresetBrowserController* controller);
    ~TagsListComponent() override;

    /// The creator of "tagslistcomponent": std::runtime_error without a preset browser controller.
    static std::unique_ptr<TagsListComponent> Create(const rapidxml::xml_node<>& node,
                                                     const std::string& name, DeclarativeUI::SShared& shared);

    /// Screen readers meet the list as a group holding the tag rows.
    class TagsListAH : public SmartComponentAH
    {
    public:
        explicit TagsListAH(TagsListComponent& list) : SmartComponentAH(list, juce::AccessibilityRole::group)
        {
        }
    };

    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    bool IsItemSelected(int index) const override;
    void OnItemClicked(int index) override;
    void OnItemRightClicked(Button* item) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component) override;
    bool onSmartComponentArrowKey(DeclarativeUI::SmartComponent* component, bool up) override;
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    // ---- ITagsListView ---------------------------------------------------------------------------
    void ShowTags(const std::vector<TagListEntry>& tags, const std::string& current) override;
    void HighlightTag(const std::string& name) override;

    /// Rows again from the model (when `rebuild`), the browser's view told, the layout.
    void Refresh(bool rebuild);
    void ShowRenamePopup(TagDetailComponent& row);
    void RenameTag(const TagListEntry& tag, const std::string& oldDisplayName, const std::string& typed);
    bool SelectForKeyboard(int index);
    TagDetailComponent* GetRow(std::size_t index) const;
    int GetLastSelectedIndex() const { return mLastSelectedIndex; }

private:
    void PostRefresh(bool rebuild, bool focusResultList);
    void FocusResultList();
    int RowAt(juce::Point<int> position) const;

    std::int32_t mTagIconX = 0;
    juce::Colour mSwitchColour{0};
    TagsListModel* mModel;
    PresetBrowserController* mController;
    /// A sibling, which the GUI may delete before this list.
    juce::Component::SafePointer<Button> mLikedButton;
    std::optional<int> mMarkedTag;
    IPresetDragSource* mDragSource = nullptr;
    std::int32_t mHoverRow = 0;
    bool mHovering = false;
    boost::signals2::signal<void(const std::string&)> mSelectTag;
    boost::signals2::signal<void()> mOpenTagsView;
    boost::signals2::signal<void()> mHideEditButton;
    boost::signals2::signal<void(const std::string&)> mSetEditButtonText;
    boost::signals2::signal<void()> mOpenAllSoundsView;
    boost::signals2::signal<void()> mOpenFavoritesView;
};

} // namespace Quenmar::JuceQuenmarLib
