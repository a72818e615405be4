#include "actions/FunctionGenerator.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "error/CException.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kParamAttribute = "param";
constexpr const char* kIncrementTimeAttribute = "increment-time";
constexpr const char* kFunctionTimeAttribute = "function-time";
constexpr const char* kFunctionTypeAttribute = "function-type";
constexpr const char* kReverseAttribute = "reverse";
constexpr const char* kMaxTimeAttribute = "max-time";
constexpr const char* kMinAttribute = "min-val";
constexpr const char* kMaxAttribute = "max-val";
constexpr const char* kDefaultMaxTime = "10000";
constexpr float kTwoPi = 6.2831855f;
constexpr float kExponentialRate = 5.0f;
constexpr std::size_t kMaxParams = 2;

constexpr std::array<std::pair<const char*, FunctionGenerator::Type>, 8> kTypeNames = {{
    {"square", FunctionGenerator::Type::Square},
    {"linear", FunctionGenerator::Type::Linear},
    {"exponential", FunctionGenerator::Type::Exponential},
    {"sine", FunctionGenerator::Type::Sine},
    {"cosine", FunctionGenerator::Type::Cosine},
    {"pure-sine", FunctionGenerator::Type::PureSine},
    {"pure-cosine", FunctionGenerator::Type::PureCosine},
    {"random", FunctionGenerator::Type::Random},
}};

int LenientInt(const std::string& text)
{
    return std::atoi(text.c_str());
}

float LenientFloat(const std::string& text)
{
    return StrToFloat(text.c_str());
}

/// Every tick divides by the step count, which comes from the increment
/// time: a zero or negative increment, or one that leaves fewer than two
/// steps per period, cannot run.
void CheckIncrementTime(int incrementTimeMs, int functionTimeMs)
{
    if (incrementTimeMs <= 0 || incrementTimeMs >= functionTimeMs / 2)
        QUENMAR_THROW("Invalid increment time for this action");
}

} // namespace

FunctionGenerator::FunctionGenerator(const std::string& title,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<int>& ids, const Settings& settings, bool start)
    : IViewControlled(generator, ids, nullptr), ISmartComponentListener(title), mSettings(settings),
      mIds(ids), mType(settings.type)
{
    CheckIncrementTime(mSettings.incrementTimeMs, mSettings.functionTimeMs);
    if (mSettings.min > mSettings.max)
        QUENMAR_THROW("Invalid range : min is higher than max");
    if (mIds.size() > kMaxParams)
        QUENMAR_THROW("Too many parameters attached to this function, only 2 parameters can be used");
    if (mIds.empty() || mIds.front() == -1)
        QUENMAR_THROW("A function generator needs a parameter to drive");
    mSettings.min = std::max(mSettings.min, 0.0f);
    mSettings.max = std::min(mSettings.max, 1.0f);
    if (mIds.size() == kMaxParams)
        FollowPeriodParameter();
    else
        UpdateSteps();
    mValue = mSettings.reverse ? mSettings.max : mSettings.min;
    if (start)
        startTimer(mSettings.incrementTimeMs);
}

FunctionGenerator::~FunctionGenerator()
{
    stopTimer();
}

FunctionGenerator::Type FunctionGenerator::TypeFromName(const std::string& name)
{
    for (const auto& [text, type] : kTypeNames)
        if (name == text)
            return type;
    QUENMAR_THROW("Invalid function type : " + name);
}

std::unique_ptr<FunctionGenerator> FunctionGenerator::Create(const Node& element, const std::string& title,
                                                             DeclarativeUI::SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, kParamAttribute);
    std::vector<int> ids = binding.ListOrMainId();

    Settings settings;
    settings.incrementTimeMs =
        LenientInt(XMLUtils::GetRequiredStringAttribute(kIncrementTimeAttribute, &element, nullptr, ""));
    settings.functionTimeMs =
        LenientInt(XMLUtils::GetRequiredStringAttribute(kFunctionTimeAttribute, &element, nullptr, ""));
    CheckIncrementTime(settings.incrementTimeMs, settings.functionTimeMs);
    settings.type =
        TypeFromName(XMLUtils::GetRequiredStringAttribute(kFunctionTypeAttribute, &element, nullptr, ""));
    settings.reverse = XMLUtils::GetPlainBoolAttribute(kReverseAttribute, &element, nullptr, false);
    settings.maxTimeMs =
        LenientInt(XMLUtils::GetStringAttribute(kMaxTimeAttribute, &element, nullptr, kDefaultMaxTime));
    // The range is read only as a pair: a lone maximum is ignored.
    if (XMLUtils::FindAttribute(kMinAttribute, &element, nullptr) != nullptr)
    {
        settings.min = LenientFloat(XMLUtils::GetStringAttribute(kMinAttribute, &element, nullptr, "0"));
        settings.max =
            LenientFloat(XMLUtils::GetRequiredStringAttribute(kMaxAttribute, &element, nullptr, ""));
    }
    return std::make_unique<FunctionGenerator>(title, registry.GetParamControllerGenerator(), ids, settings);
}

void FunctionGenerator::FollowPeriodParameter()
{
    const float share = std::clamp(GetParameterController(mIds[1]).GetValue(), 0.0f, 1.0f);
    const int shortest = mSettings.incrementTimeMs;
    const int longest = std::max(mSettings.maxTimeMs, shortest);
    mSettings.functionTimeMs =
        shortest + static_cast<int>(std::lround(share * static_cast<float>(longest - shortest)));
    UpdateSteps();
    // A period of one step has no shape left: it only alternates.
    mType = mSteps > 1 ? mSettings.type : Type::Square;
}

void FunctionGenerator::UpdateSteps()
{
    mSteps = mSettings.functionTimeMs / mSettings.incrementTimeMs;
}

float FunctionGenerator::StartValue() const
{
    const float min = mSettings.min;
    const float max = mSettings.max;
    switch (mType)
    {
    case Type::Square:
        return mValue == min ? max : min;
    case Type::Sine:
        return (max - min) * 0.5f + min;
    case Type::Cosine:
        return max;
    default:
        return mSettings.reverse ? max : min;
    }
}

float FunctionGenerator::ValueAt(int tick) const
{
    const float min = mSettings.min;
    const float max = mSettings.max;
    const float range = max - min;
    const float phase = static_cast<float>(tick) / static_cast<float>(mSteps);
    switch (mType)
    {
    case Type::Square:
        return mValue == min ? max : min;
    case Type::Linear:
        return mSettings.reverse ? max - phase * range : min + phase * range;
    case Type::Exponential:
    {
        const float decay = std::exp(-kExponentialRate * phase);
        return std::clamp(mSettings.reverse ? min + decay * range : min + (1.0f - decay) * range, min, max);
    }
    case Type::Sine:
        return (std::sin(kTwoPi * phase) * range + (max + min)) * 0.5f;
    case Type::Cosine:
        return (std::cos(kTwoPi * phase) * range + (max + min)) * 0.5f;
    case Type::PureSine:
        return std::sin(kTwoPi * phase) * range;
    case Type::PureCosine:
        return std::cos(kTwoPi * phase) * range;
    case Type::Random:
        return min + range * juce::Random::getSystemRandom().nextFloat();
    }
    return min;
}

void FunctionGenerator::Tick()
{
    if (mIds.size() == kMaxParams)
        FollowPeriodParameter();
    if (mSteps < mTick)
    {
        mTick = 0;
        mValue = StartValue();
    }
    else
        mValue = ValueAt(mTick);
    ++mTick;
    SetParamValue(mIds.front(), mValue, true);
}

} // namespace Quenmar::JuceQuenmarLib
