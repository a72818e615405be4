#include "modules/VoltageProcessor.h"

#include "engine/ModuleRegistry.h"
#include "modules/Lanes.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

void VoltageProcessor::Construct(const EngineContext& context)
{
    const int leadIn = context.mLeadIn;
    const int blockLength = context.mBlockLength;
    mVoiceCount = ClampVoiceCount(context.mVoiceCount);
    mBlockLength = blockLength;
    mIn.Clear();
    mMod.Clear();
    for (int c = 0; c < kChannels; ++c)
    {
        mBuffers[c].Allocate(leadIn, blockLength, 1, 0);
        mChannels[c] = Channel{};
        for (int v = 0; v < kModuleMaxVoices; ++v)
        {
            mGain[c][v] = 0.0;
            mLagState[c][v] = 0.0;
        }
    }
    for (int v = 0; v < kModuleMaxVoices; ++v)
        mRunState[v] = kVoiceStopped;
    SetSampleRate(context.mSampleRate);
}

double VoltageProcessor::LagCoefficient(float lagMs) const
{
    if (lagMs <= 0.0f)
        return 1.0;
    return OnePoleCoefficient(lagMs * mRateKHz);
}

void VoltageProcessor::SetSampleRate(float sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mRateKHz = mSampleRate * 0.001;
    mGainSmoothing = OnePoleCoefficient(mRateKHz * 0.3);
    mAmountSmoothing = 1.0 - std::exp(-3.3333333 / mRateKHz * mBlockLength);
    for (Channel& channel : mChannels)
        channel.mLagCoefficient = LagCoefficient(channel.mLagMs);
}

void VoltageProcessor::SetVoiceCount(int count)
{
    const int newCount = ClampVoiceCount(count);
    for (int v = newCount; v < mVoiceCount; ++v)
    {
        mRunState[v] = kVoiceStopped;
        for (VoiceOutputs& buffer : mBuffers)
            buffer.Zero(v);
    }
    mVoiceCount = newCount;
}

void VoltageProcessor::SettleSmoothing()
{
    for (Channel& ch : mChannels)
        ch.mAmount = ch.mAmountTarget;
}

void VoltageProcessor::Reset()
{
    for (int c = 0; c < kChannels; ++c)
    {
        mChannels[c].mAmount = 0.0;
        mBuffers[c].ZeroAll();
        for (int v = 0; v < kModuleMaxVoices; ++v)
            mGain[c][v] = mLagState[c][v] = 0.0;
    }
}

void VoltageProcessor::HandleEvent(int code, const EngineEvent& event)
{
    switch (code)
    {
    case EV_VP_LEVEL:
        SetLevel(event.mChannel, event.mValue, event.mFlag != 0, event.mRange != 0);
        break;
    case EV_VP_AM:
        SetModulationAmount(event.mChannel, event.mValue);
        break;
    case EV_VP_LINK:
        if (event.mChannel > 0)
            SetLink(event.mChannel, event.mFlag2 != 0);
        break;
    case EV_VP_LAG:
        SetLag(event.mChannel, event.mTime1);
        break;
    default:
        break;
    }
}

void VoltageProcessor::SetLevel(int channel, float value, bool invert, bool decibels)
{
    Channel& ch = mChannels[std::clamp(channel, 0, kChannels - 1)];
    ch.mSign = invert ? -1.0f : 1.0f;
    ch.mLevel = decibels ? static_cast<float>(std::pow(10.0, value * 0.05)) : value;
}

void VoltageProcessor::SetModulationAmount(int channel, float amount)
{
    mChannels[std::clamp(channel, 0, kChannels - 1)].mAmountTarget = amount;
}

void VoltageProcessor::SetLink(int channel, bool linked)
{
    if (channel == 0)
        return;
    mChannels[std::clamp(channel, 1, kChannels - 1)].mLinked = linked;
}

void VoltageProcessor::SetLag(int channel, float lagMs)
{
    Channel& ch = mChannels[std::clamp(channel, 0, kChannels - 1)];
    ch.mLagMs = lagMs;
    ch.mLagCoefficient = LagCoefficient(lagMs);
}

