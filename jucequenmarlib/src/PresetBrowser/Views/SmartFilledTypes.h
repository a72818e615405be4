#pragma once

#include "PresetBrowser/Views/SmartFilledComponent.h"

#include <memory>

namespace Quenmar::JuceQuenmarLib
{

class FilterSubtypesController;
class ZoomableComponent;

/// The types list ("smartfilledtypes"): each type item carries, beside its
/// title, a zoomable container holding the list of that type's subtypes,
/// bound to the browser's subtypes category for that type. An item without
/// a title ("display-title-out-of-element" off) carries none. The nested
/// list is made the first time its item is styled and kept with the item;
/// an item reused for another type drops it, and the dropped list leaves the
/// subtypes category as it goes. Tab walks the types and leaves a nested
/// list for its type; the arrows go into the nested list of the current
/// type. Message thread only.
class SmartFilledTypes : public SmartFilledComponent
{
public:
    /// What a screen reader hears after a type's name.
    static constexpr const char* kAccessibilityEnd = ": type. Use Tab to navigate through types, arrow keys "
                                                     "to navigate through subtypes, Enter to select a "
                                                     "filter or Escape to end filter browsing.";

    /// What a screen reader hears after a subtype's name.
    static constexpr const char* kSubtypeAccessibilityEnd =
        ": subtype. Use Tab to navigate through types, arrow keys to navigate through subtypes, Enter to "
        "select a filter or Escape to end filter browsing.";

    /// A subtypes list is named after the types list, this text and its type.
    static constexpr const char* kSubtypesViewInfix = " subtypes filter ";
    /// Width of each subtypes container before the zoom.
    static constexpr int kSubListWidth = 750;

    SmartFilledTypes(const std::string& name, Style style, Style subtypesStyle);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void SetFilterController(SmartFilledController* controller) override;
    void HighlightItem(int index) override;
    bool keyPressed(const juce::KeyPress& key) override;

protected:
    void StyleItem(EditableButton& item, const std::string& name, bool selected, bool matching) override;
    void LayoutItem(int index) override;
    void OnItemFocusGained(int index) override;
    /// The nested lists lie over the items: the list keeps its declared box.
    bool SizesToItems() const override { return false; }

private:
    /// What the nested lists are made from: the types list's record with
    /// the subtypes' own layout.
    static SmartFilledAttributes SubtypesAttributes(const SmartFilledAttributes& types);
    std::string SubtypesViewName(const std::string& type) const;
    /// The item's container and the list in it (each null when missing).
    ZoomableComponent* ZoomableOf(const EditableButton& item, const std::string& type) const;
    static SmartFilledComponent* SubtypesIn(ZoomableComponent* zoomable, const std::string& name);
    /// Makes the type's nested list (and its container when missing) for the item.
    void MakeSubtypesView(EditableButton& item, const std::string& type, ZoomableComponent* zoomable);
    std::unique_ptr<SmartFilledComponent> NewSubtypesView(const EditableButton& item,
                                                          const std::string& type) const;
    /// Drops every item's container, and the nested list with it.
    void DropSubtypeViews();
    /// The title of item i and the nested list its container holds, when present.
    DeclarativeUI::SmartComponent* TitleAt(int index) const;
    SmartFilledComponent* SubtypesAt(int index) const;
    /// The nested list the subtypes category holds for the current type (null: none).
    SmartFilledComponent* BoundSubtypesOfCurrentType() const;
    /// Marks or unmarks a type's title as browsed, with the synthetic enter or exit.
    void MarkTitle(int index, bool browsed);

    Style mSubtypesStyle;
    FilterSubtypesController* mSubtypes = nullptr;
    int mCurrentType = 0;
};

} // namespace Quenmar::JuceQuenmarLib
