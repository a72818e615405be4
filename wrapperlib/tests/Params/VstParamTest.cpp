#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/VstParam.h"

#include "math/mapping/PotardMappingUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Quenmar::WrapperLib;
using Quenmar::MappingTools::RangedPotardMapping;

namespace
{
std::u16string ToSdk(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::string FromSdk(const Steinberg::Vst::String128 text)
{
    std::string result;
    for (size_t i = 0; text[i] != 0; ++i)
        result.push_back(static_cast<char>(text[i]));
    return result;
}

struct Fixture
{
    ParameterNotifier notifier;
    BaseParameter::ValueStrings items{"Saw", "Square", "Triangle", "Sine", "Noise"};
    RangedPotardMapping mapping;

    VstParam* MakeDiscrete(const std::string& units = "")
    {
        return new VstParam(3, true, "Wave", units, 0.25f, 1, &items, 0, mapping, &notifier);
    }
    VstParam* MakeContinuous(float minimum, float maximum, const std::string& units = "")
    {
        RangedPotardMapping ranged(minimum, maximum, Quenmar::MappingTools::kMappingLinear, 1.0f);
        return new VstParam(4, false, "Cutoff", units, 0.5f, 1, nullptr, 0, ranged, &notifier);
    }
};

std::string ToString(VstParam& param, double normalized)
{
    Steinberg::Vst::String128 text;
    param.toString(normalized, text);
    return FromSdk(text);
}
} // namespace

TEST(VstParamTest, ConstructionFillsTheHostRecord)
{
    Fixture f;
    VstParam* param = f.MakeDiscrete("s-ms");
    EXPECT_EQ(param->getInfo().stepCount, 4);
    EXPECT_EQ(param->getInfo().id, 3u);
    EXPECT_EQ(param->getInfo().defaultNormalizedValue, 0.25f);
    EXPECT_EQ(param->getNormalized(), 0.25f);
    EXPECT_EQ(param->GetValue().GetFloat(), 0.25f);
    EXPECT_EQ(FromSdk(param->getInfo().units), "s");
    EXPECT_EQ(FromSdk(param->getInfo().shortTitle), "Wave");
    EXPECT_EQ(param->getPrecision(), 4);
    param->release();

    struct Case
    {
        const char* units;
        const char* shown;
    };
    for (const Case& c : {Case{"ms-s", "ms"}, Case{"s-msx", "s"}, Case{"Hz", "Hz"}, Case{"", ""}})
    {
        VstParam* p = f.MakeContinuous(0, 1, c.units);
        EXPECT_EQ(FromSdk(p->getInfo().units), c.shown) << c.units;
        p->release();
    }
}

TEST(VstParamTest, DiscreteConversions)
{
    Fixture f;
    VstParam* param = f.MakeDiscrete();
    EXPECT_EQ(param->toPlain(1.0), 4.0);
    EXPECT_EQ(param->toPlain(0.1), 0.0);
    EXPECT_EQ(param->toPlain(-0.5), 0.0);
    EXPECT_EQ(param->toNormalized(4.0), 1.0);
    EXPECT_EQ(ToString(*param, 1.0), "Noise");
    EXPECT_EQ(ToString(*param, 0.45), "Triangle");

    struct Case
    {
        const char* text;
        bool accepted;
        double normalized;
    };
    for (const Case& c : {Case{"Sine", true, 0.75}, Case{"3", true, 0.75}, Case{"9", false, 0},
                          Case{"", false, 0}, Case{"   ", false, 0}, Case{"abc", true, 0.0},
                          Case{"4", true, 1.0}, Case{"-1", false, 0}, Case{"2 steps", true, 0.5}})
    {
        Steinberg::Vst::ParamValue normalized = -1;
        const std::u16string text = ToSdk(c.text);
        EXPECT_EQ(param->fromString(text.c_str(), normalized), c.accepted) << c.text;
        if (c.accepted)
        {
            EXPECT_EQ(normalized, c.normalized) << c.text;
        }
    }
    Steinberg::Vst::ParamValue unused = 0;
    EXPECT_FALSE(param->fromString(nullptr, unused));
    param->release();
}

TEST(VstParamTest, ContinuousTextsFollowTheMagnitude)
{
    Fixture f;
    VstParam* param = f.MakeContinuous(0, 1000);
    struct Case
    {
        double normalized;
        const char* text;
    };
    for (const Case& c : {Case{0.1234, "123"}, Case{0.01234, "12.3"}, Case{0.001234, "1.23"},
                          Case{0.0001234, "0.123"}, Case{0.0, "0.000"}})
    {
        EXPECT_EQ(ToString(*param, c.normalized), c.text) << c.normalized;
    }
    Steinberg::Vst::ParamValue normalized = 0;
    const std::u16string text = ToSdk("250 Hz");
    EXPECT_TRUE(param->fromString(text.c_str(), normalized));
    EXPECT_NEAR(normalized, 0.25, 1e-6);
    const std::u16string nan = ToSdk("nan");
    EXPECT_FALSE(param->fromString(nan.c_str(), normalized));
    const std::u16string words = ToSdk("loud");
    EXPECT_FALSE(param->fromString(words.c_str(), normalized));
    param->release();
}

TEST(VstParamTest, TitleAndValueChanges)
{
    Fixture f;
    VstParam* param = f.MakeContinuous(0, 1);
    param->SetTitle("");
    EXPECT_EQ(param->GetTitle(), "Undefined");
    EXPECT_EQ(FromSdk(param->getInfo().title), "Undefined");
    EXPECT_EQ(FromSdk(param->getInfo().shortTitle), "Undefined");
    param->SetTitle(std::string(200, 'x'));
    EXPECT_EQ(FromSdk(param->getInfo().title).size(), 127u);

    EXPECT_TRUE(param->setNormalized(1.7));
    EXPECT_EQ(param->getNormalized(), 1.0);
    EXPECT_FALSE(param->setNormalized(1.0));
    EXPECT_FALSE(param->setNormalized(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(param->getNormalized(), 1.0);

    EXPECT_TRUE(param->SetValue(ParamValue(0.25f), 1, NotifyMode::Never)); // origin 1: stored directly
    EXPECT_EQ(param->getNormalized(), 0.25);
    EXPECT_TRUE(
        param->SetValue(ParamValue(0.75f), 3, NotifyMode::Never)); // later origins: through setNormalized
    EXPECT_EQ(param->getNormalized(), 0.75);
    param->release();
}

// Unit, section and undo texts go through the same conversion as parameter titles: UTF-8 survives the
// round trip through the host's 128-character texts, cut at 127 characters.
TEST(VstParamTest, SdkTextsKeepUtf8AndAreCutAt127Characters)
{
    Steinberg::Vst::String128 text = {};
    for (const std::string utf8 : {std::string("Release \xC2\xB5s"), std::string("Envelopes"), std::string()})
    {
        CopyToSdk(utf8, text);
        EXPECT_EQ(SdkTextToUtf8(text), utf8);
    }
    // ASCII texts and the others take different paths: both are cut and end in a 0.
    for (const std::string& longText :
         {std::string(200, 'a'), std::string(100, 'a') + std::string(50, 'b') + "\xC2\xB5"})
    {
        text[127] = 'x';
        CopyToSdk(longText, text);
        EXPECT_EQ(text[127], 0);
        EXPECT_EQ(SdkTextToUtf8(text), longText.substr(0, 127));
    }
}
