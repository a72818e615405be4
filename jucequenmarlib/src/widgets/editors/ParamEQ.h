#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/editors/DraggablePoint.h"
#include "widgets/editors/ParamEQResponse.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The look read from a "param-eq" node.
struct ParamEQAttributes
{
    juce::Colour mColour{0x00000000u};
    int mPointSize = 10;
    int mDbLines = 2;
    int mFrequencyLines = 1;
    bool mDrawGrid = true;
    bool mDrawGlow = false;
    bool mInvertedQ = false;
    std::string mPinImage;
};

/// The response of a five-band equaliser (low shelf, three peaks, high
/// shelf) over its band parameters, with one handle per band: a drag sets the
/// band's frequency and gain, a right-drag a peak's width, a double-click
/// resets the gain. The curve is a display of the parameters, computed once
/// per change. Message thread only.
class ParamEQ : public DeclarativeUI::SmartComponent,
                public DeclarativeUI::SmartViewOwner,
                public DeclarativeUI::IViewControlled,
                public DraggablePoint::Owner
{
public:
    static constexpr int kBandCount = 5;
    static constexpr int kBoundRoles = 18;
    static constexpr int kSelectedBandRole = 18;
    static constexpr const char* kPinImageKey = "pin-image";

    static ParamEQAttributes GetParamEQAttribute(const rapidxml::xml_node<>& node,
                                                 const DeclarativeUI::SShared& shared);
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// A frequency line count below 1, fewer than eighteen ids or an unbound
    /// one are refused.
    ParamEQ(const std::string& name, const ParamEQAttributes& attributes,
            DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);
    ~ParamEQ() override;

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

    void PointDragged(DraggablePoint& point, int band, juce::Point<int> centre,
                      const juce::MouseEvent& event) override;
    void PointPressed(DraggablePoint& point, int band, juce::Point<int> position,
                      const juce::MouseEvent& event) override;
    void PointDoubleClicked(DraggablePoint& point, int band, const juce::MouseEvent& event) override;

    virtual void SelectBand(int band);
    void ReadBand(int band);
    void RebuildCurve();

    /// The summed response in dB at Hz f over the bands that are on.
    double ResponseDb(double f) const;
    float BandFrequency(int band) const;
    int BandX(int band) const;
    /// The frequency value of pixel column x for the band.
    float XToValue(float x, int band) const;
    bool IsBandOn(int band) const;
    DraggablePoint& GetHandle(int band) { return *mHandles.at(static_cast<std::size_t>(band)); }
    int GetSelectedBand() const { return mSelectedBand; }
    const juce::Path& GetCurvePath() const { return mCurve; }
    const juce::Path& GetFillPath() const { return mFill; }
    /// "12", "1.2K", "20K": a grid label.
    static std::string FrequencyLabel(float f);

private:
    struct Band
    {
        float frequency = 0.0f;
        float gain = 0.0f;
        float width = 0.0f;
        int on = 0;
        ParamEQResponse::FrequencyRange range;
        ParamEQResponse::Coefficients coefficients{};
    };
    static int FrequencyRole(int band);
    static int GainRole(int band);
    /// -1 for the shelves.
    static int WidthRole(int band);
    static int SwitchRole(int band);
    static bool IsPeak(int band) { return band >= 1 && band <= 3; }
    float Value(int role) const;
    int Id(int role) const { return mParamIds[static_cast<std::size_t>(role)]; }
    int HandleSize() const;
    float Scale() const;
    void ComputeCoefficients();
    void PaintFrequencyGrid(juce::Graphics& g);
    void PaintLevelGrid(juce::Graphics& g);
    void DrawDashedLine(juce::Graphics& g, juce::Line<float> line) const;

    std::vector<int> mParamIds;
    std::array<Band, kBandCount> mBands;
    float mDragStartWidth = 0.0f;
    std::array<std::unique_ptr<DraggablePoint>, kBandCount> mHandles;
    int mSelectedBandId = -1;
    int mSelectedBand = 0;
    juce::Colour mColour;
    juce::Colour mGridColour;
    juce::Path mCurve;
    juce::Path mFill;
    int mPointSize;
    int mDbLines;
    int mFrequencyLines;
    bool mDrawGrid;
    bool mDrawGlow;
    int mReferenceHeight = 0;
    bool mInvertedQ;
};

} // namespace Quenmar::JuceQuenmarLib
