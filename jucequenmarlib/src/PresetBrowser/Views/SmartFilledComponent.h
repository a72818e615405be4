#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A filter list bound to a filter category ("smartfilledcomponent"): the
/// category gives it its names, and its selection, its matching names and
/// its clicks go through the category. Until the browser controller binds it
/// (or without a category at all) it is the plain list of its own names.
/// Message thread only.
class SmartFilledComponent : public SimpleFilledComponent, public ISmartFilledView
{
public:
    explicit SmartFilledComponent(const std::string& name);
    SmartFilledComponent(const std::string& name, Style style);
    ~SmartFilledComponent() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    // ---- ISmartFilledView -------------------------------------------------------------------
    void SetNames(const std::vector<std::string>& names, int value, bool clearSelection) override
    {
        SimpleFilledComponent::SetNames(names, value, clearSelection);
    }
    void RefreshItem(int index) override { SimpleFilledComponent::RefreshItem(index); }
    void SetHighlightedIndex(int index, float position) override
    {
        SimpleFilledComponent::SetHighlightedIndex(index, position);
    }
    void ScrollToIndex(int index) override { SimpleFilledComponent::ScrollToIndex(index); }
    std::string GetImagePathForName(const std::string& name) const override
    {
        return SimpleFilledComponent::GetImagePathForName(name);
    }
    std::string GetResolvedImageFolder() const override
    {
        return SimpleFilledComponent::GetResolvedImageFolder();
    }
    void SetOnlySelectedEnabled(bool onlySelected) override
    {
        SimpleFilledComponent::SetOnlySelectedEnabled(onlySelected);
    }
    void UpdateSelectionSummary() override { SimpleFilledComponent::UpdateSelectionSummary(); }
    bool IsViewEnabled() const override { return SimpleFilledComponent::IsViewEnabled(); }
    bool UpdatesWhileDisabled() const override { return SimpleFilledComponent::UpdatesWhileDisabled(); }
    void ShowOrHideView(bool show, bool visible) override
    {
        SimpleFilledComponent::ShowOrHideView(show, visible);
    }
    std::string GetViewName() const override { return SimpleFilledComponent::GetViewName(); }
    void RemoveFromParentView() override { SimpleFilledComponent::RemoveFromParentView(); }
    void SetFilterController(SmartFilledController* controller) override { mController = controller; }

    SmartFilledController* GetFilterController() const { return mController; }
    /// After a click on an item, the browser's result list takes the keyboard
    /// (the lists a user leaves for the presets at once: types, pictures).
    void SetFocusResultListAfterClick(bool focus) { mFocusResultListAfterClick = focus; }
    bool FocusesResultListAfterClick() const { return mFocusResultListAfterClick; }

    /// Once the whole GUI is loaded (and the browser has bound the list), the
    /// category chooses the "default-selected" name: the whole text is one
    /// name. The list then tells its selection and whether it is empty.
    void InitAfterAllGUILoaded() override;

    // ---- The selection through the category ---------------------------------------------------
    std::vector<std::string> GetSelectedNames() const override;
    bool IsNameSelected(const std::string& name) const override;
    /// Whether the name still finds presets under the other filters (a chosen name always does).
    bool IsNameMatching(const std::string& name) const override;
    /// The category takes the name as one of its names, chosen and matching, and refreshes its views.
    void AddName(const std::string& name) override;
    void SetNameSelected(bool selected, const std::string& name, bool additive, bool notify) override;
    void SetSelectedNames(const std::vector<std::string>& names, bool notify) override;
    void ClearSelection(bool notify) override;

protected:
    /// With "preview-panel" a click asks the category for the item's
    /// description; otherwise the category hears of the click (it may close
    /// the filter panels), the list toggles the name, and the lists that say
    /// so hand the keyboard to the result list.
    void OnElementClicked(int index, const juce::MouseEvent& event) override;
    /// The item the category browses to takes the browsed fill; the others the plain rule.
    juce::Colour GetItemBackgroundColour(int index, bool selected) const override;

private:
    SmartFilledController* mController = nullptr;
    bool mFocusResultListAfterClick = false;
};

} // namespace Quenmar::JuceQuenmarLib
