#include "widgets/displays/ClusterCombFilterScreens.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "math/mapping/PotardMappingUtils.h"
#include "Utils/Guarded.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::size_t kFirstRole = DeclarativeUI::IFilterScreen::kFirstScreenRole;
constexpr std::size_t kModeRole = kFirstRole;
constexpr std::size_t kSpreadRole = kFirstRole + 1;
constexpr std::size_t kCountRole = kFirstRole + 2;
constexpr std::size_t kFreqRole = kFirstRole;
constexpr std::size_t kFreqContRole = kFirstRole + 1;
constexpr std::size_t kGainRole = kFirstRole + 2;
constexpr std::size_t kGainContRole = kFirstRole + 3;
constexpr std::size_t kFeedForwardRole = kFirstRole + 4;

constexpr float kQOrder = 5.0f;
constexpr float kLowestCentre = 20.0f;
constexpr float kHighestCentre = 20000.0f;
/// ln(10) / 40: a peak gain in dB to the square root of its amplitude.
constexpr double kPeakGainCoefficient = 0.057564627;
constexpr double kPeak9Db = 9.0;
constexpr double kPeak18Db = 18.0;
constexpr double kPeak9Scale = 1.05;
constexpr double kPeak18Scale = 0.6;
/// The low-pass and high-pass corners sit 5^(-e) and 5^e around the cut-off.
constexpr double kCornerBase = 5.0;
constexpr double kCornerSpreadScale = 0.793 * 2.0;
constexpr double kCornerSpreadFloor = 0.014;
constexpr double kTwoPi = 6.2831855;

struct LevelRange
{
    float minimum;
    float maximum;
};
constexpr LevelRange kBandPassRange{-20.0f, 20.0f};
constexpr LevelRange kPeakRange{-1.0f, 5.0f};
constexpr LevelRange kNotchRange{-60.0f, 10.0f};
constexpr LevelRange kLowHighRange{-40.0f, 30.0f};

/// The place of each filter in a cluster of one to five, from -1 to 1.
const std::array<std::vector<float>, ClusterFilterScreen::kMaxFilters> kFilterPositions = {{
    {0.0f},
    {-1.0f, 1.0f},
    {-1.0f, 0.0f, 1.0f},
    {-1.0f, -0.3333f, 0.3333f, 1.0f},
    {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f},
}};

const struct
{
    const char* name;
    int mode;
} kClusterModes[] = {
    {"ePeak9", ClusterFilterScreen::kPeak9},      {"ePeak18", ClusterFilterScreen::kPeak18},
    {"eBP12", ClusterFilterScreen::kBandPass12},  {"eBP24", ClusterFilterScreen::kBandPass24},
    {"eLPHP12", ClusterFilterScreen::kLowHigh12}, {"eLPHP24", ClusterFilterScreen::kLowHigh24},
    {"eNotch24", ClusterFilterScreen::kNotch24}};

MappingTools::RangedPotardMapping QMapping(float minimum, float maximum)
{
    return {minimum, maximum, MappingTools::kMappingExponential, kQOrder};
}

DeclarativeUI::ParametersAttributes ParseBinding(const rapidxml::xml_node<>& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    return DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
}

/// values[j] = the value of filter 0, then the larger of it and each further filter's.
template <class Response>
void MaxOverFilters(const std::vector<float>& frequencies, std::vector<float>& values,
                    const std::vector<float>& centres, Response response)
{
    for (std::size_t i = 0; i < centres.size(); ++i)
        for (std::size_t j = 0; j < frequencies.size(); ++j)
        {
            const float value = response(static_cast<double>(frequencies[j]) / centres[i]);
            values[j] = i == 0 ? value : std::max(values[j], value);
        }
}

