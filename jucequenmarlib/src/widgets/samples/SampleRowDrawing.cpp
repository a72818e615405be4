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

const std::optional<juce::Font>& SampleGlyphFont(const char* logPrefix)
{
    static std::optional<juce::Font> font;
    static bool told = false;
    if (font)
        return font;
    try
    {
        font = AFont::GetInstance().GetFont(kGlyphFontFile);
    }
    catch (const std::exception& error)
    {
        if (!told)
            QUENMAR_LOG(kLogCategory, LogLevel::Error, logPrefix, error.what());
        told = true;
    }
    return font;
}

float RowBorderThickness(ADrawable& drawable)
{
    const float thickness = drawable.GetBorder() ? drawable.GetBorderPart().GetScaledThickness() : 0.0f;
    return thickness > 0.0f && thickness < kThinnestBorder ? kThinnestBorder : thickness;
}

int RowPixels(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= kMaxRowPixels ? kMaxRowPixels : static_cast<int>(value);
}

} // namespace Quenmar::JuceQuenmarLib
