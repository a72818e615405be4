#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

/// A touch strip on one parameter that springs back to the centre ("ribbon"):
/// a press sets the reference point, a drag moves the value away from 0.5 by
/// the distance from it, the release sends 0.5. The "image" marker shows
/// where the strip is touched and disappears a second after the value is
/// back at the centre. Message thread only.
class Ribbon : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::SmartViewOwner,
               public DeclarativeUI::IViewControlled,
               public juce::Timer
{
public:
    static constexpr const char* kImageKey = "image";
    static constexpr float kCentre = 0.5f;
    static constexpr int kHideDelayMs = 1000;

    Ribbon(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~Ribbon() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;
    void PaintBackground(juce::Graphics& g) override;

    /// The marker's left edge as it is drawn now.
    int MarkerX() const;
    bool IsImageVisible() const { return mImageVisible; }
    int GetPressX() const { return mPressX; }

private:
    float Value() const;
    bool IsCentred() const;
    int ImageWidth() const;
    /// The marker's left edge for a touch at pixel x.
    int MarkerAt(float x) const;

    bool mImageVisible = false;
    int mPressX = -1;
    int mImageX = -1;
    int mParamId;
    bool mDragging = false;
    bool mPressed = false;
    bool mReturning = false;
};

} // namespace Quenmar::JuceQuenmarLib
