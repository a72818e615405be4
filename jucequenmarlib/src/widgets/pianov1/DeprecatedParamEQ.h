#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/pianov1/DeprecatedParamEQResponse.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The look and axis of the older equaliser display, read from its element.
struct DeprecatedParamEQAttributes
{
    juce::Colour colour{0x00000000u};
    int pointSize = 10;
    int minimumFrequency = 12;
    int maximumFrequency = 20000;
    int dbLines = 2;
    int frequencyLines = 11;
    bool drawGrid = true;
    bool drawGlow = false;
    std::string pinImage;
    std::array<int, DeprecatedParamEQResponse::kBandCount> minimum{-1, -1, -1, -1};
    std::array<int, DeprecatedParamEQResponse::kBandCount> maximum{-1, -1, -1, -1};
};

/// The older display of a four-band equaliser (low shelf, two peaks, high
/// shelf): the response over a logarithmic axis with a +-40 dB scale and one
/// handle per enabled band, dragged for frequency and gain (right-dragged
/// for a peak's Q). Its 14 parameters: per band frequency, gain, (Q,) on.
/// Message thread only.
class DeprecatedParamEQ : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::SmartViewOwner,
                          public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kParamCount = 14;
    static constexpr int kNoBand = -1;

    /// Throws CException when only one of the two frequency limits is given.
    static DeprecatedParamEQAttributes GetParamEQAttribute(const rapidxml::xml_node<>& node,
                                                           const DeclarativeUI::SShared& shared);
    /// The creator of "param-eq" in the legacy product's secondary slots.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    DeprecatedParamEQ(const std::string& name, const DeprecatedParamEQAttributes& attributes,
                      DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);

    void ReadBandParams(int band);
    void RebuildCurve();
    int FrequencyToX(double frequency) const;
    float XToBandValue(int x, int band) const;
    /// The band (1..4) whose handle is under the point, or kNoBand.
    int HitTestBand(int x, int y) const;
    void SetBandValues(int band, float frequencyValue, float value, bool rightButton);
    static std::string FormatFrequency(double value);
    /// The y of a response in dB, inside the plot.
    float GainToY(double db) const;
    juce::Point<int> HandleCentre(int band) const;

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    int GetSelectedBand() const { return mSelectedBand; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const DeprecatedParamEQResponse& GetResponse() const { return mResponse; }
    int PlotWidth() const;
    int PlotHeight() const;

private:
    /// The ids of a band's frequency, gain, Q (-1 for the shelves) and on parameters.
    struct BandIds
    {
        int frequency, gain, q, on;
    };
    BandIds IdsOf(int band) const;
    void Refresh();
    void PaintGrid(juce::Graphics& g) const;
    void PaintHandles(juce::Graphics& g);
    void SetGestures(int band, bool begin);

    std::vector<int> mIds;
    DeprecatedParamEQAttributes mAttributes;
    juce::Colour mGridColour;
    int mLeft, mBottom, mRight, mTop;
    std::array<DeprecatedParamEQResponse::Band, DeprecatedParamEQResponse::kBandCount> mBands{};
    DeprecatedParamEQResponse mResponse;
    int mSelectedBand = kNoBand;
    float mQAtPress = 0.0f;
    juce::Path mCurvePath;
    juce::Path mFillPath;
    int mHeightAtLoad = 1;
    int mPinHeight = 0;
};

} // namespace Quenmar::JuceQuenmarLib
