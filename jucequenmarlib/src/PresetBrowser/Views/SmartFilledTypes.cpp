#include "PresetBrowser/Views/SmartFilledTypes.h"

#include "PresetBrowser/FilterControllers.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SmartFilledController.h"
#include "widgets/viewport/ZoomableComponent.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The nested lists' own layout: flowing subtypes of this height, this far apart.
constexpr int kSubtypesPadding = 6;
constexpr int kSubtypesItemHeight = 40;
/// Their text, before the zoom, centred.
constexpr float kSubtypesFontSize = 29.0f;
/// Their box before it is laid out, their frame once it is (before the zoom).
const juce::Rectangle<int> kSubtypesInitialBounds{0, 0, 200, 100};
constexpr float kSubtypesBorderThickness = 2.0f;
constexpr float kSubtypesCornerSize = 10.0f;
/// Room the container keeps right of its list (its scroll bar).
constexpr int kSubtypesScrollRoom = 15;
/// An empty container (its list not made) under its title: narrower than
/// the item by this, four items high.
constexpr int kEmptyContainerInset = 80;
constexpr int kEmptyContainerItems = 4;

bool IsModifierFree(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    return !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown();
}
} // namespace

SmartFilledTypes::SmartFilledTypes(const std::string& name, Style style, Style subtypesStyle)
    : SmartFilledComponent(name, std::move(style)), mSubtypesStyle(std::move(subtypesStyle))
{
    // Each type is a focus stop of its own: Tab walks the types, the arrows
    // go into the current type's subtypes, whose own walk steps through them.
    SetArrowKeysNavigation(false);
    SetAccessibilityTitleEnd(kAccessibilityEnd);
    SetFocusResultListAfterClick(true);
}

SmartFilledAttributes SmartFilledTypes::SubtypesAttributes(const SmartFilledAttributes& types)
{
    SmartFilledAttributes subtypes = types;
    subtypes.elemByRow = 0;
    subtypes.padding = kSubtypesPadding;
    subtypes.bottomPadding = false;
    subtypes.itemH = kSubtypesItemHeight;
    subtypes.displayTitleOutOfElement = false;
    subtypes.elementResize = false;
    // Each type's few subtypes: no extra item, no paging.
    subtypes.lastElement = false;
    subtypes.maxRows = 0;
    return subtypes;
}

std::unique_ptr<DeclarativeUI::SmartComponent> SmartFilledTypes::Create(const rapidxml::xml_node<>& node,
                                                                        const std::string& name,
                                                                        DeclarativeUI::SShared& shared)
{
    const SmartFilledAttributes attributes = ParseAttributes(node, shared);
    return std::make_unique<SmartFilledTypes>(name, StyleFrom(attributes),
                                              StyleFrom(SubtypesAttributes(attributes)));
}

void SmartFilledTypes::SetFilterController(SmartFilledController* controller)
{
    SmartFilledComponent::SetFilterController(controller);
    PresetBrowserController* owner = controller != nullptr ? controller->GetOwner() : nullptr;
    FilterSubtypesController* subtypes = owner != nullptr ? &owner->GetSubtypesFilter() : nullptr;
    if (subtypes == mSubtypes)
        return;
    // Lists bound to another category go (leaving it); the next refresh makes them again.
    DropSubtypeViews();
    mSubtypes = subtypes;
}

std::string SmartFilledTypes::SubtypesViewName(const std::string& type) const
{
    return getName().toStdString() + kSubtypesViewInfix + type;
}

ZoomableComponent* SmartFilledTypes::ZoomableOf(const EditableButton& item, const std::string& type) const
{
    const std::string name = ZoomableName(type);
    for (std::size_t c = 0; c < item.GetSmartChildCount(); ++c)
        if (auto* zoomable = dynamic_cast<ZoomableComponent*>(item.GetSmartChildAt(c));
            zoomable != nullptr && zoomable->getName().toStdString() == name)
            return zoomable;
    return nullptr;
}

SmartFilledComponent* SmartFilledTypes::SubtypesIn(ZoomableComponent* zoomable, const std::string& name)
{
    return zoomable != nullptr ? dynamic_cast<SmartFilledComponent*>(zoomable->FindChild(name, false))
                               : nullptr;
}

DeclarativeUI::SmartComponent* SmartFilledTypes::TitleAt(int index) const
{
    const EditableButton* item = GetItem(index);
    return item != nullptr ? TitleOf(*item, ItemText(index)) : nullptr;
}

