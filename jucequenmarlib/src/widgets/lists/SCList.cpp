#include "widgets/lists/SCList.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "graphics/AColour.h"
#include "log/CLog.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

constexpr const char* kSignalLastActive = "SCList_LastActive";
constexpr const char* kSignalCleanItem = "SCList_CleanItem";
constexpr const char* kSlotUpdateLastActive = "SCList_UpdateLastActive";
constexpr const char* kItemInfix = "_Item_";
constexpr const char* kCleanSuffix = "_Clean";
constexpr const char* kNoActiveColour = "0";

} // namespace

SCList::SCList(const std::string& name) : SmartComponent(name), ISmartComponentListener(name + "_Listener")
{
    setWantsKeyboardFocus(true);
    RegisterSignal(kSignalLastActive, &mLastActiveSignal);
    RegisterSignal(kSignalCleanItem, &mCleanItemSignal);
    RegisterSlot<int>(kSlotUpdateLastActive, std::function<void(int)>(
                                                 [this](int index)
                                                 {
                                                     ClearSelection();
                                                     Select(index, true);
                                                 }));
}

SCList::~SCList()
{
    UnregisterSignal(kSignalLastActive, &mLastActiveSignal);
    UnregisterSignal(kSignalCleanItem, &mCleanItemSignal);
    StopWatching();
    for (Item& entry : mItems)
    {
        if (entry.item == nullptr)
            continue;
        removeChildComponent(entry.item);
        if (entry.owned)
            delete entry.item;
    }
    mItems.clear();
    mSelection.clear();
}

std::unique_ptr<SmartComponent> SCList::Create(const Node& node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<SCList>(name);
    const auto flag = [&](const char* attribute, void (SCList::*set)(bool))
    {
        if (const auto* found = node.first_attribute(attribute))
            (list.get()->*set)(xml_tools::ParseBool(found->value(), name, attribute));
    };
    flag("fit-on-child-resize", &SCList::SetFitOnChildResize);
    flag("allow-empty-selection", &SCList::SetAllowEmptySelection);
    flag("allow-multiple-selection", &SCList::SetAllowMultipleSelection);
    flag("multi-select-order", &SCList::SetMultiSelectOrder);
    if (const auto* active = node.first_attribute("active-color"))
    {
        // 0 (or a colour of all zero bits) means no active colour.
        const juce::String text = juce::String(active->value()).trim();
        if (text != kNoActiveColour)
        {
            const juce::Colour colour = AColour::ColourFromXmlAttribute(active, shared);
            if (colour.getARGB() != 0)
                list->SetActiveColour(colour);
        }
    }
    return list;
}

void SCList::StopWatching()
{
    for (Item& entry : mItems)
    {
        if (entry.item == nullptr)
            continue;
        entry.item->RemoveListener(this);
        if (SmartComponent* clean = FindCleanChild(entry.item))
            clean->RemoveListener(this);
    }
}

void SCList::UpdateAfterChildrenLoading()
{
    for (int n = 1;; ++n)
    {
        SmartComponent* item = FindChild(GetTitle() + kItemInfix + std::to_string(n), false);
        if (item == nullptr)
            break;
        mItems.push_back({true, item, false});
        ++mVisibleCount;
        item->AddListener(this);
        if (SmartComponent* clean = FindCleanChild(item))
            clean->AddListener(this);
    }
}

SmartComponent* SCList::FindCleanChild(SmartComponent* item)
{
    if (item == nullptr)
        return nullptr;
    const std::string name = item->GetTitle() + kCleanSuffix;
    for (std::size_t i = 0; i < item->GetSmartChildCount(); ++i)
        if (SmartComponent* child = item->GetSmartChildAt(i); child != nullptr && child->GetTitle() == name)
            return child;
    return nullptr;
}

void SCList::HighlightItem(int index)
{
    if (!mActiveColour || index < 0 || index >= static_cast<int>(mItems.size()))
        return;
    SmartComponent* item = mItems[static_cast<std::size_t>(index)].item;
    if (item == nullptr)
        return;
    if (!mNormalColour)
        mNormalColour = item->GetBackground().GetColour();
    item->SetBackgroundColour(*mActiveColour);
    item->repaint();
}

void SCList::Unhighlight(int index)
{
    // Without a normal colour no item was ever coloured: an item selected
    // without highlighting (appended by ctrl-click) keeps its own colour.
    if (!mActiveColour || !mNormalColour || index < 0 || index >= static_cast<int>(mItems.size()))
        return;
    SmartComponent* item = mItems[static_cast<std::size_t>(index)].item;
    if (item == nullptr)
        return;
    item->SetBackgroundColour(*mNormalColour);
    item->repaint();
}

void SCList::EmitLastActive(int index)
{
    mLastActiveSignal(GetTitle(), index);
}

void SCList::Select(int index, bool notify)
{
    HighlightItem(index);
    mLastActive = std::clamp(index, -1, static_cast<int>(mItems.size()));
    mSelection.push_back(mLastActive);
    if (notify)
        EmitLastActive(mLastActive);
}

void SCList::ClearSelection()
{
    for (const int index : mSelection)
        Unhighlight(index);
    mSelection.clear();
    mLastActive = -1;
}

bool SCList::IsSelected(int index) const
{
    return std::find(mSelection.begin(), mSelection.end(), index) != mSelection.end();
}

