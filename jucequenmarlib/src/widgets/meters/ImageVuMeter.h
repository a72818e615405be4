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
    void DrawPart(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> target, bool atLeastOne);

    int mImageCount = 0;
    int mCurrentFrame = 1;
    std::vector<PeakSegment> mPeakSegments;
    int mPeakIndex = -1;
};

} // namespace Quenmar::JuceQuenmarLib