/// The clamped centres of the cluster's filters.
std::vector<float> Centres(float fc, int count, float spread)
{
    const int n = std::clamp(count, 1, ClusterFilterScreen::kMaxFilters);
    std::vector<float> centres;
    for (int i = 0; i < n; ++i)
        centres.push_back(ClusterFilterScreen::FilterCentre(fc, n, i, spread));
    return centres;
}

} // namespace

// ---- Cluster ---------------------------------------------------------------------------------------

ClusterFilterScreen::ClusterFilterScreen(const std::string& name, const ParamListArgs& args)
    : IFilterScreen(name, args), mBandPassQMapping(QMapping(1.5f, 8.0f)),
      mLowHighQMapping(QMapping(1.5f, 5.0f)), mPeakQMapping(QMapping(1.5f, 8.0f)),
      mNotchQMapping(QMapping(1.0f, 8.0f))
{
    for (const auto& m : kClusterModes)
        mModeTable.emplace(m.name, m.mode);
    if (!IsBound(kModeRole))
        RegisterSlot<const std::string&>(
            "SetMode", std::function<void(const std::string&)>(
                           [this](const std::string& mode)
                           { Guarded(getName().toStdString() + " SetMode", [&] { SetModeByName(mode); }); }));
}

ClusterFilterScreen::~ClusterFilterScreen() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> ClusterFilterScreen::Create(const rapidxml::xml_node<>& node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding = ParseBinding(node, name, shared);
    auto screen =
        std::make_unique<ClusterFilterScreen>(name, ParamListArgs{{"Mode", "Spread", "NbFilters"},
                                                                  binding.titles,
                                                                  binding.ids,
                                                                  shared.GetParamControllerGenerator()});
    screen->ReadXmlAttributes(node, shared);
    // Each mode sets its own level range on every rebuild.
    screen->mAdaptiveLevelAxis = false;
    return screen;
}

void ClusterFilterScreen::UpdateAfterChildrenLoading()
{
    IFilterScreen::UpdateAfterChildrenLoading();
    for (const std::size_t role : {kModeRole, kSpreadRole, kCountRole})
        if (IsBound(role))
            UpdateViewFromModel(GetRoleId(role));
}

void ClusterFilterScreen::SetModeByName(const std::string& name)
{
    const auto found = mModeTable.find(name);
    if (found == mModeTable.end() || found->second == mMode)
        return;
    mMode = found->second;
    mCurveDirty = true;
    RepaintRenderCache();
}

void ClusterFilterScreen::OnScreenParameterChanged(int paramId, bool& curveDirty)
{
    if (paramId == kUnbound)
        return;
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    const auto store = [&](auto& field, auto value)
    {
        if (field == value)
            return;
        field = value;
        curveDirty = true;
    };
    if (paramId == GetRoleId(kModeRole))
        store(mMode, controller.GetDiscreteIndex());
    else if (paramId == GetRoleId(kSpreadRole))
        store(mSpread, controller.GetValue());
    else if (paramId == GetRoleId(kCountRole))
        store(mFilterCount, controller.GetDiscreteIndex() + 1);
}

float ClusterFilterScreen::FilterCentre(float fc, int count, int index, float spread)
{
    // Counts beyond the table use its largest row.
    const int n = std::clamp(count, 1, kMaxFilters);
    const float position =
        kFilterPositions[static_cast<std::size_t>(n - 1)].at(static_cast<std::size_t>(index));
    const float centre = fc * std::pow(static_cast<float>(n), position * spread);
    return std::clamp(centre, kLowestCentre, kHighestCentre);
}

float ClusterFilterScreen::QualityFactor(const MappingTools::RangedPotardMapping& mapping) const
{
    return mapping.NormalizedToValue(mResonanceMapping.ValueToNormalized(mResonance));
}

void ClusterFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    switch (mMode)
    {
    case kBandPass12:
    case kBandPass24:
        ComputeBandPasses(frequencies, values);
        break;
    case kPeak9:
    case kPeak18:
        ComputePeaks(frequencies, values);
        break;
    case kNotch24:
        ComputeNotches(frequencies, values);
        break;
    default:
        ComputeLowHigh(frequencies, values);
        break;
    }
}

