#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The plug-in factory: a list of classes, each a class record and a create
/// function. Answers class information in 8-bit and, with the Unicode flag,
/// 16-bit characters (converted from the class records). Created by the
/// module's GetPluginFactory; any thread (the class list is fixed once the
/// module has registered its classes).
class PluginFactory : public Steinberg::IPluginFactory3
{
public:
    using CreateFunction = Steinberg::FUnknown* (*)(void* context);
    /// Called when the last reference goes, before the factory is deleted.
    using DestroyedCallback = void (*)(PluginFactory* factory);

    PluginFactory(const Steinberg::PFactoryInfo& info, DestroyedCallback onDestroyed);
    virtual ~PluginFactory();
    PluginFactory(const PluginFactory&) = delete;
    PluginFactory& operator=(const PluginFactory&) = delete;

    /// Adds a class; false for a null create function.
    bool RegisterClass(const Steinberg::PClassInfo2& info, CreateFunction create, void* context = nullptr);

    // ---- FUnknown -------------------------------------------------------------
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // ---- IPluginFactory -------------------------------------------------------
    Steinberg::tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* info) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo(Steinberg::int32 index, Steinberg::PClassInfo* info) override;
    /// Looks the class up by identifier, creates it, queries the requested
    /// interface and drops the creation reference. No-interface for an
    /// unknown class or a create function that returns null.
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::FIDString cid, Steinberg::FIDString iid,
                                                 void** obj) override;

    // ---- IPluginFactory2 / 3 --------------------------------------------------
    Steinberg::tresult PLUGIN_API getClassInfo2(Steinberg::int32 index,
                                                Steinberg::PClassInfo2* info) override;
    Steinberg::tresult PLUGIN_API getClassInfoUnicode(Steinberg::int32 index,
                                                      Steinberg::PClassInfoW* info) override;
    Steinberg::tresult PLUGIN_API setHostContext(Steinberg::FUnknown* context) override;

private:
    struct ClassEntry
    {
        Steinberg::PClassInfo2 mInfo;
        CreateFunction mCreate;
        void* mContext;
    };

    Steinberg::PFactoryInfo mFactoryInfo;
    std::vector<ClassEntry> mClasses;
    std::atomic<Steinberg::uint32> mRefCount{1};
    DestroyedCallback mOnDestroyed;
};

/// Fills a class record as the factory shows it: the whole record zeroed, the
/// identifier copied, each text copied into its fixed-width field up to its
/// first zero or the field's width (a text as long as the field keeps no
/// terminating zero), the rest zero-filled.
void FillClassInfo(Steinberg::PClassInfo2& info, const Steinberg::TUID classId, Steinberg::int32 cardinality,
                   const char* category, const char* name, Steinberg::uint32 classFlags,
                   const char* subCategories, const char* vendor, const char* version,
                   const char* sdkVersion);

} // namespace Quenmar::WrapperLib
