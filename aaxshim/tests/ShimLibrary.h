#pragma once

// The shim's library loaded as an AAX host loads it. AAXSHIM_LIBRARY names the
// built library and TARVEX3_BUNDLE the instrument's VST3 bundle.

#include "DynamicLibraryPlatform.h"
#include "aaxshim/tests/AaxTestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace Quenmar::AAXShim::Testing
{

/// The shim's library where a host installs it: its folder holds
/// x64/Tarvex3.vst3, the instrument's bundle.
class ShimLibrary
{
public:
    ShimLibrary()
    {
        namespace fs = std::filesystem;
        // One folder per process: programs that run side by side never replace each other's library.
        mFolder = fs::current_path() / ("aaxshim-layout-" + std::to_string(::getpid()));
        const fs::path& folder = mFolder;
        fs::create_directories(folder / "x64");
        const fs::path library = folder / "aaxshim.so";
        fs::copy_file(AAXSHIM_LIBRARY, library, fs::copy_options::overwrite_existing);
        const fs::path bundle = folder / "x64" / "Tarvex3.vst3";
        std::error_code error;
        fs::remove(bundle, error);
        fs::create_directory_symlink(TARVEX3_BUNDLE, bundle);
        std::string reason;
        mHandle = Platform::OpenLibrary(library.string(), reason);
        EXPECT_NE(mHandle, nullptr) << reason;
        auto startup =
            reinterpret_cast<AAX_ACFStartupProc>(Platform::FindLibrarySymbol(mHandle, "ACFStartup"));
        auto describe = reinterpret_cast<AAX_GetEffectDescriptionsProc>(
            Platform::FindLibrarySymbol(mHandle, "GetEffectDescriptions"));
        EXPECT_TRUE(startup != nullptr && describe != nullptr);
        if (startup != nullptr && describe != nullptr)
        {
            startup(&mServices);
            mDescribeResult = describe(&mCollection);
        }
    }
    ~ShimLibrary()
    {
        if (auto shutdown =
                reinterpret_cast<AAX_ACFShutdownProc>(Platform::FindLibrarySymbol(mHandle, "ACFShutdown")))
            shutdown();
        Platform::CloseLibrary(mHandle);
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }

    RecordingEffect* Effect() const
    {
        return mCollection.mEffects.empty() ? nullptr : mCollection.mEffects.begin()->second;
    }
    AAX_CProcessProc Process() const { return Effect()->mAdded->mProcess; }
    std::unique_ptr<AAX_IEffectParameters> NewParameters() const
    {
        auto create = reinterpret_cast<AAX_CreateEffectParametersProc>(Effect()->mProcs.at(0));
        return std::unique_ptr<AAX_IEffectParameters>(create());
    }
    std::unique_ptr<AAX_IEffectGUI> NewGUI() const
    {
        auto create = reinterpret_cast<AAX_CreateEffectGUIProc>(Effect()->mProcs.at(1));
        return std::unique_ptr<AAX_IEffectGUI>(create());
    }

    std::filesystem::path mFolder;
    Platform::LibraryHandle mHandle = nullptr;
    RecordingHostServices mServices;
    RecordingCollection mCollection;
    AAX_Result mDescribeResult = AAX_ERROR_UNIMPLEMENTED;
};

} // namespace Quenmar::AAXShim::Testing
