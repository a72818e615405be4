// The symbols a VST2 host looks up in the plug-in library. The wrapper is
// made on the library's own VST3 factory. Nothing thrown inside reaches the host.
#include "wrapperlib/src/VST2/Vst2Wrapper.h"
#include "wrapperlib/src/VST3/PluginModule.h"
#include "wrapperlib/src/VST3/ProductInfo.h"

#include "log/CLog.h"
#include "pluginterfaces/base/fplatform.h"

#include <cstring>

using namespace Quenmar;
using namespace Quenmar::Vst2;

namespace
{
AEffect* CreateEffect(HostCallback host)
{
    if (!host)
        return nullptr;
    if (host(nullptr, kAudioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    Steinberg::IPluginFactory* factory = WrapperLib::PluginModule::GetPluginFactory();
    if (!factory)
        return nullptr;
    Steinberg::TUID classId{};
    std::memcpy(classId, WrapperLib::ProductInfo::kClassId, sizeof(classId));
    AudioEffectX* effect = Vst2Wrapper::Create(
        factory, classId, static_cast<int32_t>(WrapperLib::ProductInfo::kVst2UniqueId), host);
    return effect ? effect->getAeffect() : nullptr;
}
} // namespace

extern "C"
{
    SMTG_EXPORT_SYMBOL AEffect* VSTPluginMain(HostCallback host)
    {
        try
        {
            return CreateEffect(host);
        }
        catch (const std::exception& e)
        {
            CLog::GetInstance().Log("vst2", LogLevel::Error, "[VST2] VSTPluginMain failed: ", e.what());
        }
        catch (...)
        {
            CLog::GetInstance().Log("vst2", LogLevel::Error, "[VST2] VSTPluginMain failed");
        }
        return nullptr;
    }

    // The old entry name, kept as the same function.
    SMTG_EXPORT_SYMBOL AEffect* main_plugin(HostCallback host) __asm__("main");
    SMTG_EXPORT_SYMBOL AEffect* main_plugin(HostCallback host)
    {
        return VSTPluginMain(host);
    }
}
