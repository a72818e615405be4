#include "widgets/samples/SampleRowDrawing.h"

#include <exception>

#include "graphics/ADrawable.h"
#include "graphics/AFont.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kLogCategory = "sample";
constexpr const char* kGlyphFontFile = "Quenmar.ttf";
/// Thinner borders vanish once scaled down; they are drawn this thick.
constexpr float kThinnestBorder = 0.1f;
} // namespace

std::optional<juce::Font> LoadSampleGlyphFont(const char* logPrefix)
{
    try
    {
        return AFont::GetInstance().GetFont(kGlyphFontFile);
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, logPrefix, error.what());
        return std::nullopt;
    }
}

float RowBorderThickness(ADrawable& drawable)
{
    const float thickness = drawable.GetBorder() ? drawable.GetBorderPart().GetScaledThickness() : 0.0f;
    return thickness > 0.0f && thickness < kThinnestBorder ? kThinnestBorder : thickness;
}

} // namespace Quenmar::JuceQuenmarLib
