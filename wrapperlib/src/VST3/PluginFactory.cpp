#include "wrapperlib/src/VST3/PluginFactory.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;

namespace
{
template <size_t N> void CopyField(char8 (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    if (text == nullptr)
        return;
    for (size_t i = 0; i < N && text[i] != '\0'; ++i)
        field[i] = text[i];
}

/// ASCII and Latin-1 bytes widened one by one; the records hold ASCII texts.
template <size_t N, size_t M> void WidenField(char16 (&field)[N], const char8 (&text)[M])
{
    static_assert(N >= M);
    std::memset(field, 0, sizeof field);
    for (size_t i = 0; i < M && text[i] != '\0'; ++i)
        field[i] = static_cast<char16>(static_cast<unsigned char>(text[i]));
}
} // namespace

void FillClassInfo(PClassInfo2& info, const TUID classId, int32 cardinality, const char* category,
                   const char* name, uint32 classFlags, const char* subCategories, const char* vendor,
                   const char* version, const char* sdkVersion)
{
    std::memset(static_cast<void*>(&info), 0, sizeof info);
    std::memcpy(info.cid, classId, sizeof(TUID));
    info.cardinality = cardinality;
    CopyField(info.category, category);
    CopyField(info.name, name);
    info.classFlags = classFlags;
    CopyField(info.subCategories, subCategories);
    CopyField(info.vendor, vendor);
    CopyField(info.version, version);
    CopyField(info.sdkVersion, sdkVersion);
}

PluginFactory::PluginFactory(const PFactoryInfo& info, DestroyedCallback onDestroyed)
    : mFactoryInfo(info), mOnDestroyed(onDestroyed)
{
}

PluginFactory::~PluginFactory() = default;

bool PluginFactory::RegisterClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    if (create == nullptr)
        return false;
    mClasses.push_back({info, create, context});
    return true;
}

tresult PLUGIN_API PluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
    {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API PluginFactory::addRef()
{
    return ++mRefCount;
}

uint32 PLUGIN_API PluginFactory::release()
{
    const uint32 count = --mRefCount;
    if (count == 0)
    {
        if (mOnDestroyed != nullptr)
            mOnDestroyed(this);
        delete this;
    }
    return count;
}

tresult PLUGIN_API PluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    std::memcpy(info, &mFactoryInfo, sizeof(PFactoryInfo));
    return kResultOk;
}

int32 PLUGIN_API PluginFactory::countClasses()
{
    return static_cast<int32>(mClasses.size());
}

tresult PLUGIN_API PluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (info == nullptr || index < 0 || index >= countClasses())
        return kInvalidArgument;
    const PClassInfo2& source = mClasses[static_cast<size_t>(index)].mInfo;
    std::memset(static_cast<void*>(info), 0, sizeof(PClassInfo));
    std::memcpy(info->cid, source.cid, sizeof(TUID));
    info->cardinality = source.cardinality;
    std::memcpy(info->category, source.category, sizeof info->category);
    std::memcpy(info->name, source.name, sizeof info->name);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (info == nullptr || index < 0 || index >= countClasses())
        return kInvalidArgument;
    std::memcpy(info, &mClasses[static_cast<size_t>(index)].mInfo, sizeof(PClassInfo2));
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (info == nullptr || index < 0 || index >= countClasses())
        return kInvalidArgument;
    const PClassInfo2& source = mClasses[static_cast<size_t>(index)].mInfo;
    std::memset(static_cast<void*>(info), 0, sizeof(PClassInfoW));
    std::memcpy(info->cid, source.cid, sizeof(TUID));
    info->cardinality = source.cardinality;
    std::memcpy(info->category, source.category, sizeof info->category);
    WidenField(info->name, source.name);
    info->classFlags = source.classFlags;
    std::memcpy(info->subCategories, source.subCategories, sizeof info->subCategories);
    WidenField(info->vendor, source.vendor);
    WidenField(info->version, source.version);
    WidenField(info->sdkVersion, source.sdkVersion);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::setHostContext(FUnknown*)
{
    return kNotImplemented;
}

tresult PLUGIN_API PluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || iid == nullptr)
        return kInvalidArgument;
    for (const ClassEntry& entry : mClasses)
    {
        if (std::memcmp(entry.mInfo.cid, cid, sizeof(TUID)) != 0)
            continue;
        FUnknown* instance = entry.mCreate(entry.mContext);
        if (instance == nullptr)
            return kNoInterface;
        const tresult result = instance->queryInterface(iid, obj);
        instance->release();
        if (result != kResultOk)
            *obj = nullptr;
        return result == kResultOk ? kResultOk : kNoInterface;
    }
    return kNoInterface;
}

} // namespace Quenmar::WrapperLib
