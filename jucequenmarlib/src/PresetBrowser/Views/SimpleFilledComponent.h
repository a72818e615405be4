#pragma once

#include <string>

#include "DeclarativeUI/IFilterListAccessibility.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The preset browser's filter list: a list of names (banks, types,
/// characters...) that the user picks from. Built so far as far as the
/// keyboard-navigation layers need it: its accessibility settings, and the
/// title a screen reader announces for an item.
class SimpleFilledComponent : public DeclarativeUI::SmartComponent,
                              public DeclarativeUI::IFilterListAccessibility
{
public:
    explicit SimpleFilledComponent(const std::string& name);
    ~SimpleFilledComponent() override;

    void SetArrowKeysNavigation(bool on) override { mArrowKeysNavigation = on; }
    bool GetArrowKeysNavigation() const { return mArrowKeysNavigation; }
    void SetAccessibilityTitleEnd(const std::string& ending) override { mAccessibilityTitleEnd = ending; }
    const std::string& GetAccessibilityTitleEnd() const { return mAccessibilityTitleEnd; }

    /// An item's screen-reader title: its name followed by the title ending.
    std::string GetItemAccessibilityTitle(const std::string& itemName) const;

private:
    bool mArrowKeysNavigation = false;
    std::string mAccessibilityTitleEnd;
};

} // namespace Quenmar::JuceQuenmarLib
