#pragma once

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <string>
#include <utility>

namespace Quenmar::WrapperLib::Testing
{

/// A host application that names itself.
class NamedHost : public Steinberg::Vst::HostApplication
{
public:
    explicit NamedHost(std::u16string name) : mName(std::move(name)) {}
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        size_t i = 0;
        for (; i < mName.size() && i < 127; ++i)
            name[i] = static_cast<Steinberg::Vst::TChar>(mName[i]);
        name[i] = 0;
        return Steinberg::kResultOk;
    }

private:
    std::u16string mName;
};

} // namespace Quenmar::WrapperLib::Testing