void ClusterFilterScreen::ComputeBandPasses(const std::vector<float>& frequencies, std::vector<float>& values)
{
    SetLevelRange(kBandPassRange.minimum, kBandPassRange.maximum);
    const double q = QualityFactor(mBandPassQMapping);
    const double k = mMode == kBandPass24 ? 20.0 : 10.0;
    MaxOverFilters(frequencies, values, Centres(mCutoff, mFilterCount, mSpread),
                   [&](double w)
                   {
                       const double w2 = w * w;
                       const double d = (1.0 - w2) * (1.0 - w2) + w2 / (q * q);
                       return static_cast<float>(k * std::log10(w2 / (q * d)));
                   });
}

void ClusterFilterScreen::ComputePeaks(const std::vector<float>& frequencies, std::vector<float>& values)
{
    SetLevelRange(kPeakRange.minimum, kPeakRange.maximum);
    const double q = QualityFactor(mPeakQMapping);
    const double gainDb = mMode == kPeak9 ? kPeak9Db : kPeak18Db;
    const double a = std::exp(gainDb * kPeakGainCoefficient);
    const double scale = mMode == kPeak9 ? kPeak9Scale : kPeak18Scale;
    MaxOverFilters(frequencies, values, Centres(mCutoff, mFilterCount, mSpread),
                   [&](double w)
                   {
                       const double m = w * w / (q * q);
                       const double o = 1.0 - w * w;
                       return static_cast<float>(
                           (std::sqrt((m * a * a + o * o) / (m / (a * a) + o * o)) - 1.0) * scale);
                   });
}

void ClusterFilterScreen::ComputeNotches(const std::vector<float>& frequencies, std::vector<float>& values)
{
    SetLevelRange(kNotchRange.minimum, kNotchRange.maximum);
    const double q = QualityFactor(mNotchQMapping);
    for (const float centre : Centres(mCutoff, mFilterCount, mSpread))
        for (std::size_t j = 0; j < frequencies.size(); ++j)
        {
            const double w2 = std::pow(static_cast<double>(frequencies[j]) / centre, 2.0);
            values[j] += static_cast<float>(
                20.0 * std::log10((w2 - 1.0) * (w2 - 1.0) / (w2 / (q * q) + (1.0 - w2) * (1.0 - w2))));
        }
}

void ClusterFilterScreen::ComputeLowHigh(const std::vector<float>& frequencies, std::vector<float>& values)
{
    SetLevelRange(kLowHighRange.minimum, kLowHighRange.maximum);
    const double q = QualityFactor(mLowHighQMapping);
    const double k = mMode == kLowHigh24 ? 20.0 : 10.0;
    const double e = mSpread * kCornerSpreadScale + kCornerSpreadFloor;
    const double low = std::clamp(mCutoff * std::pow(kCornerBase, -e), 20.0, 20000.0);
    const double high = std::clamp(mCutoff * std::pow(kCornerBase, e), 20.0, 20000.0);
    for (std::size_t j = 0; j < frequencies.size(); ++j)
    {
        const double u = std::pow(frequencies[j] / low, 2.0);
        const double v = std::pow(frequencies[j] / high, 2.0);
        const double lowPass = k * std::log10(1.0 / (u / (q * q) + (1.0 - u) * (1.0 - u)));
        const double highPass = k * std::log10(v * v / (v / (q * q) + (1.0 - v) * (1.0 - v)));
        values[j] = static_cast<float>(std::max(lowPass, highPass));
    }
}

// ---- Comb ------------------------------------------------------------------------------------------

