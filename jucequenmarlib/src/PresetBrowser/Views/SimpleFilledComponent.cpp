#include "PresetBrowser/Views/SimpleFilledComponent.h"

#include "DeclarativeCore/SShared.h"
#include "PresetBrowser/Views/EditableButton.h"
#include "PresetBrowser/Views/FilterListVocabulary.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "graphics/QuenmarImageManager.h"
#include "graphics/TextDrawable.h"
#include "log/CLog.h"
#include "math/ArithmeticExpression.h"
#include "resources/Resources.h"
#include "stlutils/NumberText.h"
#include "widgets/buttons/Button.h"
#include "widgets/viewport/ZoomableComponent.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "DeclarativeUI/AccessibilityLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The fill of the browsed item when "item-hover-color" is not given.
const juce::Colour kDefaultHighlightFill = juce::Colours::white.withAlpha(static_cast<juce::uint8>(102));
constexpr float kFontHeightRatio = 0.5f;
/// The text of an item neither chosen nor finding a preset, with "not-matching" obscure.
constexpr juce::uint8 kObscuredAlpha = 102;
constexpr float kFullAlpha = 255.0f;
/// A flowing item: its text width plus this margin, at least this many item heights wide.
constexpr int kFlowTextMargin = 10;
constexpr int kFlowMinHeights = 2;
/// The separator line's height at scale 1.
constexpr float kSeparatorThickness = 2.0f;
/// A flowing item with a delete cross is this much wider, before scaling: the
/// cross's room at its right edge, which its name keeps out of.
constexpr float kFlowCrossWidth = 30.0f;
/// How far a description pop-up stands off its item: fixed for lists whose
/// items size to their content, else in step with the zoom.
constexpr float kResizedDescriptionOffset = 100.0f;
constexpr float kDescriptionOffsetPerScale = 10.0f;
constexpr int kIntMax = std::numeric_limits<int>::max();
/// The margin on each side of an item's icon, before scaling.
constexpr float kIconMargin = 9.0f;

/// The names of a comma-separated list, trimmed, empty ones left out.
std::vector<std::string> SplitNames(const std::string& text)
{
    std::vector<std::string> names;
    juce::StringArray parts;
    parts.addTokens(juce::String::fromUTF8(text.c_str()), ",", "");
    for (const juce::String& part : parts)
        if (part.trim().isNotEmpty())
            names.push_back(part.trim().toStdString());
    return names;
}

void ReadColour(juce::Colour& out, const char* name, const rapidxml::xml_node<>& node,
                const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared)
{
    if (const auto* attribute = XMLUtils::FindAttribute(name, &node, style))
        out = AColour::ColourFromXmlAttribute(attribute, shared);
}

/// A flag written as an expression: the constants substituted, the value on when above 0 ("0.5", "2-1").
bool ReadFlag(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
              const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    if (attribute == nullptr)
        return false;
    const std::string text =
        shared.ResolveConstants(std::string(attribute->value(), attribute->value_size()));
    return static_cast<float>(ArithmeticExpression::Evaluate(text, shared.GetDoubleConstants())) > 0.0f;
}

/// A text with the constants substituted; absent, the default.
std::string ReadText(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                     const DeclarativeUI::SShared& shared, const std::string& defaultText)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    if (attribute == nullptr)
        return defaultText;
    return shared.ResolveConstants(std::string(attribute->value(), attribute->value_size()));
}

/// The keyword as it stands, case included; any other text keeps the default, obscure.
SimpleFilledComponent::NotMatching ParseNotMatching(const std::string& text)
{
    if (text == FilterListVocabulary::kNotMatchingShow)
        return SimpleFilledComponent::NotMatching::kShow;
    if (text == FilterListVocabulary::kNotMatchingHide)
        return SimpleFilledComponent::NotMatching::kHide;
    return SimpleFilledComponent::NotMatching::kObscure;
}
} // namespace

SimpleFilledComponent::SimpleFilledComponent(const std::string& name) : SimpleFilledComponent(name, Style())
{
}

SimpleFilledComponent::SimpleFilledComponent(const std::string& name, Style style)
    : SmartComponent(name), mStyle(std::move(style)), mItemListener(*this),
      mFirstShownIndex(mStyle.mMaxRows > 0 ? 0 : -1)
{
}

SimpleFilledComponent::~SimpleFilledComponent()
{
    for (const std::unique_ptr<EditableButton>& item : mItems)
    {
        item->RemoveListener(&mItemListener);
        for (std::size_t c = 0; c < item->GetSmartChildCount(); ++c)
            item->GetSmartChildAt(c)->RemoveListener(&mItemListener);
        removeChildComponent(item.get());
    }
    mItems.clear();
}

SimpleFilledComponent::ItemListener::ItemListener(SimpleFilledComponent& list)
    : ISmartComponentListener(list.getName().toStdString() + "_Listener"), mList(list)
{
}

namespace
{
/// The corner size of "element-resize" items (before the zoom): nearly round.
constexpr float kResizedCornerSize = 200.0f;
/// The thinnest border an "element-resize" item takes from a list that draws one.
constexpr float kMinResizedBorderThickness = 0.1f;

/// A copy of each decoration the item does not carry yet, sized to the item.
void AddDecorations(EditableButton& item, const std::vector<std::unique_ptr<IDrawable>>& decorations)
{
    bool added = false;
    for (const std::unique_ptr<IDrawable>& decoration : decorations)
    {
        const auto& carried = item.GetExtraDrawables();
        if (std::any_of(carried.begin(), carried.end(),
                        [&decoration](const std::unique_ptr<IDrawable>& extra)
                        { return extra->GetTitle() == decoration->GetTitle(); }))
            continue;
        item.AddExtraDrawable(DeclarativeUI::SmartComponent::CopyDrawable(decoration.get()));
        added = true;
    }
    if (added)
        item.LayoutChildren();
}

/// An "element-resize" item's shape in all its looks: nearly round corners,
/// the list's own border stroke and border offset.
void ShapeResizedItem(DeclarativeUI::SmartComponent& item, const SimpleFilledComponent& list)
{
    const float corner = list.GetComponentScale() * kResizedCornerSize;
    const float thickness = list.NestedBorderThickness();
    for (ADrawable* look : {&item.GetMainDrawable(), &item.GetHoverDrawable(), &item.GetDisabledDrawable()})
    {
        look->SetRoundedCornersSize(corner);
        look->GetBorderPart().SetThickness(thickness);
        look->SetBorderOffset(list.GetBorderOffset());
    }
}
} // namespace

void SimpleFilledComponent::ItemListener::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                                  const juce::MouseEvent& event)
{
    const int item = mList.IndexOfItem(component);
    // A title button is clicked as its item is.
    const int index = item >= 0 ? item : mList.IndexOfTitleButton(component);
    if (index < 0 || index >= static_cast<int>(mList.mItemCount))
        return;
    const juce::Component::SafePointer<SimpleFilledComponent> alive(&mList);
    auto& clicked = dynamic_cast<Button&>(*component);
    // The right button opens menus: the flip the button made on its way down is taken back.
    if (event.mods.isRightButtonDown())
        clicked.SetToggleState(!clicked.GetToggleState());
    if (item < 0)
        mList.mItems[static_cast<std::size_t>(index)]->SetToggleState(clicked.GetToggleState());
    mList.OnElementClicked(index, event.getEventRelativeTo(&mList));
    // The button flipped itself on the way down: it shows the state the list gives it.
    if (alive != nullptr && index < static_cast<int>(mList.mItemCount))
        mList.RefreshItem(index);
}

void SimpleFilledComponent::ItemListener::onSmartComponentDoubleClicked(
    DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event)
{
    // A double click on an item is one on the list for the list's own listeners.
    if (mList.IndexOfItem(component) >= 0)
        mList.mouseDoubleClick(event.getEventRelativeTo(&mList));
}

void SimpleFilledComponent::ItemListener::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                                                     const juce::MouseEvent& event)
{
    (void)event;
    const int index = mList.IndexOfItem(component);
    if (index < 0 || index == mList.mHovered)
        return;
    mList.mHovered = index;
    mList.repaint();
}

void SimpleFilledComponent::ItemListener::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                                                    const juce::MouseEvent& event)
{
    (void)event;
    const int index = mList.IndexOfItem(component);
    if (index < 0 || index != mList.mHovered)
        return;
    mList.mHovered = -1;
    mList.repaint();
}

void SimpleFilledComponent::ItemListener::onSmartComponentFocusGained(
    DeclarativeUI::SmartComponent* component)
{
    mList.mKeyboard.OnItemFocusGained(*component);
    const int index = mList.IndexOfItem(component);
    if (index >= 0 && index < static_cast<int>(mList.mItemCount))
        mList.OnItemFocusGained(index);
}

void SimpleFilledComponent::ItemListener::onSmartComponentFocusLost(DeclarativeUI::SmartComponent* component)
{
    mList.mKeyboard.OnItemFocusLost(*component);
    const int index = mList.IndexOfItem(component);
    if (index >= 0 && index < static_cast<int>(mList.mItems.size()))
        mList.OnItemFocusLost(index);
}

void SimpleFilledComponent::ItemListener::onSmartComponentStateChanged(
    DeclarativeUI::SmartComponent* component)
{
    const int index = mList.IndexOfItem(component);
    if (index >= 0 && index < static_cast<int>(mList.mItemCount))
        mList.OnItemStateChanged(index);
}

bool SimpleFilledComponent::keyPressed(const juce::KeyPress& key)
{
    if (const std::optional<bool> used = mKeyboard.KeyPressed(key))
        return *used;
    return SmartComponent::keyPressed(key);
}

std::unique_ptr<DeclarativeUI::SmartComponent> SimpleFilledComponent::Create(const rapidxml::xml_node<>& node,
                                                                             const std::string& name,
                                                                             DeclarativeUI::SShared& shared)
{
    return std::make_unique<SimpleFilledComponent>(name, ReadStyle(node, name, shared));
}

