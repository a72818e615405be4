#include "widgets/sliders/views/ImageSlider.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "math/ArithmeticExpression.h"
#include "error/CException.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kImage = "image";
constexpr const char* kHoverImage = "hover-image";
constexpr const char* kMarkerImage = "marker-image";

bool IsSet(juce::Colour colour)
{
    return colour.getAlpha() != 0;
}

void DrawTinted(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour(colour);
    g.drawImage(image, area, juce::RectanglePlacement::stretchToFit, true);
}

} // namespace

ImageSlider::ImageSlider(const std::string& name, const ISliderAttribute& settings,
                         DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& paramIds)
    : ISlider(name, settings, generator, paramIds)
{
}

int ImageSlider::CountFromFileName(const std::string& path, const std::string& attribute,
                                   const std::string& name)
{
    const std::string stem =
        path.substr(0, path.rfind('.') == std::string::npos ? path.size() : path.rfind('.'));
    const std::size_t underscore = stem.rfind('_');
    if (underscore != std::string::npos && underscore + 1 < stem.size())
    {
        const char first = stem[underscore + 1];
        if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+')
            return std::stoi(stem.substr(underscore + 1));
    }
    QUENMAR_THROW((name.empty() ? std::string() : name + ": ") + "Attribute (" + attribute +
                  ") required not defined");
}

void ImageSlider::SetImageMappingTable(const std::string& text, const DeclarativeUI::SShared& shared,
                                       const std::string& name)
{
    std::vector<float> values;
    juce::StringArray parts;
    parts.addTokens(juce::String(text), ",", "");
    parts.removeEmptyStrings();
    for (const juce::String& part : parts)
        values.push_back(static_cast<float>(
            ArithmeticExpression::Evaluate(part.toStdString(), shared.GetDoubleConstants())));
    const bool empty = values.empty();
    const float first = empty ? 0.0f : values.front();
    const float last = empty ? 0.0f : values.back();
    try
    {
        mImageMapping = std::make_unique<MappingTools::TablePotardMapping>(std::move(values));
    }
    catch (const std::invalid_argument&)
    {
        QUENMAR_THROW(empty ? "TablePotardMapping: empty table."
                            : "TablePotardMapping: table is not striclty increasing.");
    }
    if (first < 0.0f || last > 1.0f)
        QUENMAR_THROW(
            std::string(
                "Can't read attribute image-mapping-table (must be bounded between 0 and 1) for slider ") +
            name);
}

void ImageSlider::SetViewAttributes(const rapidxml::xml_node<>& element, const DeclarativeUI::SShared& shared)
{
    const FeatureXml read(element, shared);
    const std::string name = GetTitle();
    const std::string path = XMLUtils::GetRequiredAttribute(shared, kImage, &element, read.mStyle, name);
    mImageNb = read.Int("image-nb", -1);
    if (mImageNb == -1)
        mImageNb = CountFromFileName(path, "image-nb", name);
    if (!SetImagePathAndLoad(kImage, path))
        QUENMAR_THROW("Can't find image strip " + path + " for slider " + name);
    SizeFromImage(kImage);
    const std::string hover = read.Text(kHoverImage);
    mHasHoverImage = !hover.empty();
    if (mHasHoverImage && !SetImagePathAndLoad(kHoverImage, hover))
        QUENMAR_THROW("Can't find (hover) image strip " + hover + " for slider " + name);
    const std::string marker = read.Text(kMarkerImage);
    if (!marker.empty())
    {
        mMarkerImageNb = read.Int("marker-image-nb", -1);
        if (mMarkerImageNb == -1)
            mMarkerImageNb = CountFromFileName(marker, "marker-image-nb", name);
        if (!SetImagePathAndLoad(kMarkerImage, marker))
            QUENMAR_THROW("Can't find marker image strip " + marker + " for slider " + name);
        mMarkerX = read.Int("marker-x", 0);
        mMarkerY = read.Int("marker-y", 0);
        int w = 0;
        int h = 0;
        GetImageFrameSize(kMarkerImage, 1, w, h);
        mMarkerW = read.Int("marker-w", w);
        mMarkerH = read.Int("marker-h", h);
    }
    const std::string table = read.Text("image-mapping-table");
    if (!table.empty())
        SetImageMappingTable(table, shared, name);
}

void ImageSlider::SizeFromImage(const std::string& key)
{
    int width = 0;
    int height = 0;
    const bool found =
        mImageNb < 2 ? GetImageSize(key, width, height) : GetImageFrameSize(key, 1, width, height);
    if (!found)
        return;
    setBounds(getX(), getY(), getWidth() <= 0 ? width : getWidth(), getHeight() <= 0 ? height : getHeight());
}

int ImageSlider::ComputeFrameIndex(float value) const
{
    const int n = mImageNb;
    if (n < 1)
        return 1;
    const float position = mImageMapping != nullptr ? mImageMapping->Map(value) : value;
    const int frame = static_cast<int>(static_cast<float>(n) * position);
    return std::min(std::max(frame, 0), n - 1) + 1;
}

