#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "dialogs/PopupsHelper.h"
#include "widgets/buttons/Button.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The common base of the playlist and tag list views: a vertical list of
/// owned item buttons styled from shared attributes, the selected indexes,
/// separator lines, the dragging line that marks where a dragged item would
/// land, and the signal "IsEmpty". Layout, clicks and drop decisions belong
/// to the derived views. Message thread only.
class UserPresetsViewBase : public DeclarativeUI::SmartComponent,
                            public PopupsHelper,
                            public DeclarativeUI::ISmartComponentListener,
                            public juce::DragAndDropTarget
{
public:
    static constexpr int kDefaultItemHeight = 85;
    static constexpr int kDraggingLineHeight = 3;
    /// All four corners of an item rounded.
    static constexpr int kAllCorners = 15;

    explicit UserPresetsViewBase(const std::string& name);
    ~UserPresetsViewBase() override;

    /// The shared item attributes of the element (and its predefined style).
    void InitFromXML(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared);
    void InitAfterAllGUILoaded() override;
    void PaintOverlays(juce::Graphics& g) override;

    /// Takes the item over, styles it, adds it below the others.
    void AddItem(std::unique_ptr<Button> item);
    void ApplyItemStyle(Button& item);
    /// Deletes every item but one the mouse still holds down (kept hidden
    /// until the next clear after release, so a drag from it keeps its source).
    virtual void ClearItems();
    virtual void RefreshItemStates();
    virtual bool IsItemSelected(int index) const { return mSelectedIndexes.count(index) != 0; }
    virtual void OnItemClicked(int index) { (void)index; }
    virtual void OnItemRightClicked(Button* item) { (void)item; }
    /// Shows the insertion marker at y (clamped into the view).
    void ShowDraggingLine(int y);

    // ---- juce::DragAndDropTarget: derived views decide -------------------------------------------
    void itemDragEnter(const SourceDetails& details) override { (void)details; }
    void itemDragMove(const SourceDetails& details) override { (void)details; }
    void itemDragExit(const SourceDetails& details) override { (void)details; }
    bool shouldDrawDragImageWhenOver() override { return true; }

    std::size_t GetItemCount() const { return mItems.size(); }
    Button* GetItem(std::size_t index) const { return mItems.at(index).get(); }
    /// The index of the item, -1 when it is none of them.
    int IndexOfItem(const DeclarativeUI::SmartComponent* component) const;
    const std::set<int>& GetSelectedIndexes() const { return mSelectedIndexes; }
    Button* GetHeldItem() const { return mHeldItem.get(); }
    DeclarativeUI::SmartComponent& GetDraggingLine() { return mDraggingLine; }
    int GetItemHeight() const { return mItemHeight; }
    float GetItemSpacing() const { return mItemSpacing; }
    float GetItemRoundedCornersSize() const { return mItemRoundedCornersSize; }
    juce::Colour GetSeparatorColour() const { return juce::Colour(mSeparatorColour); }
    juce::Colour GetItemHoverColour() const { return juce::Colour(mItemHoverColour); }
    DeclarativeUI::SmartComponent* GetMinimumHeightComponent() const { return mMinimumHeightComponent; }

protected:
    std::vector<std::unique_ptr<Button>> mItems;
    bool mDrawSeparators = true;
    int mDropTargetIndex = -1;
    bool mDropFlag = false;
    bool mDropInProgress = false;
    std::set<int> mSelectedIndexes;
    int mLastSelectedIndex = -1;
    DeclarativeUI::SmartComponent mDraggingLine;
    std::uint32_t mItemHoverColour = 0;
    std::uint32_t mItemActiveColour = 0;
    std::uint32_t mTextColourHover = 0;
    std::uint32_t mTextColourActive = 0;
    std::uint32_t mTextColourGrey = 0;
    std::uint32_t mSeparatorColour = 0;
    int mItemHeight = kDefaultItemHeight;
    float mItemRoundedCornersSize = 0.0f;
    float mItemSpacing = 0.0f;
    std::string mMinimumHeightComponentName;
    DeclarativeUI::SmartComponent* mMinimumHeightComponent = nullptr;
    boost::signals2::signal<void(int)> mIsEmptySignal;
    std::unique_ptr<Button> mHeldItem;
};

} // namespace Quenmar::JuceQuenmarLib
