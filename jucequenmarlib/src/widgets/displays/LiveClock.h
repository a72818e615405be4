#pragma once

// A round dial bound to a phase parameter (0 to 1): a needle at the current
// phase and a fading trail of the last phases, so a running phase is seen
// turning. Message thread only.

#include <deque>
#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

class LiveClock : public DeclarativeUI::SmartComponent,
                  public DeclarativeUI::SmartViewOwner,
                  public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::size_t kTrailLength = 16;

    LiveClock(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /// The creator of "liveclock".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(int paramId) override;
    void PaintBackground(juce::Graphics& g) override;
    /// Newest first, in radians clockwise from twelve o'clock.
    const std::deque<float>& GetTrail() const { return mTrail; }

private:
    int mParamId;
    std::deque<float> mTrail;
};

} // namespace Quenmar::JuceQuenmarLib
