#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// Watches the visibility of a list of components and, on every change,
/// signals the index of the first visible one. Message thread only.
class MultiComponentListener : public DeclarativeUI::ISmartComponentListener,
                               public DeclarativeUI::Signals,
                               public DeclarativeUI::Slots
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;
    static constexpr const char* kFirstVisibleSignal = "sendfirstvisible";

    explicit MultiComponentListener(const std::string& title);
    ~MultiComponentListener() override;

    /// The creator of "multicomponentlistener"; its children go through the
    /// GUI's alias expansion. Faults raise CException.
    static std::unique_ptr<MultiComponentListener>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);
    void AddComponent(SmartComponent* component);

    void onSmartComponentVisibilityChanged(SmartComponent* component, bool showing) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

private:
    std::vector<SmartComponent*> mComponents;
    boost::signals2::signal<void(int)> mFirstVisible;
};

} // namespace Quenmar::JuceQuenmarLib
