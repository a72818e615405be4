#include "DeclarativeCore/DeclarativeConstants.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{
constexpr std::string_view kBackgroundPrefix = "bg-";

std::string WithBackgroundPrefix(std::string_view word)
{
    return std::string(kBackgroundPrefix) + std::string(word);
}
} // namespace

const std::string kAttrBgNoise = WithBackgroundPrefix(kAttrNoise);
const std::string kAttrBgNoiseTexture = WithBackgroundPrefix(kAttrNoiseTexture);
const std::string kAttrBgNoiseAlpha = WithBackgroundPrefix(kAttrNoiseAlpha);

const std::map<std::string, int>& GetFlexAlignmentMap()
{
    static const std::map<std::string, int> alignment = {
        {std::string(kAlignAuto), 0}, {"flex-start", 1}, {"flex-end", 2}, {"center", 3}, {"stretch", 4}};
    return alignment;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
