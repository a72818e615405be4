#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "widgets/OpenGLRenderedSmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

class HighlightContainer;

/// The one panel-wide layer ("highlight_overlay", named "Highlight Overlay")
/// that dims everything but the highlighted containers with a region and a
/// fixed list of LED components. Message thread only.
class HighlightOverlay : public OpenGLRenderedSmartComponent
{
public:
    static constexpr const char* kName = "Highlight Overlay";
    static constexpr std::size_t kReservedContainers = 300;

    HighlightOverlay(const std::string& name, std::vector<std::string> ledNames,
                     const DeclarativeUI::SShared* registry);
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Takes the areas of the containers with a region and of the LEDs out of the list.
    virtual void SubtractHighlightAreas(juce::RectangleList<int>& area) const;

    void AddContainer(HighlightContainer* container);
    void RemoveContainer(const HighlightContainer* container);
    void InitAfterAllGUILoaded() override;
    void PaintBackground(juce::Graphics& g) override;
    void Show() override;
    void Hide() override;

    std::size_t GetContainerCount() const { return mContainers.size(); }

private:
    void SubtractIfShowing(juce::RectangleList<int>& area, const juce::Component& component) const;

    std::vector<juce::Component::SafePointer<HighlightContainer>> mContainers;
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mLeds;
    std::vector<std::string> mLedNames;
    const DeclarativeUI::SShared* mRegistry;
};

} // namespace Quenmar::JuceQuenmarLib
