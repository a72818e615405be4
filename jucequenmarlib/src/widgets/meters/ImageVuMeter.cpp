#include "widgets/meters/ImageVuMeter.h"

#include <cmath>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

std::string WithCountBeforeExtension(const std::string& path, int count)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + std::to_string(count);
    return path.substr(0, dot) + std::to_string(count) + path.substr(dot);
}

} // namespace

ImageVuMeter::ImageVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           int paramId)
    : IVuMeter(name, generator, paramId)
{
}

std::string ImageVuMeter::DefaultPeakPath(const std::string& foreground, int count)
{
    return count > 1 ? WithCountBeforeExtension(foreground, count) : foreground;
}

int ImageVuMeter::FrameOf(float value, int count)
{
    return std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1) + 1;
}

int ImageVuMeter::PeakIndexOf(float value, int count)
{
    if (count <= 0)
        return -1;
    return std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1) - 1;
}

void ImageVuMeter::SetViewAttributes(const Node& node, DeclarativeUI::SShared& shared)
{
    IVuMeter::SetViewAttributes(node, shared);
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const auto& numbers = shared.GetDoubleConstants();
    const int count = XMLUtils::GetAttributeWithMax<int>("image-nb", &node, style, numbers, 0,
                                                         std::numeric_limits<int>::max());
    const std::string foreground =
        shared.ResolveConstants(XMLUtils::GetStringAttribute(kForegroundKey, &node, style, ""));
    const int overlap = XMLUtils::GetAttributeWithMax<int>("peak-image-overlap", &node, style, numbers, 0,
                                                           std::numeric_limits<int>::max());
    const std::string peak =
        shared.ResolveConstants(XMLUtils::GetStringAttribute(kPeakKey, &node, style, ""));
    LoadImages(foreground, count, peak, overlap);
    SetShowPeak(GetPeakHoldTicks() > 0);
}

std::vector<ImageVuMeter::PeakSegment>
ImageVuMeter::LayOutPeakSegments(const std::vector<juce::Image>& frames, const std::vector<int>& lengths,
                                 int overlap)
{
    const std::size_t count = lengths.size();
    std::vector<PeakSegment> segments(count);
    float sum = 0.0f;
    // From the last frame down: the highest segment starts the bar.
    for (std::size_t k = count; k >= 1; --k)
    {
        PeakSegment& segment = segments[k - 1];
        segment.image = k - 1 < frames.size() ? frames[k - 1] : juce::Image();
        segment.size = static_cast<float>(lengths[k - 1]);
        segment.start = sum;
        sum += segment.size - (k == 1 ? 0.0f : static_cast<float>(overlap));
    }
    if (sum > 0.0f)
        for (PeakSegment& segment : segments)
        {
            segment.start /= sum;
            segment.size /= sum;
        }
    return segments;
}

void ImageVuMeter::LoadImages(const std::string& foreground, int count, const std::string& peak, int overlap)
{
    mImageCount = count;
    // A strip may be an atlas or numbered frames only: the image manager finds either.
    const bool strip = count > 1;
    if (!foreground.empty() && !(strip ? SetImagePathAndLoad(kForegroundKey, foreground)
                                       : SetImagePath(kForegroundKey, foreground, 1)))
        QUENMAR_THROW((strip ? "Can't find image strip " : "Can't find image ") + foreground +
                      " for vumeter " + GetTitle());
    std::string peakPath = peak;
    if (peakPath.empty())
        peakPath = DefaultPeakPath(foreground, count);
    if (peakPath.empty())
        return;
    if (SetImagePath(kPeakKey, peakPath, 0))
    {
        mPeakSegments.clear();
        return;
    }
    if (!strip || !SetImagePathAndLoad(kPeakKey, peakPath))
        QUENMAR_THROW("Can't find image " + peakPath + " for vumeter " + GetTitle());
    // The strip's frames 1 .. n - 1; a missing frame takes no length.
    std::vector<juce::Image> frames;
    std::vector<int> lengths;
    for (int k = 1; k < count; ++k)
    {
        frames.push_back(GetImageFromStrip(kPeakKey, k));
        const juce::Image& frame = frames.back();
        lengths.push_back(!frame.isValid() ? 0 : (IsVertical() ? frame.getHeight() : frame.getWidth()));
    }
    mPeakSegments = LayOutPeakSegments(frames, lengths, overlap);
}

bool ImageVuMeter::NeedsRepaint(float oldValue, float newValue, bool isPeak) const
{
    if (mImageCount < 2)
        return std::abs(oldValue - newValue) > kEpsilon;
    if (isPeak)
        return PeakIndexOf(newValue, mImageCount) != PeakIndexOf(oldValue, mImageCount);
    return FrameOf(newValue, mImageCount) != FrameOf(oldValue, mImageCount);
}

