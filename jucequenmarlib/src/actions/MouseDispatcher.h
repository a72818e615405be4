#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/// Passes the mouse events of a mask on to the components below it:
/// right-button events to the "right_click" targets, left-button events to
/// the others; a dragged target is brought to the front for its event and
/// the mask back afterwards. Message thread only.
class MouseDispatcher : public DeclarativeUI::ISmartComponentListener
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;
    enum TargetKind : int
    {
        kRightButton = 0,
        kLeftButton = 1,
    };
    struct Target
    {
        SmartComponent* component = nullptr;
        int kind = kLeftButton;
    };

    MouseDispatcher(const std::string& title, SmartComponent* mask);
    ~MouseDispatcher() override;

    /// The creator of "mouse_dispatcher". Faults raise CException.
    static std::unique_ptr<MouseDispatcher>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);
    static void GetDispatcherTargets(const rapidxml::xml_node<>& element, DeclarativeUI::SShared& registry,
                                     MouseDispatcher& dispatcher);
    void AddTarget(SmartComponent* component, int kind) { mTargets.push_back({component, kind}); }

    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

    const std::vector<Target>& GetTargets() const { return mTargets; }

private:
    /// Calls handle for every target the event's buttons select, right-button targets first.
    template <class Handle> void ForTargets(const juce::MouseEvent& event, Handle handle);

    SmartComponent* mMask;
    std::vector<Target> mTargets;
};

} // namespace Quenmar::JuceQuenmarLib
