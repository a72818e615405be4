#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "math/mapping/RangedPotardMapping.h"
#include "widgets/IFilterScreen.h"

namespace Quenmar::JuceQuenmarLib
{

/// The state-variable filter's screen ("filterscreen_ovalis"): low-pass
/// morphing through notch to high-pass, or band-pass, chosen by "Mode" (or,
/// with no "Mode" parameter, by the "SetMode" slot). Message thread only.
class OvalisFilterScreen : public DeclarativeUI::IFilterScreen
{
public:
    static constexpr float kBandPassBelow = 0.175f;
    static constexpr float kMorphScale = 1.2121212f;

    OvalisFilterScreen(const std::string& name, const ParamListArgs& args);
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void UpdateAfterChildrenLoading() override;

    /// "lp", "hp", "notch" or "bp"; other texts change nothing. The curve is rebuilt either way.
    void SetMode(const std::string& mode);
    /// The response in dB at f for cutoff fc and resonance R (0..1).
    static float ResponseDb(float f, float fc, float resonance, bool bandPass, float morph);

    bool IsBandPass() const { return mBandPass; }
    float GetMorph() const { return mMorph; }

protected:
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnScreenParameterChanged(int paramId, bool& curveDirty) override;

private:
    bool mBandPass = false;
    float mMorph = 0.0f;
};

/// The feedback two-pole filter's screen ("filterscreen_zeta20"): its
/// resonance is a feedback gain k (damping 2 - k), in two types chosen by
/// "Type". Message thread only.
class Zeta20FilterScreen : public DeclarativeUI::IFilterScreen
{
public:
    static constexpr float kMinCutoff = 20.001f;
    static constexpr float kMaxFeedback = 2.0f;

    Zeta20FilterScreen(const std::string& name, const ParamListArgs& args);
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void UpdateAfterChildrenLoading() override;

    /// The feedback gain k of the current resonance and type.
    float FeedbackGain() const;
    /// The response in dB at f for cutoff fc, feedback gain k and type.
    static float ResponseDb(float f, float fc, float k, int type);

    int GetType() const { return mType; }

protected:
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnScreenParameterChanged(int paramId, bool& curveDirty) override;

private:
    int mType = 1;
    MappingTools::RangedPotardMapping mQMapping;
};

} // namespace Quenmar::JuceQuenmarLib
