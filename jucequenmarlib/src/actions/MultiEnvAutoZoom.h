#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/editors/DraggablePoint.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
} // namespace DeclarativeUI

/// Answers "LastPtPositionAsked" with "SendLastPtPosition": the largest
/// last-point position of its envelope editors, so that one zoom fits them
/// all. Message thread only.
class MultiEnvAutoZoom : public DeclarativeUI::Signals,
                         public DeclarativeUI::Slots,
                         public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kAskedSlot = "LastPtPositionAsked";
    static constexpr const char* kSendSignal = "SendLastPtPosition";

    explicit MultiEnvAutoZoom(const std::string& title);

    /// The creator of "multienvautozoom". Faults raise CException.
    static std::unique_ptr<MultiEnvAutoZoom>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    void AddEditor(DraggablePoint::Owner& owner, DeclarativeUI::SmartComponent& component);
    /// The slot: emits the largest last-point position, 0 without editors.
    void SendLastPointPosition();

private:
    /// An editor and its component, which may go before this action.
    std::vector<
        std::pair<DraggablePoint::Owner*, juce::Component::SafePointer<DeclarativeUI::SmartComponent>>>
        mEditors;
    boost::signals2::signal<void(double)> mSendLastPtPosition;
};

} // namespace Quenmar::JuceQuenmarLib
