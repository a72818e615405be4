#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "widgets/StreamFeedbackTracer.h"

namespace Quenmar::JuceQuenmarLib
{

/// The envelope follower at work ("env-follower-visualizer"): the audio that
/// enters it as a filled envelope, its output as a line, over four seconds,
/// and its trigger threshold (an ordinary parameter in decibels) as a
/// horizontal bar. Message thread only; the bar is drawn in the OpenGL pass,
/// which holds the message manager lock.
class EnvFollowerVisualizer : public StreamFeedbackTracer
{
public:
    static constexpr float kSecondsShown = 4.0f;
    static constexpr const char* kThresholdSlot = "DisplayEnvFollowerThreshold";

    EnvFollowerVisualizer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          const std::vector<int>& ids, const std::vector<std::string>& titles);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void ReadXmlAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(int paramId) override;

    /// The slot: a count above 0 shows the bar, anything else hides it.
    void DisplayThreshold(int shown);

    /// Linear amplitude.
    float GetThreshold() const { return mThreshold; }
    bool IsThresholdDisplayed() const { return mDisplayThreshold; }
    juce::Colour GetThresholdColour() const { return mThresholdColour; }
    /// The bar's bottom edge and thickness, in the tracer's projection (y upwards).
    float ThresholdBarY() const;
    float ThresholdBarThickness() const;

protected:
    void DrawOverlay(float width, float height) override;

private:
    int ThresholdId() const;

    float mThreshold = 0.0f;
    bool mDisplayThreshold = true;
    juce::Colour mThresholdColour{0xFFFFFFFFu};
};

} // namespace Quenmar::JuceQuenmarLib
