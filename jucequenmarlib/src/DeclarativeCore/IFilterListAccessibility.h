#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The accessibility settings of a filter-list widget (the preset browser's
/// lists of names), as the keyboard-navigation layers declare them. The
/// layers live below the preset browser, so they reach the widget through
/// this face. Message thread only.
class IFilterListAccessibility
{
public:
    virtual ~IFilterListAccessibility() = default;

    /// Whether the arrow keys move through the list's items.
    virtual void SetArrowKeysNavigation(bool on) = 0;
    /// What a screen reader hears after each item's name.
    virtual void SetAccessibilityTitleEnd(const std::string& ending) = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
