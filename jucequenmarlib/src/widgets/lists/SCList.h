#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A selectable list over child components named "<list>_Item_<n>" (n from
/// 1): clicked, ctrl- or shift-clicked, walked with the arrow and page keys;
/// selected items take the active colour and every change of the last active
/// item is announced by "SCList_LastActive". An item's "<item>_Clean" child
/// asks to clear that item. With fit-on-child-resize the visible items are
/// stacked and the list's height follows them. Message thread only.
class SCList : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    using Node = rapidxml::xml_node<>;

    struct Item
    {
        bool laidOut = true;
        DeclarativeUI::SmartComponent* item = nullptr;
        bool owned = false;
    };

    /// Share of the visible items that Page Up and Page Down move by.
    static constexpr double kPageShare = 0.1;

    explicit SCList(const std::string& name);
    ~SCList() override;

    /// The creator of "sclist".
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(const Node& node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    bool keyStateChanged(bool isKeyDown) override;
    /// The key handling with the keys held given by isHeld (key code -> held):
    /// the first of Up, Down, Page Up, Page Down held moves the selection.
    bool MoveWithHeldKeys(const std::function<bool(int)>& isHeld);

    void Select(int index, bool notify);
    void ClearSelection();
    void ToggleItem(int index);
    void HighlightItem(int index);
    DeclarativeUI::SmartComponent* FindCleanChild(DeclarativeUI::SmartComponent* item);
    void ReorganizeToFit(int start);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    bool canSmartComponentChangeVisibility(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    void SetFitOnChildResize(bool fit) { mFitOnChildResize = fit; }
    void SetActiveColour(std::optional<juce::Colour> colour) { mActiveColour = colour; }
    void SetAllowEmptySelection(bool allow) { mAllowEmptySelection = allow; }
    void SetAllowMultipleSelection(bool allow) { mAllowMultipleSelection = allow; }
    void SetMultiSelectOrder(bool appendOnly) { mOrderMode = appendOnly ? 0 : 1; }

    const std::vector<Item>& GetItems() const { return mItems; }
    const std::vector<int>& GetSelection() const { return mSelection; }
    int GetLastActive() const { return mLastActive; }
    int GetVisibleCount() const { return mVisibleCount; }

private:
    void Unhighlight(int index);
    void EmitLastActive(int index);
    int IndexOf(const DeclarativeUI::SmartComponent* component) const;
    bool IsSelected(int index) const;
    void StopWatching();
    void MoveBy(const char* keyName, int newIndex);

    std::vector<Item> mItems;
    std::vector<int> mSelection;
    int mLastActive = -1;
    int mVisibleCount = 0;
    bool mReorganising = false;
    bool mFitOnChildResize = false;
    std::optional<juce::Colour> mNormalColour;
    std::optional<juce::Colour> mActiveColour;
    bool mAllowEmptySelection = true;
    bool mAllowMultipleSelection = true;
    int mOrderMode = 1;
    boost::signals2::signal<void(const std::string&, int)> mLastActiveSignal;
    boost::signals2::signal<void(const std::string&, int)> mCleanItemSignal;
};

} // namespace Quenmar::JuceQuenmarLib
