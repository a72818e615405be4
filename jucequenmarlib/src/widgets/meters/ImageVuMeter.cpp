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

/// Where a missing image's error says it comes from.
constexpr const char* kSource = "widgets/VuMeterViews";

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

std::string ImageVuMeter::RegisterImages(SmartComponent& meter, const std::string& foreground, int count,
                                         const std::string& peakPath, int overlap, bool vertical,
                                         std::vector<PeakSegment>& segments)
{
    // A strip may be an atlas or numbered frames only: the image manager finds either.
    const bool strip = count > 1;
    const std::string owner = " for vumeter " + meter.GetTitle();
    if (!foreground.empty() && !(strip ? meter.SetImagePathAndLoad(kForegroundKey, foreground)
                                       : meter.SetImagePath(kForegroundKey, foreground, 1)))
        return (strip ? "Can't find image strip " : "Can't find image ") + foreground + owner;
    if (peakPath.empty())
        return {};
    if (meter.SetImagePath(kPeakKey, peakPath, 0))
    {
        segments.clear();
        return {};
    }
    if (!strip || !meter.SetImagePathAndLoad(kPeakKey, peakPath))
        return "Can't find image " + peakPath + owner;
    segments = ReadPeakSegments(meter, count, overlap, vertical);
    return {};
}

std::vector<ImageVuMeter::PeakSegment> ImageVuMeter::ReadPeakSegments(const SmartComponent& meter, int count,
                                                                      int overlap, bool vertical)
{
    // The strip's frames 1 .. n - 1; a missing frame takes no length.
    std::vector<juce::Image> frames;
    std::vector<int> lengths;
    for (int k = 1; k < count; ++k)
    {
        frames.push_back(meter.GetImageFromStrip(kPeakKey, k));
        const juce::Image& frame = frames.back();
        lengths.push_back(!frame.isValid() ? 0 : (vertical ? frame.getHeight() : frame.getWidth()));
    }
    return LayOutPeakSegments(frames, lengths, overlap);
}

juce::Rectangle<int> ImageVuMeter::SegmentBounds(const PeakSegment& segment, int width, int height,
                                                 bool vertical)
{
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    return vertical ? juce::Rectangle<int>(0, static_cast<int>(h * segment.start), width,
                                           static_cast<int>(std::ceil(h * segment.size)))
                    : juce::Rectangle<int>(static_cast<int>(w * segment.start), 0,
                                           static_cast<int>(std::ceil(w * segment.size)), height);
}

void ImageVuMeter::LoadImages(const std::string& foreground, int count, const std::string& peak, int overlap)
{
    mImageCount = count;
    const std::string error =
        RegisterImages(*this, foreground, count, peak.empty() ? DefaultPeakPath(foreground, count) : peak,
                       overlap, IsVertical(), mPeakSegments);
    if (!error.empty())
        throw CException(error, kSource, __LINE__);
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

juce::Rectangle<int> ImageVuMeter::LevelBoundsOf(int width, int height, float displayed, int count,
                                                 bool vertical, bool invert)
{
    if (count > 1)
        return {0, 0, width, height};
    const float v = juce::jlimit(0.0f, 1.0f, displayed);
    if (vertical)
    {
        const int barHeight = static_cast<int>(static_cast<float>(height) * v);
        return {0, invert ? 0 : height - barHeight, width, barHeight};
    }
    const int barWidth = static_cast<int>(static_cast<float>(width) * v);
    return {invert ? width - barWidth : 0, 0, barWidth, height};
}

juce::Rectangle<int> ImageVuMeter::PeakBoundsOf(int width, int height, float peak, int count, int frame,
                                                int peakIndex, float cursorFraction, bool vertical)
{
    const float p = juce::jlimit(0.0f, 1.0f, peak);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const int k = peakIndex;
    if (count < 2)
    {
        if (vertical)
            return {0, static_cast<int>((1.0f - p) * h), width, static_cast<int>(h * cursorFraction)};
        const float c = w * cursorFraction;
        return {static_cast<int>(w * p - c), 0, static_cast<int>(c), height};
    }
    if (frame >= k + 2 || k < 0)
        return {};
    const float f = 1.0f / static_cast<float>(count - 1);
    if (vertical)
        return {0, static_cast<int>(std::ceil((1.0f - static_cast<float>(k + 1) * f) * h)), width,
                static_cast<int>(std::ceil(f * h))};
    return {static_cast<int>(std::ceil(static_cast<float>(k + 1) * f * w)), 0,
            static_cast<int>(std::ceil(w * f)), height};
}

juce::Rectangle<int> ImageVuMeter::GetLevelBounds() const
{
    return LevelBoundsOf(getWidth(), getHeight(), GetDisplayedValue(), mImageCount, IsVertical(),
                         IsInverted());
}

juce::Rectangle<int> ImageVuMeter::GetPeakBounds() const
{
    if (!IsShowingPeak() || juce::jlimit(0.0f, 1.0f, GetPeakValue()) <= GetDisplayedValue())
        return {};
    return PeakBoundsOf(getWidth(), getHeight(), GetPeakValue(), mImageCount, mCurrentFrame, mPeakIndex,
                        GetPeakCursorFraction(), IsVertical());
}

void ImageVuMeter::DrawPart(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> target,
                            juce::Rectangle<int> component, bool atLeastOne)
{
    const int w = std::max(component.getWidth(), 1);
    const int h = std::max(component.getHeight(), 1);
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

bool ImageVuMeter::DrawPeakSegment(juce::Graphics& g, const std::vector<PeakSegment>& segments, int peakIndex,
                                   int frame, juce::Rectangle<int> component, bool vertical)
{
    const int k = peakIndex;
    if (k < 0 || frame >= k + 2 || k >= static_cast<int>(segments.size()))
        return false;
    const PeakSegment& segment = segments[static_cast<std::size_t>(k)];
    g.drawImage(segment.image,
                SegmentBounds(segment, component.getWidth(), component.getHeight(), vertical).toFloat());
    return true;
}

void ImageVuMeter::PaintBackground(juce::Graphics& g)
{
    const juce::Image level =
        mImageCount < 2 ? GetImage(kForegroundKey) : GetImageFromStrip(kForegroundKey, mCurrentFrame);
    if (level.isValid())
    {
        SmartComponent::PaintBackground(g);
        DrawPart(g, level, GetLevelBounds(), getLocalBounds(), false);
    }
    const float p = juce::jlimit(0.0f, 1.0f, GetPeakValue());
    if (!IsShowingPeak() || p <= GetDisplayedValue())
        return;
    if (!mPeakSegments.empty())
    {
        DrawPeakSegment(g, mPeakSegments, mPeakIndex, mCurrentFrame, getLocalBounds(), IsVertical());
        return;
    }
    const juce::Rectangle<int> peak = GetPeakBounds();
    const juce::Image peakImage = GetImage(kPeakKey);
    if (!peak.isEmpty() && peakImage.isValid())
        DrawPart(g, peakImage, peak, getLocalBounds(), true);
}

} // namespace Quenmar::JuceQuenmarLib
