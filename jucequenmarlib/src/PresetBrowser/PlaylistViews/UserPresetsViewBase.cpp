#include "PresetBrowser/PlaylistViews/UserPresetsViewBase.h"

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

#include <algorithm>
#include <limits>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// From this GUI scale on, separators are as many pixels high as the whole scale.
constexpr float kThickSeparatorScale = 2.0f;
constexpr float kMaxLength = std::numeric_limits<float>::max();

} // namespace

UserPresetsViewBase::UserPresetsViewBase(const std::string& name)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mDraggingLine(name + "_DraggingLine")
{
    RegisterSignal<int>("IsEmpty", &mIsEmptySignal);
    addChildComponent(mDraggingLine);
}

UserPresetsViewBase::~UserPresetsViewBase()
{
    for (const auto& item : mItems)
        if (item != nullptr)
            item->RemoveListener(this);
}

void UserPresetsViewBase::InitFromXML(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    mMinimumHeightComponentName.clear();
    if (const auto* found = XMLUtils::FindAttribute("minimum-height-component", &node, style))
        mMinimumHeightComponentName =
            XMLUtils::ResolveConstants(shared, std::string(found->value(), found->value_size()));
    const auto colour = [&](const char* name, std::uint32_t& field)
    {
        if (const auto* found = XMLUtils::FindAttribute(name, &node, style))
            field = AColour::ColourFromXmlAttribute(found, shared).getARGB();
    };
    colour("item-hover-color", mItemHoverColour);
    colour("item-active-color", mItemActiveColour);
    colour("text-color-hover", mTextColourHover);
    colour("text-color-active", mTextColourActive);
    colour("text-color-grey", mTextColourGrey);
    colour("separator-color", mSeparatorColour);
    mItemHeight = XMLUtils::GetIntAttributeWithMax(
        "item-h", &node, style, mItemHeight, shared.GetDoubleConstants(), std::numeric_limits<int>::max());
    if (const auto* found = XMLUtils::FindAttribute("dragging-line-color", &node, style))
        mDraggingLine.GetMainDrawable().SetBackgroundColour(AColour::ColourFromXmlAttribute(found, shared));
    mItemRoundedCornersSize =
        XMLUtils::GetFloatAttributeWithMax("item-rounded-corners-size", &node, style, mItemRoundedCornersSize,
                                           shared.GetDoubleConstants(), kMaxLength);
    mItemSpacing = XMLUtils::GetFloatAttributeWithMax("item-spacing", &node, style, mItemSpacing,
                                                      shared.GetDoubleConstants(), kMaxLength);
}

void UserPresetsViewBase::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    mMinimumHeightComponent = nullptr;
    const DeclarativeUI::SShared* shared = GetSharedRegistry();
    if (shared == nullptr)
        return;
    const auto found = shared->GetComponents().find(mMinimumHeightComponentName);
    if (found != shared->GetComponents().end())
        mMinimumHeightComponent = dynamic_cast<DeclarativeUI::SmartComponent*>(found->second);
    FindPopups(*shared);
}

// ---- Items ------------------------------------------------------------------------------------------------

void UserPresetsViewBase::AddItem(std::unique_ptr<Button> item)
{
    addChildComponent(item.get());
    ApplyItemStyle(*item);
    item->AddListener(this);
    item->setWantsKeyboardFocus(true);
    mItems.push_back(std::move(item));
    mIsEmptySignal(0);
}

void UserPresetsViewBase::ApplyItemStyle(Button& item)
{
    const int justification = GetTextPart().GetJustification();
    if (item.GetTextPart().GetJustification() != justification)
        item.GetTextPart().SetJustification(justification);
    item.SetActiveBackgroundColour(juce::Colour(mItemActiveColour));
    item.GetDisabledDrawable().SetTextColour(GetDisabledDrawable().GetTextPart().GetColour());
    if (mItemHoverColour == kUnsetColour)
    {
        item.GetHoverDrawable().SetBackgroundColour(item.GetMainDrawable().GetBackground().GetColour());
        item.SetRepaintsOnMouseActivity(false);
    }
    else
    {
        item.GetHoverDrawable().SetBackgroundColour(juce::Colour(mItemHoverColour));
        item.SetRepaintsOnMouseActivity(true);
    }
    const juce::Colour text = GetTextPart().GetColour();
    item.GetMainDrawable().SetTextColour(text);
    item.SetOffTextColour(text);
    item.SetOnTextColour(juce::Colour(mTextColourActive));
    // Kept by the button, so that a selected item under the mouse keeps its active text colour.
    item.SetHoverTextColour(juce::Colour(mTextColourHover));
    if (mItemRoundedCornersSize > 0.0f)
    {
        if (item.GetRoundedCorners() != kAllCorners)
            item.SetRoundedCorners(kAllCorners);
        // The item's setter takes pixels at the item's own scale.
        const float size = GetScale() * mItemRoundedCornersSize;
        if (item.GetRoundedCornersSize() != size)
            item.SetRoundedCornersSize(size);
    }
    const juce::Rectangle<float> itemText = item.GetTextPart().GetBounds();
    item.GetTextPart().SetBounds(itemText.withX(GetTextPart().GetBounds().getX()));
    // Items take clicks on their whole rectangle, whatever their background's alpha.
    item.mAlphaHitTestOff = true;
    item.setVisible(true);
}

int UserPresetsViewBase::IndexOfItem(const DeclarativeUI::SmartComponent* component) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].get() == component)
            return static_cast<int>(i);
    return -1;
}

void UserPresetsViewBase::ClearItems()
{
    const juce::MouseInputSource mouse = juce::Desktop::getInstance().getMainMouseSource();
    const bool pressed = mouse.getCurrentModifiers().isAnyMouseButtonDown();
    if (!pressed && mHeldItem != nullptr)
        mItems.push_back(std::move(mHeldItem));
    if (pressed && mHeldItem == nullptr)
    {
        const int held =
            IndexOfItem(dynamic_cast<DeclarativeUI::SmartComponent*>(mouse.getComponentUnderMouse()));
        if (held >= 0)
        {
            mHeldItem = std::move(mItems[static_cast<std::size_t>(held)]);
            mItems.erase(mItems.begin() + held);
            mHeldItem->setVisible(false);
            mHeldItem->RemoveListener(this);
        }
    }
    for (const auto& item : mItems)
    {
        item->RemoveListener(this);
        removeChildComponent(item.get());
    }
    mItems.clear();
    mSelectedIndexes.clear();
    mLastSelectedIndex = -1;
    repaint();
    mIsEmptySignal(1);
}

void UserPresetsViewBase::RefreshItemStates()
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i] != nullptr)
            mItems[i]->SetToggleState(IsItemSelected(static_cast<int>(i)));
}

void UserPresetsViewBase::ShowDraggingLine(int y)
{
    mDraggingLine.setVisible(true);
    const int top =
        getHeight() - kDraggingLineHeight < y - 1 ? getHeight() - kDraggingLineHeight : std::max(y - 1, 0);
    mDraggingLine.setBounds(0, top, getWidth(), kDraggingLineHeight);
    mDraggingLine.toFront(false);
}

void UserPresetsViewBase::PaintOverlays(juce::Graphics& g)
{
    if (!mDrawSeparators)
        return;
    const float scale = GetScale();
    const int thickness = scale >= kThickSeparatorScale ? static_cast<int>(scale) : 1;
    g.setColour(juce::Colour(mSeparatorColour));
    for (const auto& item : mItems)
        if (item->isVisible())
            g.fillRect(0, item->getBottom() - thickness, getWidth(), thickness);
}

} // namespace Quenmar::JuceQuenmarLib
