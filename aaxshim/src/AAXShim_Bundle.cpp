#include "AAXShim_Bundle.h"

#ifndef AAXSHIM_FILE_EXTENSION
#define AAXSHIM_FILE_EXTENSION "vst3"
#endif
#ifndef AAXSHIM_SOURCE_REVISION
#define AAXSHIM_SOURCE_REVISION "unknown"
#endif

namespace Quenmar::AAXShim
{

BundleInfo MakeBundleInfo(const std::string& fileExtension)
{
    BundleInfo info;
    info.mPluginName = "Tarvex3";
    info.mFileExtension = fileExtension;
    info.mManufacturerName = "Quenmar";
    info.mManufacturerCode = AAX_FourCC("Qnmr");
    info.mProductCode = AAX_FourCC("Trv3");
    info.mBundleIdentifier = "com.quenmar.aax.tarvex3";
    info.mWrapperVersion = "1.4.6";
    info.mSourceRevision = AAXSHIM_SOURCE_REVISION;
    return info;
}

const BundleInfo& GetBundleInfo()
{
    static const BundleInfo info = MakeBundleInfo(AAXSHIM_FILE_EXTENSION);
    return info;
}

} // namespace Quenmar::AAXShim
