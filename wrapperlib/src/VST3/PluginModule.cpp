#include "wrapperlib/src/VST3/PluginModule.h"

#include "log/CLog.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginCompatibility.h"
#include "wrapperlib/src/VST3/PluginFactory.h"
#include "wrapperlib/src/VST3/ProductInfo.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace Quenmar::WrapperLib::PluginModule
{

using namespace Steinberg;

namespace
{
std::atomic<int> gUserCount{0};
std::mutex gFactoryMutex;
PluginFactory* gFactory = nullptr;

void OnFactoryDestroyed(PluginFactory* factory)
{
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    if (gFactory == factory)
        gFactory = nullptr;
}

PClassInfo2 MakeClassInfo(const TUID classId, const char* category)
{
    PClassInfo2 info;
    FillClassInfo(info, classId, PClassInfo::kManyInstances, category, ProductInfo::kProductName, 0,
                  ProductInfo::kSubCategories, "", ProductInfo::GetVersionText(), ProductInfo::kSdkVersion);
    return info;
}
} // namespace

bool InitDll()
{
    ++gUserCount;
    return true;
}

bool ExitDll()
{
    return --gUserCount >= 0;
}

int GetUserCount()
{
    return gUserCount.load();
}

const PClassInfo2& GetAudioModuleClassInfo()
{
    static const PClassInfo2 info = []
    {
        TUID classId = {};
        std::memcpy(classId, ProductInfo::kClassId, sizeof classId);
        return MakeClassInfo(classId, ProductInfo::kAudioModuleCategory);
    }();
    return info;
}

const PClassInfo2& GetCompatibilityClassInfo()
{
    static const PClassInfo2 info = []
    {
        TUID classId = {};
        IPluginCompatibility::iid.toTUID(classId);
        return MakeClassInfo(classId, ProductInfo::kCompatibilityCategory);
    }();
    return info;
}

IPluginFactory* GetPluginFactory()
{
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    if (gFactory != nullptr)
    {
        gFactory->addRef();
        return gFactory;
    }
    PFactoryInfo info;
    std::memset(static_cast<void*>(&info), 0, sizeof info);
    std::strncpy(info.vendor, ProductInfo::kVendor, sizeof info.vendor - 1);
    std::strncpy(info.url, ProductInfo::kVendorUrl, sizeof info.url - 1);
    std::strncpy(info.email, ProductInfo::kVendorEmail, sizeof info.email - 1);
    info.flags = PFactoryInfo::kUnicode;

    auto* factory = new PluginFactory(info, &OnFactoryDestroyed);
    factory->RegisterClass(GetAudioModuleClassInfo(), &BaseController::CreateInstance);
    factory->RegisterClass(GetCompatibilityClassInfo(), &PluginCompatibility::Create);
    gFactory = factory;
    return factory;
}

} // namespace Quenmar::WrapperLib::PluginModule
