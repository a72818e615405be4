#include "vst/MakeVst2ClassId.h"

#include "pluginterfaces/base/funknown.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace Quenmar
{

namespace
{
constexpr std::uint32_t kVstTag = ('V' << 16) | ('S' << 8) | 'T';
constexpr std::uint32_t kVst2UniqueId = (std::uint32_t('T') << 24) | ('r' << 16) | ('v' << 8) | '3';
constexpr std::size_t kNameBytes = 9;
} // namespace

void MakeVst2ClassId(Steinberg::FUID& identifier, const char* name)
{
    // 6 + 8 + 2 * 9 = 32 hexadecimal digits, the printed form of a class id.
    char text[33];
    int length = std::snprintf(text, sizeof text, "%06X%08X", static_cast<unsigned>(kVstTag),
                               static_cast<unsigned>(kVst2UniqueId));

    bool nameEnded = (name == nullptr);
    for (std::size_t i = 0; i < kNameBytes; ++i)
    {
        if (!nameEnded && name[i] == '\0')
            nameEnded = true;
        // Unsigned, so a byte of 128 or more prints as two digits, never sign-extended.
        const unsigned byte = nameEnded ? 0u : static_cast<unsigned char>(name[i]);
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%02X", byte);
    }

    // The SDK parses the printed form into its own byte layout on every platform.
    identifier.fromString(text);
}

} // namespace Quenmar