void SCList::ToggleItem(int index)
{
    if (!IsSelected(index))
    {
        if (mOrderMode == 1)
            Select(index, true);
        else
        {
            mSelection.push_back(index);
            EmitLastActive(index);
        }
        return;
    }
    if (mSelection.size() == 1 && !mAllowEmptySelection)
        return;
    Unhighlight(index);
    mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), index), mSelection.end());
    if (mSelection.empty())
    {
        ClearSelection();
        return;
    }
    if (index == mLastActive || mOrderMode == 1)
        mLastActive = mSelection.back();
    EmitLastActive(mLastActive);
}

void SCList::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        const int index = static_cast<int>(i);
        SmartComponent* item = mItems[i].item;
        if (item != nullptr && component == FindCleanChild(item))
        {
            mCleanItemSignal(GetTitle(), index);
            continue;
        }
        if (component != item)
            continue;
        const juce::ModifierKeys mods = event.mods;
        if (mods.isCtrlDown() && mAllowMultipleSelection)
            ToggleItem(index);
        else if (mods.isShiftDown() && mAllowMultipleSelection && mLastActive >= 0)
        {
            const int anchor = mLastActive;
            ClearSelection();
            for (int j = std::min(index, anchor); j <= std::max(index, anchor); ++j)
                if (j != anchor)
                    Select(j, false);
            Select(anchor, true);
        }
        else
        {
            ClearSelection();
            Select(index, true);
        }
    }
}

void SCList::MoveBy(const char* keyName, int newIndex)
{
    ClearSelection();
    Select(newIndex, true);
    CLog::GetInstance().Log("gui", LogLevel::Notice, keyName, " pressed on SCList ", GetTitle(),
                            ", current idx = ", mLastActive);
}

bool SCList::keyStateChanged(bool /*isKeyDown*/)
{
    return MoveWithHeldKeys([](int keyCode) { return juce::KeyPress::isKeyCurrentlyDown(keyCode); });
}

bool SCList::MoveWithHeldKeys(const std::function<bool(int)>& isHeld)
{
    const int idx = mLastActive;
    const int n = std::min(static_cast<int>(mItems.size()), mVisibleCount);
    const int step = static_cast<int>(std::ceil(n * kPageShare));
    if (isHeld(juce::KeyPress::upKey))
        MoveBy("Upkey", std::max(idx - 1, 0));
    else if (isHeld(juce::KeyPress::downKey))
        MoveBy("Downkey", std::min(idx + 1, n - 1));
    else if (isHeld(juce::KeyPress::pageUpKey))
        MoveBy("pageUpKey", std::max(idx - step, 0));
    else if (isHeld(juce::KeyPress::pageDownKey))
        MoveBy("pageDownKey", std::min(idx + step, n - 1));
    else
        return false;
    return true;
}

bool SCList::canSmartComponentChangeVisibility(SmartComponent* component, bool visible)
{
    // Only items count: a clean child shown or hidden (say on hover) leaves
    // the items the keys can reach as they were.
    if (component != nullptr && component->isVisible() != visible && IndexOf(component) >= 0)
        mVisibleCount += visible ? 1 : -1;
    return true;
}

int SCList::IndexOf(const SmartComponent* component) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].item == component)
            return static_cast<int>(i);
    return -1;
}

void SCList::onSmartComponentResized(SmartComponent* component)
{
    if (!mFitOnChildResize || mReorganising)
        return;
    const int index = IndexOf(component);
    if (index >= 0)
        ReorganizeToFit(index);
}

void SCList::onSmartComponentDeleted(SmartComponent* /*component*/)
{
    mItems.clear();
    mSelection.clear();
}

void SCList::ReorganizeToFit(int start)
{
    if (mReorganising || start < 0)
        return;
    mReorganising = true;
    mVisibleCount = 0;
    int y = 0;
    if (start >= 1)
    {
        const auto previous = static_cast<std::size_t>(start - 1);
        if (previous >= mItems.size() || mItems[previous].item == nullptr)
        {
            CLog::GetInstance().Log("gui", LogLevel::Error,
                                    "SCList: ReorganizeToFit called with invalid index ", start,
                                    " (size = ", mItems.size(), ")");
            mReorganising = false;
            return;
        }
        // From the nearest item before start that takes room: a hidden one would leave a gap.
        for (std::size_t i = previous + 1; i-- > 0;)
        {
            const Item& before = mItems[i];
            if (before.item != nullptr && before.laidOut && before.item->isVisible())
            {
                y = before.item->getBottom();
                break;
            }
        }
    }
    for (std::size_t i = static_cast<std::size_t>(start); i < mItems.size(); ++i)
    {
        const Item& entry = mItems[i];
        if (entry.item == nullptr || !entry.laidOut || !entry.item->isVisible())
            continue;
        ++mVisibleCount;
        if (entry.item->getY() != y)
            entry.item->setTopLeftPosition(entry.item->getX(), y);
        y = entry.item->getBottom();
    }
    setSize(getWidth(), y);
    mReorganising = false;
}

void SCList::LayoutChildren()
{
    if (!mFitOnChildResize)
    {
        SmartComponent::LayoutChildren();
        return;
    }
    for (const Item& entry : mItems)
        if (entry.item != nullptr)
            entry.item->setBounds(entry.item->getX(), entry.item->getY(), getWidth(),
                                  entry.item->getHeight());
    UpdateDrawableBounds();
    EmitSizeSignals();
}

} // namespace Quenmar::JuceQuenmarLib