SmartFilledComponent* SmartFilledTypes::SubtypesAt(int index) const
{
    const EditableButton* item = GetItem(index);
    if (item == nullptr)
        return nullptr;
    const std::string type = ItemText(index);
    return SubtypesIn(ZoomableOf(*item, type), SubtypesViewName(type));
}

std::unique_ptr<SmartFilledComponent> SmartFilledTypes::NewSubtypesView(const EditableButton& item,
                                                                        const std::string& type) const
{
    auto view = std::make_unique<SmartFilledComponent>(SubtypesViewName(type), mSubtypesStyle);
    view->SetParentDrawable(const_cast<SmartFilledTypes*>(this));
    view->GetMainDrawable().SetTextColour(GetStyle().mTextColour);
    auto& text = view->GetTextPart();
    text.SetFont(item.GetTextPart().GetScaledFont());
    text.SetFontSize(kSubtypesFontSize * GetComponentScale());
    text.SetJustification(juce::Justification::centred);
    view->SetBorder(true);
    view->GetBorderPart().SetThickness(NestedBorderThickness());
    view->SetRoundedCorners(ADrawable::kAllSides);
    view->setBounds(kSubtypesInitialBounds);
    view->GetMainDrawable().SetBorderColour(GetStyle().mAttributes.borderColorActive);
    view->SetAccessibilityTitleEnd(kSubtypeAccessibilityEnd);
    view->SetFocusResultListAfterClick(true);
    // A Tab in a subtypes list goes on to the types list around it.
    view->SetTabResult(false);
    return view;
}

void SmartFilledTypes::MakeSubtypesView(EditableButton& item, const std::string& type,
                                        ZoomableComponent* zoomable)
{
    std::unique_ptr<SmartFilledComponent> made = NewSubtypesView(item, type);
    SmartFilledComponent* view = made.get();
    if (zoomable == nullptr)
    {
        ZoomableComponent::Settings settings;
        settings.attachedName = view->getName().toStdString();
        settings.zooming = false;
        settings.buttonCombos = false;
        settings.useKeyboard = false;
        auto container = std::make_unique<ZoomableComponent>(ZoomableName(type), std::move(settings));
        // Placed by this list: the item's resizes leave it alone.
        container->SetResizeMode(DeclarativeUI::SmartComponent::kResizeNone);
        container->AddSmartChild(std::move(made));
        container->addChildComponent(view);
        // The list becomes the container's content.
        container->UpdateAfterChildrenLoading();
        zoomable = dynamic_cast<ZoomableComponent*>(item.AddSmartChild(std::move(container)));
        addChildComponent(zoomable);
        zoomable->LayoutChildren();
    }
    else
    {
        zoomable->AddSmartChild(std::move(made));
        zoomable->addChildComponent(view);
        zoomable->UpdateAfterChildrenLoading();
    }
    view->setVisible(true);
    if (mSubtypes != nullptr)
    {
        view->SetFilterController(mSubtypes);
        mSubtypes->AddTypeView(type, view);
    }
}

void SmartFilledTypes::StyleItem(EditableButton& item, const std::string& name, bool selected, bool matching)
{
    SmartFilledComponent::StyleItem(item, name, selected, matching);
    if (TitleOf(item, name) == nullptr || IsLastElementIndex(IndexOfItem(&item)))
        return;
    ZoomableComponent* zoomable = ZoomableOf(item, name);
    SmartFilledComponent* view = SubtypesIn(zoomable, SubtypesViewName(name));
    if (view == nullptr)
    {
        MakeSubtypesView(item, name, zoomable);
        zoomable = ZoomableOf(item, name);
        view = SubtypesIn(zoomable, SubtypesViewName(name));
    }
    const bool visible = item.isVisible();
    view->setVisible(visible);
    zoomable->setVisible(visible);
}

