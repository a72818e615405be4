#pragma once

#include <memory>
#include <string>
#include <vector>

#include "widgets/meters/IVuMeter.h"

namespace Quenmar::JuceQuenmarLib
{

/// The level meter drawn with bitmaps ("imagevumeter"): one foreground image
/// revealed in proportion to the level, or an image strip whose frames show
/// the level in steps, with a peak image or a strip of peak segments.
/// Message thread only.
class ImageVuMeter : public IVuMeter
{
public:
    static constexpr const char* kForegroundKey = "fg-image";
    static constexpr const char* kPeakKey = "peak-image";

    /// One frame of a peak strip: its place and size as shares of the bar's length.
    struct PeakSegment
    {
        juce::Image image;
        float start = 0.0f;
        float size = 0.0f;
    };

    ImageVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 int paramId);

    /// The peak image's path when none is given: a strip's last frame (the count
    /// before the extension), else the level's own image.
    static std::string DefaultPeakPath(const std::string& foreground, int count);
    /// The 1-based frame of a level with n frames.
    static int FrameOf(float value, int count);
    /// The 0-based peak segment of a peak with n frames (-1: none).
    static int PeakIndexOf(float value, int count);
    /// Places and sizes of the peak segments from the frames' lengths (frame 1 first) and the overlap.
    static std::vector<PeakSegment> LayOutPeakSegments(const std::vector<juce::Image>& frames,
                                                       const std::vector<int>& lengths, int overlap);

    /// Registers the level image (a strip when count > 1) and the peak image
    /// under the meter's image names; a peak strip gives the segments. Returns
    /// the build error's text for a missing image, empty when all were found.
    static std::string RegisterImages(DeclarativeUI::SmartComponent& meter, const std::string& foreground,
                                      int count, const std::string& peakPath, int overlap, bool vertical,
                                      std::vector<PeakSegment>& segments);
    /// The segments of the meter's peak strip, frames 1 .. count - 1.
    static std::vector<PeakSegment> ReadPeakSegments(const DeclarativeUI::SmartComponent& meter, int count,
                                                     int overlap, bool vertical);
    /// Where a segment is drawn in a meter of that size.
    static juce::Rectangle<int> SegmentBounds(const PeakSegment& segment, int width, int height,
                                              bool vertical);

    /// The level's rectangle in a meter of that size (the whole meter for a strip).
    static juce::Rectangle<int> LevelBoundsOf(int width, int height, float displayed, int count,
                                              bool vertical, bool invert);
    /// The peak's rectangle without segments; empty when the level covers it.
    static juce::Rectangle<int> PeakBoundsOf(int width, int height, float peak, int count, int frame,
                                             int peakIndex, float cursorFraction, bool vertical);
    /// Draws the part of the image that matches the target's place in the component.
    static void DrawPart(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> target,
                         juce::Rectangle<int> component, bool atLeastOne);
    /// Draws the peak's segment when the level does not cover it; false when none is drawn.
    static bool DrawPeakSegment(juce::Graphics& g, const std::vector<PeakSegment>& segments, int peakIndex,
                                int frame, juce::Rectangle<int> component, bool vertical);

    void SetViewAttributes(const Node& node, DeclarativeUI::SShared& shared) override;
    bool NeedsRepaint(float oldValue, float newValue, bool isPeak) const override;
    void OnValueChanged() override;
    void OnPeakChanged() override;
    void PaintBackground(juce::Graphics& g) override;

    void LoadImages(const std::string& foreground, int count, const std::string& peak, int overlap);

    int GetImageCount() const { return mImageCount; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetPeakIndex() const { return mPeakIndex; }
    const std::vector<PeakSegment>& GetPeakSegments() const { return mPeakSegments; }
    /// The rectangle of the level's image in component coordinates.
    juce::Rectangle<int> GetLevelBounds() const;
    /// The rectangle of the peak image (without segments); empty when none is drawn.
    juce::Rectangle<int> GetPeakBounds() const;

private:
    int mImageCount = 0;
    int mCurrentFrame = 1;
    std::vector<PeakSegment> mPeakSegments;
    int mPeakIndex = -1;
};

} // namespace Quenmar::JuceQuenmarLib
