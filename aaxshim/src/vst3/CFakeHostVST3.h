#pragma once

#include "HostStateSnapshot.h"
#include "IFakeHost.h"
#include "aaxshim/AAXHostNotifier.h"
#include "aaxshim/IAAXHost.h"
#include "library/DynamicLibrary.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "vst3/ControllerQueue.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::AAXShim
{

class CPlugFrame;
class CVST3Loader;

/// The in-process host of the instrument's VST3 build. The constructor only
/// loads the library and reads its factory's information (vendor, classes):
/// nothing else of the library runs before the owner has checked the vendor.
/// Init then enters the module and creates the loader.
///
/// Threads: Process on the render thread; everything else on the AAX host's
/// main (GUI) thread.
class CFakeHostVST3 : public IFakeHost, public IAAXHost
{
public:
    static constexpr const char* kAudioModuleClass = "Audio Module Class";

    CFakeHostVST3(IFakeHostOwner& owner, const std::string& libraryFile);
    ~CFakeHostVST3() override;

    void Init() override;
    void Setup() override;
    void Quit() override;
    std::string GetVendor() override;
    std::string GetVersion() override;
    int32_t GetUniqueID() override { return 0; }
    int32_t GetParameterCount() override;
    bool GetParameterInfo(int32_t index, std::string& name, float& value, bool& automatable) override;
    bool Process(AAXShim_Context& context) override;
    void SetOfflineMode(bool offline, const void* data, uint32_t size) override;
    void AddInputChangeForProcessing(int32_t index, double value) override;
    void SetParameter(int32_t index, double value) override;
    void DestroyGUI() override;
    void CreateGUI(AAX_IViewContainer* container) override;
    void GetViewSize(float& width, float& height) override;
    AAX_Result TimerWakeup() override;
    void MainThreadTimer() override;
    bool GetState(int32_t& size, void* data, int32_t capacity) override;
    void SetState(int32_t size, const void* data) override;
    int32_t GetChannelMode() override;
    void SetChannelMode(int32_t mode) override;
    int32_t GetBypassParameterIndex() override;
    std::string GetBypassParameterID() override;

    // IAAXHost
    void HandleParameterMouse(int32_t paramIndex, int32_t kind) override;

private:
    using ModuleEntryProc = bool (*)(void*);
    using ModuleExitProc = bool (*)();

    void ReadClasses();
    void FillProcessContext(const AAXShim_Context& context);
    /// The MIDI-driven values of the controller queue to the edit controller,
    /// the last value of each parameter once, in ascending id order.
    void DeliverControllerQueue();

    DynamicLibrary mLibrary;
    Steinberg::IPluginFactory* mFactory = nullptr;
    bool mModuleEntered = false;
    Steinberg::PFactoryInfo mFactoryInfo{};
    bool mHasFactoryInfo = false;
    Steinberg::PClassInfo mClassInfo{};
    Steinberg::PClassInfo2 mClassInfo2{};
    bool mHasClassInfo2 = false;
    bool mOffline = false;
    std::unique_ptr<CVST3Loader> mLoader;
    ControllerQueue mControllerQueue;

    /// The state the last size request measured, written by the next GetState with an area.
    HostStateSnapshot mStateSnapshot;

    AAX_IViewContainer* mViewContainer = nullptr;
    Steinberg::IPlugView* mView = nullptr;
    CPlugFrame* mPlugFrame = nullptr;
};

} // namespace Quenmar::AAXShim
