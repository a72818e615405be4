#pragma once

#include <memory>
#include <string>
#include <vector>

#include "widgets/samples/SampleViewer.h"

namespace Quenmar::JuceQuenmarLib
{

/// "discretesampleviewer": the memory slot's sample as a row of rounded bars,
/// each spanning the extremes of the columns it covers over both channels.
class DiscreteSampleViewer : public ISampleViewer
{
public:
    static constexpr float kDefaultBarWidth = 6.0f;
    static constexpr float kDefaultBarPadding = 4.0f;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const DeclarativeUI::ComponentCreation& creation);
    using ISampleViewer::ISampleViewer;

    void SetBarGeometry(float width, float padding);
    void LayoutChildren() override;

    /// The bars' triangles (three points each).
    const std::vector<juce::Point<float>>& GetTriangles() const { return mTriangles; }
    std::size_t GetBarCount() const { return mBarCount; }

protected:
    void BuildShapes() override;
    void DrawShapes() override;

private:
    void BuildTemplate();

    float mBarWidth = kDefaultBarWidth;
    float mBarPadding = kDefaultBarPadding;
    std::vector<juce::Point<float>> mTemplate;
    std::vector<juce::Point<float>> mTriangles;
    std::size_t mBarCount = 0;
};

} // namespace Quenmar::JuceQuenmarLib
