#pragma once

#include <memory>
#include <string>

#include "math/mapping/TablePotardMapping.h"
#include "widgets/sliders/ISlider.h"

namespace Quenmar::JuceQuenmarLib
{

/// A slider drawn as one frame of an image strip chosen by the value
/// (optionally through a mapping table), with an optional hover strip and
/// a marker strip for the mix-ins. Hits follow the opaque pixels of the
/// frame shown.
class ImageSlider : public ISlider
{
public:
    static constexpr const char* kViewKey = "imageslider";
    /// Alpha above which a pixel of the frame is hit.
    static constexpr int kHitAlpha = 63;

    ImageSlider(const std::string& name, const ISliderAttribute& settings,
                DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);

    /// The frame number (from 1) of a displayed value.
    int ComputeFrameIndex(float value) const;
    /// A strip's frame count from a name ending "_<count>" before its
    /// extension; throws the required-attribute error when there is none.
    static int CountFromFileName(const std::string& path, const std::string& attribute,
                                 const std::string& name);
    /// The mapping table of "image-mapping-table" (checked within 0..1).
    void SetImageMappingTable(const std::string& text, const DeclarativeUI::SShared& shared,
                              const std::string& name);

    // ---- ISlider ----------------------------------------------------------------------
    void SetMainParam(int index) override;
    void PaintMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour base,
                     int paramId) override;
    void RepaintValueRange(float a, float b) override;
    void SetViewAttributes(const rapidxml::xml_node<>& element,
                           const DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(int paramId) override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    void SizeFromImage(const std::string& key);
    static const AttributeTable& GetImageSliderTable();
    static const AttributeTable& GetViewTable() { return GetImageSliderTable(); }
    const AttributeTable& GetAttributeTable() const override { return GetImageSliderTable(); }

    int mImageNb = 1;
    int mCurrentFrame = 0;
    bool mHasHoverImage = false;
    bool mPointerInside = false;
    int mMarkerImageNb = 0;
    int mMarkerX = 0;
    int mMarkerY = 0;
    int mMarkerW = 0;
    int mMarkerH = 0;
    std::unique_ptr<MappingTools::TablePotardMapping> mImageMapping;

protected:
    /// The image drawn plainly, then tinted by the overlay, hover, "fg-"
    /// and disabled colours in turn.
    void DrawImageLayers(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                         juce::Colour overlay);
    juce::Colour OverlayColour();
    juce::Rectangle<int> MarkerBounds() const;
    void UpdateFrame(bool repaintAlways);
};

} // namespace Quenmar::JuceQuenmarLib
