#pragma once

#include <string>

#include "widgets/sliders/ISlider.h"

namespace Quenmar::JuceQuenmarLib
{

/// Shows a curve-shaping parameter as the curve itself: a quadratic curve
/// across a square, bowed one way or the other by the value.
class CurveSlopeSlider : public ISlider
{
public:
    static constexpr const char* kViewKey = "curveslopeslider";
    static constexpr float kDefaultMargin = 6.0f;
    static constexpr float kDefaultCurveSize = 4.0f;

    CurveSlopeSlider(const std::string& name, const ISliderAttribute& settings,
                     DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& paramIds);

    void enablementChanged() override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void SetViewAttributes(const rapidxml::xml_node<>& element,
                           const DeclarativeUI::SShared& shared) override;
    static const AttributeTable& GetCurveTable();
    static const AttributeTable& GetViewTable() { return GetCurveTable(); }
    const AttributeTable& GetAttributeTable() const override { return GetCurveTable(); }

    /// The curve for the current value inside the component.
    juce::Path BuildCurve() const;

    bool mRising = true;
    float mMargin = kDefaultMargin;
    float mCurveSize = kDefaultCurveSize;

private:
    void UpdateCursor();
};

} // namespace Quenmar::JuceQuenmarLib
