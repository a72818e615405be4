#include "PresetBrowser/Views/ActiveFiltersComponent.h"

#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"

namespace Quenmar::JuceQuenmarLib
{

ActiveFiltersComponent::ActiveFiltersComponent(const std::string& name, Style style)
    : SimpleFilledComponent(name, std::move(style))
{
    // The strip is one focus stop; the list's walk steps through the filters.
    SimpleFilledComponent::SetArrowKeysNavigation(true);
    SetAccessibilityTitleEnd(kAccessibilityEnd);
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
    // The strip is filled again without that filter.
    mModel->Refresh();
}

void ActiveFiltersComponent::ShowFocus(int index, bool focused)
{
    if (mModel == nullptr)
        return;
    EditableButton* item = GetItem(index);
    item->SetSimulatedHover(focused);
    item->repaint();
}

void ActiveFiltersComponent::OnItemFocusGained(int index)
{
    ShowFocus(index, true);
}

void ActiveFiltersComponent::OnItemFocusLost(int index)
{
    ShowFocus(index, false);
}

bool ActiveFiltersComponent::FocusIsOnEdge(bool last) const
{
    const int count = static_cast<int>(GetItemCount());
    const int focused = GetFocusedIndex();
    if (count == 0 || focused != (last ? count - 1 : 0))
        return false;
    return GetItem(focused)->hasKeyboardFocus(false);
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
    if (code == juce::KeyPress::tabKey)
    {
        ReturnToSearchBar(false);
        return true;
    }
    if (plain && ((code == juce::KeyPress::rightKey && FocusIsOnEdge(true)) ||
                  (code == juce::KeyPress::leftKey && FocusIsOnEdge(false))))
    {
        ReturnToSearchBar(true);
        return true;
    }
    // The walk steps between the filters.
    return SimpleFilledComponent::keyPressed(key);
}

void ActiveFiltersComponent::SetArrowKeysNavigation(bool on)
{
    (void)on;
    // The arrows walk the filters whatever the layer says: the search bar hands
    // the keyboard to the first or last of them (FocusEdgeItem).
    SimpleFilledComponent::SetArrowKeysNavigation(true);
}

} // namespace Quenmar::JuceQuenmarLib
