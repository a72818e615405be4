#pragma once

#include "PresetBrowser/Views/SmartFilledComponent.h"

#include <map>
#include <memory>

namespace Quenmar::JuceQuenmarLib
{

class FilterSubtypesController;

/// The zoomable types list ("smartfilledtypes"): the types of its category,
/// and under them one subtypes list per type, bound to the browser's
/// subtypes category for that type. Only the list of the chosen type shows
/// (zoomed in under the types); with no single type chosen none does. The
/// lists are made and dropped with the types; a dropped one leaves the
/// subtypes category first. Message thread only.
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

    SmartFilledTypes(const std::string& name, Style style, Style subtypesStyle);
    ~SmartFilledTypes() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void SetNames(const std::vector<std::string>& names, int value, bool clearSelection) override;
    void SetFilterController(SmartFilledController* controller) override;
    void resized() override;

    /// The subtypes list of a type (null when the types hold no such type).
    SmartFilledComponent* GetSubtypesView(const std::string& type) const;
    /// The type whose subtypes show (empty: none).
    const std::string& GetZoomedType() const { return mZoomed; }

protected:
    /// The chosen type's subtypes show under the types, inside the list's
    /// declared box: the list keeps that box.
    bool SizesToItems() const override { return false; }

private:
    /// Makes the subtypes lists match the types and binds the new ones.
    void SyncSubtypeViews();
    std::string SubtypesViewName(const std::string& type) const;
    void DropSubtypeViews();
    /// Shows the list of the single chosen type and lays it out under the types.
    void UpdateZoom();
    int TypesHeight() const;

    Style mSubtypesStyle;
    FilterSubtypesController* mSubtypes = nullptr;
    std::map<std::string, std::unique_ptr<SmartFilledComponent>> mSubtypeViews;
    std::string mZoomed;
};

} // namespace Quenmar::JuceQuenmarLib
