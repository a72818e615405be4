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

/// The cluster filter's screen ("filterscreen_cluster"): one to five equal
/// filters spread around the cut-off (peaks, band-passes or notches), or a
/// low-pass and a high-pass pulled apart by the spread. Each mode sets its
/// own level axis. Message thread only.
class ClusterFilterScreen : public DeclarativeUI::IFilterScreen
{
public:
    enum Mode
    {
        kPeak9 = 0,
        kPeak18 = 1,
        kBandPass12 = 2,
        kBandPass24 = 3,
        kLowHigh12 = 4,
        kLowHigh24 = 5,
        kNotch24 = 6
    };
    static constexpr int kMaxFilters = 5;

    ClusterFilterScreen(const std::string& name, const ParamListArgs& args);
    ~ClusterFilterScreen() override;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void UpdateAfterChildrenLoading() override;

    /// A known name other than the current mode becomes the mode; others change nothing.
    void SetModeByName(const std::string& name);
    /// The centre of filter index (0-based) of count filters around fc.
    static float FilterCentre(float fc, int count, int index, float spread);

    int GetMode() const { return mMode; }
    float GetSpread() const { return mSpread; }
    int GetFilterCount() const { return mFilterCount; }

protected:
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnScreenParameterChanged(int paramId, bool& curveDirty) override;

private:
    float QualityFactor(const MappingTools::RangedPotardMapping& mapping) const;
    void ComputeBandPasses(const std::vector<float>& frequencies, std::vector<float>& values);
    void ComputePeaks(const std::vector<float>& frequencies, std::vector<float>& values);
    void ComputeNotches(const std::vector<float>& frequencies, std::vector<float>& values);
    void ComputeLowHigh(const std::vector<float>& frequencies, std::vector<float>& values);

    std::map<std::string, int> mModeTable;
    int mMode = kNotch24;
    float mSpread = 0.0f;
    int mFilterCount = 1;
    MappingTools::RangedPotardMapping mBandPassQMapping;
    MappingTools::RangedPotardMapping mLowHighQMapping;
    MappingTools::RangedPotardMapping mPeakQMapping;
    MappingTools::RangedPotardMapping mNotchQMapping;
};

/// The comb filter's screen ("filterscreen_comb"): a feed-forward or
/// feedback comb of its own frequency and gain; horizontal drags change the
/// frequency, vertical drags the gain. Message thread only.
class CombFilterScreen : public DeclarativeUI::IFilterScreen
{
public:
    /// The largest gain, which keeps the feedback comb stable.
    static constexpr float kMaxGain = 0.99f;

    CombFilterScreen(const std::string& name, const ParamListArgs& args, bool withQ);
    ~CombFilterScreen() override;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void UpdateAfterChildrenLoading() override;

    /// The level in dB at f of a comb of frequency combFrequency and gain g.
    static float ResponseDb(float f, float combFrequency, float g, bool feedForward);

    float GetCombFrequency() const { return mCombFrequency; }
    float GetGain() const { return mGain; }
    bool IsFeedForward() const { return mFeedForward; }

protected:
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnScreenParameterChanged(int paramId, bool& curveDirty) override;
    int GetHorizontalDragParam() const override;
    int GetVerticalDragParam() const override;

private:
    /// The mapping of the drag role's parameter when bound, else of the value role's.
    MappingTools::RangedPotardMapping CopyMapping(std::size_t valueRole, std::size_t dragRole) const;

    MappingTools::RangedPotardMapping mFrequencyMapping;
    float mCombFrequency = 0.0f;
    MappingTools::RangedPotardMapping mGainMapping;
    float mGain = 0.0f;
    bool mWithQ = false;
    bool mFeedForward = false;
};

} // namespace Quenmar::JuceQuenmarLib
