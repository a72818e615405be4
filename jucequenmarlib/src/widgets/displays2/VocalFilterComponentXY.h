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

class IPresetManager;

/// Two parameters edited as a point kept inside a circle ("vocalfilter"):
/// X from left to right, Y from bottom to top, drawn as a dot and a ring
/// through it around the centre. Slot "initcurrentxy" moves a point lying
/// exactly in the centre slightly off it. Message thread only.
class VocalFilterComponentXY : public DeclarativeUI::SmartComponent,
                               public DeclarativeUI::SmartViewOwner,
                               public DeclarativeUI::IViewControlled
{
public:
    static constexpr float kDotDiameter = 24.0f;
    static constexpr float kOffCentre = 0.6f;

    VocalFilterComponentXY(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& ids, IPresetManager* presets);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;
    void ResetAllToDefault(bool refresh) override;

    /// The slot "initcurrentxy".
    void InitCurrentXY();

    float GetX() const { return mX; }
    float GetY() const { return mY; }

private:
    void UpdateAll();
    float Scale() const;

    std::vector<int> mIds;
    IPresetManager* mPresets;
    float mX = 0.5f;
    float mY = 0.5f;
    bool mDragging = false;
    int mInitialHeight = 0;
};

/// The transfer curve of a distortion ("distortion-screen"): a tanh curve
/// whose steepness follows the drive parameter, over four panels split by a
/// cross-shaped gap. Message thread only.
class DistortionScreen : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::SmartViewOwner,
                         public DeclarativeUI::IViewControlled
{
public:
    static constexpr float kGap = 3.0f;

    DistortionScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& ids);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;

    /// The tanh steepness of a normalized drive value.
    static float DriveFactor(float value);
    /// The curve's points for the current size, drive and gap.
    std::vector<juce::Point<float>> CurvePoints() const;
    float GetGap() const { return mGap; }

private:
    float mValue = 0.0f;
    float mGap = kGap;
};

} // namespace Quenmar::JuceQuenmarLib
