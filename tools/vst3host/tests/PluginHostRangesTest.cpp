// Every host-visible parameter of the instrument's bundle as a host reads it
// through the edit controller: a plain range that rises with the normalized
// value (what a host takes for its lower and upper bound), and values and texts
// that survive the host's round trips.
#include "tools/vst3host/tests/BundleTestSupport.h"

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Quenmar;
using namespace Quenmar::Vst3Host;
using namespace Quenmar::Vst3Host::Testing;
using Steinberg::Vst::IEditController;
using Steinberg::Vst::ParameterInfo;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::String128;

namespace
{

/// Normalized values a host tries along a parameter's travel.
constexpr int kGridPoints = 40;
constexpr double kNormalizedTolerance = 1e-4;

std::string ToUtf8(const String128 text)
{
    return juce::String(
               juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(text)))
        .toStdString();
}

/// The normalized value of the step a normalized value selects.
double SnapToStep(double normalized, int32_t steps)
{
    if (steps <= 0)
        return normalized;
    const double step = std::min(std::floor(normalized * (steps + 1)), static_cast<double>(steps));
    return step / steps;
}

class PluginHostRanges : public BundleFixture
{
};

} // namespace

TEST_F(PluginHostRanges, EveryParameterRisesAndRoundTrips)
{
    auto plugin = Load();
    ControllerRef controller(*plugin);
    ASSERT_TRUE(controller);
    const int32_t count = controller->getParameterCount();
    ASSERT_GT(count, 100);
    int32_t checked = 0;
    for (int32_t index = 0; index < count; ++index)
    {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(index, info), Steinberg::kResultOk) << index;
        const ParamID id = info.id;
        const std::string title = ToUtf8(info.title);
        SCOPED_TRACE(title);
        EXPECT_GE(info.defaultNormalizedValue, 0.0);
        EXPECT_LE(info.defaultNormalizedValue, 1.0);

        // The bounds a host reads: normalized 0 and 1 to plain.
        const double low = controller->normalizedParamToPlain(id, 0.0);
        const double high = controller->normalizedParamToPlain(id, 1.0);
        EXPECT_GE(high, low) << "plain range " << low << ".." << high;
        if (info.stepCount > 0)
            EXPECT_EQ(high - low, info.stepCount) << "a list's plain values are its item positions";

        double previous = low;
        for (int point = 0; point <= kGridPoints; ++point)
        {
            const double normalized = static_cast<double>(point) / kGridPoints;
            const double plain = controller->normalizedParamToPlain(id, normalized);
            EXPECT_GE(plain, previous) << "plain falls at " << normalized;
            previous = plain;
            const double expected = SnapToStep(normalized, info.stepCount);
            EXPECT_NEAR(controller->plainParamToNormalized(id, plain), expected, kNormalizedTolerance)
                << "normalized " << normalized << " -> plain " << plain;

            String128 text{};
            ASSERT_EQ(controller->getParamStringByValue(id, normalized, text), Steinberg::kResultOk);
            Steinberg::Vst::ParamValue back = -1.0;
            ASSERT_EQ(controller->getParamValueByString(id, text, back), Steinberg::kResultOk)
                << "'" << ToUtf8(text) << "' does not read back";
            String128 again{};
            ASSERT_EQ(controller->getParamStringByValue(id, back, again), Steinberg::kResultOk);
            EXPECT_EQ(ToUtf8(again), ToUtf8(text))
                << normalized << " -> '" << ToUtf8(text) << "' -> " << back;
        }
        ++checked;
    }
    EXPECT_EQ(checked, count);
}

// What the musicians reported: a pulse width typed in a host lands where it says.
TEST_F(PluginHostRanges, PulseWidthsTypedInAHostReadBack)
{
    BundleDescriptors(); // reads the description the names come from
    auto plugin = Load();
    ControllerRef controller(*plugin);
    ASSERT_TRUE(controller);
    for (const char* name : {"Osc1_Width", "Osc2_Width", "Osc3_Width"})
    {
        SCOPED_TRACE(name);
        const auto id =
            static_cast<ParamID>(WrapperLib::GetParamIdFromName(kBundleInstrument, name).value_or(0));
        EXPECT_NEAR(controller->normalizedParamToPlain(id, 0.0), 2.0, 1e-4);
        EXPECT_NEAR(controller->normalizedParamToPlain(id, 1.0), 95.0, 1e-4);
        for (double plain : {10.0, 25.0, 80.0, 90.0})
        {
            const double normalized = controller->plainParamToNormalized(id, plain);
            EXPECT_NEAR(controller->normalizedParamToPlain(id, normalized), plain, 1e-3);
        }
    }
}