void ImageSlider::UpdateFrame(bool repaintAlways)
{
    if (mImageNb == 0)
    {
        mCurrentFrame = 1;
        repaint();
        return;
    }
    const int frame = ComputeFrameIndex(GetDisplayedValue(GetMainParamId()));
    if (frame != mCurrentFrame && frame != 0)
    {
        mCurrentFrame = frame;
        repaint();
    }
    else if (repaintAlways)
        repaint();
}

void ImageSlider::UpdateViewFromModel(int paramId)
{
    ISlider::UpdateViewFromModel(paramId);
    if (paramId == GetMainParamId() && GetEntryCount() > 0)
        UpdateFrame(false);
}

void ImageSlider::SetMainParam(int index)
{
    ISlider::SetMainParam(index);
    UpdateFrame(false);
}

juce::Colour ImageSlider::OverlayColour()
{
    if (IsDisabled() && !GetReactToMouseWhenDisabled())
        return juce::Colour(kUnsetColour);
    return GetLearnOverlayColour(GetMainParamId());
}

void ImageSlider::DrawImageLayers(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                                  juce::Colour overlay)
{
    g.drawImage(image, area, juce::RectanglePlacement::stretchToFit, false);
    if (IsSet(overlay))
        DrawTinted(g, image, area, overlay);
    const juce::Colour hover = GetHoverDrawable().GetBackground().GetColour();
    if (!IsDisabled() && isMouseOver(false) && IsSet(hover))
        DrawTinted(g, image, area, hover);
    const juce::Colour foreground = GetOverlay().GetColour();
    if (IsSet(foreground))
        DrawTinted(g, image, area, foreground);
    if (IsDisabled() && IsSet(mDisableColour))
        DrawTinted(g, image, area, mDisableColour);
}

void ImageSlider::PaintBackground(juce::Graphics& g)
{
    if (mImageNb <= 0)
        return;
    g.setColour(juce::Colours::white);
    const char* key = mHasHoverImage && mPointerInside ? kHoverImage : kImage;
    const juce::Image frame = GetImageFromStrip(key, mCurrentFrame);
    if (!frame.isValid())
        return;
    DrawImageLayers(g, frame, getLocalBounds().toFloat(), OverlayColour());
}

juce::Rectangle<int> ImageSlider::MarkerBounds() const
{
    const float r =
        mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
    return {static_cast<int>(static_cast<float>(mMarkerX) * r),
            static_cast<int>(static_cast<float>(mMarkerY) * r),
            static_cast<int>(static_cast<float>(mMarkerW) * r),
            static_cast<int>(static_cast<float>(mMarkerH) * r)};
}

void ImageSlider::PaintMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour base,
                              int /*paramId*/)
{
    if (mMarkerImageNb < 1)
        return;
    g.setColour(colour);
    const int frame = std::min(std::max(static_cast<int>(static_cast<float>(mMarkerImageNb) * value), 0),
                               mMarkerImageNb - 1) +
                      1;
    const juce::Image image = GetImageFromStrip(kMarkerImage, frame);
    if (!image.isValid())
        return;
    DrawImageLayers(g, image, MarkerBounds().toFloat(), base);
}

void ImageSlider::RepaintValueRange(float /*a*/, float /*b*/)
{
    repaint(MarkerBounds());
}

void ImageSlider::mouseEnter(const juce::MouseEvent& event)
{
    mPointerInside = true;
    ISlider::mouseEnter(event);
}

void ImageSlider::mouseExit(const juce::MouseEvent& event)
{
    mPointerInside = false;
    ISlider::mouseExit(event);
}

bool ImageSlider::hitTest(int x, int y)
{
    if (!juce::Component::hitTest(x, y))
        return false;
    if (mAlphaHitTestOff)
        return true;
    const juce::Image frame = GetImageFromStrip(kImage, mCurrentFrame);
    if (!frame.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return true;
    const double ix = static_cast<double>(frame.getWidth()) / getWidth() * x;
    const double iy = static_cast<double>(frame.getHeight()) / getHeight() * y;
    if (ix < 0.0 || iy < 0.0 || ix >= frame.getWidth() || iy >= frame.getHeight())
        return false;
    return frame.getPixelAt(static_cast<int>(ix), static_cast<int>(iy)).getAlpha() > kHitAlpha;
}

const AttributeTable& ImageSlider::GetImageSliderTable()
{
    static const AttributeTable table = []
    {
        using S = ImageSlider;
        AttributeTable built(kViewKey, ISlider::GetSliderTable());
        AddMemberAttribute(built, "image-nb", &S::mImageNb, 1);
        AddMemberAttribute(built, "marker-image-nb", &S::mMarkerImageNb, 0);
        AddMemberAttribute(built, "marker-x", &S::mMarkerX, 0);
        AddMemberAttribute(built, "marker-y", &S::mMarkerY, 0);
        AddMemberAttribute(built, "marker-w", &S::mMarkerW, 0);
        AddMemberAttribute(built, "marker-h", &S::mMarkerH, 0);
        return built;
    }();
    return table;
}

} // namespace Quenmar::JuceQuenmarLib
