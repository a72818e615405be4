#include "widgets/sliders/views/ImageTextSlider.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kImage = "image";
/// The frame of a digit character: '0' is frame 1.
constexpr int kDigitFrameOffset = 47;

std::string PrintFixed(double value)
{
    return FormatFixed(value, kFixedDecimals);
}

} // namespace

ImageTextSlider::ImageTextSlider(const std::string& name, const ISliderAttribute& settings,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& paramIds)
    : ImageSlider(name, settings, generator, paramIds)
{
}

void ImageTextSlider::SetViewAttributes(const rapidxml::xml_node<>& element,
                                        const DeclarativeUI::SShared& shared)
{
    const FeatureXml read(element, shared);
    const std::string name = GetTitle();
    const std::string path = XMLUtils::GetRequiredAttribute(shared, kImage, &element, read.mStyle, name);
    if (!SetImagePathAndLoad(kImage, path))
        QUENMAR_THROW("Can't find image strip " + path + " for slider " + name);
    mHorizontalSpacing = read.Float("image-horizontal-spacing", mHorizontalSpacing);
    const std::uint64_t digits = read.UInt64("nb-digits", mNbDigits);
    // A huge count would make every paint build a huge glyph list.
    if (digits > kMaxDigits)
        QUENMAR_THROW(name + ": nb-digits must be at most " + std::to_string(kMaxDigits) + ", not " +
                      std::to_string(digits));
    mNbDigits = digits;
    mSignedDigits = read.Bool("signed-digits", mSignedDigits);
    mDisplayZeroWithMinusSign = read.Bool("display-zero-with-minus-sign", mDisplayZeroWithMinusSign);
    mFloatPrecision = read.Int("float-precision", mFloatPrecision);
}

void ImageTextSlider::UpdateCursor()
{
    setMouseCursor(IsDisabled() && !GetReactToMouseWhenDisabled() ? juce::MouseCursor::NormalCursor
                                                                  : juce::MouseCursor::UpDownResizeCursor);
}

void ImageTextSlider::enablementChanged()
{
    UpdateCursor();
    ImageSlider::enablementChanged();
}

void ImageTextSlider::UpdateAfterChildrenLoading()
{
    UpdateCursor();
    const juce::Image minus = GetImageFromStrip(kImage, static_cast<int>(mMinusFrame));
    if (minus.isValid() && getHeight() > 0)
        mGlyphHeightRatio = static_cast<float>(minus.getHeight()) / static_cast<float>(getHeight());
}

void ImageTextSlider::UpdateViewFromModel(int paramId)
{
    ISlider::UpdateViewFromModel(paramId);
    if (paramId == GetMainParamId())
        repaint();
}

ImageTextSlider::Glyphs ImageTextSlider::BuildGlyphs(double d, const std::string& name, bool isName) const
{
    Glyphs glyphs;
    const int n = static_cast<int>(mNbDigits);
    const int m = mSignedDigits ? n - 1 : n;
    std::string text;
    bool zero = false;
    int k = 0;
    int q = 0;
    bool point = false;
    if (isName)
    {
        text = name;
        zero = text == "0";
    }
    else
    {
        if (!mSignedDigits)
            d = std::abs(d);
        zero = d == 0.0;
        std::string t = PrintFixed(d);
        const std::size_t p = t.find('.');
        if (p == std::string::npos)
            return glyphs; // not a number: nothing to show
        k = static_cast<int>(p);
        point = k < n;
        if (d < 0.0)
            --k;
        q = mFloatPrecision >= 1 ? mFloatPrecision : m - k;
        // "%f" prints six decimals: more cannot be shown.
        q = std::min(q, kMaxDecimals);
        const double scale = std::pow(10.0, q);
        d = std::round(d * scale) / scale;
        t = PrintFixed(d);
        if (point && p < t.size())
            t.erase(p, 1);
        const int c = std::max(0, k + q);
        if (d > 0.0)
            text = t.substr(0, static_cast<std::size_t>(c));
        else if (d < 0.0)
            text = t.substr(0, static_cast<std::size_t>(c) + 1);
        else
            text = std::string(static_cast<std::size_t>(c), '0');
        if (k < m)
            glyphs.pointSlot = n - q;
    }
    if (text.empty() || n == 0)
    {
        glyphs.pointSlot = -1;
        return glyphs;
    }
    if (zero && mDisplayZeroWithMinusSign)
    {
        glyphs.frames.assign(static_cast<std::size_t>(n), static_cast<int>(mBlankFrame));
        glyphs.frames[static_cast<std::size_t>(n / 2)] = static_cast<int>(mMinusFrame);
        glyphs.pointSlot = -1;
        return glyphs;
    }
    const bool negative = !text.empty() && text[0] == '-';
    for (std::size_t index = negative && mSignedDigits ? 1 : 0;
         index < text.size() && static_cast<int>(glyphs.frames.size()) < m; ++index)
        glyphs.frames.push_back(static_cast<unsigned char>(text[index]) - kDigitFrameOffset);
    if (mSignedDigits && negative)
        glyphs.frames.insert(glyphs.frames.begin(), static_cast<int>(mMinusFrame));
    while (static_cast<int>(glyphs.frames.size()) < n)
        glyphs.frames.insert(glyphs.frames.begin(), static_cast<int>(mBlankFrame));
    if (glyphs.pointSlot >= n)
        glyphs.pointSlot = -1;
    return glyphs;
}

