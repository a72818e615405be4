#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/TagRows.h"
#include "DeclarativeUI/SmartComponent.h"
#include "graphics/StateColours.h"
#include "widgets/samplememory/MultiSampleMemory.h"
#include "widgets/samples/SampleColumns.h"

namespace Quenmar::JuceQuenmarLib
{

/// Draws the sample one slot of a multi-sample memory holds: reduced to one
/// minimum and maximum per pixel column (interpolated when zoomed in below a
/// frame per column), following a zoom window and announcing the sample's
/// length. The concrete viewers draw the columns.
class ISampleViewer : public DeclarativeUI::SmartComponent, public MultiSampleMemory::Listener
{
public:
    ISampleViewer(const std::string& name, MultiSampleMemory* memory, std::int64_t slot);
    ~ISampleViewer() override;

    /// Slot "NewZoom".
    void NewZoom(double length, double start);
    /// Slot "ListenSlot".
    void ListenSlot(int slot);
    /// Slot "SetCurveColor": the normal curve colour as hexadecimal ARGB
    /// (ColourFromHexString: a bad text gives its unset colour).
    void SetCurveColor(const std::string& text);
    /// The memory ("memory-index"; null when none has it) and the listened
    /// slot ("listen-slot"; every slot without it) that a viewer's node names.
    static std::pair<MultiSampleMemory*, std::int64_t>
    SourceOf(const DeclarativeUI::ComponentCreation& creation);
    /// "curve-color" (white when absent) and its "hover-" and "disable-"
    /// forms, from the node or its style; the viewer's state chooses between
    /// them from then on.
    void ReadCurveColours(const DeclarativeUI::ComponentCreation& creation);
    /// The colour for the viewer's state (disabled, hovered, normal); the
    /// drawables' default colour before the colours were read.
    juce::Colour GetCurrentCurveColour() const;

    void SampleSlotChanged(std::size_t slot) override;
    void SampleMemoryDestroyed() override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void RenderInOpenGL() override;

    /// Recomputes the columns when marked.
    void UpdateColumns();
    const std::vector<SampleColumn>& GetColumns(int channel) const { return channel == 0 ? mFirst : mSecond; }
    MultiSampleMemory* GetMemory() const { return mMemory; }

    boost::signals2::signal<void(double, double)> mZoomChanged;
    boost::signals2::signal<void(double)> mLengthChanged;
    boost::signals2::signal<void(int)> mSampleLength;
    boost::signals2::signal<void(double, double)> mSampleLengthAndSR;

protected:
    virtual void BuildShapes() = 0;
    virtual void DrawShapes() = 0;
    /// Left and top margins for a size.
    virtual void GetMargins(float width, float height, float& left, float& top) const;
    const SampleSlotData* ListenedSample() const;

    float mLeft = 0.0f;
    float mTop = 0.0f;
    float mDrawWidth = 0.0f;
    float mDrawHeight = 0.0f;
    std::vector<SampleColumn> mFirst;
    std::vector<SampleColumn> mSecond;

private:
    double mZoomStart = 0.0;
    double mZoomEnd = 1.0;
    bool mRecompute = true;
    StateColours mCurveColours{juce::Colour(0xFFFFFFFFu), {}, false, {}, false, nullptr};
};

/// "sampleviewer": a filled envelope per channel.
class SampleViewer : public ISampleViewer
{
public:
    static constexpr float kTopMarginShare = 0.05f;
    static constexpr float kMinimumThickness = 4.0f;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const DeclarativeUI::ComponentCreation& creation);
    using ISampleViewer::ISampleViewer;

    const std::vector<juce::Point<float>>& GetPolygon(int channel) const
    {
        return mPolygons[channel == 0 ? 0 : 1];
    }

protected:
    void BuildShapes() override;
    void DrawShapes() override;
    void GetMargins(float width, float height, float& left, float& top) const override;

private:
    std::vector<juce::Point<float>> mPolygons[2];
};

} // namespace Quenmar::JuceQuenmarLib
