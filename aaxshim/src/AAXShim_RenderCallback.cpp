#include "AAXShim_RenderCallback.h"

#include "AAXShim_Context.h"
#include "AAXShim_Parameters.h"
#include "error/CException.h"

#include <cmath>
#include <cstring>
#include <exception>

namespace Quenmar::AAXShim
{

namespace
{

constexpr const char* kUnknownFailure = "unknown exception";

void CopyOrZero(float* destination, const float* source, int32_t samples)
{
    if (destination == nullptr)
    {
        return;
    }
    if (source != nullptr)
    {
        std::memmove(destination, source, sizeof(float) * static_cast<size_t>(samples));
    }
    else
    {
        std::memset(destination, 0, sizeof(float) * static_cast<size_t>(samples));
    }
}

void ZeroOutputs(const AAXShim_Context& context, int32_t samples, int32_t channels)
{
    for (int32_t channel = 0; channel < channels; ++channel)
    {
        CopyOrZero(context.mOutputs[channel], nullptr, samples);
    }
}

/// Whatever the hosted plug-in computed, no NaN or infinity reaches the host.
void SilenceNonFinite(const AAXShim_Context& context, int32_t samples, int32_t channels)
{
    for (int32_t channel = 0; channel < channels; ++channel)
    {
        float* output = context.mOutputs[channel];
        if (output == nullptr)
        {
            continue;
        }
        for (int32_t i = 0; i < samples; ++i)
        {
            if (!std::isfinite(output[i]))
            {
                output[i] = 0.0f;
            }
        }
    }
}

void CopyBypassed(const AAXShim_Context& context, int32_t samples, int32_t channelMode,
                  int32_t outputChannels)
{
    float* const* outputs = context.mOutputs;
    float* const* inputs = context.mInputs;
    const float* input0 = inputs != nullptr ? inputs[0] : nullptr;
    CopyOrZero(outputs[0], input0, samples);
    if (channelMode == kChannelMode_Mono || outputChannels < 2)
    {
        return;
    }
    const float* source =
        channelMode == kChannelMode_MonoToStereo ? input0 : (inputs != nullptr ? inputs[1] : nullptr);
    CopyOrZero(outputs[1], source, samples);
}

void RenderInstance(AAXShim_Context& context)
{
    const int32_t samples = context.mBufferLength != nullptr ? *context.mBufferLength : 0;
    if (context.mOutputs == nullptr || context.mOutputs[0] == nullptr || samples <= 0)
    {
        return;
    }
    AAXShim_Parameters* parameters = context.mPrivate != nullptr ? context.mPrivate->mParameters : nullptr;
    if (parameters == nullptr)
    {
        // Without its data model the instance cannot say how many channels it has: the first always exists.
        ZeroOutputs(context, samples, 1);
        return;
    }
    const int32_t outputChannels = parameters->GetOutputChannelCount();
    if (!parameters->EnterRender())
    {
        ZeroOutputs(context, samples, outputChannels);
        return;
    }
    IFakeHost* host = parameters->GetFakeHost();
    try
    {
        const int32_t bypass = context.mBypass != nullptr ? *context.mBypass : 0;
        if (host == nullptr)
        {
            ZeroOutputs(context, samples, outputChannels);
        }
        else if (bypass == 0 || host->GetBypassParameterIndex() != -1)
        {
            // A hosted plug-in that never initialised writes nothing; the
            // host's buffers may still hold anything.
            if (host->Process(context))
            {
                SilenceNonFinite(context, samples, outputChannels);
            }
            else
            {
                ZeroOutputs(context, samples, outputChannels);
            }
        }
        else
        {
            CopyBypassed(context, samples, host->GetChannelMode(), outputChannels);
        }
    }
    catch (const CException& exception)
    {
        parameters->RecordRenderError(exception.what());
        ZeroOutputs(context, samples, outputChannels);
    }
    catch (const std::exception& exception)
    {
        parameters->RecordRenderError(exception.what());
        ZeroOutputs(context, samples, outputChannels);
    }
    catch (...)
    {
        parameters->RecordRenderError(kUnknownFailure);
        ZeroOutputs(context, samples, outputChannels);
    }
    parameters->LeaveRender();
}

} // namespace

void AAXShim_RenderCallback(void* const instancesBegin[], const void* instancesEnd)
{
    // Nothing may leave the host's audio thread as an exception, whichever instance fails.
    for (void* const* instance = instancesBegin; instance != instancesEnd; ++instance)
    {
        if (*instance != nullptr)
        {
            RenderInstance(*static_cast<AAXShim_Context*>(*instance));
        }
    }
}

} // namespace Quenmar::AAXShim
