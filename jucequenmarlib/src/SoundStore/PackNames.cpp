#include "SoundStore/PackNames.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
} // namespace

bool IsSafePackName(const std::string& name)
{
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    for (const char c : name)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < kFirstPrintable || byte == kDelete)
            return false;
    }
    return true;
}

std::string PackFolderName(std::int32_t productId)
{
    return productId > 0 ? std::to_string(productId) : std::string();
}

std::string PackDescriptionFileName(std::int32_t productId)
{
    const std::string folder = PackFolderName(productId);
    return folder.empty() ? folder : folder + ".json";
}

} // namespace Quenmar::JuceQuenmarLib
