#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
} // namespace DeclarativeUI

/// Keeps one component against a side of a reference component, at an offset
/// that is a fraction of its own size, optionally taking the reference's
/// width or height and its visibility. Of several placements the first whose
/// condition component is shown is used. Runs when a watched reference or
/// condition component is resized, moved or shown or hidden, once the GUI is
/// built, and on the slot "reposition". Message thread only.
class RelativePositionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    static constexpr const char* kRepositionSlot = "reposition";

    enum Direction : int
    {
        kTop = 0,
        kBottom = 1,
        kLeft = 2,
        kRight = 3,
    };

    struct Placement
    {
        DeclarativeUI::SmartComponent* mReference = nullptr;
        int mDirection = kTop;
        float mOffset = 0.0f;
        bool mAdaptSize = false;
        bool mAdaptVisibility = true;
        DeclarativeUI::SmartComponent* mCondition = nullptr;
    };

    RelativePositionner(const std::string& title, DeclarativeUI::SmartComponent* component,
                        std::vector<Placement> placements);
    ~RelativePositionner() override;

    /// The creator of "relative-positionner". Faults raise CException.
    static std::unique_ptr<RelativePositionner>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    /// Tries the placements in order up to the first that applies.
    void Reposition();
    /// False, with no effect, when the placement does not apply.
    bool TryPlacement(const Placement& placement);

    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentMoved(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent* component, bool showing) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;

    const std::vector<Placement>& GetPlacements() const { return mPlacements; }
    bool IsCleared() const { return mDestroyed; }

private:
    void StopListening();

    /// Not watched: a placed component deleted first is passed over.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mComponent;
    std::vector<Placement> mPlacements;
    bool mDestroyed = false;
};

} // namespace Quenmar::JuceQuenmarLib