void ImageVuMeter::OnValueChanged()
{
    if (mImageCount >= 2)
        mCurrentFrame = FrameOf(GetDisplayedValue(), mImageCount);
}

void ImageVuMeter::OnPeakChanged()
{
    if (mImageCount >= 2)
        mPeakIndex = PeakIndexOf(GetPeakValue(), mImageCount);
}

juce::Rectangle<int> ImageVuMeter::GetLevelBounds() const
{
    const int w = getWidth();
    const int h = getHeight();
    if (mImageCount > 1)
        return getLocalBounds();
    const float v = juce::jlimit(0.0f, 1.0f, GetDisplayedValue());
    if (IsVertical())
    {
        const int barHeight = static_cast<int>(static_cast<float>(h) * v);
        return {0, IsInverted() ? 0 : h - barHeight, w, barHeight};
    }
    const int barWidth = static_cast<int>(static_cast<float>(w) * v);
    return {IsInverted() ? w - barWidth : 0, 0, barWidth, h};
}

juce::Rectangle<int> ImageVuMeter::GetPeakBounds() const
{
    const float p = juce::jlimit(0.0f, 1.0f, GetPeakValue());
    if (!IsShowingPeak() || p <= GetDisplayedValue())
        return {};
    const int w = getWidth();
    const int h = getHeight();
    const int n = mImageCount;
    const int k = mPeakIndex;
    if (n < 2)
    {
        if (IsVertical())
            return {0, static_cast<int>((1.0f - p) * static_cast<float>(h)), w,
                    static_cast<int>(static_cast<float>(h) * GetPeakCursorFraction())};
        const float c = static_cast<float>(w) * GetPeakCursorFraction();
        return {static_cast<int>(static_cast<float>(w) * p - c), 0, static_cast<int>(c), h};
    }
    if (mCurrentFrame >= k + 2 || k < 0)
        return {};
    const float f = 1.0f / static_cast<float>(n - 1);
    if (IsVertical())
        return {0,
                static_cast<int>(std::ceil((1.0f - static_cast<float>(k + 1) * f) * static_cast<float>(h))),
                w, static_cast<int>(std::ceil(f * static_cast<float>(h)))};
    return {static_cast<int>(std::ceil(static_cast<float>(k + 1) * f * static_cast<float>(w))), 0,
            static_cast<int>(std::ceil(static_cast<float>(w) * f)), h};
}

void ImageVuMeter::DrawPart(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> target,
                            bool atLeastOne)
{
    const int w = std::max(getWidth(), 1);
    const int h = std::max(getHeight(), 1);
    const int iw = image.getWidth();
    const int ih = image.getHeight();
    int sw = target.getWidth() * iw / w;
    int sh = target.getHeight() * ih / h;
    if (atLeastOne)
    {
        sw = std::max(sw, 1);
        sh = std::max(sh, 1);
    }
    g.drawImage(image, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                target.getX() * iw / w, target.getY() * ih / h, sw, sh);
}

void ImageVuMeter::PaintBackground(juce::Graphics& g)
{
    const juce::Image level =
        mImageCount < 2 ? GetImage(kForegroundKey) : GetImageFromStrip(kForegroundKey, mCurrentFrame);
    if (level.isValid())
    {
        SmartComponent::PaintBackground(g);
        DrawPart(g, level, GetLevelBounds(), false);
    }
    const float p = juce::jlimit(0.0f, 1.0f, GetPeakValue());
    if (!IsShowingPeak() || p <= GetDisplayedValue())
        return;
    if (!mPeakSegments.empty())
    {
        const int k = mPeakIndex;
        if (k < 0 || mCurrentFrame >= k + 2 || k >= static_cast<int>(mPeakSegments.size()))
            return;
        const PeakSegment& segment = mPeakSegments[static_cast<std::size_t>(k)];
        const auto w = static_cast<float>(getWidth());
        const auto h = static_cast<float>(getHeight());
        const juce::Rectangle<int> target =
            IsVertical() ? juce::Rectangle<int>(0, static_cast<int>(h * segment.start), getWidth(),
                                                static_cast<int>(std::ceil(h * segment.size)))
                         : juce::Rectangle<int>(static_cast<int>(w * segment.start), 0,
                                                static_cast<int>(std::ceil(w * segment.size)), getHeight());
        g.drawImage(segment.image, target.toFloat());
        return;
    }
    const juce::Rectangle<int> peak = GetPeakBounds();
    const juce::Image peakImage = GetImage(kPeakKey);
    if (!peak.isEmpty() && peakImage.isValid())
        DrawPart(g, peakImage, peak, true);
}

} // namespace Quenmar::JuceQuenmarLib
