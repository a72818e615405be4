#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "math/mapping/RangedPotardMapping.h"

namespace Quenmar::JuceQuenmarLib
{

class IMidiAssignmentManager;

/// The settings a joystick reads from its element.
struct JoystickSettings
{
    void ReadFromXml(const rapidxml::xml_node<>& element, const DeclarativeUI::SShared& shared);

    std::string mImage;
    int mImageNb = 0;
    MappingTools::RangedPotardMapping mMappingX;
    MappingTools::RangedPotardMapping mMappingY;
    int mMappingPrecision = -1;
    bool mHasOwnMapping = false;
    bool mRotate = false;
};

/// A two-axis control bound to an X and a Y parameter: one picture of a
/// square grid of pictures shows the position, and a drag anywhere moves
/// both parameters. "rotate" turns the axes onto the picture's diagonals.
class Joystick : public DeclarativeUI::SmartComponent,
                 public DeclarativeUI::SmartViewOwner,
                 public DeclarativeUI::IViewControlled
{
public:
    /// Pixels of travel over the whole range, coarse and fine.
    static constexpr float kCoarseRange = 250.0f;
    static constexpr float kFineRange = 4000.0f;
    /// The 45-degree turn of "rotate", in radians.
    static constexpr double kRotation = 0.785379;
    static constexpr double kRotatedScale = 1.4142135;
    static constexpr float kCentre = 0.5f;

    Joystick(const std::string& name, const JoystickSettings& settings,
             DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);

    /// The creator of the "joystick" tag.
    static std::unique_ptr<Joystick> Create(const rapidxml::xml_node<>& element, const std::string& name,
                                            IMidiAssignmentManager* midiManager,
                                            DeclarativeUI::SShared& shared);

    /// The picture (from 1) of a position.
    int ComputeImageIndex(float x, float y) const;
    /// A pointer movement in pixels turned into parameter directions: up
    /// raises Y; with "rotate" the axes run along the diagonals.
    virtual void TransformPoint(float& x, float& y) const;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& g) override;
    /// The stick tints its own picture while its first parameter learns.
    bool PaintsOwnLearnOverlay() const override { return true; }
    void SizeToImage(const std::string& key) override;
    void UpdateViewFromModel(int paramId) override;
    std::string GetParamValueText(int paramId) const override;
    void CollectParamEntries(std::vector<ParamEntry>& entries) const override;
    static const AttributeTable& GetJoystickTable();
    const AttributeTable& GetAttributeTable() const override { return GetJoystickTable(); }

    float GetX() const;
    float GetY() const;

    int mImageNb = 0;
    float mGuiOldValueNormalizedX = kCentre;
    float mGuiOldValueNormalizedY = kCentre;
    int mCurrentImage = 1;
    std::vector<int> mParamIds;
    MappingTools::RangedPotardMapping mMappingX;
    MappingTools::RangedPotardMapping mMappingY;
    bool mRotate = false;

private:
    /// The first parameter's MIDI-assignment handle is assigning: the mouse
    /// gestures are the assignment machinery's.
    bool IsAssigning();
    bool Reacts() const;
    void SetAxis(int axis, float value, bool notify);
    void UpdateImage();
};

} // namespace Quenmar::JuceQuenmarLib