ImageTextSlider::Glyphs ImageTextSlider::CurrentGlyphs() const
{
    if (GetEntryCount() == 0 || GetEntry(0).controller == nullptr)
        return {};
    const int id = GetMainParamId();
    const DeclarativeUI::IParameterController& controller = GetParameterController(id);
    const int count = controller.GetNbValues();
    if (count > 0)
    {
        const std::vector<std::string>& names = controller.GetTextArray();
        const int index = std::min(
            std::max(static_cast<int>(static_cast<float>(count) * controller.GetValue()), 0), count - 1);
        return BuildGlyphs(0.0,
                           index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                  : std::string(),
                           true);
    }
    return BuildGlyphs(GetMappingInUse(id).NormalizedToValue(controller.GetValue()), {}, false);
}

void ImageTextSlider::PaintBackground(juce::Graphics& g)
{
    const Glyphs glyphs = CurrentGlyphs();
    if (glyphs.frames.empty())
        return;
    const int n = static_cast<int>(mNbDigits);
    const int w = getWidth();
    const int h = getHeight();
    const int gh = static_cast<int>(static_cast<float>(h) * mGlyphHeightRatio);
    const int usable = static_cast<int>(mHorizontalSpacing * static_cast<float>(w));
    const int x0 = static_cast<int>((1.0f - mHorizontalSpacing) * static_cast<float>(w) * 0.5f);
    const int y = (h - gh) / 2;
    g.setColour(juce::Colours::white);
    auto widthOf = [gh](const juce::Image& image)
    {
        return image.getHeight() > 0
                   ? static_cast<int>(static_cast<long long>(gh) * image.getWidth() / image.getHeight())
                   : 0;
    };
    for (int index = 0; index < static_cast<int>(glyphs.frames.size()); ++index)
    {
        const juce::Image frame = GetImageFromStrip(kImage, glyphs.frames[static_cast<std::size_t>(index)]);
        if (!frame.isValid())
            continue;
        const int gw = widthOf(frame);
        // The slots spread over the usable width; a single one sits in its middle.
        const int x = n > 1 ? x0 + ((usable - gw) * index) / (n - 1) : x0 + (usable - gw) / 2;
        g.drawImage(frame, juce::Rectangle<int>(x, y, gw, gh).toFloat(),
                    juce::RectanglePlacement::stretchToFit);
    }
    if (glyphs.pointSlot < 0)
        return;
    const juce::Image pointImage = GetImageFromStrip(kImage, static_cast<int>(mPointFrame));
    if (!pointImage.isValid())
        return;
    const int gw = widthOf(pointImage);
    const int x = (glyphs.pointSlot * usable) / n - gw / 2 + x0;
    g.drawImage(pointImage, juce::Rectangle<int>(x, y, gw, gh).toFloat(),
                juce::RectanglePlacement::stretchToFit);
}

} // namespace Quenmar::JuceQuenmarLib
