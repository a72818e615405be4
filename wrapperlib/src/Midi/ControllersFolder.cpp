#include "wrapperlib/src/Midi/ControllersFolder.h"

#include <string>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kControllersFolder = "controllers";
} // namespace

std::filesystem::path GetControllersFolderPath()
{
    // The path's own conversion turns the narrow name into its native form (wide on some systems).
    return std::filesystem::path(std::string(kControllersFolder));
}

} // namespace Quenmar::WrapperLib
