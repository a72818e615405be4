#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IResolutionSwitcher.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/buttons/IWindowResizer.h"

namespace Quenmar::JuceQuenmarLib
{

/// The size limits of a corner drag, with an optional fixed aspect ratio.
struct SizeLimits
{
    static constexpr int kNoLimit = 0x3fffffff;

    int mMinWidth = 0;
    int mMaxWidth = kNoLimit;
    int mMinHeight = 0;
    int mMaxHeight = kNoLimit;
    double mAspectRatio = 0.0;

    /// Clamps the rectangle's size into the limits, then keeps the aspect
    /// ratio (the side that moved less follows); x and y stay.
    void Constrain(juce::Rectangle<int>& r, const juce::Rectangle<int>& old) const;
    /// A limit in unscaled pixels times a scale; the "no limit" value stays "no limit".
    static int Scaled(int limit, float scale);
};

/// The lowest bottom edge of the displays' user areas minus the screen y.
int AvailableHeightBelow(int screenY);

/// A handle that keeps to its parent's bottom-right corner as the parent is
/// resized, and whose drag resizes the parent within limits.
class CornerHandle : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    using Node = rapidxml::xml_node<>;

    explicit CornerHandle(const std::string& name);
    ~CornerHandle() override;

    const SizeLimits& GetLimits() const { return mLimits; }

    /// Starts following the parent's size.
    void UpdateAfterChildrenLoading() override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;

protected:
    DeclarativeUI::SmartComponent* SmartParent() const;

    SizeLimits mLimits;
};

/// Rescales the whole GUI from its parent's bottom-right corner: the drag
/// resizes the parent with its aspect ratio between the minimum scale and
/// scale 1 (and the screen), the release switches to the declared
/// resolution nearest to the reached width.
class ScaleCornerComponent : public CornerHandle, public DeclarativeUI::IResolutionSwitcher
{
public:
    explicit ScaleCornerComponent(const std::string& name);
    static std::unique_ptr<ScaleCornerComponent> Create(const Node& node, const std::string& name,
                                                        DeclarativeUI::SShared& shared);

    /// The first resolution nearest to target (width / base width); earlier wins a tie.
    static std::size_t ChooseResolution(const std::vector<int>& widths, float baseWidth, float target);

    void SetResolutions(Resolutions resolutions) override { mResolutions = std::move(resolutions); }
    void SetResizerNames(std::vector<std::string> names) { mResizerNames = std::move(names); }
    void SetMinScale(float scale) { mMinScale = scale; }
    float GetBaseWidth() const { return mBaseWidth; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    /// Also finds the named window resizers and takes the parent's width as the base.
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;

private:
    juce::Rectangle<float> mStartBounds;
    float mBaseWidth = 0.0f;
    float mMinScale = 0.25f;
    Resolutions mResolutions;
    std::vector<IWindowResizer*> mResizers;
    std::vector<std::string> mResizerNames;
};

/// Resizes its parent from the bottom-right corner within pixel limits:
/// both ways with a fixed ratio ("uniform"), only the height ("vertical"),
/// only the width ("horizontal"), or both ways freely.
class ResizableCornerComponent : public CornerHandle
{
public:
    using CornerHandle::CornerHandle;
    static std::unique_ptr<ResizableCornerComponent> Create(const Node& node, const std::string& name,
                                                            DeclarativeUI::SShared& shared);

    void SetMode(const std::string& mode);
    void SetMinimumSize(int width, int height, int maxHeight);
    const std::string& GetAttachedComponentName() const { return mAttachedComponentName; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& g) override;

private:
    std::string mAttachedComponentName;
    bool mUniform = false;
    bool mVerticalOnly = false;
    bool mHorizontalOnly = false;
    int mMinWidth = 0;
    int mMinHeight = 0;
    int mMaxHeight = SizeLimits::kNoLimit;
    juce::Rectangle<int> mStartBounds;
};

} // namespace Quenmar::JuceQuenmarLib
