#include "PresetBrowser/Views/ActiveFiltersComponent.h"

#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

ActiveFiltersComponent::ActiveFiltersComponent(const std::string& name, Style style)
    : SimpleFilledComponent(name, std::move(style))
{
    SetAccessibilityTitleEnd(kAccessibilityEnd);
    // The strip is one focus stop; its cursor walks the filters.
    setWantsKeyboardFocus(true);
}

ActiveFiltersComponent::~ActiveFiltersComponent()
{
    if (mModel != nullptr)
        mModel->OnViewDeleted(this);
}

std::unique_ptr<DeclarativeUI::SmartComponent>
ActiveFiltersComponent::Create(const rapidxml::xml_node<>& node, const std::string& name,
                               DeclarativeUI::SShared& shared)
{
    return std::make_unique<ActiveFiltersComponent>(name, ReadStyle(node, name, shared));
}

void ActiveFiltersComponent::SetActiveFilters(const std::vector<ActiveFilterEntry>& entries)
{
    std::vector<std::string> labels;
    labels.reserve(entries.size());
    for (const ActiveFilterEntry& entry : entries)
        labels.push_back(entry.mName);
    SetNames(labels, 0, true);
}

bool ActiveFiltersComponent::IsNameSelected(const std::string& name) const
{
    (void)name;
    return true;
}

bool ActiveFiltersComponent::IsNameMatching(const std::string& name) const
{
    (void)name;
    return true;
}

juce::Rectangle<int> ActiveFiltersComponent::ShapeLastElement(juce::Rectangle<int> place) const
{
    return GetNames().empty() ? juce::Rectangle<int>() : place;
}

void ActiveFiltersComponent::StyleItem(EditableButton& item, const std::string& name, bool selected,
                                       bool matching)
{
    (void)name;
    (void)selected;
    (void)matching;
    // A filter in force is no choice to turn off: its item rests off, on the active colour.
    item.SetToggleState(false);
    const SmartFilledAttributes& attributes = GetStyle().mAttributes;
    if (SmartFilledAttributes::IsSet(attributes.textColorActive))
        item.GetMainDrawable().SetBackgroundColour(attributes.textColorActive);
    // The extra last element (the one that clears every filter) carries no glyph.
    const bool filter = IndexOfItem(&item) < static_cast<int>(GetNames().size());
    // A list without a text colour of its own gives its push button the filters' one.
    const juce::Colour own = GetTextPart().GetColour();
    const juce::Colour text = filter || own.getAlpha() == 0 ? GetStyle().mTextColour : own;
    item.SetToggleable(filter);
    item.SetOffTextColour(text);
    item.SetOnTextColour(text);
    item.GetMainDrawable().SetTextColour(text);
    if (!GetStyle().mCross || !filter)
    {
        if (Button* glyph = item.GetDeleteButton())
            glyph->setVisible(false);
        return;
    }
    // The glyph takes its owner's text colour under the mouse.
    item.SetHoverTextColour(GetStyle().mHoverTextColour);
    item.EnsureDeleteButton(kDeleteGlyph);
    item.GetDeleteButton()->setVisible(true);
}

void ActiveFiltersComponent::OnElementClicked(int index, const juce::MouseEvent& event)
{
    // The item that clears the filters only signals.
    if (IsLastElementIndex(index))
    {
        SimpleFilledComponent::OnElementClicked(index, event);
        return;
    }
    // Every shown filter is in force: a click takes it away rather than toggling it.
    if (index < 0 || index >= static_cast<int>(GetNames().size()) || mModel == nullptr ||
        event.mods.isPopupMenu())
        return;
    mModel->RemoveEntry(static_cast<std::size_t>(index), true);
}

void ActiveFiltersComponent::PlaceCursor(int index)
{
    SetHighlightedIndex(index, 0.0f);
    SetAccessibilityTexts(GetItemAccessibilityTitle(GetNames()[static_cast<std::size_t>(index)]), "", "",
                          true);
}

void ActiveFiltersComponent::MoveSelection(bool forward)
{
    const int count = static_cast<int>(GetNames().size());
    if (count == 0)
        return;
    const int cursor = GetHighlightedIndex();
    const bool entering = !hasKeyboardFocus(false) || cursor < 0 || cursor >= count;
    const int step = forward ? 1 : -1;
    PlaceCursor(entering ? (forward ? 0 : count - 1) : std::clamp(cursor + step, 0, count - 1));
    grabKeyboardFocus();
}

void ActiveFiltersComponent::ReturnToSearchBar(bool edit)
{
    PresetBrowserController* controller = mModel->GetController();
    auto* panel =
        controller != nullptr ? dynamic_cast<PresetBrowser*>(controller->GetBrowserPanel()) : nullptr;
    if (panel == nullptr)
        return;
    panel->ClosePanels();
    SmartSearchBarPresetBrowser* bar = panel->GetSearchBar();
    if (bar == nullptr || !bar->isShowing())
        return;
    if (edit)
        bar->StartEditing();
    else
        bar->grabKeyboardFocus();
}

bool ActiveFiltersComponent::keyPressed(const juce::KeyPress& key)
{
    if (mModel == nullptr)
        return SimpleFilledComponent::keyPressed(key);
    const int code = key.getKeyCode();
    const juce::ModifierKeys mods = key.getModifiers();
    const bool plain = !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown();
    const int cursor = GetHighlightedIndex();
    const int last = static_cast<int>(GetNames().size()) - 1;
    if (code == juce::KeyPress::tabKey)
    {
        ReturnToSearchBar(false);
        return true;
    }
    if (plain && (code == juce::KeyPress::rightKey || code == juce::KeyPress::leftKey))
    {
        const bool right = code == juce::KeyPress::rightKey;
        if (cursor == (right ? last : 0))
            ReturnToSearchBar(true);
        else
            MoveSelection(right);
        return true;
    }
    if (plain && code == juce::KeyPress::returnKey && cursor >= 0 && cursor <= last)
    {
        // The strip is filled again without that filter: the cursor stays in it.
        mModel->RemoveEntry(static_cast<std::size_t>(cursor), true);
        mModel->Refresh();
        const int remaining = static_cast<int>(GetNames().size());
        if (remaining > 0)
            PlaceCursor(std::min(cursor, remaining - 1));
        else
            ReturnToSearchBar(true);
        return true;
    }
    return SimpleFilledComponent::keyPressed(key);
}

void ActiveFiltersComponent::SetArrowKeysNavigation(bool on)
{
    SimpleFilledComponent::SetArrowKeysNavigation(on);
    // The search bar hands the keyboard to the strip itself (MoveSelection).
    setWantsKeyboardFocus(true);
}

void ActiveFiltersComponent::focusLost(juce::Component::FocusChangeType cause)
{
    SimpleFilledComponent::focusLost(cause);
    if (mModel != nullptr)
        SetHighlightedIndex(-1, 0.0f);
}

} // namespace Quenmar::JuceQuenmarLib
