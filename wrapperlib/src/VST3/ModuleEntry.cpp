// The symbols a VST3 host looks up in the plug-in library. Nothing thrown
// inside may reach the host.
#include "log/CLog.h"
#include "resources/Resources.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PluginModule.h"

#include "pluginterfaces/base/fplatform.h"

using namespace Quenmar::WrapperLib;

namespace
{
/// Frees the library's process-wide objects when the host unloads it: a host
/// that loads the library again gets fresh ones, and nothing is left behind.
/// Constructed when the library is loaded, so destroyed after everything made later.
/// A process that exits under instances its host never released keeps them:
/// their threads may still use these objects while the process ends.
struct LibraryUnload
{
    ~LibraryUnload()
    {
        if (PluginMessageThread::IsInUse())
            return;
        InstrumentParamDescArray::Destroy();
        ProcessorDescriptors::Destroy();
        Quenmar::Resources::Destroy();
        Quenmar::CLog::Destroy();
    }
} gLibraryUnload;
} // namespace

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
