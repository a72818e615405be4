// The symbols a VST3 host looks up in the plug-in library. Nothing thrown
// inside may reach the host.
#include "basictools/log/CLog.h"
#include "wrapperlib/src/VST3/PluginModule.h"

#include "pluginterfaces/base/fplatform.h"

using namespace Quenmar::WrapperLib;

extern "C"
{
    SMTG_EXPORT_SYMBOL bool InitDll()
    {
        return PluginModule::InitDll();
    }

    SMTG_EXPORT_SYMBOL bool ExitDll()
    {
        return PluginModule::ExitDll();
    }

    SMTG_EXPORT_SYMBOL bool ModuleEntry(void*)
    {
        return PluginModule::InitDll();
    }

    SMTG_EXPORT_SYMBOL bool ModuleExit()
    {
        return PluginModule::ExitDll();
    }

    SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
    {
        try
        {
            return PluginModule::GetPluginFactory();
        }
        catch (...)
        {
            return nullptr;
        }
    }
}
