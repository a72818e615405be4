#include "wrapperlib/src/actions/ParamSplitter.h"

#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionHelpers.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::WrapperLib
{

namespace
{

const std::string kBackquote = "`";

uint32_t BitsOf(uint32_t index, const std::pair<int, int>& range)
{
    const int width = range.second - range.first;
    const uint32_t mask = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
    return (index >> range.first) & mask;
}

/// Restores the flag when the write it covers leaves, even by an exception.
class BusyScope
{
public:
    explicit BusyScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~BusyScope() { mFlag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& mFlag;
};

} // namespace

BitPattern ParamSplitter::ParseBitPattern(const std::string& text)
{
    if (text.size() > kMaxPatternLength)
        QUENMAR_THROW("[param_splitter] bit_pattern is too long: " + text);
    BitPattern pattern;
    const int length = static_cast<int>(text.size());
    for (int position = 0; position < length; ++position)
    {
        const int bit = length - 1 - position;
        const char c = text[static_cast<size_t>(position)];
        if (c == '0')
        {
            pattern.mMaskBits |= 1u << bit;
        }
        else if (c == '1')
        {
            pattern.mMaskBits |= 1u << bit;
            pattern.mValueBits |= 1u << bit;
        }
        else if (c != '?')
        {
            auto it = pattern.mVariables.find(c);
            if (it == pattern.mVariables.end())
                pattern.mVariables.emplace(c, std::make_pair(bit, bit + 1));
            else if (it->second.first == bit + 1)
                it->second.first = bit;
            else
                QUENMAR_THROW("[param_splitter] pattern for variable " + std::string(1, c) +
                              " is not continguous: " + text);
        }
    }
    return pattern;
}

std::unique_ptr<ParamSplitter> ParamSplitter::Create(const ActionNode& node, const ParamIdResolver& resolver,
                                                     IParamManager* manager, ActionRegistry& registry)
{
    const ParamId source =
        ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, node, "param"));
    if (source == kInvalidParamId)
        QUENMAR_THROW("[param_splitter] source param not found");
    if (manager == nullptr)
        QUENMAR_THROW("[param_splitter] needs a parameter manager");
    const ParamDescriptor& sourceDescriptor = manager->GetDescriptor(source);
    if (sourceDescriptor.mIsDiscrete == 0)
        QUENMAR_THROW("[param_splitter] source param must be discrete: " + sourceDescriptor.mName);

    std::vector<SplitCase> cases;
    JuceQuenmarLib::DeclarativeUI::UIBuilderUtils::ForEachChild(
        node, registry,
        [&](ActionNode& child)
        {
            const std::string tag = ActionHelpers::NodeName(child);
            if (tag != "case")
                QUENMAR_THROW("[param_splitter] unknown node '" + tag + "'");
            SplitCase splitCase;
            const std::string patternText = ActionHelpers::ReadRequired(registry, child, "bit_pattern");
            splitCase.mTargetId =
                ActionHelpers::Resolve(resolver, ActionHelpers::ReadRequired(registry, child, "param"));
            splitCase.mExpression = ActionHelpers::ReadRequired(registry, child, "value");
            splitCase.mMerge = ActionHelpers::ReadBool(registry, child, "merge", false);
            splitCase.mPattern = ParseBitPattern(patternText);
            if (splitCase.mMerge)
            {
                if (splitCase.mPattern.mVariables.size() != 1)
                    QUENMAR_THROW("Only 1 variable is allowed when using the " + kBackquote + "merge" +
                                  kBackquote + " attribute ");
                const ParamDescriptor& target = manager->GetDescriptor(splitCase.mTargetId);
                if (target.mIsDiscrete == 0)
                    QUENMAR_THROW("Parameter declared with attribute " + kBackquote + "merge" + kBackquote +
                                  " are required to be discrete: " + kBackquote + target.mName + kBackquote);
                const auto& range = splitCase.mPattern.mVariables.begin()->second;
                const double capacity = std::ldexp(1.0, range.second - range.first);
                if (static_cast<double>(target.GetItemList().Size()) > capacity)
                    QUENMAR_THROW("The value does not fit in the bit pattern");
            }
            cases.push_back(std::move(splitCase));
        },
        JuceQuenmarLib::DeclarativeUI::UIBuilderUtils::kExpandNumericAliases);
    return std::make_unique<ParamSplitter>(source, std::move(cases), manager);
}

