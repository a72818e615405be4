#pragma once

#include "AAXShim_Context.h"

#include <cstdint>
#include <string>

class AAX_IViewContainer;

namespace Quenmar::AAXShim
{

class IFakeHostOwner;

/// How much larger than the hosted state the hosted-state chunk's reported
/// data size is, whichever host wrote it.
inline constexpr int32_t kHostedStateChunkExtra = 60;

/// A plug-in loaded into the AAX host's process and hosted by the shim: what
/// the render callback, the data model and the GUI of the shim talk to.
///
/// Threads: Process on the render thread; everything else on the AAX host's
/// main thread. Values between the two travel through lock-free transfers.
class IFakeHost
{
public:
    IFakeHost(IFakeHostOwner& owner) : mOwner(owner) {}
    virtual ~IFakeHost() = default;
    IFakeHost(const IFakeHost&) = delete;
    IFakeHost& operator=(const IFakeHost&) = delete;

    /// Starts the hosted instance (after the vendor and product checks).
    virtual void Init() = 0;
    /// Sample rate and processing set-up.
    virtual void Setup() = 0;
    /// Stops the hosted instance; called before deletion.
    virtual void Quit() = 0;

    virtual std::string GetVendor() = 0;
    virtual std::string GetVersion() = 0;
    virtual int32_t GetUniqueID() = 0;

    /// -1 when none can be asked.
    virtual int32_t GetParameterCount() = 0;
    /// One parameter with its current normalized value; false when it is not mirrored.
    virtual bool GetParameterInfo(int32_t index, std::string& name, float& value, bool& automatable) = 0;

    /// Renders one AAX buffer. Render thread; never allocates, locks or logs.
    /// False when no hosted plug-in ran, so nothing was written to the outputs.
    virtual bool Process(AAXShim_Context& context) = 0;

    virtual void SetOfflineMode(bool offline, const void* data, uint32_t size) {}
    /// A value for the audio-processing side.
    virtual void AddInputChangeForProcessing(int32_t index, double value) = 0;
    /// A value for the editing side.
    virtual void SetParameter(int32_t index, double value) = 0;

    virtual void DestroyGUI() = 0;
    virtual void CreateGUI(AAX_IViewContainer* container) = 0;
    /// Unchanged when there is no editor.
    virtual void GetViewSize(float& width, float& height) = 0;
    /// Periodic GUI-thread work while the AAX GUI is open.
    virtual AAX_Result TimerWakeup() { return AAX_SUCCESS; }
    /// Periodic main-thread work of the data model, GUI or not (values the
    /// processor reported, for the editing side).
    virtual void MainThreadTimer() {}

    /// The state for the hosted-state chunk. Without a data area only the
    /// size; with one, the state is written when the reported size fits in
    /// capacity bytes (true), else nothing is written (false). The size is
    /// that of the state the next write will use.
    virtual bool GetState(int32_t& size, void* data, int32_t capacity) = 0;
    virtual void SetState(int32_t size, const void* data) = 0;

    virtual int32_t GetChannelMode() { return kChannelMode_Stereo; }
    /// Mono or stereo buses of the hosted processor, from the AAX stems.
    virtual void SetChannelMode(int32_t mode) {}
    virtual int32_t GetBypassParameterIndex() { return -1; }
    virtual std::string GetBypassParameterID() { return mBypassID; }

protected:
    IFakeHostOwner& mOwner;
    std::string mBypassID;
};

} // namespace Quenmar::AAXShim
