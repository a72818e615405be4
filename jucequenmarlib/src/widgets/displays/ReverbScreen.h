#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A room drawn in perspective ("reverb-screen"): its size follows parameter
/// 0 and its fill opacity parameter 1. No mouse behaviour. Message thread only.
class ReverbScreen : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::SmartViewOwner,
                     public DeclarativeUI::IViewControlled
{
public:
    /// The room's two faces and the edges joining them.
    struct Room
    {
        juce::Rectangle<int> front;
        juce::Rectangle<int> back;
    };

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Fewer than two bound ids raise CException.
    ReverbScreen(const std::string& name, juce::Colour colour,
                 DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);

    /// The faces for a widget of width x height at room size r (0..1).
    static Room ComputeRoom(int width, int height, float r);
    /// The fill's alpha at fill value f.
    static juce::uint8 FillAlpha(float f);

    void UpdateViewFromModel(int paramId) override;
    void PaintBackground(juce::Graphics& g) override;

private:
    float mSize = 0.0f;
    float mFill = 0.0f;
    std::vector<int> mParamIds;
    juce::Colour mColour;
};

} // namespace Quenmar::JuceQuenmarLib
