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

namespace DeclarativeUI
{
class SShared;
}

/// Picks a range (a key zone, or any normalised span) by dragging two
/// handles along the top of its child (named "<name>_Child", normally a
/// keyboard): the start and stop parameters, both 0..1, the stop never
/// dragged below the start. Optional split parameters move an end whenever
/// they change. The keys outside the range are shaded. Message thread only.
class RangeSelector : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::SmartViewOwner,
                      public DeclarativeUI::IViewControlled
{
public:
    static constexpr float kBaseHitTolerance = 10.0f;
    static constexpr int kHandleZoneHeight = 10;
    static constexpr const char* kChildSuffix = "_Child";

    /// ids: start, stop, then the split-stop and split-start ids when given (-1: none).
    RangeSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  int startId, int stopId, int splitStopId, int splitStartId,
                  std::vector<juce::Image> handleImages, juce::Colour selectorColour);
    ~RangeSelector() override;

    /// The creator of "rangeselector".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void PaintOverlays(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /// The x of the handle of a range parameter's value.
    float HandlePosition(float value) const;
    float GetHitTolerance() const { return mHitTolerance; }
    bool IsDragging() const { return mDragging; }
    int GetDraggedParamId() const { return mDraggedParamId; }

private:
    float ValueOf(int paramId) const;
    void WriteGesture(int paramId, float value);
    juce::Point<int> InSelector(const juce::MouseEvent& event) const;
    void SetChildDrawing(bool enabled);

    int mStartId;
    int mStopId;
    DeclarativeUI::SmartComponent* mChild = nullptr;
    bool mDragging = false;
    int mDraggedParamId = -1;
    int mSplitStopId;
    int mSplitStartId;
    int mReferenceWidth = 1;
    float mHitTolerance = kBaseHitTolerance;
    std::vector<juce::Image> mHandleImages;
    juce::Colour mSelectorColour;
};

} // namespace Quenmar::JuceQuenmarLib