SmartFilledAttributes SimpleFilledComponent::ParseAttributes(const rapidxml::xml_node<>& node,
                                                             const DeclarativeUI::SShared& shared)
{
    namespace V = FilterListVocabulary;
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    const auto find = [&](const char* name) { return XMLUtils::FindAttribute(name, &node, style); };
    const auto raw = [](const rapidxml::xml_attribute<>* attribute)
    { return std::string(attribute->value(), attribute->value_size()); };
    // The text as it stands, evaluated and truncated toward zero (7/2 is 3);
    // a value beyond the int range is refused rather than wrapped.
    const auto expression = [&](const char* name, int& out)
    { out = XMLUtils::GetIntAttributeWithMax(name, &node, style, out, constants, kIntMax); };
    const auto boolean = [&](const char* name, bool& out)
    { out = XMLUtils::GetBoolAttribute(name, &node, style, out, constants); };
    const auto colour = [&](const char* name, juce::Colour& out)
    { ReadColour(out, name, node, style, shared); };
    const auto text = [&](const char* name, std::string& out)
    { out = ReadText(name, node, style, shared, out); };

    SmartFilledAttributes record;
    expression(V::kElemByRow, record.elemByRow);
    expression(V::kMaxRows, record.maxRows);
    expression(V::kPadding, record.padding);
    boolean(V::kBottomPadding, record.bottomPadding);
    expression(V::kItemRoundedCornersSize, record.itemRoundedCornersSize);
    expression(V::kItemBorderThickness, record.itemBorderThickness);
    colour(V::kItemActiveColor, record.itemActiveColor);
    colour(V::kTextColorHover, record.textColorHover);
    colour(V::kTextColorActive, record.textColorActive);
    colour(V::kBorderColorActive, record.borderColorActive);
    colour(V::kBorderHoverColor, record.borderHoverColor);
    colour(V::kItemHoverColor, record.itemHoverColor);
    colour(V::kHoverActiveColor, record.hoverActiveColor);
    colour(V::kItemBgColor, record.itemBgColor);
    colour(V::kItemDisableColor, record.itemDisableColor);
    colour(V::kItemBgDisableColor, record.itemBgDisableColor);
    colour(V::kItemBorderDisableColor, record.itemBorderDisableColor);
    colour(V::kTitleTextColor, record.titleTextColor);
    colour(V::kTitleTextSelectedColor, record.titleTextSelectedColor);
    text(V::kItemBgImgOn, record.itemBgImgOn);
    text(V::kItemBgImgOff, record.itemBgImgOff);
    text(V::kItemBgImgOnHover, record.itemBgImgOnHover);
    text(V::kItemBgImgOffHover, record.itemBgImgOffHover);
    text(V::kItemBgImgDisable, record.itemBgImgDisable);
    text(V::kDefaultSelected, record.defaultSelected);
    record.lastElement = ReadFlag(V::kLastElement, node, style, shared);
    text(V::kLastElementName, record.lastElementName);
    record.notMatching =
        ParseNotMatching(XMLUtils::GetStringAttribute(V::kNotMatching, &node, style, V::kNotMatchingObscure));
    record.icon = Button::GetIconAttribute(node, shared);
    // The item height is the list's height unit: a list cannot be laid out without it.
    record.itemH =
        XMLUtils::GetRequiredAttributeWithMax<int>(V::kItemHeight, &node, style, constants, "", kIntMax);
    boolean(V::kMultipleSelectionUsingCommand, record.multipleSelectionUsingCommand);
    // A leading number: "12px" is 12, a text without digits 0.
    const std::string maxChars = XMLUtils::GetStringAttribute(V::kNbCharBeforeEllipsize, &node, style, "");
    record.nbCharBeforeEllipsize = ParseLeadingInt(maxChars);
    boolean(V::kDynamicWidth, record.dynamicWidth);
    boolean(V::kDisplayTitleOutOfElement, record.displayTitleOutOfElement);
    text(V::kTitleBounds, record.titleBounds);
    if (const auto* ratio = find(V::kTitleFontsizeRatio))
        record.titleFontsizeRatio = static_cast<float>(
            ArithmeticExpression::Evaluate(shared.ResolveConstants(raw(ratio)), constants));
    // As it stands: a constant reference goes to the parser unsubstituted.
    if (const auto* justification = find(V::kTitleJustification))
        record.titleJustification =
            TextDrawable::GetJustificationFromAttribute(raw(justification), node.name());
    boolean(V::kElementResize, record.elementResize);
    text(V::kElementBounds, record.elementBounds);
    text(V::kImagePath, record.imagePath);
    text(V::kImageType, record.imageType);
    record.separator = ReadFlag(V::kSeparator, node, style, shared);
    record.cross = ReadFlag(V::kCross, node, style, shared);
    colour(V::kSeparatorColor, record.separatorColor);
    record.highlightAlpha =
        XMLUtils::GetFloatAttributeWithMax(V::kHighlightAlpha, &node, style, record.highlightAlpha, constants,
                                           std::numeric_limits<float>::max());
    boolean(V::kPreviewPanel, record.previewPanel);
    boolean(V::kCloseOnClick, record.closeOnClick);
    boolean(V::kIsTitleButton, record.isTitleButton);
    boolean(V::kAdaptToChildrenWidth, record.adaptToChildrenWidth);
    return record;
}

SimpleFilledComponent::Style SimpleFilledComponent::StyleFrom(const SmartFilledAttributes& attributes)
{
    Style look;
    look.mAttributes = attributes;
    // A colour the description leaves unset keeps the list's own look.
    const auto given = [](juce::Colour colour, juce::Colour& out)
    {
        if (SmartFilledAttributes::IsSet(colour))
            out = colour;
    };
    look.mItemsPerRow = attributes.elemByRow;
    look.mItemHeight = attributes.itemH;
    look.mPadding = std::max(0, attributes.padding);
    given(attributes.itemBgColor, look.mItemColour);
    given(attributes.itemActiveColor, look.mActiveColour);
    given(attributes.itemDisableColor, look.mDisabledColour);
    given(attributes.titleTextColor, look.mTextColour);
    given(attributes.textColorActive, look.mActiveTextColour);
    if (SmartFilledAttributes::IsSet(attributes.itemHoverColor))
        look.mGivenHoverColour = attributes.itemHoverColor;
    look.mHoverTextColour = look.mTextColour;
    given(attributes.textColorHover, look.mHoverTextColour);
    look.mNotMatching = attributes.notMatching;
    look.mImageFolder = attributes.imagePath;
    look.mMaxRows = std::max(0, attributes.maxRows);
    look.mLastElement = attributes.lastElement;
    look.mLastElementName = attributes.lastElementName;
    look.mMaxDisplayChars = std::max(0, attributes.nbCharBeforeEllipsize);
    look.mCross = attributes.cross;
    look.mSeparator = attributes.separator;
    given(attributes.separatorColor, look.mSeparatorColour);
    look.mImageType = attributes.imageType;
    look.mCommandAdds = attributes.multipleSelectionUsingCommand;
    look.mPreviewPanel = attributes.previewPanel;
    look.mElementResize = attributes.elementResize;
    look.mElementBounds = ParseBounds(attributes.elementBounds);
    look.mTitleBounds = ParseBounds(attributes.titleBounds);
    if (SmartFilledAttributes::IsSet(attributes.itemBgDisableColor))
        look.mDisabledBackground = attributes.itemBgDisableColor;
    if (SmartFilledAttributes::IsSet(attributes.itemBorderDisableColor))
        look.mDisabledBorder = attributes.itemBorderDisableColor;
    return look;
}

juce::Rectangle<int> SimpleFilledComponent::ParseBounds(const std::string& text)
{
    constexpr int kParts = 4;
    juce::StringArray parts;
    parts.addTokens(juce::String::fromUTF8(text.c_str()), ",", "");
    parts.removeEmptyStrings(false);
    if (parts.size() != kParts)
        return {};
    int values[kParts] = {};
    for (int i = 0; i < kParts; ++i)
    {
        const juce::String part = parts[i].trim();
        if (!part.containsOnly("-0123456789") || part.isEmpty())
            return {};
        values[i] = part.getIntValue();
    }
    return {values[0], values[1], values[2], values[3]};
}

SimpleFilledComponent::Style SimpleFilledComponent::ReadStyle(const rapidxml::xml_node<>& node,
                                                              const std::string& name,
                                                              DeclarativeUI::SShared& shared)
{
    (void)name;
    return StyleFrom(ParseAttributes(node, shared));
}

// ---- The category's side -------------------------------------------------------------------------

void SimpleFilledComponent::SetNames(const std::vector<std::string>& names, int value, bool clearSelection)
{
    (void)value;
    (void)clearSelection; // the selection is the category's, read when the items are refreshed
    // A browsed item beyond the new names is browsed no more.
    if (mHighlightActive && mHighlightedIndex >= static_cast<int>(names.size()))
        ClearHighlight();
    mNames = names;
    mHovered = -1;
    // New names show from their first page.
    if (mFirstShownIndex != -1)
        mFirstShownIndex = 0;
    const juce::Component::SafePointer<SimpleFilledComponent> counted(this);
    SetItemCount(mNames.size() + (mStyle.mLastElement ? 1U : 0U));
    if (counted == nullptr)
        return;
    for (std::size_t i = 0; i < mItemCount; ++i)
        SetItemName(static_cast<int>(i), ItemText(static_cast<int>(i)));
    UpdateSelectionSummary();
    LayOutItems();
    const juce::Component::SafePointer<SimpleFilledComponent> alive(this);
    SendListenersColor();
    if (alive == nullptr)
        return;
    Emit(mComponentChangedSignal, "ComponentChanged", ChosenShownNames());
    if (alive == nullptr)
        return;
    repaint();
    // The list may now be taller or shorter than the container it scrolls in.
    ZoomableComponent::FitHolderToContent(*this);
}

