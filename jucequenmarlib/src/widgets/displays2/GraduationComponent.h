#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"
#include "math/mapping/RangedPotardMapping.h"

namespace Quenmar::JuceQuenmarLib
{

/// A scale drawn beside a control ("graduation"): main marks with value
/// labels and smaller sub marks, placed along one edge by a value mapping
/// (a named parameter's, or one declared on the node) so that they line up
/// with a control of the same mapping. Message thread only.
class GraduationComponent : public DeclarativeUI::SmartComponent
{
public:
    enum Style
    {
        kBottomToTop = 0,
        kTopToBottom = 1,
        kLeftToRight = 2,
        kRightToLeft = 3
    };

    struct MainMark
    {
        float position;
        float value;
    };

    explicit GraduationComponent(const std::string& name);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;

    /// Rebuilds both mark lists from the current size and scale.
    void BuildGraduations();

    const std::vector<MainMark>& GetMainMarks() const { return mMainMarks; }
    const std::vector<float>& GetSubMarks() const { return mSubMarks; }
    const MappingTools::RangedPotardMapping& GetMapping() const { return mMapping; }
    juce::Colour GetGraduationColour() const
    {
        return mGraduationColour.value_or(juce::Colours::transparentWhite);
    }

private:
    void ReadMapping(const Node* node, const Node* style, const DeclarativeUI::SShared& shared);
    /// Refuses a step too small for the mapping's range (a build error).
    void CheckStepAgainstRange(const char* attribute, float step) const;
    void DrawVerticalMark(juce::Graphics& g, float position, float value, bool main);
    bool IsVertical() const { return mStyle == kBottomToTop || mStyle == kTopToBottom; }
    bool IsAscending() const { return mStyle == kTopToBottom || mStyle == kLeftToRight; }

    int mPadding = 0;
    MappingTools::RangedPotardMapping mMapping;
    float mStep = 0.1f;
    std::optional<float> mSubStep;
    int mStyle = kBottomToTop;
    float mFactor = 1.0f;
    int mMinDistance = 15;
    int mSubMinDistance = 5;
    bool mDrawText = true;
    float mLineWidth = 8.0f;
    float mSubLineWidth = 6.0f;
    std::optional<float> mLineDistance;
    std::optional<juce::Colour> mGraduationColour;
    std::vector<MainMark> mMainMarks;
    std::vector<float> mSubMarks;
};

} // namespace Quenmar::JuceQuenmarLib
