#pragma once

#include "aax/AAX_Types.h"

#include <string>

namespace Quenmar::AAXShim
{

/// What describes the product to the AAX host and names the plug-in library
/// the shim loads. One set of values per shim library (GetBundleInfo).
struct BundleInfo
{
    /// Effect, package and MIDI node name; the hosted library's file name.
    std::string mPluginName;
    /// The hosted build: "vst3" (the VST3 bundle) or "vst" (a VST2 library).
    std::string mFileExtension;
    std::string mManufacturerName;
    AAX_CTypeID mManufacturerCode = 0;
    /// Product id, native plug-in id, hosted-state chunk id, unique-id check.
    AAX_CTypeID mProductCode = 0;
    std::string mBundleIdentifier;
    std::string mWrapperVersion;
    std::string mSourceRevision;
};

/// This library's values.
const BundleInfo& GetBundleInfo();

/// The shim's view of the hosted build's values, here and in the VST2 build.
BundleInfo MakeBundleInfo(const std::string& fileExtension);

} // namespace Quenmar::AAXShim