std::string SimpleFilledComponent::ChosenShownNames() const
{
    // The chosen names the list shows now, sorted and joined with "," as every name list.
    const std::vector<std::string> chosen = GetSelectedNames();
    const std::set<std::string> sorted(chosen.begin(), chosen.end());
    const std::set<std::string> shown = GetShownNames();
    std::string joined;
    for (const std::string& name : sorted)
        if (shown.count(name) != 0)
            joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

void SimpleFilledComponent::RefreshItem(int index)
{
    if (index < 0 || index >= static_cast<int>(mItems.size()))
        throw std::out_of_range(kIndexOutOfRange);
    if (index >= static_cast<int>(mItemCount))
        return;
    EditableButton& item = *mItems[static_cast<std::size_t>(index)];
    const ItemState state = StateOfItem(index);
    item.SetToggleState(state.mSelected);
    // Names that find nothing stay clickable where the list shows them plainly.
    const bool clickable =
        state.mEnabled || (mStyle.mNotMatching == NotMatching::kShow && !mOnlySelectedEnabled);
    item.setEnabled(clickable);
    GiveItemIcon(item, IsLastElementIndex(index) ? std::string() : mStyle.mAttributes.icon.text);
    ApplyLook(item, state);
    item.SetTextDisplay(ItemShowsItsText(index) && (!PaintsItemsItself() || IsLastElementIndex(index)));
    const std::string name = ItemText(index);
    if (mStyle.mAttributes.displayTitleOutOfElement)
        RefreshTitle(item, name, state, state.mEnabled);
    StyleItem(item, name, state.mSelected, state.mEnabled);
    item.repaint();
    repaint(item.getBounds());
    InsertItemIntoLayer(item);
}

void SimpleFilledComponent::InsertItemIntoLayer(EditableButton& item)
{
    DeclarativeUI::AccessibilityLayer* layer = GetAccessibilityLayer();
    if (mKeyboard.IsKeyboardNavigation() || layer == nullptr)
        return;
    const std::vector<DeclarativeUI::SmartComponent*>& order = layer->GetComponents();
    if (std::find(order.begin(), order.end(), &item) != order.end())
        return;
    const auto list = std::find(order.begin(), order.end(), this);
    const int place = list == order.end() ? -1 : static_cast<int>(list - order.begin());
    if (layer->InsertComponent(&item, place + mAccessibilityInsertionOffset))
        ++mAccessibilityInsertionOffset;
}

void SimpleFilledComponent::RefreshItems()
{
    for (std::size_t i = 0; i < mItemCount; ++i)
        RefreshItem(static_cast<int>(i));
}

void SimpleFilledComponent::SetHighlightedIndex(int index, float position)
{
    (void)position;
    // The item chosen by keyboard or hardware browsing shows as under the pointer.
    if (index >= 0 && index < static_cast<int>(mItemCount))
        HighlightItem(index);
    else
        ClearHighlight();
    repaint();
}

void SimpleFilledComponent::ScrollToIndex(int index)
{
    ScrollToItem(index);
}

juce::MouseEvent SimpleFilledComponent::EventAtMiddle(juce::Component& component)
{
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = spec.mMouseDownX = static_cast<float>(component.getWidth()) / 2.0f;
    spec.mY = spec.mMouseDownY = static_cast<float>(component.getHeight()) / 2.0f;
    spec.mEventComponent = &component;
    return DeclarativeUI::MakeMouseEvent(spec);
}

void SimpleFilledComponent::HighlightItem(int index)
{
    if (index < 0 || index >= static_cast<int>(mItems.size()))
        return;
    const int previous = GetHighlightedIndex();
    mHighlightedIndex = index;
    mHighlightActive = true;
    if (previous != index)
    {
        EditableButton& item = *mItems[static_cast<std::size_t>(index)];
        item.SetSimulatedHover(true);
        // Its hover look is now the browsed one.
        if (index < static_cast<int>(mItemCount))
            RefreshItem(index);
        if (!item.isMouseOver(true))
            item.mouseEnter(EventAtMiddle(item));
        item.repaint();
        if (previous >= 0)
            UnhighlightItem(previous);
    }
    ScrollToItem(index);
}

void SimpleFilledComponent::UnhighlightItem(int index)
{
    if (index < 0 || index >= static_cast<int>(mItems.size()))
        return;
    EditableButton& item = *mItems[static_cast<std::size_t>(index)];
    item.SetSimulatedHover(false);
    if (index < static_cast<int>(mItemCount))
        RefreshItem(index);
    item.repaint();
    // The pointer itself still over the item gives it no exit.
    if (!item.isMouseOver(true))
        item.mouseExit(EventAtMiddle(item));
}

void SimpleFilledComponent::ClearHighlight()
{
    if (!mHighlightActive)
        return;
    mHighlightActive = false;
    UnhighlightItem(mHighlightedIndex);
}

void SimpleFilledComponent::ScrollToItem(int index)
{
    if (index < 0 || index >= static_cast<int>(mItems.size()))
        return;
    // Towards the item's top, its height as the border the container scrolls it in by.
    ZoomableComponent::ScrollHolderTo(*this, mItems[static_cast<std::size_t>(index)]->getBounds());
}

std::string SimpleFilledComponent::GetResolvedImageFolder() const
{
    if (mStyle.mImageFolder.empty())
        return {};
    std::filesystem::path folder(mStyle.mImageFolder);
    if (folder.is_relative())
        folder = std::filesystem::path(Resources::GetInstance().GetResourcesFolder()) / folder;
    std::error_code error;
    return std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
}

std::string SimpleFilledComponent::GetImagePathForName(const std::string& name) const
{
    const auto cached = mImagePathCache.find(name);
    if (cached != mImagePathCache.end())
        return cached->second;
    const std::string folder = GetResolvedImageFolder();
    if (folder.empty() || name.empty())
        return {};
    const std::string file = name + "." + mStyle.mImageType;
    const std::filesystem::path image = std::filesystem::path(folder) / file;
    std::error_code error;
    // A name that is a path of its own ("../x") finds no picture outside the folder.
    if (image.filename() != file || !std::filesystem::is_regular_file(image, error))
        return {};
    // Only a found picture is kept: one added later is still found.
    return mImagePathCache.emplace(name, image.string()).first->second;
}

void SimpleFilledComponent::EmitEmptiness()
{
    Emit(mIsEmptySignal, "IsEmpty", mItemCount == 0 ? 1 : 0);
}

void SimpleFilledComponent::SetOnlySelectedEnabled(bool onlySelected)
{
    mOnlySelectedEnabled = onlySelected;
    RefreshItems();
    LayOutItems();
    repaint();
}

void SimpleFilledComponent::RefreshSelectionSummary()
{
    // Joined with "," and no blank, as every name list the lists send.
    std::string summary;
    for (const std::string& name : GetSelectedNames())
        summary += (summary.empty() ? "" : ",") + name;
    mSummary = summary;
}

void SimpleFilledComponent::UpdateSelectionSummary()
{
    RefreshSelectionSummary();
    Emit(mSelectedNamesSignal, "SelectedNames", mSummary);
}

void SimpleFilledComponent::ShowOrHideView(bool show, bool visible)
{
    if (show)
        Show();
    else
        Hide();
    setVisible(visible);
}

void SimpleFilledComponent::RemoveFromParentView()
{
    if (juce::Component* parent = getParentComponent())
        parent->removeChildComponent(this);
}

// ---- Items -----------------------------------------------------------------------------------------

bool SimpleFilledComponent::IsNameSelected(const std::string& name) const
{
    // The items' own on states are the selection.
    for (std::size_t i = 0; i < mItemCount && i < mNames.size(); ++i)
        if (mNames[i] == name && mItems[i]->GetToggleState())
            return name != GetAddItemName();
    return false;
}

bool SimpleFilledComponent::IsNameMatching(const std::string& name) const
{
    (void)name;
    return true;
}

std::vector<std::string> SimpleFilledComponent::GetSelectedNames() const
{
    std::set<std::string> selected;
    for (std::size_t i = 0; i < mItemCount && i < mNames.size(); ++i)
        if (mItems[i]->GetToggleState() && mNames[i] != GetAddItemName())
            selected.insert(mNames[i]);
    return {selected.begin(), selected.end()};
}

std::set<std::string> SimpleFilledComponent::GetShownNames() const
{
    std::set<std::string> shown;
    for (std::size_t i = 0; i < mItemCount && i < mNames.size(); ++i)
        if (mItems[i]->isVisible() && mNames[i] != GetAddItemName())
            shown.insert(mNames[i]);
    return shown;
}

void SimpleFilledComponent::SetNameSelected(bool selected, const std::string& name, bool additive,
                                            bool notify)
{
    (void)additive;
    if (name.empty() || name == GetAddItemName())
        return;
    const juce::Component::SafePointer<SimpleFilledComponent> alive(this);
    if (notify)
        EmitNameAddedOrRemoved(name, selected);
    if (alive == nullptr)
        return;
    // A list of its own tells its new selection (with a category, its refresh does).
    UpdateSelectionSummary();
}

void SimpleFilledComponent::EmitNameAddedOrRemoved(const std::string& name, bool on)
{
    Emit(mAddOrRemoveNamesSignal, "AddOrRemoveNames", name, on ? 1 : 0);
}

void SimpleFilledComponent::AddName(const std::string& name)
{
    if (name.empty() || name == GetAddItemName())
        return;
    // The add item stays last: a new name goes before it, a name already there is not made twice.
    std::vector<std::string> names = mNames;
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
    const juce::Component::SafePointer<SimpleFilledComponent> alive(this);
    SetNames(names, 0, false);
    if (alive == nullptr)
        return;
    for (std::size_t i = 0; i < mNames.size() && i < mItems.size(); ++i)
        if (mNames[i] == name)
        {
            mItems[i]->SetToggleState(true);
            RefreshItem(static_cast<int>(i)); // the item takes the look of its new state
        }
    UpdateSelectionSummary();
    if (alive == nullptr)
        return;
    EmitNameAddedOrRemoved(name, true);
}

void SimpleFilledComponent::SetSelectedNames(const std::vector<std::string>& names, bool notify)
{
    ApplyItemSelection(names, notify);
}

void SimpleFilledComponent::ApplyItemSelection(const std::vector<std::string>& names, bool notify)
{
    const juce::Component::SafePointer<SimpleFilledComponent> alive(this);
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        const std::string text = i < mNames.size() ? mNames[i] : std::string();
        mItems[i]->SetToggleState(!text.empty() &&
                                  std::find(names.begin(), names.end(), text) != names.end());
        if (notify)
            UpdateSelectionSummary();
        if (alive == nullptr)
            return;
    }
    RefreshItems();
    // Told once per item with notification, and not at all without: a list
    // whose selection another list's signal sets does not send it back.
    RefreshSelectionSummary();
}

