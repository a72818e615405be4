#pragma once

#include <map>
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

/// A row of slanted drawbar images, one per bound parameter, drawn over with
/// the mouse: a press or drag sets the slider nearest the pointer to the
/// pointer's height (top 1, bottom 0). Ctrl locks the drawing to the pressed
/// slider; a double-click resets the nearest slider, or all with Shift.
/// The sliders only move when their parameter comes back. A slider count
/// that differs from the bound parameters leaves the row at mid height and
/// inert. Message thread only.
class VelmoraWaveDrawer : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::SmartViewOwner,
                          public DeclarativeUI::IViewControlled
{
public:
    /// How far a slider moves right (in parts of its x) as its thumb goes down.
    static constexpr float kSlant = 0.015f;
    /// The part of the width the sliders spread over.
    static constexpr float kSpread = 0.98f;

    VelmoraWaveDrawer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<int>& ids, std::string imageName, int sliderCount);

    /// The creator of "velmora-wavedrawer".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    /// The index of the slider nearest to (x, y) in component pixels.
    int NearestSlider(int x, int y) const;
    int GetBaseX(int slider) const;
    DeclarativeUI::SmartComponent* GetSlider(int slider) const;
    bool IsMismatched() const { return mMismatch; }
    int GetLockedSlider() const { return mLockedSlider; }

private:
    void PlaceSlider(int id);
    float ValueAt(const juce::MouseEvent& event) const;
    int ChooseSlider(const juce::MouseEvent& event, bool command);
    bool IsBound(int id) const;

    std::vector<int> mParamIds;
    int mSliderCount;
    bool mInitialised = false;
    bool mMismatch = false;
    int mReferenceWidth = 0;
    std::string mImageName;
    std::map<int, DeclarativeUI::SmartComponent*> mSliders;
    std::map<int, int> mBaseX;
    int mLockedSlider = -1;
};

} // namespace Quenmar::JuceQuenmarLib
