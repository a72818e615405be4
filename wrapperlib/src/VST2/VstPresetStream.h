#pragma once

#include "pluginterfaces/vst/ivstattributes.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

namespace Quenmar::Vst2
{

/// A read stream over a slice of the host's chunk (memory it does not own)
/// that also carries an attribute list, so that the module can tell a
/// project's state from a single program's.
class VstPresetStream : public Steinberg::MemoryStream, public Steinberg::Vst::IStreamAttributes
{
public:
    VstPresetStream(void* memory, Steinberg::TSize size);
    ~VstPresetStream() override;

    Steinberg::tresult PLUGIN_API getFileName(Steinberg::Vst::String128 name) override;
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return MemoryStream::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return MemoryStream::release(); }

private:
    Steinberg::Vst::HostAttributeList* mAttributes = nullptr;
};

} // namespace Quenmar::Vst2