void SimpleFilledComponent::ClearSelection(bool notify)
{
    (void)notify;
    ApplyItemSelection({}, false);
}

bool SimpleFilledComponent::IsShown(const std::string& name) const
{
    return mStyle.mNotMatching != NotMatching::kHide || IsNameMatching(name);
}

bool SimpleFilledComponent::IsLastElementIndex(int index) const
{
    return mStyle.mLastElement && index == static_cast<int>(mNames.size()) &&
           index < static_cast<int>(mItemCount);
}

std::string SimpleFilledComponent::ItemText(int index) const
{
    if (index >= 0 && index < static_cast<int>(mNames.size()))
        return mNames[static_cast<std::size_t>(index)];
    return IsLastElementIndex(index) ? GetLastElementText() : std::string();
}

EditableButton* SimpleFilledComponent::GetItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(mItems.size()))
        return nullptr;
    return mItems[static_cast<std::size_t>(index)].get();
}

int SimpleFilledComponent::IndexOfItem(const juce::Component* component) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].get() == component)
            return static_cast<int>(i);
    return -1;
}

std::unique_ptr<EditableButton> SimpleFilledComponent::MakeItem(std::size_t index)
{
    auto item = std::make_unique<EditableButton>(
        getName().toStdString() + " filters button " + std::to_string(index), false);
    const int height = Zoomed(mStyle.mItemHeight);
    item->setSize(height, height);
    // A click counts when the button goes down; the list gives the button its state after it.
    item->SetClickOnMouseDown(true);
    item->SetDisableColour(kButtonUnsetColour);
    item->SetRepaintsOnMouseActivity(true);
    // With the walk the list is the one keyboard stop and its items are
    // reached through it; without it each item is a stop of its own.
    item->setWantsKeyboardFocus(!mKeyboard.IsKeyboardNavigation());
    item->GetTextPart().SetFont(juce::Font(static_cast<float>(mStyle.mItemHeight) * kFontHeightRatio));
    item->GetTextPart().SetFontSize(static_cast<float>(mStyle.mItemHeight) * kFontHeightRatio);
    // The list's justification (own or inherited, else centred): its names line up as it says.
    item->GetTextPart().SetJustification(GetTextPart().GetJustification());
    item->SetInputRestriction(EditableButton::kMaxNameLength, EditableButton::kNameAlphabet);
    item->SetMaxDisplayCharacters(mStyle.mMaxDisplayChars);
    // The icon keeps the description's size however wide the name makes the item.
    item->SetIconFontFollowsWidth(false);
    item->AddListener(&mItemListener);
    AddDecorations(*item, mDecorations);
    return item;
}

void SimpleFilledComponent::SetItemCount(std::size_t count)
{
    while (mItems.size() < count)
    {
        mItems.push_back(MakeItem(mItems.size()));
        // Behind the list's other children (editors, copies laid over the items).
        addChildComponent(mItems.back().get(), 0);
    }
    const bool emptiedInLayer =
        count == 0 && !mKeyboard.IsKeyboardNavigation() && GetAccessibilityLayer() != nullptr;
    for (std::size_t i = count; i < std::min(mItemCount, mItems.size()); ++i)
    {
        // The focus goes on through the layer before its item disappears; an
        // item without it keeps the focus where the user has it.
        if (emptiedInLayer && mItems[i]->hasKeyboardFocus(true))
            mItems[i]->keyPressed(juce::KeyPress(juce::KeyPress::tabKey));
        ShowItem(static_cast<int>(i), false);
    }
    mItemCount = count;
    AddSeparators(count);
    // Everything fits on one row: no next page and nothing for a "see all".
    const bool oneRow = static_cast<int>(count) <= mStyle.mItemsPerRow;
    const juce::Component::SafePointer<SimpleFilledComponent> alive(this);
    EmitEmptiness();
    if (alive == nullptr)
        return;
    Emit(mDisableNextSignal, "DisableNext", oneRow ? 1 : 0);
    if (alive == nullptr)
        return;
    Emit(mHideSeeAllSignal, "HideSeeAll", oneRow ? 1 : 0);
}

void SimpleFilledComponent::SetItemName(int index, const std::string& name)
{
    if (index < 0 || index >= static_cast<int>(mItems.size()))
        throw std::out_of_range(kIndexOutOfRange);
    EditableButton& item = *mItems[static_cast<std::size_t>(index)];
    // The whole name: the button shows it shortened past "nb-char-before-ellipsize".
    item.SetText(name);
    // The add item is typed into in place.
    item.SetEditable(name == GetAddItemName());
    item.GetTextPart().SetJustification(GetTextPart().GetJustification());
    item.SetAccessibilityTexts(GetItemAccessibilityTitle(name), "", "", true);
    RefreshItem(index);
}

SimpleFilledComponent::ItemState SimpleFilledComponent::StateOfItem(int index) const
{
    ItemState state;
    state.mIndex = index;
    if (IsLastElementIndex(index) || index < 0 || index >= static_cast<int>(mNames.size()))
        return state;
    const std::string& name = mNames[static_cast<std::size_t>(index)];
    state.mSelected = IsNameSelected(name);
    state.mEnabled = state.mSelected || (!mOnlySelectedEnabled && IsNameMatching(name));
    state.mHovered = index == mHovered;
    state.mHighlighted = index == GetHighlightedIndex();
    state.mObscured = !state.mEnabled && mStyle.mNotMatching == NotMatching::kObscure;
    return state;
}

void SimpleFilledComponent::ApplyLook(DeclarativeUI::SmartComponent& item, const ItemState& state)
{
    // Where the list draws the item under it, the button only takes the clicks:
    // it is not drawn, and its look still answers its hit test.
    item.setAlpha(PaintsItemsItself() && !IsLastElementIndex(IndexOfItem(&item)) ? 0.0f : 1.0f);
    // The browsed item shows its look through the forced hover: only the hover look carries it.
    ItemState away = state;
    away.mHovered = false;
    away.mHighlighted = false;
    ItemState over = state;
    over.mHovered = true;
    const ItemLook plain = LookOfItem(away);
    const ItemLook hovered = LookOfItem(over);
    // Sizes in pixels at the list's zoom: the drawables keep them before their own scale.
    const float corner = GetComponentScale() * static_cast<float>(mStyle.mAttributes.itemRoundedCornersSize);
    const auto paint = [&](ADrawable& look, const ItemLook& from)
    {
        look.SetBackgroundColour(from.mFill);
        look.SetTextColour(from.mText);
        look.SetRoundedCorners(GetRoundedCorners());
        look.SetRoundedCornersSize(corner);
        const bool border = from.mBorder.has_value() && from.mBorderThickness > 0.0f;
        look.SetBorder(border);
        if (border)
        {
            look.SetBorderColour(*from.mBorder);
            look.GetBorderPart().SetThickness(from.mBorderThickness);
        }
    };
    paint(item.GetMainDrawable(), plain);
    paint(item.GetHoverDrawable(), hovered);
    paint(item.GetDisabledDrawable(), plain);
    const auto picture = [&item](const char* key, const std::string& path)
    {
        if (path.empty() || !item.SetImagePath(key, path, 1))
            item.RemoveImage(key);
    };
    picture("bg-image", plain.mImage);
    picture("bg-image-hover", hovered.mImage);
    picture("disable-bg-image", state.mEnabled ? std::string() : plain.mImage);
    if (mStyle.mElementResize)
        ShapeResizedItem(item, *this);
}

void SimpleFilledComponent::PlaceItemButtons()
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        EditableButton& item = *mItems[i];
        juce::Rectangle<int> bounds;
        if (i < mItemCount)
            bounds = i < mNames.size() ? mItemBounds[i]
                                       : (IsLastElementIndex(static_cast<int>(i)) ? mLastElementBounds
                                                                                  : juce::Rectangle<int>());
        if (bounds.isEmpty())
        {
            ShowItem(static_cast<int>(i), false);
            continue;
        }
        item.setBounds(bounds);
        // The name takes half the item's height, as the item lies at last.
        item.GetTextPart().SetFontSize(static_cast<float>(item.getHeight()) * kFontHeightRatio);
        LayoutItem(static_cast<int>(i));
        item.GetTextPart().SetFontSize(static_cast<float>(item.getHeight()) * kFontHeightRatio);
        if (Flows() && mStyle.mCross)
            PlaceTextBesideCross(item, !IsLastElementIndex(static_cast<int>(i)));
        ShowItem(static_cast<int>(i), true);
        // Where the item lies is where the list finds it (its pointer, its pictures, its title).
        if (i < mNames.size())
            mItemBounds[i] = item.getBounds();
        else
            mLastElementBounds = item.getBounds();
    }
}

void SimpleFilledComponent::PlaceTextBesideCross(EditableButton& item, bool withCross) const
{
    // The name is centred in the room left of the cross: shifted by a fixed
    // amount instead, its first letters would fall off the item's left edge.
    // The item that clears the filters carries no cross: its name keeps the middle.
    const float room =
        static_cast<float>(item.getWidth()) -
        (withCross ? static_cast<float>(static_cast<int>(kFlowCrossWidth * GetComponentScale())) : 0.0f);
    for (ADrawable* look : {&item.GetMainDrawable(), &item.GetHoverDrawable(), &item.GetDisabledDrawable()})
    {
        const juce::Rectangle<float> text = look->GetTextPart().GetBounds();
        const juce::Rectangle<float> placed = text.withX(0.0f).withWidth(std::max(0.0f, room));
        if (text != placed)
            look->GetTextPart().SetBounds(placed);
    }
}

