#include "wrapperlib/src/VST2/Vst2Identity.h"

#include "encoding/Encoding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Quenmar::Vst2
{

namespace
{
enum PlugCategory : int32_t
{
    kUnknown = 0,
    kEffect = 1,
    kSynth = 2,
    kAnalysis = 3,
    kMastering = 4,
    kSpatializer = 5,
    kRoomFx = 6,
    kRestoration = 8,
    kGenerator = 11,
};
constexpr uint32_t kByte = 0xFF;
} // namespace

int32_t PackVersion(const std::string& versionText)
{
    long major = 1;
    long minor = 0;
    long sub = 0;
    long build = 0;
    const int read = std::sscanf(versionText.c_str(), "%ld.%ld.%ld.%ld", &major, &minor, &sub, &build);
    uint32_t packed = static_cast<uint32_t>(major) << 24;
    if (read >= 2)
        packed += (static_cast<uint32_t>(minor) & kByte) << 16;
    if (read >= 3)
        packed += (static_cast<uint32_t>(sub) & kByte) << 8;
    if (read >= 4)
        packed += static_cast<uint32_t>(build) & kByte;
    return static_cast<int32_t>(packed);
}

int32_t PlugCategoryFromSubCategories(const std::string& sub)
{
    const auto has = [&sub](const char* word) { return sub.find(word) != std::string::npos; };
    if (sub.empty())
        return kUnknown;
    if (has("Analyzer"))
        return kAnalysis;
    if (has("Delay") || has("Reverb"))
        return kRoomFx;
    if (has("Dynamics") || has("Mastering"))
        return kMastering;
    if (has("Restoration"))
        return kRestoration;
    if (has("Generator"))
        return kGenerator;
    if (has("Spatial"))
        return kSpatializer;
    if (has("Fx"))
        return kEffect;
    if (has("Instrument"))
        return kSynth;
    return kUnknown;
}

std::string SdkTextToUtf8(const char16_t* text)
{
    if (!text)
        return {};
    std::u16string copy(text);
    for (char16_t& c : copy)
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD; // a lone surrogate would make the conversion throw
    try
    {
        return WideToUtf8(copy);
    }
    catch (...)
    {
        return {};
    }
}

std::u16string HostTextToUtf16(const std::string& text, size_t maxChars)
{
    std::u16string wide;
    try
    {
        wide = Utf8ToWide(RepairUtf8(text));
    }
    catch (...)
    {
        return {};
    }
    if (wide.size() > maxChars)
        wide.resize(maxChars);
    return wide;
}

void CopyToHostBuffer(const std::string& text, char* buffer, size_t bufferSize, size_t maxChars)
{
    if (!buffer || bufferSize == 0)
        return;
    const size_t count = Utf8Prefix(text, std::min(maxChars, bufferSize - 1)).size();
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

} // namespace Quenmar::Vst2
