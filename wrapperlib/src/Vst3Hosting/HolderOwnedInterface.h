#pragma once

#include "pluginterfaces/base/funknown.h"

namespace Quenmar::Vst2
{

/// One VST3 interface on an object its holder owns outright (a block's event
/// list, parameter changes or value queue): nobody else ends its life, so no
/// reference count is kept, and it answers its own interface and FUnknown.
template <class Interface> class HolderOwnedInterface : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Interface::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            *obj = static_cast<Interface*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

} // namespace Quenmar::Vst2