void SimpleFilledComponent::LayoutItem(int index)
{
    EditableButton& item = *mItems[static_cast<std::size_t>(index)];
    if (mStyle.mElementResize)
    {
        // "element-resize": the item takes its box inside the place the layout gave it.
        const float scale = GetComponentScale();
        const juce::Rectangle<int>& e = mStyle.mElementBounds;
        const auto scaled = [scale](int length)
        { return static_cast<int>(static_cast<float>(length) * scale); };
        item.setBounds(item.getX() + scaled(e.getX()), item.getY() + scaled(e.getY()), scaled(e.getWidth()),
                       scaled(e.getHeight()));
        ShapeResizedItem(item, *this);
    }
    // The title lies beside the item as the item finally lies.
    if (mStyle.mAttributes.displayTitleOutOfElement)
        if (DeclarativeUI::SmartComponent* title = TitleOf(item, ItemText(index)))
            PlaceTitle(item, *title);
}

namespace
{
/// A title button is as wide as its name and this margin.
constexpr int kTitleButtonMargin = 20;
/// A title button's border under the pointer: the active border colour at this alpha.
constexpr juce::uint8 kTitleHoverBorderAlpha = 153;
} // namespace

std::string SimpleFilledComponent::TitleName(const std::string& text) const
{
    return getName().toStdString() + " title " + text;
}

std::string SimpleFilledComponent::ZoomableName(const std::string& text) const
{
    return getName().toStdString() + " subtypes filter zoomable " + text;
}

DeclarativeUI::SmartComponent* SimpleFilledComponent::TitleOf(const EditableButton& item,
                                                              const std::string& text) const
{
    const std::string name = TitleName(text);
    for (std::size_t c = 0; c < item.GetSmartChildCount(); ++c)
        if (DeclarativeUI::SmartComponent* child = item.GetSmartChildAt(c);
            child->getName().toStdString() == name)
            return child;
    return nullptr;
}

void SimpleFilledComponent::RemoveLeftOverChildren(EditableButton& item, const std::string& text)
{
    // An item reused for another name keeps only what belongs to that name;
    // a nested list among the left-overs leaves its category as it is destroyed.
    const std::string title = TitleName(text);
    const std::string zoomable = ZoomableName(text);
    for (std::size_t c = item.GetSmartChildCount(); c-- > 0;)
    {
        DeclarativeUI::SmartComponent* child = item.GetSmartChildAt(c);
        const std::string name = child->getName().toStdString();
        if (name == title || name == zoomable)
            continue;
        child->RemoveListener(&mItemListener);
        item.DeleteSmartChild(child);
    }
}

std::unique_ptr<DeclarativeUI::SmartComponent> SimpleFilledComponent::MakeTitle(const EditableButton& item,
                                                                                const std::string& name)
{
    const SmartFilledAttributes& a = mStyle.mAttributes;
    std::unique_ptr<DeclarativeUI::SmartComponent> title;
    if (a.isTitleButton)
    {
        auto button = std::make_unique<Button>(name, true);
        // Clicked as the items are: on the way down, the right button not toggling.
        button->SetClickOnMouseDown(true);
        button->AddListener(&mItemListener);
        title = std::move(button);
    }
    else
    {
        title = std::make_unique<DeclarativeUI::SmartComponent>(name);
        // A caption: the clicks go on to what lies under it.
        title->setInterceptsMouseClicks(false, false);
    }
    // A child component of the list placed by the list: the item's resizes leave it alone.
    title->SetResizeMode(DeclarativeUI::SmartComponent::kResizeNone);
    title->SetDisableColour(kButtonUnsetColour);
    title->GetTextPart().SetFont(item.GetTextPart().GetFont());
    title->GetTextPart().SetJustification(a.titleJustification);
    title->SetParentDrawable(this);
    title->SetBorder(true);
    return title;
}

void SimpleFilledComponent::PlaceTitle(EditableButton& item, DeclarativeUI::SmartComponent& title) const
{
    const float scale = GetComponentScale();
    const juce::Rectangle<int>& t = mStyle.mTitleBounds;
    const auto scaled = [scale](int length) { return static_cast<int>(static_cast<float>(length) * scale); };
    title.GetTextPart().SetFontSize(static_cast<float>(item.getHeight()) * kFontHeightRatio *
                                    mStyle.mAttributes.titleFontsizeRatio);
    const int width =
        dynamic_cast<const Button*>(&title) != nullptr
            ? static_cast<int>(std::ceil(title.GetTextPart().GetScaledFont().getStringWidthFloat(
                  juce::String::fromUTF8(title.GetText().c_str())))) +
                  kTitleButtonMargin
            : scaled(t.getWidth());
    title.setBounds(item.getX() + scaled(t.getX()), item.getY() + scaled(t.getY()), width,
                    scaled(t.getHeight()));
}

float SimpleFilledComponent::NestedBorderThickness() const
{
    return GetBorder() ? std::max(GetBorderPart().GetScaledThickness(), kMinResizedBorderThickness) : 0.0f;
}

void SimpleFilledComponent::RefreshTitle(EditableButton& item, const std::string& text,
                                         const ItemState& state, bool matching)
{
    RemoveLeftOverChildren(item, text);
    DeclarativeUI::SmartComponent* title = TitleOf(item, text);
    if (title == nullptr)
    {
        title = item.AddSmartChild(MakeTitle(item, TitleName(text)));
        addChildComponent(title);
    }
    if (auto* button = dynamic_cast<Button*>(title))
    {
        ApplyLook(*button, state);
        const SmartFilledAttributes& a = mStyle.mAttributes;
        const float thickness = NestedBorderThickness();
        for (ADrawable* look : {&button->GetMainDrawable(), &button->GetHoverDrawable()})
        {
            look->SetBorder(true);
            look->GetBorderPart().SetThickness(thickness);
        }
        button->GetMainDrawable().SetBorderColour(item.GetToggleState() ? a.borderColorActive
                                                                        : GetBorderPart().GetColour());
        button->GetHoverDrawable().SetBorderColour(a.borderColorActive.withAlpha(kTitleHoverBorderAlpha));
        button->SetToggleState(item.GetToggleState());
    }
    title->SetText(text);
    const juce::Colour colour = item.GetToggleState() ? mStyle.mActiveTextColour : mStyle.mTextColour;
    for (ADrawable* look :
         {&title->GetMainDrawable(), &title->GetHoverDrawable(), &title->GetDisabledDrawable()})
        look->SetTextColour(colour);
    title->setEnabled(item.isEnabled());
    title->setVisible(matching && item.isVisible());
    PlaceTitle(item, *title);
    title->repaint();
}

int SimpleFilledComponent::IndexOfTitleButton(const juce::Component* component) const
{
    if (dynamic_cast<const Button*>(component) == nullptr)
        return -1;
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (TitleOf(*mItems[i], ItemText(static_cast<int>(i))) == component)
            return static_cast<int>(i);
    return -1;
}

void SimpleFilledComponent::ShowItem(int index, bool shown)
{
    EditableButton& item = *mItems[static_cast<std::size_t>(index)];
    item.setVisible(shown);
    const std::string text = ItemText(index);
    const std::string title = TitleName(text);
    for (std::size_t c = 0; c < item.GetSmartChildCount(); ++c)
    {
        DeclarativeUI::SmartComponent& child = *item.GetSmartChildAt(c);
        child.setVisible(shown && (child.getName().toStdString() != title || IsNameMatching(text)));
    }
}

void SimpleFilledComponent::StyleItem(EditableButton& item, const std::string& name, bool selected,
                                      bool matching)
{
    (void)item;
    (void)name;
    (void)selected;
    (void)matching;
}

bool SimpleFilledComponent::ItemShowsItsText(int index) const
{
    (void)index;
    return true;
}

int SimpleFilledComponent::Zoomed(int length) const
{
    return static_cast<int>(std::lround(static_cast<float>(length) * GetComponentScale()));
}

void SimpleFilledComponent::SetLastElementShown(bool shown)
{
    if (mStyle.mLastElement == shown)
        return;
    mStyle.mLastElement = shown;
    RelayOutItems();
}

std::vector<SimpleFilledComponent::Place> SimpleFilledComponent::FlowPlaces() const
{
    std::vector<Place> places;
    const float scale = GetComponentScale();
    const int itemHeight = Zoomed(mStyle.mItemHeight);
    const int gap = std::max(1, Zoomed(mStyle.mPadding));
    const auto widthOf = [&](const EditableButton& item, const std::string& text, bool withCross)
    {
        int width =
            std::max(ItemTextWidth(text, itemHeight) + IconRoomOf(item), kFlowMinHeights * itemHeight);
        if (withCross)
            width += static_cast<int>(kFlowCrossWidth * scale);
        return width;
    };
    int row = 0;
    int x = 0;
    const auto place = [&](int index, int width)
    {
        // A row that already holds an item wraps; a lone wide item keeps its row.
        if (x > 0 && x + width + gap > getWidth() && !mStyle.mAttributes.adaptToChildrenWidth)
        {
            x = 0;
            ++row;
        }
        places.push_back({index, row, x, width});
        x += width + gap;
    };
    // Every item button in turn; the spare ones beyond the item count keep
    // their old texts and stay hidden.
    for (std::size_t i = 0; i < mItems.size() && i < mItemCount; ++i)
    {
        const EditableButton& item = *mItems[i];
        const std::string text = item.GetText();
        const bool last = IsLastElementIndex(static_cast<int>(i));
        // An item without a name takes no place; one hidden by "not-matching" neither.
        if (text.empty() || (!last && !IsShown(text)))
            continue;
        int width = widthOf(item, text, mStyle.mCross && !last);
        // The add item keeps the width it was given when that is larger.
        if (text == GetAddItemName())
            width = std::max(width, item.getWidth());
        place(static_cast<int>(i), width);
    }
    return places;
}

void SimpleFilledComponent::LayOutItems()
{
    {
        const juce::ScopedValueSetter<bool> layingOut(mLayingOut, true);
        PlaceItems();
        PlaceItemButtons();
        SizeToItems();
        PlaceSeparators();
    }
    Emit(mReorganizedSignal, "Reorganized");
}

