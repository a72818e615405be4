#pragma once

#include "aax/AAX_Chunk.h"
#include "aax/AAX_Controller.h"
#include "aax/AAX_Types.h"

#include <cstdint>

class AAX_IViewContainer;

/// The host-facing face of one instance's data model. Main thread.
class AAX_IEffectParameters
{
public:
    virtual ~AAX_IEffectParameters() = default;

    virtual AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) = 0;

    virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
    /// The identifier of the parameter at index (into a buffer of size bytes).
    virtual AAX_Result GetParameterIDFromIndex(int32_t index, char* id, uint32_t size) const = 0;
    virtual AAX_Result GetParameterName(AAX_CParamID id, char* name, uint32_t size) const = 0;
    virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const = 0;
    virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) const = 0;
    virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const = 0;
    virtual AAX_Result GetParameterValueString(AAX_CParamID id, char* text, uint32_t size) const = 0;
    /// A request from the host's side (a control surface, automation playback).
    virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) = 0;
    /// The host applies a value (after a request, or from a chunk).
    virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, int32_t source) = 0;

    /// Posts the packets of the parameters changed since the last call.
    virtual AAX_Result GenerateCoefficients() = 0;
    /// Fills a private-data field of a new algorithm context.
    virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const = 0;
    /// Periodic main-thread work (about every 50 ms).
    virtual AAX_Result TimerWakeup() = 0;

    virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
    virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkId) const = 0;
    /// The data size GetChunk will write for the chunk.
    virtual AAX_Result GetChunkSize(AAX_CTypeID chunkId, uint32_t* size) const = 0;
    /// Fills the chunk; chunk->fSize holds the data room the host allocated
    /// (the size last answered by GetChunkSize) and is set to the size written.
    virtual AAX_Result GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const = 0;
    virtual AAX_Result SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) = 0;
};

/// The host-facing face of one instance's GUI. Host GUI (main) thread.
class AAX_IEffectGUI
{
public:
    virtual ~AAX_IEffectGUI() = default;
    virtual AAX_Result Initialize(AAX_IEffectParameters* effectParameters) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result SetViewContainer(AAX_IViewContainer* container) = 0;
    virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
    virtual AAX_Result TimerWakeup() = 0;
};

/// The host's native view that a plug-in GUI lives in. GUI thread.
class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;
    virtual int32_t GetType() = 0;
    /// The native window (on this system an X11 window id in a pointer); may be null.
    virtual void* GetPtr() = 0;
    virtual AAX_Result GetModifiers(uint32_t* modifiers) = 0;
    virtual AAX_Result SetViewSize(AAX_Point& size) = 0;
    virtual AAX_Result HandleParameterMouseDown(AAX_CParamID id, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseDrag(AAX_CParamID id, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseUp(AAX_CParamID id, uint32_t modifiers) = 0;
};