ParamSplitter::ParamSplitter(ParamId source, std::vector<SplitCase> cases, IParamManager* manager)
    : mSourceId(source), mCases(std::move(cases)), mManager(manager),
      mOrigin(manager != nullptr ? manager->RegisterController(kInvalidParamId, nullptr)
                                 : OriginCode(ChangeOrigin::kMappingAssign))
{
    if (mManager == nullptr)
        return;
    mManager->AddParamListener(mSourceId, this, false);
    for (const SplitCase& splitCase : mCases)
        if (splitCase.mMerge)
            mManager->AddParamListener(splitCase.mTargetId, this, false);
}

size_t ParamSplitter::ValueCount(ParamId id) const
{
    return mManager != nullptr ? mManager->GetDescriptor(id).GetItemList().Size() : 0;
}

std::optional<std::pair<ParamId, float>> ParamSplitter::ComputeTarget(float sourceValue) const
{
    const uint32_t index =
        static_cast<uint32_t>(ActionHelpers::DiscreteIndex(ValueCount(mSourceId), sourceValue));
    auto match =
        std::find_if(mCases.begin(), mCases.end(),
                     [index](const SplitCase& splitCase)
                     { return (index & splitCase.mPattern.mMaskBits) == splitCase.mPattern.mValueBits; });
    if (match == mCases.end())
        return std::nullopt;

    double result;
    if (match->mExpression == "INV")
    {
        result = 1.0 - mManager->GetParamFloatValue(match->mTargetId);
    }
    else
    {
        ExpressionHashConstants variables;
        for (const auto& [character, range] : match->mPattern.mVariables)
            variables["_" + std::string(1, character) + "_"] = static_cast<double>(BitsOf(index, range));
        result = ArithmeticExpression::Evaluate(match->mExpression, variables);
        const ParamDescriptor& target = mManager->GetDescriptor(match->mTargetId);
        if (target.mIsDiscrete != 0)
        {
            const size_t count = target.GetItemList().Size();
            result = count > 1 ? std::trunc(result) / static_cast<double>(count - 1) : 0.0;
        }
    }
    if (std::isnan(result))
        result = 0.0;
    result = std::clamp(result, 0.0, 1.0);
    return std::make_pair(match->mTargetId, static_cast<float>(result));
}

void ParamSplitter::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    if (origin == mOrigin || origin == OriginCode(ChangeOrigin::kNotifyOnly) || mBusy || mManager == nullptr)
        return;
    if (id == mSourceId)
    {
        if (const auto target = ComputeTarget(value.GetFloat()))
            mManager->SetParamValue(mOrigin, target->first, ParamValue(target->second));
        return;
    }
    if (origin == OriginCode(ChangeOrigin::kPreset) || origin == OriginCode(ChangeOrigin::kMidiLearn))
        return;
    auto merge = std::find_if(mCases.begin(), mCases.end(),
                              [id](const SplitCase& splitCase) { return splitCase.mTargetId == id; });
    if (merge == mCases.end())
        return;
    const size_t k = ActionHelpers::DiscreteIndex(ValueCount(id), value.GetFloat());
    uint32_t bits = merge->mPattern.mValueBits;
    for (const auto& [character, range] : merge->mPattern.mVariables)
    {
        const int width = range.second - range.first;
        const uint32_t fieldMask = (width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u)) << range.first;
        bits = (bits & ~fieldMask) | ((static_cast<uint32_t>(k) << range.first) & fieldMask);
    }
    const size_t sourceCount = ValueCount(mSourceId);
    const float normalized = ActionHelpers::IndexToNormalized(bits, sourceCount);
    BusyScope busy(mBusy);
    mManager->SetParamValue(mOrigin, mSourceId, ParamValue(normalized));
}

} // namespace Quenmar::WrapperLib