SignalPort* VoltageProcessor::AcquireOutput(int output, int voice)
{
    const int section = output;
    if (!IsVoicePort(section, kSections, voice))
        return nullptr;
    Channel& ch = mChannels[2 * section];
    ++ch.mConsumers;
    ch.mDirty = true;
    return &mBuffers[2 * section].Port(voice);
}

void VoltageProcessor::ReleaseOutput(int output, int voice)
{
    const int section = output;
    if (!IsVoicePort(section, kSections, voice))
        return;
    Channel& ch = mChannels[2 * section];
    if (ch.mConsumers > 0)
        --ch.mConsumers;
}

void VoltageProcessor::SetInputPort(int input, int voice, SignalPort* port)
{
    if (input >= kChannels)
        SetModulationInput(input - kChannels, voice, port);
    else
        mIn.Set(input, voice, port);
}

void VoltageProcessor::SetModulationInput(int section, int voice, SignalPort* port)
{
    if (!IsVoicePort(section, kSections, voice))
        return;
    mMod.Set(2 * section, voice, port);
    if (section < kSections - 1)
        mMod.Set(2 * section + 1, voice, port);
}

bool VoltageProcessor::IsProcessed(int c) const
{
    if (mChannels[c].mConsumers > 0)
        return true;
    if (!mChannels[c].mLinked)
        return false;
    for (int j = c - 1; j >= 0; --j)
    {
        if (mChannels[j].mConsumers > 0)
            return true;
        if (!mChannels[j].mLinked)
            return false;
    }
    return false;
}

void VoltageProcessor::ComputeSignal(int c, int v, const float* x, float* y)
{
    const Channel& ch = mChannels[c];
    double g = mGain[c][v];
    const double k = mGainSmoothing;
    const double sign = ch.mSign;
    const SignalPort* mod = mMod.Read(c, v);
    const float* m = mod != nullptr ? mod->mData : nullptr;
    if (m != nullptr && mod->mControlRate == 0)
    {
        for (int j = 0; j < mBlockLength; ++j)
        {
            const double target = sign * std::max(ch.mLevel + ch.mAmount * m[j], 0.0);
            g -= (g - target) * k;
            y[j] = static_cast<float>(g * x[j]);
        }
    }
    else
    {
        const double c0 = m != nullptr ? std::max(ch.mLevel + ch.mAmount * m[0], 0.0) : ch.mLevel;
        const double target = c0 * sign;
        if (std::fabs(g - target) > 1e-4)
        {
            for (int j = 0; j < mBlockLength; ++j)
            {
                g -= (g - target) * k;
                y[j] = static_cast<float>(g * x[j]);
            }
        }
        else
        {
            g = target;
            for (int j = 0; j < mBlockLength; ++j)
                y[j] = static_cast<float>(g * x[j]);
        }
    }
    mGain[c][v] = FlushTiny(g, 1e-37);
}

