#pragma once

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <atomic>
#include <string>
#include <utility>

namespace Quenmar::WrapperLib::Testing
{

/// A host application that names itself (the SDK's own name when none is
/// given). The SDK's HostApplication counts no references: its addRef and
/// release do nothing, since a host keeps it for the life of the process.
/// Tests make a host per instance with new and release it at the end, so this
/// one counts and deletes itself on the last release.
class NamedHost : public Steinberg::Vst::HostApplication
{
public:
    NamedHost() = default;
    explicit NamedHost(std::u16string name) : mName(std::move(name)) {}

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        if (mName.empty())
            return HostApplication::getName(name);
        size_t i = 0;
        for (; i < mName.size() && i < 127; ++i)
            name[i] = static_cast<Steinberg::Vst::TChar>(mName[i]);
        name[i] = 0;
        return Steinberg::kResultOk;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return ++mReferences; }
    Steinberg::uint32 PLUGIN_API release() override
    {
        const Steinberg::uint32 left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::u16string mName;
    std::atomic<Steinberg::uint32> mReferences{1};
};

} // namespace Quenmar::WrapperLib::Testing
