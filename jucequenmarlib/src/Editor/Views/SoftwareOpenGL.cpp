#include "Editor/Views/SoftwareOpenGL.h"

#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kEnvironmentVariable = "TARVEX_EDITOR_OPENGL";
constexpr const char* kAlways = "always";
/// Mesa's CPU drivers, and the name other drivers give their fallback.
constexpr const char* kSoftwareNames[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};

std::atomic<bool> gSoftwareOpenGLFound{false};

} // namespace

bool IsSoftwareOpenGLRenderer(const std::string& renderer)
{
    const std::string lowered = stlutils::ToLowerAscii(renderer);
    return std::any_of(std::begin(kSoftwareNames), std::end(kSoftwareNames),
                       [&lowered](const char* name) { return lowered.find(name) != std::string::npos; });
}

void NoteSoftwareOpenGLFound()
{
    gSoftwareOpenGLFound = true;
}

bool WasSoftwareOpenGLFound()
{
    return gSoftwareOpenGLFound;
}

SoftwareOpenGLUse SoftwareOpenGLUseFromEnvironment()
{
    const char* value = std::getenv(kEnvironmentVariable);
    return value != nullptr && stlutils::ToLowerAscii(value) == kAlways ? SoftwareOpenGLUse::kDraw
                                                                        : SoftwareOpenGLUse::kPaintInstead;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
