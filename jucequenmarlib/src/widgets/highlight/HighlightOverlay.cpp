#include "widgets/highlight/HighlightOverlay.h"

#include <algorithm>

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "widgets/highlight/HighlightContainer.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

HighlightOverlay::HighlightOverlay(const std::string& name, std::vector<std::string> ledNames,
                                   const DeclarativeUI::SShared* registry)
    : OpenGLRenderedSmartComponent(name), mLedNames(std::move(ledNames)), mRegistry(registry)
{
    mContainers.reserve(kReservedContainers);
}

std::unique_ptr<SmartComponent> HighlightOverlay::Create(const rapidxml::xml_node<>& node,
                                                         const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    if (name != kName)
        QUENMAR_THROW(std::string("highlight_overlay: must be named ") + kName);
    std::vector<std::string> leds;
    if (const auto* attribute = node.first_attribute("leds"))
    {
        const juce::StringArray names =
            juce::StringArray::fromTokens(juce::String(shared.ResolveConstants(attribute->value())), ",", "");
        for (const juce::String& led : names)
            if (led.isNotEmpty())
                leds.push_back(led.toStdString());
    }
    return std::make_unique<HighlightOverlay>(name, std::move(leds), &shared);
}

void HighlightOverlay::AddContainer(HighlightContainer* container)
{
    mContainers.emplace_back(container);
}

void HighlightOverlay::RemoveContainer(const HighlightContainer* container)
{
    mContainers.erase(std::remove_if(mContainers.begin(), mContainers.end(),
                                     [container](const auto& held)
                                     { return held == nullptr || held.getComponent() == container; }),
                      mContainers.end());
}

void HighlightOverlay::InitAfterAllGUILoaded()
{
    OpenGLRenderedSmartComponent::InitAfterAllGUILoaded();
    mLeds.clear();
    if (mRegistry == nullptr)
        return;
    for (const std::string& name : mLedNames)
        mLeds.emplace_back(mRegistry->GetRequiredComponentAs<SmartComponent>(name, "HighlightOverlay", ""));
}

void HighlightOverlay::SubtractIfShowing(juce::RectangleList<int>& area,
                                         const juce::Component& component) const
{
    const juce::Component* parent = component.getParentComponent();
    const bool showing = parent != nullptr
                             ? parent->isShowing()
                             : (component.getPeer() != nullptr && !component.getPeer()->isMinimised());
    if (!component.isVisible() || !showing)
        return;
    area.subtract(getLocalArea(&component, component.getLocalBounds()));
}

void HighlightOverlay::SubtractHighlightAreas(juce::RectangleList<int>& area) const
{
    for (const auto& container : mContainers)
        if (container != nullptr && container->HasRegion())
            SubtractIfShowing(area, *container);
    for (const auto& led : mLeds)
        if (led != nullptr)
            SubtractIfShowing(area, *led);
}

void HighlightOverlay::PaintBackground(juce::Graphics& g)
{
    juce::RectangleList<int> area;
    if (!getLocalBounds().isEmpty())
        area.add(getLocalBounds());
    SubtractHighlightAreas(area);
    g.setColour(GetBackground().GetColour());
    for (const juce::Rectangle<int>& part : area)
        g.fillRect(part);
}

void HighlightOverlay::Show()
{
    setAlwaysOnTop(true);
    setVisible(true);
}

void HighlightOverlay::Hide()
{
    setAlwaysOnTop(false);
    setVisible(false);
}

} // namespace Quenmar::JuceQuenmarLib