int SimpleFilledComponent::ShownRowCount() const
{
    if (!IsPaged())
        return RowCount();
    // The page's rows: its shown items from the first shown index, at most "max-rows" rows.
    const int perRow = std::max(1, mStyle.mItemsPerRow);
    const std::size_t end =
        std::min(mItemCount, static_cast<std::size_t>(mFirstShownIndex + mStyle.mMaxRows * perRow));
    int places = 0;
    for (std::size_t i = static_cast<std::size_t>(mFirstShownIndex); i < end; ++i)
        if (i >= mNames.size() || IsShown(mNames[i]))
            ++places;
    return std::min(mStyle.mMaxRows, (places + perRow - 1) / perRow);
}

void SimpleFilledComponent::SizeToItems()
{
    // Resizing lays the items out again, which must not size the list once
    // more; while the GUI is built the declared box holds (children declared
    // inside it are checked against it).
    if (mSizing || !mGuiLoaded || !SizesToItems())
        return;
    const juce::ScopedValueSetter<bool> sizing(mSizing, true);
    const float scale = GetComponentScale();
    const int itemHeight = mStyle.mItemHeight;
    int width = getWidth();
    int height = 0;
    if (mStyle.mAttributes.adaptToChildrenWidth)
    {
        // One row, as wide as its items and the gap after the last.
        const std::vector<Place> flow = FlowPlaces();
        const int gap = std::max(1, Zoomed(mStyle.mPadding));
        width = flow.empty() ? 0 : flow.back().mX + flow.back().mWidth + gap;
        height = std::max(0, static_cast<int>(static_cast<float>(itemHeight) * scale));
    }
    else
    {
        const int rows = ShownRowCount();
        const int padding = mStyle.mPadding;
        // A pixel a row, the padding around the rows, or with "bottom-padding"
        // doubled and half an item more under them.
        const int around = mStyle.mAttributes.bottomPadding ? 2 * (rows + 1) * padding + itemHeight / 2
                                                            : (rows + 1) * padding;
        height = rows == 0 ? static_cast<int>(scale)
                           : static_cast<int>(scale * static_cast<float>(rows * (itemHeight + 1) + around));
    }
    if (width == getWidth() && height == getHeight())
        return;
    // Only the size: the parent's layouts (zoom) give back the declared box,
    // which the list's resize then fits to its rows again.
    setSize(width, height);
}

void SimpleFilledComponent::PlaceItems()
{
    mItemBounds.assign(mNames.size(), {});
    mLastElementBounds = {};
    const int perRow = std::max(1, mStyle.mItemsPerRow);
    const float scale = GetComponentScale();
    const int itemHeight = Zoomed(mStyle.mItemHeight);
    const std::vector<Place> flow = Flows() ? FlowPlaces() : std::vector<Place>();
    const int flowGap = std::max(1, Zoomed(mStyle.mPadding));
    // The grid's cells fill the row exactly: the gaps between the columns take
    // what the whole cells leave. The rows keep the padding's gap, so that
    // they fit the height the list takes for them.
    const float rowGap = std::max(static_cast<float>(mStyle.mPadding) * scale, 1.0f);
    float gap = rowGap;
    const int cell =
        std::max(0, static_cast<int>((static_cast<float>(getWidth()) - static_cast<float>(perRow - 1) * gap) /
                                     static_cast<float>(perRow)));
    if (perRow > 1)
        gap = static_cast<float>(getWidth() - cell * perRow) / static_cast<float>(perRow - 1);
    const auto boundsAt = [&](int place, const std::string& text) -> juce::Rectangle<int>
    {
        const int row = place / perRow;
        if (IsPaged() && row >= mStyle.mMaxRows)
            return {};
        const int column = place % perRow;
        // "dynamic-width": only as wide as the text, never wider than the cell.
        const int width =
            mStyle.mAttributes.dynamicWidth ? std::min(cell, ItemTextWidth(text, itemHeight)) : cell;
        return {static_cast<int>((static_cast<float>(cell) + gap) * static_cast<float>(column)),
                static_cast<int>(static_cast<float>(row) * static_cast<float>(mStyle.mItemHeight) * scale +
                                 static_cast<float>(row) * rowGap),
                width, itemHeight};
    };
    if (Flows())
    {
        for (const Place& at : flow)
        {
            const juce::Rectangle<int> box{at.mX, at.mRow * (itemHeight + flowGap), at.mWidth, itemHeight};
            if (at.mIndex < static_cast<int>(mNames.size()))
                mItemBounds[static_cast<std::size_t>(at.mIndex)] = ShapeItem(at.mIndex, box);
            else
                mLastElementBounds = ShapeLastElement(box);
        }
        OnItemsLaidOut();
        return;
    }
    // Paged: the items from the first shown index, "max-rows" rows of them.
    const std::size_t first = IsPaged() ? static_cast<std::size_t>(mFirstShownIndex) : 0;
    const std::size_t end =
        IsPaged() ? std::min(mItemCount, first + static_cast<std::size_t>(mStyle.mMaxRows * perRow))
                  : mItemCount;
    const auto inPage = [first, end](std::size_t index) { return index >= first && index < end; };
    int place = 0;
    for (std::size_t i = 0; i < mNames.size(); ++i)
    {
        if (!IsShown(mNames[i]) || !inPage(i))
            continue;
        // The item's box inside it ("element-resize") comes when its button is placed.
        const juce::Rectangle<int> itemPlace = boundsAt(place, mNames[i]);
        mItemBounds[i] = itemPlace.isEmpty() ? itemPlace : ShapeItem(static_cast<int>(i), itemPlace);
        ++place;
    }
    if (mStyle.mLastElement && inPage(mNames.size()))
    {
        const juce::Rectangle<int> lastPlace = boundsAt(place, GetLastElementText());
        mLastElementBounds = lastPlace.isEmpty() ? lastPlace : ShapeLastElement(lastPlace);
    }
    OnItemsLaidOut();
}

int SimpleFilledComponent::RowCount() const
{
    if (Flows())
    {
        const std::vector<Place> flow = FlowPlaces();
        return flow.empty() ? 0 : flow.back().mRow + 1;
    }
    int places = mStyle.mLastElement ? 1 : 0;
    for (const std::string& name : mNames)
        if (IsShown(name))
            ++places;
    const int perRow = std::max(1, mStyle.mItemsPerRow);
    return (places + perRow - 1) / perRow;
}

void SimpleFilledComponent::Scroll(bool forward)
{
    const int columns = mStyle.mItemsPerRow;
    if (mFirstShownIndex == -1 || mShowAll || columns <= 0)
        return;
    // The pages overlap by one item; one column still moves by one.
    const int step = std::max(1, columns - 1);
    const int count = static_cast<int>(mItemCount);
    // Fewer items than a row fit on the first page, which is then the last too.
    const int lastFirst = std::max(count - columns, 0);
    mFirstShownIndex =
        forward ? std::min(mFirstShownIndex + step, lastFirst) : std::max(mFirstShownIndex - step, 0);
    const juce::Component::SafePointer<SimpleFilledComponent> alive(this);
    Emit(mDisablePreviousSignal, "DisablePrevious", mFirstShownIndex == 0 ? 1 : 0);
    if (alive == nullptr)
        return;
    Emit(mDisableNextSignal, "DisableNext", mFirstShownIndex == lastFirst ? 1 : 0);
}

void SimpleFilledComponent::SetActiveTextColour(const std::string& text)
{
    const std::optional<juce::Colour> colour = AColour::ParseHexOrNamedColour(text);
    if (!colour)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, "SimpleFilledComponent ", GetViewName(),
                                ": not a colour: ", text);
        return;
    }
    mStyle.mActiveTextColour = *colour;
    mStyle.mAttributes.textColorActive = *colour;
    mStyle.mAttributes.titleTextSelectedColor = *colour;
    RefreshItems();
    SendListenersColor();
    repaint();
}

void SimpleFilledComponent::SendListenersColor()
{
    const SmartFilledAttributes& a = mStyle.mAttributes;
    const bool selected = !GetSelectedNames().empty();
    const juce::Colour given = selected ? a.titleTextSelectedColor : a.titleTextColor;
    const juce::Colour fallback = selected ? a.textColorActive : mStyle.mTextColour;
    const juce::Colour colour = SmartFilledAttributes::IsSet(given) ? given : fallback;
    Emit(mUpdateListenersColorSignal, "UpdateListenersColor", colour.toDisplayString(true).toStdString());
}

juce::Rectangle<int> SimpleFilledComponent::GetItemBounds(int index) const
{
    if (index < 0 || index >= static_cast<int>(mItemBounds.size()))
        return {};
    return mItemBounds[static_cast<std::size_t>(index)];
}

int SimpleFilledComponent::ItemAt(juce::Point<int> position) const
{
    for (std::size_t i = 0; i < mItemBounds.size(); ++i)
        if (!mItemBounds[i].isEmpty() && mItemBounds[i].contains(position))
            return static_cast<int>(i);
    return -1;
}

void SimpleFilledComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // What the element draws is drawn on each item, not once over the list.
    while (!GetExtraDrawables().empty())
        mDecorations.push_back(TakeExtraDrawable(GetExtraDrawables().front()->GetTitle()));
    const int columns = mStyle.mItemsPerRow;
    if (columns > 0)
    {
        const float cell =
            (static_cast<float>(getWidth()) -
             static_cast<float>(columns - 1) * static_cast<float>(mStyle.mPadding) * GetComponentScale()) /
            static_cast<float>(columns);
        for (const std::unique_ptr<IDrawable>& decoration : mDecorations)
        {
            decoration->SetParentDrawable(this);
            decoration->SetBounds({0.0f, 0.0f, cell, static_cast<float>(mStyle.mItemHeight)});
        }
    }
    // Items made before (names given early) take them too.
    for (const std::unique_ptr<EditableButton>& item : mItems)
        AddDecorations(*item, mDecorations);
}

