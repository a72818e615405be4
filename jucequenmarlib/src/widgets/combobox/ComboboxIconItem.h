#pragma once

#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// One item of a combo box's pop-up in icon mode: a SmartComponent painted
/// with the box's text font and colours, nothing of its own.
class ComboboxIconItem : public DeclarativeUI::SmartComponent
{
public:
    using SmartComponent::SmartComponent;
};

/// The pop-up menu's holder of an icon item: the menu owns it, so the item
/// lives exactly as long as the menu, whatever happens to the box.
class ComboboxIconMenuItem : public juce::PopupMenu::CustomComponent
{
public:
    ComboboxIconMenuItem(std::unique_ptr<ComboboxIconItem> item, int idealWidth, int idealHeight)
        : mItem(std::move(item)), mIdealWidth(idealWidth), mIdealHeight(idealHeight)
    {
        addAndMakeVisible(*mItem);
        // The holder takes the clicks and triggers the item.
        mItem->setInterceptsMouseClicks(false, false);
    }

    void getIdealSize(int& idealWidth, int& idealHeight) override
    {
        idealWidth = mIdealWidth;
        idealHeight = mIdealHeight;
    }

    void resized() override { mItem->setBounds(getLocalBounds()); }

    ComboboxIconItem& GetItem() { return *mItem; }

private:
    std::unique_ptr<ComboboxIconItem> mItem;
    int mIdealWidth;
    int mIdealHeight;
};

} // namespace Quenmar::JuceQuenmarLib