void SmartFilledTypes::LayoutItem(int index)
{
    SmartFilledComponent::LayoutItem(index);
    EditableButton& item = *GetItem(index);
    const std::string type = ItemText(index);
    const DeclarativeUI::SmartComponent* title = TitleOf(item, type);
    ZoomableComponent* zoomable = title != nullptr ? ZoomableOf(item, type) : nullptr;
    if (zoomable == nullptr)
        return;
    const float scale = GetComponentScale();
    const int top = item.getY() + item.getHeight() / 2;
    SmartFilledComponent* view = SubtypesIn(zoomable, SubtypesViewName(type));
    if (view == nullptr)
    {
        zoomable->setBounds(title->getX(), top, item.getWidth() - kEmptyContainerInset,
                            kEmptyContainerItems * item.getHeight());
        return;
    }
    const int height =
        static_cast<int>(scale * static_cast<float>(GetStyle().mAttributes.itemH)) - 2 * title->getHeight();
    // Never past the list's right edge: the subtypes flow inside what shows
    // rather than on past it, out of sight.
    const int width =
        std::min(static_cast<int>(static_cast<float>(kSubListWidth) * scale), getWidth() - title->getX());
    zoomable->setBounds(title->getX(), top, width, height);
    view->setBounds(0, 0, zoomable->getWidth() - kSubtypesScrollRoom, zoomable->getHeight());
    view->LayoutChildren();
    view->GetBorderPart().SetThickness(kSubtypesBorderThickness * scale);
    view->SetRoundedCornersSize(kSubtypesCornerSize * scale);
    zoomable->LayoutChildren();
}

void SmartFilledTypes::MarkTitle(int index, bool browsed)
{
    if (DeclarativeUI::SmartComponent* title = TitleAt(index))
    {
        title->SetSimulatedHover(browsed);
        title->repaint();
        if (browsed)
            title->mouseEnter(EventAtMiddle(*title));
        else
            title->mouseExit(EventAtMiddle(*title));
    }
    if (SmartFilledComponent* view = SubtypesAt(index))
        view->ClearHighlight();
}

void SmartFilledTypes::HighlightItem(int index)
{
    const int previous = GetHighlightedIndex();
    SmartFilledComponent::HighlightItem(index);
    if (index < 0 || index >= static_cast<int>(GetItemButtonCount()))
        return;
    MarkTitle(index, true);
    if (previous >= 0 && previous != index)
        MarkTitle(previous, false);
}

SmartFilledComponent* SmartFilledTypes::BoundSubtypesOfCurrentType() const
{
    if (GetFilterController() == nullptr || mSubtypes == nullptr ||
        mCurrentType >= static_cast<int>(GetNames().size()))
        return nullptr;
    // The category holds one list per type; the current type's is the one its item carries.
    SmartFilledComponent* view = SubtypesAt(mCurrentType);
    for (const FilterTypeView& bound : mSubtypes->GetTypeViews())
        if (bound.mView != nullptr && bound.mView == view)
            return view;
    return nullptr;
}

bool SmartFilledTypes::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const int shown = static_cast<int>(GetItemCount());
    if (code == juce::KeyPress::tabKey)
    {
        const int target = mCurrentType + (key.getModifiers().isShiftDown() ? -1 : 1);
        EditableButton* current = GetItem(mCurrentType);
        // From a type, Tab walks on to the next shown type (the last keeps
        // it); from inside a nested list it goes back to that list's type.
        const bool onType = current != nullptr && current->hasKeyboardFocus(false);
        if (onType && target >= 0 && target < shown && GetItem(target)->isVisible())
            mCurrentType = target;
        if (EditableButton* item = GetItem(mCurrentType); item != nullptr && mCurrentType < shown)
        {
            item->setWantsKeyboardFocus(true);
            item->grabKeyboardFocus();
        }
        return true;
    }
    const bool forward = code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey;
    const bool backward = code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey;
    if ((forward || backward) && IsModifierFree(key))
        if (SmartFilledComponent* view = BoundSubtypesOfCurrentType())
        {
            view->FocusEdgeItem(forward);
            return true;
        }
    return SmartFilledComponent::keyPressed(key);
}

void SmartFilledTypes::OnItemFocusGained(int index)
{
    if (index < static_cast<int>(GetNames().size()))
        mCurrentType = index;
    SmartFilledComponent::OnItemFocusGained(index);
}

void SmartFilledTypes::DropSubtypeViews()
{
    for (std::size_t i = 0; i < GetItemButtonCount(); ++i)
    {
        EditableButton& item = *GetItem(static_cast<int>(i));
        for (std::size_t c = item.GetSmartChildCount(); c-- > 0;)
            if (dynamic_cast<ZoomableComponent*>(item.GetSmartChildAt(c)) != nullptr)
                item.DeleteSmartChild(item.GetSmartChildAt(c));
    }
}

} // namespace Quenmar::JuceQuenmarLib