void SimpleFilledComponent::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    Scroll(false);
    mGuiLoaded = true;
    LayOutItems();
}

void SimpleFilledComponent::resized()
{
    // Once the GUI is loaded the layout of the children lays the items out.
    SmartComponent::resized();
    if (!mGuiLoaded)
        LayOutItems();
}

void SimpleFilledComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (!mGuiLoaded || mLayingOut)
        return;
    {
        const juce::ScopedValueSetter<bool> layingOut(mLayingOut, true);
        // A new zoom: every item button takes the items' height, square until it is placed,
        // and its pictures and shape at the new size.
        const int height = Zoomed(mStyle.mItemHeight);
        for (const std::unique_ptr<EditableButton>& item : mItems)
            item->setSize(height, height);
        RefreshItems();
    }
    LayOutItems();
}

void SimpleFilledComponent::paint(juce::Graphics& g)
{
    SmartComponent::paint(g);
    if (PaintsItemsItself())
        PaintItemsUnder(g);
}

void SimpleFilledComponent::PaintItemsUnder(juce::Graphics& g)
{
    // Under the list's other children (the cells' copied buttons), as the items' own buttons would be.
    for (std::size_t i = 0; i < mNames.size() && i < mItemBounds.size(); ++i)
    {
        if (mItemBounds[i].isEmpty())
            continue;
        const ItemState state = StateOfItem(static_cast<int>(i));
        const ItemLook look = LookOfItem(state);
        PaintItem(g, mItemBounds[i], look);
        PaintItemContent(g, static_cast<int>(i), mItemBounds[i], look.mText);
    }
}

void SimpleFilledComponent::paintOverChildren(juce::Graphics& g)
{
    SmartComponent::paintOverChildren(g);
    if (PaintsItemsItself())
        return;
    // What the item buttons do not draw themselves: icons, pictures.
    for (std::size_t i = 0; i < mNames.size() && i < mItemBounds.size(); ++i)
    {
        if (mItemBounds[i].isEmpty())
            continue;
        const ItemState state = StateOfItem(static_cast<int>(i));
        PaintItemContent(g, static_cast<int>(i), mItemBounds[i], LookOfItem(state).mText);
    }
}

SimpleFilledComponent::ItemLook SimpleFilledComponent::LookOfItem(const ItemState& state) const
{
    const SmartFilledAttributes& a = mStyle.mAttributes;
    const auto orElse = [](juce::Colour given, juce::Colour fallback)
    { return SmartFilledAttributes::IsSet(given) ? given : fallback; };
    ItemLook look;
    const juce::Colour background = GetItemBackgroundColour(state.mIndex, state.mSelected);
    // The item chosen by keyboard or hardware browsing shows whatever its state.
    if (state.mHighlighted)
        look.mFill = background;
    else if (state.mSelected)
        look.mFill = state.mHovered ? orElse(a.hoverActiveColor, mStyle.mActiveColour) : mStyle.mActiveColour;
    else if (!state.mEnabled)
        look.mFill = mStyle.mDisabledBackground.value_or(mStyle.mDisabledColour);
    else
        look.mFill = state.mHovered ? mStyle.mGivenHoverColour.value_or(background) : background;
    look.mText = state.mSelected  ? mStyle.mActiveTextColour
                 : state.mHovered ? mStyle.mHoverTextColour
                                  : mStyle.mTextColour;
    if (state.mObscured)
        look.mText = look.mText.withAlpha(kObscuredAlpha);

    const float scale = GetComponentScale();
    const float thickness = scale * static_cast<float>(a.itemBorderThickness);
    if (!state.mEnabled && mStyle.mDisabledBorder)
    {
        // A disabled border given for the items shows even where the list draws none.
        look.mBorder = *mStyle.mDisabledBorder;
        look.mBorderThickness = thickness > 0.0f ? thickness : scale;
    }
    else if (GetBorder() && GetBorderPart().GetScaledThickness() > 0.0f && thickness > 0.0f)
    {
        look.mBorder = state.mHovered    ? HoverBorderColour()
                       : state.mSelected ? ActiveBorderColour()
                                         : GetBorderPart().GetColour();
        look.mBorderThickness = thickness;
    }

    const auto orImage = [](const std::string& given, const std::string& fallback)
    { return given.empty() ? fallback : given; };
    if (!state.mEnabled)
        look.mImage = a.itemBgImgDisable;
    else if (state.mSelected)
        look.mImage = state.mHovered ? orImage(a.itemBgImgOnHover, a.itemBgImgOn) : a.itemBgImgOn;
    else
        look.mImage = state.mHovered ? orImage(a.itemBgImgOffHover, a.itemBgImgOff) : a.itemBgImgOff;
    return look;
}

juce::Colour SimpleFilledComponent::GetItemBackgroundColour(int index, bool selected) const
{
    (void)index;
    return selected && mStyle.mNotMatching == NotMatching::kObscure ? mStyle.mActiveColour
                                                                    : mStyle.mItemColour;
}

juce::Colour SimpleFilledComponent::BrowsedItemColour() const
{
    return mStyle.mGivenHoverColour.value_or(kDefaultHighlightFill);
}

juce::Colour SimpleFilledComponent::ActiveBorderColour() const
{
    const SmartFilledAttributes& a = mStyle.mAttributes;
    return SmartFilledAttributes::IsSet(a.borderColorActive) ? a.borderColorActive : a.textColorActive;
}

juce::Colour SimpleFilledComponent::HoverBorderColour() const
{
    const SmartFilledAttributes& a = mStyle.mAttributes;
    const auto alpha =
        static_cast<juce::uint8>(std::lround(std::clamp(a.highlightAlpha, 0.0f, 1.0f) * kFullAlpha));
    // Under the pointer the border is the given hover colour, else the active
    // border colour made translucent by "highlight-alpha".
    if (!SmartFilledAttributes::IsSet(a.borderColorActive))
        return a.textColorActive.withAlpha(alpha);
    if (SmartFilledAttributes::IsSet(a.borderHoverColor))
        return a.borderHoverColor;
    return a.borderColorActive.withAlpha(alpha);
}

juce::Path SimpleFilledComponent::ItemOutline(juce::Rectangle<float> box) const
{
    // The items round the corners the list rounds, at their own size.
    ADrawable outline;
    outline.SetRoundedCorners(GetRoundedCorners());
    outline.SetRoundedCornersSize(GetComponentScale() *
                                  static_cast<float>(mStyle.mAttributes.itemRoundedCornersSize));
    return outline.BuildOutlinePath(box).ToPath();
}

void SimpleFilledComponent::PaintItem(juce::Graphics& g, juce::Rectangle<int> box, const ItemLook& look) const
{
    const juce::Rectangle<float> area = box.toFloat();
    const juce::Path outline = ItemOutline(area);
    g.setColour(look.mFill);
    g.fillPath(outline);
    if (!look.mImage.empty())
    {
        const juce::Image image = ItemImage(look.mImage);
        if (image.isValid())
        {
            const juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(outline);
            g.drawImage(image, area);
        }
    }
    if (look.mBorder && look.mBorderThickness > 0.0f)
    {
        g.setColour(*look.mBorder);
        g.strokePath(ItemOutline(area.reduced(look.mBorderThickness * 0.5f)),
                     juce::PathStrokeType(look.mBorderThickness));
    }
}

juce::Image SimpleFilledComponent::ItemImage(const std::string& path) const
{
    const auto found = mItemImages.find(path);
    if (found != mItemImages.end())
        return found->second;
    return mItemImages.emplace(path, QuenmarImageManager::GetInstance().LoadImageFromFile(path))
        .first->second;
}

void SimpleFilledComponent::GiveItemIcon(EditableButton& item, const std::string& text) const
{
    IconAttributes icon = mStyle.mAttributes.icon;
    // Without an icon size the list shows no icon; an item that shows none keeps it so.
    if (icon.fontSize <= 0.0f || (text.empty() && !item.GetIcon().isIcon))
        return;
    icon.text = text;
    icon.isIcon = !text.empty();
    icon.fontSize *= GetComponentScale();
    // The item keeps its own disabled cover, not an icon button's.
    const juce::Colour disabled = item.GetDisableColour();
    item.SetIconAttributes(icon);
    item.SetDisableColour(disabled);
}

int SimpleFilledComponent::IconRoomOf(const EditableButton& item) const
{
    const IconAttributes& icon = item.GetIcon();
    if (!icon.isIcon || icon.text.empty())
        return 0;
    return static_cast<int>(
               std::ceil(icon.font.getStringWidthFloat(juce::String::fromUTF8(icon.text.c_str())))) +
           static_cast<int>(2.0f * kIconMargin * GetComponentScale());
}

int SimpleFilledComponent::ItemTextWidth(const std::string& text, int itemHeight) const
{
    // The corners the items round take room beside the text.
    const int corner = GetRoundedCorners() != 0
                           ? static_cast<int>(GetComponentScale() *
                                              static_cast<float>(mStyle.mAttributes.itemRoundedCornersSize))
                           : 0;
    const juce::Font font(static_cast<float>(itemHeight) * kFontHeightRatio);
    return corner +
           static_cast<int>(std::ceil(font.getStringWidthFloat(
               juce::String::fromUTF8(ShortenedName(text, mStyle.mMaxDisplayChars).c_str())))) +
           kFlowTextMargin;
}

void SimpleFilledComponent::AddSeparators(std::size_t count)
{
    const int columns = mStyle.mItemsPerRow;
    if (!mStyle.mSeparator || columns <= 0)
        return;
    const std::size_t wanted = count / static_cast<std::size_t>(columns);
    const int height = std::max(1, static_cast<int>(kSeparatorThickness * GetComponentScale()));
    while (mSeparators.size() < wanted)
    {
        // The items' name pattern: the separators are counted with them.
        auto separator = std::make_unique<DeclarativeUI::SmartComponent>(
            getName().toStdString() + " filters button " + std::to_string(mSeparators.size()));
        separator->SetBackgroundColour(mStyle.mSeparatorColour);
        separator->setSize(getWidth(), height);
        // A line in the rows' gap: the clicks go on to the list and its items.
        separator->setInterceptsMouseClicks(false, false);
        addChildComponent(separator.get());
        mSeparators.push_back(std::move(separator));
    }
}

