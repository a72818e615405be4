#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "math/mapping/RangedPotardMapping.h"
#include "widgets/displays/Band.h"
#include "widgets/editors/DraggablePoint.h"

namespace Quenmar::JuceQuenmarLib
{

/// The equaliser view ("multibandeq"): the combined response of its shelf
/// and peak bands on a 10 Hz .. 30 kHz axis and a +-15 dB scale, with one
/// draggable point per band for its frequency and gain (its Q by right-drag,
/// wheel or double-click reset). Bound to "EditedBand" and "Scale", both
/// optional. Message thread only.
class MultiBandEQ : public DeclarativeUI::SmartComponent,
                    public DeclarativeUI::SmartViewOwner,
                    public DeclarativeUI::IViewControlledWithParamList,
                    public DraggablePoint::Owner,
                    public Band::Owner
{
public:
    static constexpr float kMinFrequency = 10.0f;
    static constexpr float kMaxFrequency = 30000.0f;
    static constexpr float kGainRange = 15.0f;
    /// Q change per pixel of a right-drag.
    static constexpr float kQPerPixel = 1.0f / 600.0f;

    MultiBandEQ(const std::string& name, const ParamListArgs& args);
    ~MultiBandEQ() override;
    /// The tag factory's creator; configuration errors raise CException.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void AddBand(std::unique_ptr<Band> band);
    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    /// Every band reads its parameters, and the selection is shown.
    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;

    void PointDragged(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent& event) override;
    void PointPressed(DraggablePoint& point, int index, juce::Point<int> position,
                      const juce::MouseEvent& event) override;
    void PointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    /// The wheel over a band's point changes its Q and goes no further.
    bool PointMouseWheelMoved(DraggablePoint& point, int index, const juce::MouseEvent& event,
                              const juce::MouseWheelDetails& wheel) override;
    void BandChanged(Band& band, std::size_t index) override;

    void ComputeTotalResponse();
    void PlacePoint(std::size_t index);
    void UpdateSelectedPoint();
    /// The frequency of column x of a view w columns wide.
    static float ColumnFrequency(int x, int w);

    std::size_t GetBandCount() const { return mBands.size(); }
    Band& GetBand(std::size_t index) { return *mBands.at(index); }
    DraggablePoint& GetPoint(std::size_t index) { return *mPoints.at(index); }
    const std::vector<float>& GetCurveRows() const { return mCurve; }
    const std::vector<int>& GetMinorGridColumns() const { return mMinorColumns; }
    const std::vector<int>& GetDecadeGridColumns() const { return mDecadeColumns; }
    juce::Colour GetFillColour() const { return mFillColour; }

private:
    enum Role : std::size_t
    {
        kEditedBand = 0,
        kScale = 1
    };
    void RegisterSlots();
    void ReadAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);
    void BuildGrid();
    void PaintCurve(juce::Graphics& g);
    bool IsBound(Role role) const { return GetParamList().at(role) != Band::kUnbound; }
    int RoleId(Role role) const { return GetParamList().at(role); }
    int Height() const { return getHeight(); }

    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<std::unique_ptr<Band>> mBands;
    std::vector<float> mFrequencies;
    std::vector<float> mCurve;
    std::vector<int> mMinorColumns;
    std::vector<int> mDecadeColumns;
    MappingTools::RangedPotardMapping mGainAxis;
    juce::Colour mGridColour{0xFF000000u};
    juce::Colour mFillColour{0x00FFFFFFu};
    float mLineThickness = 2.0f;
    float mFillAlphaAmount = 0.4f;
    float mLastRightDragY = 0.0f;
};

} // namespace Quenmar::JuceQuenmarLib
