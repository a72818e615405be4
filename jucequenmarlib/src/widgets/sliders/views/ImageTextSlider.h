#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "widgets/sliders/views/ImageSlider.h"

namespace Quenmar::JuceQuenmarLib
{

/// Shows the value as a row of digit glyphs from one image strip (frames
/// 1 to 10 the digits, 11 minus, 12 blank, 13 decimal point): a fixed
/// number of slots, the number right-aligned, the sign in the first slot.
class ImageTextSlider : public ImageSlider
{
public:
    static constexpr const char* kViewKey = "imagetextslider";
    /// More slots than any value's digits could fill.
    static constexpr std::uint64_t kMaxDigits = 32;
    static constexpr int kMaxDecimals = 6;

    /// The glyphs of the value shown, left to right, and where the point goes.
    struct Glyphs
    {
        std::vector<int> frames;
        /// The slot the point is drawn before; -1 for none.
        int pointSlot = -1;
    };

    ImageTextSlider(const std::string& name, const ISliderAttribute& settings,
                    DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& paramIds);

    /// The glyphs of a number (a list parameter's value name when isName).
    Glyphs BuildGlyphs(double value, const std::string& name, bool isName) const;
    /// The glyphs of the main parameter's current value.
    Glyphs CurrentGlyphs() const;

    void SetViewAttributes(const rapidxml::xml_node<>& element,
                           const DeclarativeUI::SShared& shared) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void PaintBackground(juce::Graphics& g) override;
    void enablementChanged() override;

    float mGlyphHeightRatio = 1.0f;
    float mHorizontalSpacing = 0.85f;
    bool mSignedDigits = true;
    bool mDisplayZeroWithMinusSign = true;
    int mFloatPrecision = 0;
    std::uint64_t mNbDigits = 3;
    std::uint64_t mMinusFrame = 11;
    std::uint64_t mBlankFrame = 12;
    std::uint64_t mPointFrame = 13;

private:
    void UpdateCursor();
};

} // namespace Quenmar::JuceQuenmarLib
