#pragma once

#include "aax/AAX_Types.h"

#include <cstddef>

/// The host side of one plug-in instance, as its data model sees it.
/// Main thread, except where said.
class AAX_IController
{
public:
    virtual ~AAX_IController() = default;
    virtual AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const = 0;
    virtual AAX_Result GetInputStemFormat(int32_t* stemFormat) const = 0;
    virtual AAX_Result GetOutputStemFormat(int32_t* stemFormat) const = 0;
    /// Any thread (the render thread reports it every buffer).
    virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
    /// Delivers a packet to a data-in port of the algorithm context; the
    /// host copies the data before it returns.
    virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) = 0;
};

/// The host's automation of one instance: gestures and value requests.
/// A value request comes back to the data model as
/// AAX_IEffectParameters::UpdateParameterNormalizedValue.
class AAX_IAutomationDelegate
{
public:
    virtual ~AAX_IAutomationDelegate() = default;
    virtual AAX_Result RegisterParameter(AAX_CParamID id) = 0;
    virtual AAX_Result UnregisterParameter(AAX_CParamID id) = 0;
    virtual AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) = 0;
    virtual AAX_Result PostTouchRequest(AAX_CParamID id) = 0;
    virtual AAX_Result PostReleaseRequest(AAX_CParamID id) = 0;
};
