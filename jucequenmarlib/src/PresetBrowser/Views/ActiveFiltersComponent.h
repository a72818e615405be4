#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PresetBrowser/ActiveFiltersModel.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The strip of the filters in force ("activefilterscomponent", by
/// convention the panel's child "Active Filters"): one item per filter, in
/// the order they were chosen; a click on one removes that filter. The
/// browser controller gives it its model when it binds the panel. Message
/// thread only.
///
/// The keyboard walks the filters as the list's walk does: the search bar
/// hands it the first filter (Right) or the last (Left), the arrows step from
/// filter to filter, Return removes the focused one (its click), and Right
/// on the last filter (Left on the first) or Tab give the keyboard back to
/// the search bar. The focused filter shows as under the pointer.
class ActiveFiltersComponent : public SimpleFilledComponent, public IActiveFiltersView
{
public:
    /// The cross drawn on each filter with "cross" (U+E905 of the icon font).
    static constexpr const char* kDeleteGlyph = "\xEE\xA4\x85";
    static constexpr const char* kAccessibilityEnd =
        ": Active filter, press Enter to remove it or arrow keys to navigate through other active filters.";

    ActiveFiltersComponent(const std::string& name, Style style);
    ~ActiveFiltersComponent() override;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void SetActiveFilters(const std::vector<ActiveFilterEntry>& entries) override;
    void SetActiveFiltersModel(ActiveFiltersModel* model) override { mModel = model; }
    ActiveFiltersModel* GetActiveFiltersModel() const { return mModel; }

    bool keyPressed(const juce::KeyPress& key) override;
    /// The strip stays one focus stop walked by the arrows whatever its layer says.
    void SetArrowKeysNavigation(bool on) override;

protected:
    /// A click on a filter takes it away.
    void OnElementClicked(int index, const juce::MouseEvent& event) override;
    /// Every shown filter is in force (and matches).
    bool IsNameSelected(const std::string& name) const override;
    bool IsNameMatching(const std::string& name) const override;
    /// A filter's item shows off on the "text-color-active" fill in the title
    /// colour, with "cross" the delete glyph near its right edge; the item
    /// that clears them all is a push button in the list's text colour.
    void StyleItem(EditableButton& item, const std::string& name, bool selected, bool matching) override;
    /// The item that clears the filters has no place while no filter is in force.
    juce::Rectangle<int> ShapeLastElement(juce::Rectangle<int> place) const override;
    /// The focused filter shows as under the pointer while it has the keyboard.
    void OnItemFocusGained(int index) override;
    void OnItemFocusLost(int index) override;

private:
    void ShowFocus(int index, bool focused);
    /// Whether an item of the strip has the keyboard and is the first (or last) one in use.
    bool FocusIsOnEdge(bool last) const;
    /// The panel closes its panels; the search bar edits (or only takes the keyboard).
    void ReturnToSearchBar(bool edit);

    ActiveFiltersModel* mModel = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
