#include "wrapperlib/src/VST3/PluginCompatibility.h"

#include "log/CLog.h"
#include "vst/MakeVst2ClassId.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "stlutils/AsciiCase.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;

namespace
{
uint32_t ReadLittleEndian(const TUID bytes, int offset, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

} // namespace

std::string PrintClassIdentifier(const TUID bytes)
{
    char text[40] = {};
    std::snprintf(text, sizeof text, "%08X%04X%04X", ReadLittleEndian(bytes, 0, 4),
                  ReadLittleEndian(bytes, 4, 2), ReadLittleEndian(bytes, 6, 2));
    std::string result(text);
    for (int i = 8; i < 16; ++i)
    {
        std::snprintf(text, sizeof text, "%02X", static_cast<uint8_t>(bytes[i]));
        result += text;
    }
    return result;
}

std::string PluginCompatibility::BuildCompatibilityJSON()
{
    TUID classId = {};
    std::memcpy(classId, ProductInfo::kClassId, sizeof classId);
    const std::string newId = PrintClassIdentifier(classId);
    FUID wrapped;
    MakeVst2ClassId(wrapped, stlutils::ToLowerAscii(ProductInfo::kProductName).c_str());
    char oldId[33] = {};
    wrapped.toString(oldId);
    return "[{\"New\": \"" + newId + "\",\"Old\": [\"" + oldId + "\"],},]";
}

FUnknown* PluginCompatibility::Create(void*)
{
    return static_cast<IPluginCompatibility*>(new PluginCompatibility());
}

tresult PLUGIN_API PluginCompatibility::getCompatibilityJSON(IBStream* stream)
{
    if (stream == nullptr)
    {
        CLog::GetInstance().Log("parameters", LogLevel::Error, "[VST2 -> VST3] Failed to open the stream");
        return kResultFalse;
    }
    std::string text;
    try
    {
        text = BuildCompatibilityJSON();
    }
    catch (const std::exception&)
    {
        return kOutOfMemory;
    }
    const tresult result =
        stream->write(const_cast<char*>(text.data()), static_cast<int32>(text.size()), nullptr);
    if (result != kResultOk)
        CLog::GetInstance().Log("parameters", LogLevel::Error,
                                "[VST2 -> VST3] Failed to write into the stream");
    return result;
}

tresult PLUGIN_API PluginCompatibility::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginCompatibility::iid))
    {
        addRef();
        *obj = static_cast<IPluginCompatibility*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Quenmar::WrapperLib
