#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class IParameterControllerGenerator;
class SShared;
} // namespace DeclarativeUI

/// Places a fixed set of components by one of several named layouts. Each
/// item keeps its position as fractions of the reference ("parent")
/// component's size, so a layout still fits after the parent was resized.
/// Layouts are numbered by the "layouts" list; "UseLayout" (int) applies one.
/// Message thread only.
class Positionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    static constexpr const char* kUseLayoutSlot = "UseLayout";

    struct Item
    {
        std::string mName;
        /// Not owned; a component deleted before the positioner is passed over.
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> mComponent;
        float mXRatio = 0.0f;
        float mYRatio = 0.0f;
        bool mShown = true;
    };
    struct Layout
    {
        std::string mName;
        std::vector<Item> mItems;
    };

    /// Throws CException when a name of layoutNames names no layout.
    Positionner(const std::string& title, std::vector<Layout> layouts, std::vector<std::string> layoutNames,
                DeclarativeUI::SmartComponent* parent);
    ~Positionner() override;

    /// The creator of "positionner": a PositionnerControlled when the element
    /// has "param". Every fault of the description raises CException.
    static std::unique_ptr<Positionner> Create(const rapidxml::xml_node<>& element, const std::string& title,
                                               DeclarativeUI::SShared& registry);

    /// Applies layout number index (a negative number, or one past the list,
    /// does nothing).
    void UseLayout(long long index);

    bool CreateSlot(const std::string& name) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::vector<Layout>& GetLayouts() const { return mLayouts; }
    const std::vector<std::string>& GetLayoutNames() const { return mLayoutNames; }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }

private:
    std::vector<Layout> mLayouts;
    std::vector<std::string> mLayoutNames;
    DeclarativeUI::SmartComponent* mParent = nullptr;
};

/// A positioner that follows a discrete parameter: the parameter's value
/// index is the layout applied, at every change, once the GUI is built and
/// whenever the parent is resized. It offers no "UseLayout" slot.
class PositionnerControlled : public Positionner, public DeclarativeUI::IViewControlled
{
public:
    /// Throws CException when the parameter is not discrete or its value count
    /// differs from the number of layout names.
    PositionnerControlled(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                          int paramId, std::vector<Layout> layouts, std::vector<std::string> layoutNames,
                          DeclarativeUI::SmartComponent* parent);
    ~PositionnerControlled() override;

    bool CreateSlot(const std::string& /*name*/) override { return false; }
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;
};

} // namespace Quenmar::JuceQuenmarLib
