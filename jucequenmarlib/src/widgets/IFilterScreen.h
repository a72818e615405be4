#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "math/mapping/RangedPotardMapping.h"
#include "widgets/AxisLockedDrag.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SShared;

/// The base of the filter-response screens: a response curve computed in
/// the editor from the filter's parameters on a logarithmic frequency axis,
/// drawn in the OpenGL pass, and dragged to change cutoff (horizontally) and
/// resonance (vertically). A screen kind adds its roles after the four base
/// roles and computes the response values.
class IFilterScreen : public SmartComponent,
                      public SmartViewOwner,
                      public IViewControlledWithParamList,
                      public JuceQuenmarLib::IFilterScreen
{
public:
    enum Role : std::size_t
    {
        kCutoff = 0,
        kCutoffCont = 1,
        kResonance = 2,
        kResonanceCont = 3,
        kFirstScreenRole = 4
    };
    static constexpr int kUnbound = -1;
    static constexpr int kDeadZone = AxisLockedDrag::kDeadZone;
    static constexpr float kDragPerPixel = AxisLockedDrag::kChangePerPixel;
    static constexpr float kOutsideOffset = 10.0f;

    /// args carries the screen kind's own role names; the base roles go first.
    IFilterScreen(const std::string& name, const ParamListArgs& args);
    ~IFilterScreen() override;

    virtual void ReadXmlAttributes(const rapidxml::xml_node<>& node, SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void RenderInOpenGL() override;
    void OnOpenGLContextClosing() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;

    /// Replaces the level axis when minimum < maximum.
    void SetLevelRange(float minimum, float maximum);
    /// Fill colour from hexadecimal ARGB; a text that is no number unsets it.
    void SetAlphaColor(const std::string& text);
    /// Computes the response and rebuilds the vertex arrays.
    void RebuildCurve();

    // ---- Readable state --------------------------------------------------------------------
    int GetRoleId(std::size_t role) const { return GetParamList().at(role); }
    const std::vector<float>& GetFrequencies() const { return mFrequencies; }
    const std::vector<float>& GetCurveValues() const { return mValues; }
    const Points& GetCurvePoints() const { return mPoints; }
    const Points& GetStrokeStrip() const { return mStroke; }
    const Points& GetFillPolygon() const { return mFill; }
    float GetCutoff() const { return mCutoff; }
    float GetResonance() const { return mResonance; }
    const MappingTools::RangedPotardMapping& GetCutoffMapping() const { return mCutoffMapping; }
    const MappingTools::RangedPotardMapping& GetLevelMapping() const { return mLevelMapping; }
    juce::Colour GetFillColour() const { return mFillColour; }
    bool IsCurveDirty() const { return mCurveDirty; }

protected:
    virtual void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) = 0;
    virtual void OnScreenParameterChanged(int paramId, bool& curveDirty) = 0;
    virtual int GetHorizontalDragParam() const { return GetRoleId(kCutoffCont); }
    virtual int GetVerticalDragParam() const { return GetRoleId(kResonanceCont); }
    bool IsBound(std::size_t role) const { return GetRoleId(role) != kUnbound; }

    bool mCurveDirty = false;
    std::vector<float> mFrequencies;
    float mCutoff = 1.0f;
    MappingTools::RangedPotardMapping mCutoffMapping;
    float mResonance = 1.0f;
    MappingTools::RangedPotardMapping mResonanceMapping;
    MappingTools::RangedPotardMapping mLevelMapping;
    MappingTools::RangedPotardMapping mPhaseMapping;
    bool mAdaptiveLevelAxis = false;
    float mAdaptiveFloor = 60.0f;
    bool mAdaptPending = true;
    bool mShowPhase = false;

private:
    void RegisterSlots();
    void DrawScreen();
    /// A copy of the mapping of a bound role's parameter, else fallback.
    MappingTools::RangedPotardMapping MappingOf(std::size_t role,
                                                const MappingTools::RangedPotardMapping& fallback) const;
    juce::Colour ForegroundColour();
    juce::Colour BackgroundColour();

    Points mStroke;
    Points mGlowStrip;
    Points mFill;
    Points mPoints;
    std::vector<float> mValues;
    juce::Colour mFillColour{0x00FFFFFFu};
    float mMinFrequency = 20.0f;
    float mMaxFrequency = 20000.0f;
    float mLogMinFrequency = 1.30103f;
    float mLogSpan = 3.0f;
    AxisLockedDrag mDrag;
    bool mDrawShadows = false;
    bool mDrawGlow = false;
    float mLineThickness = 4.0f;
    float mPrettyAlphaAmount = 0.4f;
    std::unique_ptr<GlowPass> mGlow;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