void VoltageProcessor::Process()
{
    // With no section patched and every buffer cleared there is nothing to do
    // (after one pass that leaves every port flagged control-rate).
    bool busy = false;
    for (int c = 0; c < kChannels && !busy; ++c)
        busy = mChannels[c].mDirty || IsProcessed(c);
    if (!busy)
    {
        if (mIdle)
            return;
        mIdle = true;
    }
    else
    {
        mIdle = false;
    }
    // Per voice, the buffer that linked channels add into (null: nowhere).
    SignalPort* target[kModuleMaxVoices]{};
    bool processed[kChannels]{};
    for (int c = 0; c < kChannels; ++c)
    {
        Channel& ch = mChannels[c];
        VoiceOutputs& buffer = mBuffers[c];
        processed[c] = IsProcessed(c);
        if (!processed[c])
        {
            if (ch.mDirty)
            {
                ch.mDirty = false;
                for (int v = 0; v < kModuleMaxVoices; ++v)
                {
                    buffer.Zero(v);
                    mGain[c][v] = ch.mLevel;
                }
            }
            for (int v = 0; v < kModuleMaxVoices; ++v)
            {
                buffer.Port(v).mControlRate = 1;
                target[v] = nullptr;
            }
            continue;
        }
        ch.mDirty = true;
        ch.mAmount -= (ch.mAmount - ch.mAmountTarget) * mAmountSmoothing;
        for (int v = 0; v < mVoiceCount; ++v)
        {
            SignalPort& port = buffer.Port(v);
            if (mRunState[v] != kVoiceRunning)
            {
                port.mControlRate = 1;
                if (port.mData[1] != 0.0f)
                {
                    buffer.Zero(v);
                    mGain[c][v] = ch.mLevel;
                }
                continue;
            }
            buffer.MoveLeadIn(v);
            const SignalPort* in = mIn.Read(c, v);
            if (in == nullptr || in->mData == nullptr)
            {
                buffer.Fill(v, 0.0f);
                if (!ch.mLinked)
                {
                    target[v] = &port;
                    port.mControlRate = 1;
                }
                continue;
            }
            port.mControlRate = in->mControlRate;
            ComputeSignal(c, v, in->mData, port.mData);
            if (ch.mLinked)
            {
                SignalPort* t = target[v];
                if (t != nullptr)
                {
                    for (int j = 0; j < mBlockLength; ++j)
                        t->mData[j] += port.mData[j];
                    if (t->mControlRate == 1)
                        t->mControlRate = in->mControlRate;
                }
            }
            else
            {
                target[v] = &port;
            }
        }
    }
    int running[kModuleMaxVoices];
    int lagVoices = 0;
    for (int c = 0; c < kChannels; ++c)
    {
        const Channel& ch = mChannels[c];
        if (!processed[c] || ch.mLagMs == 0.0f)
            continue;
        if (lagVoices == 0)
        {
            for (int v = 0; v < mVoiceCount; ++v)
                if (mRunState[v] == kVoiceRunning)
                    running[lagVoices++] = v;
        }
        for (int first = 0; first < lagVoices; first += kLagLanes)
            RunLag(c, running + first, std::min(lagVoices - first, kLagLanes));
    }
}

void VoltageProcessor::RunLag(int c, const int* voices, int count)
{
    float* y[kLagLanes];
    double state[kLagLanes];
    for (int l = 0; l < kLagLanes; ++l)
    {
        const int v = voices[std::min(l, count - 1)];
        y[l] = mBuffers[c].Block(v);
        state[l] = mLagState[c][v];
    }
    LagLanes(y, state, mChannels[c].mLagCoefficient, mBlockLength);
    for (int l = 0; l < count; ++l)
        mLagState[c][voices[l]] = state[l];
}

namespace
{

// One lag step of four voices: the one-pole slew with tiny values flushed
// to zero, each lane as the per-voice rule.
[[gnu::always_inline]] inline Lane4 LagStep(Lane4 lag, Lane4 in, Lane4 coefficient)
{
    constexpr double kTiny = 1e-37;
    const Lane4 next = lag + (in - lag) * coefficient;
    const Mask4 tiny = (next > -kTiny) & (next < kTiny);
    return tiny ? Splat4(0.0) : next;
}
} // namespace

TARVEX_WIDE_KERNEL void VoltageProcessor::LagLanes(float* const* y, double* state, double coefficient, int n)
{
    // Two vectors of four voices, so two independent recursions overlap.
    // Lanes of one voice twice read a sample before either writes it back.
    Lane4 lag0 = Load4(state), lag1 = Load4(state + 4);
    const Lane4 k = Splat4(coefficient);
    for (int j = 0; j < n; ++j)
    {
        const Lane4 in0 = {y[0][j], y[1][j], y[2][j], y[3][j]};
        const Lane4 in1 = {y[4][j], y[5][j], y[6][j], y[7][j]};
        lag0 = LagStep(lag0, in0, k);
        lag1 = LagStep(lag1, in1, k);
        const Float4 out0 = __builtin_convertvector(lag0, Float4);
        const Float4 out1 = __builtin_convertvector(lag1, Float4);
#pragma GCC unroll 4
        for (int l = 0; l < 4; ++l)
        {
            y[l][j] = out0[l];
            y[4 + l][j] = out1[l];
        }
    }
    Store4(state, lag0);
    Store4(state + 4, lag1);
}

TARVEX_REGISTER_MODULE(ModuleKind::VoltageProcessor, VoltageProcessor)

} // namespace Quenmar::Processor
