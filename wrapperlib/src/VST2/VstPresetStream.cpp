#include "wrapperlib/src/VST2/VstPresetStream.h"

namespace Quenmar::Vst2
{

using namespace Steinberg;

VstPresetStream::VstPresetStream(void* memory, TSize size)
    : MemoryStream(memory, size), mAttributes(new Vst::HostAttributeList())
{
}

VstPresetStream::~VstPresetStream()
{
    if (mAttributes)
        mAttributes->release();
}

tresult PLUGIN_API VstPresetStream::getFileName(Vst::String128)
{
    return kNotImplemented;
}

Vst::IAttributeList* PLUGIN_API VstPresetStream::getAttributes()
{
    return mAttributes;
}

tresult PLUGIN_API VstPresetStream::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, Vst::IStreamAttributes::iid))
    {
        addRef();
        *obj = static_cast<Vst::IStreamAttributes*>(this);
        return kResultOk;
    }
    return MemoryStream::queryInterface(iid, obj);
}

} // namespace Quenmar::Vst2
