#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "math/mapping/RangedPotardMapping.h"
#include "widgets/IFilterScreen.h"

namespace Quenmar::JuceQuenmarLib
{

/// The multi-mode biquad filter's screen ("filterscreen_multimode"):
/// one to three cascaded biquads of a family (low-pass, high-pass,
/// band-pass, notch, all-pass), or a first-order low-pass or high-pass. The
/// all-pass modes draw the phase. Message thread only.
class MultiModeBiquadScreen : public DeclarativeUI::IFilterScreen
{
public:
    enum Family
    {
        kLowPass = 0,
        kHighPass = 1,
        kBandPass = 2,
        kNotch = 3,
        kAllPass = 4
    };
    static constexpr int kFirstOrderLowPass = 0;
    static constexpr int kFirstOrderHighPass = 4;

    MultiModeBiquadScreen(const std::string& name, const ParamListArgs& args, bool withQ, bool slotModeOnly);
    ~MultiModeBiquadScreen() override;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void UpdateAfterChildrenLoading() override;

    /// False when mode is the current one; else stores it with its family and slope.
    bool SetMode(int mode);
    /// Throws CException "Unknown filter mode <name>" for a name of no mode.
    void SetModeByName(const std::string& name);
    /// The Q of the current resonance.
    float QualityFactor() const;
    /// The level in dB (or, for the all-pass family, the phase in radians) at f.
    static float Response(float f, float fc, float q, int mode, int family, int slope);

    int GetMode() const { return mMode; }
    int GetFamily() const { return mFamily; }
    int GetSlope() const { return mSlope; }

protected:
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnScreenParameterChanged(int paramId, bool& curveDirty) override;

private:
    std::map<std::string, int> mModeTable;
    int mMode = 1;
    int mFamily = kLowPass;
    int mSlope = 0;
    MappingTools::RangedPotardMapping mQMapping;
    bool mWithQ = false;
    bool mSlotModeOnly = false;
};

/// The steep filter's screen ("filterscreen_surgeon"): a very steep low-pass
/// or high-pass, or a notch or band-pass of the two placed a width apart
/// around the cut-off. Message thread only.
class SurgeonFilterScreen : public DeclarativeUI::IFilterScreen
{
public:
    enum Mode
    {
        kLowPass = 0,
        kHighPass = 1,
        kNotch = 2,
        kBandPass = 3
    };

    SurgeonFilterScreen(const std::string& name, const ParamListArgs& args);
    ~SurgeonFilterScreen() override;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void UpdateAfterChildrenLoading() override;

    /// A known name other than the current mode becomes the mode; others change nothing.
    void SetModeByName(const std::string& name);
    /// The level in dB at f for cut-off fc, mode and width.
    static float ResponseDb(float f, float fc, int mode, float width);

    int GetMode() const { return mMode; }
    float GetWidth() const { return mWidth; }

protected:
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnScreenParameterChanged(int paramId, bool& curveDirty) override;
    int GetVerticalDragParam() const override;

private:
    bool HasWidth() const { return mMode == kNotch || mMode == kBandPass; }

    std::map<std::string, int> mModeTable;
    int mMode = kLowPass;
    MappingTools::RangedPotardMapping mNotchWidthMapping;
    MappingTools::RangedPotardMapping mBandWidthMapping;
    float mWidth = 0.5f;
};

} // namespace Quenmar::JuceQuenmarLib
