#include "BundleLibrary.h"

#include "HostError.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <filesystem>
#include <system_error>

namespace Quenmar::Vst3Host
{

namespace
{

std::string MachineName()
{
    utsname name{};
    return uname(&name) == 0 ? std::string(name.machine) : std::string("x86_64");
}

[[noreturn]] void Fail(const std::string& message)
{
    throw HostError(kExitLoad, message);
}

} // namespace

BundleLibrary::BundleLibrary(const std::string& bundlePath)
{
    namespace fs = std::filesystem;
    // Absolute: the plug-in finds its files from the path it was loaded by,
    // and the host may change its working folder meanwhile.
    std::error_code absoluteError;
    fs::path bundle = fs::absolute(fs::path(bundlePath), absoluteError).lexically_normal();
    if (absoluteError)
        bundle = fs::path(bundlePath).lexically_normal();
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    mBundlePath = bundle.string();

    std::error_code error;
    if (!fs::exists(bundle, error))
        Fail("no VST3 bundle at '" + mBundlePath + "'");
    if (!fs::is_directory(bundle, error) || bundle.extension() != ".vst3")
        Fail("'" + mBundlePath + "' is not a VST3 bundle (a folder named NAME.vst3)");

    const fs::path library =
        bundle / "Contents" / (MachineName() + "-linux") / (bundle.stem().string() + ".so");
    mLibraryPath = library.string();
    if (!fs::is_regular_file(library, error))
        Fail("the bundle has no library for this machine: expected '" + mLibraryPath + "'");

    dlerror();
    mHandle = dlopen(mLibraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
    {
        const char* reason = dlerror();
        Fail("cannot load '" + mLibraryPath + "': " + (reason != nullptr ? reason : "unknown error"));
    }
    if (dlsym(mHandle, "GetPluginFactory") == nullptr)
    {
        dlclose(mHandle);
        mHandle = nullptr;
        Fail("'" + mLibraryPath + "' exports no GetPluginFactory");
    }
}

BundleLibrary::~BundleLibrary()
{
    if (mHandle != nullptr)
        dlclose(mHandle);
}

} // namespace Quenmar::Vst3Host