void SimpleFilledComponent::PlaceSeparators()
{
    if (!mStyle.mSeparator || mStyle.mItemsPerRow == 0 || mSeparators.empty())
        return;
    std::vector<const EditableButton*> shown;
    for (std::size_t i = 0; i < mItemCount && i < mItems.size(); ++i)
        if (mItems[i]->isVisible())
            shown.push_back(mItems[i].get());
    const float scale = GetComponentScale();
    const int height = std::max(1, static_cast<int>(kSeparatorThickness * scale));
    const int offset = mStyle.mElementResize
                           ? static_cast<int>(static_cast<float>(mStyle.mElementBounds.getY()) * scale)
                           : 0;
    const auto columns = static_cast<std::size_t>(std::abs(mStyle.mItemsPerRow));
    for (std::size_t j = 0; j < mSeparators.size(); ++j)
    {
        DeclarativeUI::SmartComponent& separator = *mSeparators[j];
        const std::size_t first = (j + 1) * columns;
        if (first >= shown.size())
        {
            separator.setVisible(false);
            continue;
        }
        separator.setBounds(0, shown[first]->getY() - height - offset, getWidth(), height);
        separator.setVisible(true);
    }
}

std::string SimpleFilledComponent::ShortenedName(const std::string& name, int maxChars)
{
    return EditableButton::ShortenedText(name, maxChars);
}

void SimpleFilledComponent::PaintItemContent(juce::Graphics& g, int index, juce::Rectangle<int> box,
                                             juce::Colour text)
{
    // The item buttons draw their names and icons themselves.
    (void)g;
    (void)index;
    (void)box;
    (void)text;
}

void SimpleFilledComponent::PaintItemName(juce::Graphics& g, int index, juce::Rectangle<int> box,
                                          juce::Colour text) const
{
    g.setColour(text);
    g.setFont(juce::Font(static_cast<float>(box.getHeight()) * kFontHeightRatio));
    g.drawFittedText(
        juce::String::fromUTF8(
            ShortenedName(mNames[static_cast<std::size_t>(index)], mStyle.mMaxDisplayChars).c_str()),
        box.reduced(Zoomed(mStyle.mPadding), 0), juce::Justification::centred, 1);
}

// ---- Mouse -----------------------------------------------------------------------------------------

void SimpleFilledComponent::OnElementClicked(int index, const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<SimpleFilledComponent> alive(this);
    if (IsLastElementIndex(index))
    {
        if (!event.mods.isPopupMenu())
            OnLastElementClicked();
        return;
    }
    if (index < 0 || index >= static_cast<int>(mNames.size()) || event.mods.isPopupMenu())
        return;
    const std::string name = mNames[static_cast<std::size_t>(index)];
    const bool on = mItems[static_cast<std::size_t>(index)]->GetToggleState();
    const bool command = AllowsAdditiveSelection() && event.mods.isCommandDown();
    SetNameSelected(on, name, command, true);
    if (alive == nullptr)
        return;
    Emit(mElementClickedSignal, "ElementClicked");
    if (alive == nullptr)
        return;
    Emit(mElementClickedStringSignal, "ElementClickedString", name);
}

FilterItemDescription SimpleFilledComponent::DescriptionRequest(int index) const
{
    FilterItemDescription item;
    const std::string& name = mNames[static_cast<std::size_t>(index)];
    item.mText = name;
    const juce::Rectangle<int> bounds = GetItemBounds(index);
    if (!bounds.isEmpty())
    {
        const juce::Point<int> centre = localPointToGlobal(bounds.getCentre());
        item.mCentreX = centre.x;
        item.mCentreY = centre.y;
    }
    item.mValue =
        mStyle.mElementResize ? kResizedDescriptionOffset : GetComponentScale() * kDescriptionOffsetPerScale;
    // The item's place among the shown ones: the first shown item of its name.
    int place = -1;
    int shown = 0;
    for (const std::string& other : mNames)
    {
        if (!IsShown(other))
            continue;
        if (other == name)
        {
            place = shown;
            break;
        }
        ++shown;
    }
    const int perRow = mStyle.mItemsPerRow;
    if (perRow <= 0)
        return item;
    if (IsPaged())
    {
        const int firstShown = mFirstShownIndex;
        item.mFirstInRow = place == firstShown;
        item.mLastInRow = place + 1 == perRow + firstShown;
    }
    else
    {
        item.mFirstInRow = place == 0 || place % perRow == 0;
        item.mLastInRow = (place + 1) % perRow == 0;
    }
    return item;
}

void SimpleFilledComponent::OnLastElementClicked()
{
    Emit(mLastAdditionalElementClickedSignal, "LastAdditionalElementClicked");
}

// ---- Signals and slots -----------------------------------------------------------------------------

bool SimpleFilledComponent::CreateSignal(const std::string& name)
{
    const auto make = [this, &name](auto& member)
    {
        if (!member)
        {
            member = std::make_shared<typename std::decay_t<decltype(member)>::element_type>();
            RegisterSignal(name, member.get());
        }
        return true;
    };
    namespace V = FilterListVocabulary;
    if (name == V::kSelectedNamesSignal)
        return make(mSelectedNamesSignal);
    if (name == V::kElementClickedSignal)
        return make(mElementClickedSignal);
    if (name == V::kElementClickedStringSignal)
        return make(mElementClickedStringSignal);
    if (name == V::kIsEmptySignal)
        return make(mIsEmptySignal);
    if (name == V::kAddOrRemoveNamesSignal)
        return make(mAddOrRemoveNamesSignal);
    if (name == V::kLastAdditionalElementClickedSignal)
        return make(mLastAdditionalElementClickedSignal);
    if (name == V::kUpdateListenersColorSignal)
        return make(mUpdateListenersColorSignal);
    if (name == V::kReorganizedSignal)
        return make(mReorganizedSignal);
    if (name == V::kComponentChangedSignal)
        return make(mComponentChangedSignal);
    if (name == V::kDisablePreviousSignal)
        return make(mDisablePreviousSignal);
    if (name == V::kDisableNextSignal)
        return make(mDisableNextSignal);
    if (name == V::kHideSeeAllSignal)
        return make(mHideSeeAllSignal);
    return CreateStandardSignal(name);
}

bool SimpleFilledComponent::CreateSlot(const std::string& name)
{
    namespace V = FilterListVocabulary;
    if (name == V::kClearSelectionSlot || name == V::kClearSelectionAndRefilterSlot)
    {
        const bool refilter = name == V::kClearSelectionAndRefilterSlot;
        RegisterSlot<>(name, std::function<void()>([this, refilter] { ClearSelection(refilter); }));
        return true;
    }
    const auto textSlot = [this, &name](std::function<void(const std::string&)> body)
    {
        RegisterSlot<const std::string&>(name, std::move(body));
        return true;
    };
    const auto intSlot = [this, &name](std::function<void(int)> body)
    {
        RegisterSlot<int>(name, std::move(body));
        return true;
    };
    const auto plainSlot = [this, &name](std::function<void()> body)
    {
        RegisterSlot<>(name, std::move(body));
        return true;
    };
    if (name == V::kSelectedNamesSlot)
        // A comma-separated list of names becomes the category's selection.
        return textSlot([this](const std::string& text) { SetSelectedNames(SplitNames(text), false); });
    if (name == V::kFillWithNamesSlot)
        return textSlot(
            [this](const std::string& text)
            {
                const std::vector<std::string> names = SplitNames(text);
                SetNames(names, 0, true);
                // The names a description gives are all on (a bound list shows its category's).
                ApplyItemSelection(names, false);
            });
    if (name == V::kSetTextColorActiveSlot)
        return textSlot([this](const std::string& text) { SetActiveTextColour(text); });
    if (name == V::kScrollPreviousSlot)
        return plainSlot(
            [this]
            {
                Scroll(false);
                RelayOutItems();
            });
    if (name == V::kScrollNextSlot)
        return plainSlot(
            [this]
            {
                Scroll(true);
                RelayOutItems();
            });
    if (name == V::kShowAllSlot)
        return intSlot(
            [this](int all)
            {
                if (mStyle.mMaxRows == 0 || mShowAll == (all == 1))
                    return;
                mShowAll = all == 1;
                RelayOutItems();
            });
    if (name == V::kFocusFirstButtonSlot)
        return intSlot([this](int) { FocusEdgeItem(true); });
    if (name == V::kGrabKeyboardFocusSlot)
        return intSlot([this](int) { GrabListFocus(); });
    return CreateStandardSlot(name);
}

std::string SimpleFilledComponent::GetItemAccessibilityTitle(const std::string& itemName) const
{
    return mKeyboard.ItemTitle(itemName);
}

void SimpleFilledComponent::SetArrowKeysNavigation(bool on)
{
    if (on == mKeyboard.IsKeyboardNavigation())
        return;
    mKeyboard.SetKeyboardNavigation(on);
    for (const std::unique_ptr<EditableButton>& item : mItems)
        item->setWantsKeyboardFocus(!on);
    // The list is one stop with the arrows, else its items are: screen readers ask again.
    invalidateAccessibilityHandler();
}

std::unique_ptr<juce::AccessibilityHandler> SimpleFilledComponent::createAccessibilityHandler()
{
    if (mKeyboard.IsKeyboardNavigation())
        return std::make_unique<SimpleFilledComponentDefaultAH>(*this);
    return std::make_unique<SimpleFilledComponentIgnoredAH>(*this);
}

void SimpleFilledComponent::SetAccessibilityTitleEnd(const std::string& ending)
{
    mKeyboard.SetCurrentHint(ending);
    // The items in use are read out with the new ending.
    for (std::size_t i = 0; i < mItemCount; ++i)
        mItems[i]->SetAccessibilityTexts(GetItemAccessibilityTitle(ItemText(static_cast<int>(i))), "", "",
                                         true);
}

} // namespace Quenmar::JuceQuenmarLib
