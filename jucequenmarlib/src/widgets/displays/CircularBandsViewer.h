#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

/// Band levels as a closed smooth blob ("circular-bands-view"): each band
/// is a direction, its normalized level how far the outline reaches there;
/// fill and outline grow brighter with the mean level. A band change or a
/// resize marks the outline dirty; the OpenGL pass (message manager locked)
/// rebuilds it once and draws it. Message thread only otherwise.
class CircularBandsViewer : public DeclarativeUI::SmartComponent,
                            public DeclarativeUI::SmartViewOwner,
                            public DeclarativeUI::IViewControlledWithParamList
{
public:
    using Points = std::vector<juce::Point<float>>;
    static constexpr std::size_t kMinBands = 4;
    static constexpr float kInnerRadius = 0.035f;
    static constexpr float kOuterRadius = 0.46f;
    static constexpr float kOutlineWidth = 2.0f;

    CircularBandsViewer(const std::string& name, std::size_t bands, juce::Colour colour,
                        DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids,
                        const std::vector<std::string>& titles);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(int paramId) override;
    void LayoutChildren() override;
    void RenderInOpenGL() override;

    /// The outline from the current levels: the closed polyline and its strip.
    void RebuildBandsOutline();

    /// (mean level - 1)^3 + 1; the cubic ease-in-out of it; the alpha byte of a level.
    static float EaseInOutCubic(float e);
    static std::uint8_t AlphaOf(float level);

    std::size_t GetBandCount() const { return mAngles.size(); }
    const std::vector<float>& GetBandAngles() const { return mAngles; }
    float GetEnergy() const { return mEnergy; }
    bool IsDirty() const { return mDirty; }
    juce::Colour GetCurveColour() const { return mCurveColour; }
    const Points& GetOutline() const { return mOutline; }
    const Points& GetOutlineStrip() const { return mStrip; }

private:
    bool mDirty = false;
    Points mOutline;
    Points mStrip;
    float mEnergy = 0.0f;
    juce::Colour mCurveColour;
    std::vector<float> mAngles;
};

} // namespace Quenmar::JuceQuenmarLib
