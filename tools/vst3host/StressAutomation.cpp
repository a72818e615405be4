#include "StressAutomation.h"

#include <chrono>
#include <thread>

namespace Quenmar::Vst3Host
{

namespace
{

constexpr unsigned kAutomationStream = 2;
/// A quarter of the changes follow each other at once (a burst), the others
/// after a pause of up to this long.
constexpr double kBurstChance = 0.25;
constexpr int kMaxPauseMicroseconds = 2000;
/// How often a value is one of the range's ends.
constexpr double kEndChance = 0.2;

} // namespace

StressAutomation::StressAutomation(StressContext& context)
    : mContext(context), mRandom(context.MakeRandom(kAutomationStream))
{
}

void StressAutomation::Run()
{
    const auto& targets = mContext.GetTargets();
    if (targets.empty())
    {
        mActivity = "done (no automatable parameter)";
        return;
    }
    std::uniform_int_distribution<int> pick(0, static_cast<int>(targets.size()) - 1);
    while (!mContext.ShouldStop())
    {
        const int index = pick(mRandom);
        const float value = RandomValue();
        mContext.GetParameterLog().Add({StressEvent::Kind::Parameter, mContext.GetBlock(), index, value, 1});
        mActivity = "setValue";
        targets[static_cast<std::size_t>(index)]->setValue(value);
        ++mChanges;
        Pause();
    }
    mActivity = "done";
}

float StressAutomation::RandomValue()
{
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    if (chance(mRandom) < kEndChance)
        return chance(mRandom) < 0.5f ? 0.0f : 1.0f;
    return chance(mRandom);
}

void StressAutomation::Pause()
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    if (chance(mRandom) < kBurstChance)
        return;
    mActivity = "pausing";
    std::uniform_int_distribution<int> pause(0, kMaxPauseMicroseconds);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(mRandom)));
}

} // namespace Quenmar::Vst3Host
