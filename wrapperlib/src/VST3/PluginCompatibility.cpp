#include "wrapperlib/src/VST3/PluginCompatibility.h"

#include "log/CLog.h"
#include "wrapperlib/src/VST3/ProductInfo.h"

#include <cctype>
#include <cstdio>
#include <cstring>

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

void WriteLittleEndian(TUID bytes, int offset, int count, uint32_t value)
{
    for (int i = 0; i < count; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool ParseHex(const std::string& text, size_t offset, size_t digits, uint32_t& value)
{
    value = 0;
    for (size_t i = offset; i < offset + digits; ++i)
    {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return true;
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

bool ParseClassIdentifier(const std::string& text, TUID bytes)
{
    if (text.size() != 32)
        return false;
    uint32_t value = 0;
    if (!ParseHex(text, 0, 8, value))
        return false;
    WriteLittleEndian(bytes, 0, 4, value);
    if (!ParseHex(text, 8, 4, value))
        return false;
    WriteLittleEndian(bytes, 4, 2, value);
    if (!ParseHex(text, 12, 4, value))
        return false;
    WriteLittleEndian(bytes, 6, 2, value);
    for (int i = 0; i < 8; ++i)
    {
        if (!ParseHex(text, 16 + static_cast<size_t>(i) * 2, 2, value))
            return false;
        bytes[8 + i] = static_cast<char>(value);
    }
    return true;
}

std::string MakeWrappedVst2Identifier(uint32_t vst2UniqueId, const std::string& name)
{
    char text[64] = {};
    std::snprintf(text, sizeof text, "%06X%08X", 0x565354u, vst2UniqueId);
    std::string result(text);
    for (size_t i = 0; i < 9; ++i)
    {
        const unsigned char c = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
        std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(std::tolower(c)));
        result += text;
    }
    if (result.size() == 32)
    {
        // Through a class identifier and back, as hosts store it.
        TUID bytes = {};
        if (ParseClassIdentifier(result, bytes))
            result = PrintClassIdentifier(bytes);
    }
    return result;
}

std::string PluginCompatibility::BuildCompatibilityJSON()
{
    TUID classId = {};
    std::memcpy(classId, ProductInfo::kClassId, sizeof classId);
    const std::string newId = PrintClassIdentifier(classId);
    const std::string oldId =
        MakeWrappedVst2Identifier(ProductInfo::kVst2UniqueId, ProductInfo::kProductName);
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
