// A VST3 host's scan and session in miniature: loads the plug-in library of a
// bundle, reads its factory, makes an instance and leaves in the order given
// on the command line. Hosts leave in every one of these orders (a scanner
// that exits right after reading, a host killed off with instances it never
// released), and each must end with exit code 0.
//
//   tarvex-vst3-scanner <library.so> <order>
//
// Orders: scan (factory read and released), released (instance terminated
// and released, module exit), released-unload (and the library unloaded),
// terminated (terminated, never released), unreleased (neither), unload
// (the library unloaded under an instance never released), active (the
// instance switched on and left so), released-at-exit (released by an exit
// handler of the host, as a host's global objects release theirs).
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Steinberg;

namespace
{
constexpr int kExitUsage = 2;
constexpr int kExitLoad = 3;
constexpr int kExitInstance = 4;

// A host's references stay reachable from here until the process ends.
void* gLibrary = nullptr;
IPluginFactory* gFactory = nullptr;
Vst::IComponent* gComponent = nullptr;
Vst::HostApplication* gHost = nullptr;

bool ReadFactory()
{
    using GetFactory = IPluginFactory* (*)();
    using Entry = bool (*)(void*);
    if (auto entry = reinterpret_cast<Entry>(dlsym(gLibrary, "ModuleEntry"));
        entry != nullptr && !entry(gLibrary))
        return false;
    auto getFactory = reinterpret_cast<GetFactory>(dlsym(gLibrary, "GetPluginFactory"));
    gFactory = getFactory != nullptr ? getFactory() : nullptr;
    if (gFactory == nullptr)
        return false;
    PFactoryInfo factoryInfo{};
    gFactory->getFactoryInfo(&factoryInfo);
    for (int32 i = 0; i < gFactory->countClasses(); ++i)
    {
        PClassInfo info{};
        gFactory->getClassInfo(i, &info);
    }
    return true;
}

bool MakeInstance()
{
    PClassInfo info{};
    for (int32 i = 0; i < gFactory->countClasses(); ++i)
        if (gFactory->getClassInfo(i, &info) == kResultOk &&
            std::strcmp(info.category, kVstAudioEffectClass) == 0)
            break;
    void* made = nullptr;
    if (gFactory->createInstance(info.cid, Vst::IComponent::iid, &made) != kResultOk || made == nullptr)
        return false;
    gComponent = static_cast<Vst::IComponent*>(made);
    gHost = new Vst::HostApplication();
    if (gComponent->initialize(gHost) != kResultOk)
        return false;
    Vst::IEditController* controller = nullptr;
    if (gComponent->queryInterface(Vst::IEditController::iid, reinterpret_cast<void**>(&controller)) ==
        kResultOk)
    {
        controller->getParameterCount();
        controller->release();
    }
    return true;
}

void ReleaseInstance()
{
    gComponent->terminate();
    gComponent->release();
    gComponent = nullptr;
    // The SDK's host application counts no references: the host owns it.
    delete gHost;
    gHost = nullptr;
}

void ExitModule()
{
    gFactory->release();
    gFactory = nullptr;
    using Exit = bool (*)();
    if (auto exitModule = reinterpret_cast<Exit>(dlsym(gLibrary, "ModuleExit")))
        exitModule();
}

void Unload()
{
    dlclose(gLibrary);
    gLibrary = nullptr;
}

int Run(const std::string& order)
{
    if (!ReadFactory())
        return kExitLoad;
    if (order == "scan")
    {
        ExitModule();
        return 0;
    }
    if (!MakeInstance())
        return kExitInstance;
    if (order == "released" || order == "released-unload")
    {
        ReleaseInstance();
        ExitModule();
        if (order == "released-unload")
            Unload();
        return 0;
    }
    if (order == "terminated")
    {
        gComponent->terminate();
        return 0;
    }
    if (order == "unreleased")
        return 0;
    if (order == "unload")
    {
        Unload();
        return 0;
    }
    if (order == "active")
    {
        gComponent->setActive(true);
        return 0;
    }
    if (order == "released-at-exit")
    {
        std::atexit([] { ReleaseInstance(); });
        return 0;
    }
    std::fprintf(stderr, "unknown order '%s'\n", order.c_str());
    return kExitUsage;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <library.so> <order>\n", argv[0]);
        return kExitUsage;
    }
    gLibrary = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (gLibrary == nullptr)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return kExitLoad;
    }
    const int code = Run(argv[2]);
    std::printf("left in order %s: %d\n", argv[2], code);
    return code;
}