CombFilterScreen::CombFilterScreen(const std::string& name, const ParamListArgs& args, bool withQ)
    : IFilterScreen(name, args), mFrequencyMapping(CopyMapping(kFreqRole, kFreqContRole)),
      mGainMapping(CopyMapping(kGainRole, kGainContRole)), mWithQ(withQ)
{
    const std::vector<int>& ids = GetParamList();
    if (std::all_of(ids.begin(), ids.end(), [](int id) { return id == kUnbound; }))
        QUENMAR_THROW("CombFilterScreen " + name + " : no parameter bound");
}

CombFilterScreen::~CombFilterScreen() = default;

MappingTools::RangedPotardMapping CombFilterScreen::CopyMapping(std::size_t valueRole,
                                                                std::size_t dragRole) const
{
    const int id = IsBound(dragRole) ? GetRoleId(dragRole) : GetRoleId(valueRole);
    if (id == kUnbound)
        return {};
    const MappingTools::RangedPotardMapping* mapping = GetParameterController(id).GetRangedMapping();
    return mapping != nullptr ? *mapping : MappingTools::RangedPotardMapping();
}

std::unique_ptr<DeclarativeUI::SmartComponent> CombFilterScreen::Create(const rapidxml::xml_node<>& node,
                                                                        const std::string& name,
                                                                        DeclarativeUI::SShared& shared)
{
    const bool withQ = XMLUtils::GetPlainBoolAttribute("with-q", &node, nullptr, false);
    const DeclarativeUI::ParametersAttributes binding = ParseBinding(node, name, shared);
    auto screen = std::make_unique<CombFilterScreen>(
        name,
        ParamListArgs{{"Freq", "Freq_Cont", "Gain", "Gain_Cont", "FeedFwd"},
                      binding.titles,
                      binding.ids,
                      shared.GetParamControllerGenerator()},
        withQ);
    screen->ReadXmlAttributes(node, shared);
    return screen;
}

void CombFilterScreen::UpdateAfterChildrenLoading()
{
    IFilterScreen::UpdateAfterChildrenLoading();
    for (const std::size_t role : {kFreqRole, kGainRole, kFeedForwardRole})
        if (IsBound(role))
            UpdateViewFromModel(GetRoleId(role));
}

void CombFilterScreen::OnScreenParameterChanged(int paramId, bool& curveDirty)
{
    if (paramId == kUnbound)
        return;
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    const float v = controller.GetValue();
    if (paramId == GetRoleId(kFreqRole))
    {
        const float frequency = mFrequencyMapping.NormalizedToValue(v);
        curveDirty = curveDirty || frequency != mCombFrequency;
        mCombFrequency = frequency;
    }
    else if (paramId == GetRoleId(kGainRole))
    {
        const float gain = mWithQ ? v * kMaxGain : mGainMapping.NormalizedToValue(v);
        if (mAdaptiveLevelAxis)
            mAdaptPending = true;
        curveDirty = curveDirty || gain != mGain;
        mGain = gain;
    }
    else if (paramId == GetRoleId(kFeedForwardRole))
    {
        const bool feedForward = controller.GetDiscreteIndex() == 1;
        curveDirty = curveDirty || feedForward != mFeedForward;
        mFeedForward = feedForward;
    }
}

int CombFilterScreen::GetHorizontalDragParam() const
{
    return GetRoleId(kFreqContRole);
}

int CombFilterScreen::GetVerticalDragParam() const
{
    return GetRoleId(kGainContRole);
}

float CombFilterScreen::ResponseDb(float f, float combFrequency, float g, bool feedForward)
{
    const double gain = g;
    const double b = 2.0 * gain * std::cos(kTwoPi * f / combFrequency);
    const double power = feedForward ? gain * gain + 1.0 + b : 1.0 / (gain * gain + 1.0 - b);
    return static_cast<float>(10.0 * std::log10(power));
}

void CombFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        values[i] = ResponseDb(frequencies[i], mCombFrequency, mGain, mFeedForward);
}

} // namespace Quenmar::JuceQuenmarLib
