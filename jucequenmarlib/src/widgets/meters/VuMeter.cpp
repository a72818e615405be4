#include "widgets/meters/VuMeter.h"

#include <cmath>
#include <limits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "math/mapping/RangedPotardMapping.h"
#include "widgets/meters/IVuMeter.h"
#include "widgets/meters/ImageVuMeter.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kAtlasExtension = ".astr";
/// Where a missing image's error says it comes from.
constexpr const char* kSource = "widgets/VuMeter";
} // namespace

VuMeter::VuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 int paramId, const Settings& settings)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), mParamId(paramId), mSettings(settings),
      mZeroTicks(settings.timeToZeroMs / kTickMs), mShowTicks(settings.timeShowPeakMs / kTickMs)
{
    if (mSettings.goBackToZero || mSettings.showPeak)
        startTimer(kTickMs);
}

VuMeter::~VuMeter()
{
    stopTimer();
}

std::unique_ptr<SmartComponent> VuMeter::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const auto* style = shared.GetPredefinedStyleNode(&node);
    const auto& numbers = shared.GetDoubleConstants();
    const auto flag = [&](const char* attribute, bool fallback)
    { return XMLUtils::GetBoolAttribute(attribute, &node, style, fallback, numbers); };
    const auto number = [&](const char* attribute, int fallback)
    {
        return XMLUtils::GetAttributeWithMax<int>(attribute, &node, style, numbers, fallback,
                                                  std::numeric_limits<int>::max());
    };
    Settings settings;
    settings.vertical = !flag("horizontal", false);
    settings.invert = flag("invert", false);
    settings.goBackToZero = flag("go-back-to-zero", true);
    settings.timeToZeroMs = number("time-to-zero", settings.timeToZeroMs);
    if (XMLUtils::FindAttribute("show-peak", &node, style) != nullptr)
    {
        settings.showPeak = flag("show-peak", false);
        settings.peakCursorSize = number("peak-cursor-size", settings.peakCursorSize);
        settings.timeShowPeakMs = number("time-show-peak", settings.timeShowPeakMs);
    }
    settings.peakImageOverlap = number("peak-image-overlap", settings.peakImageOverlap);
    settings.edgeSize = number("edge-size", settings.edgeSize);
    settings.useParamMapping = flag("use-param-mapping", false);
    if (const auto* edge = XMLUtils::FindAttribute("edge-color", &node, style))
        settings.edgeColour = AColour::ColourFromXmlAttribute(edge, shared);
    const std::string foreground =
        shared.ResolveConstants(XMLUtils::GetStringAttribute(kForegroundKey, &node, style, ""));
    const int count = number("image-nb", foreground.empty() ? 0 : 1);
    const std::string peak =
        shared.ResolveConstants(XMLUtils::GetStringAttribute(kPeakKey, &node, style, ""));
    auto meter = std::make_unique<VuMeter>(name, shared.GetParamControllerGenerator(), binding.id, settings);
    meter->LoadImages(foreground, count, peak);
    return meter;
}

void VuMeter::LoadImages(const std::string& foreground, int count, const std::string& peak)
{
    mImageCount = count;
    std::string peakPath = peak;
    // An atlas strip has no numbered last frame: its peak is then drawn in the "bg-" colour.
    const bool atlas = juce::String(foreground).endsWithIgnoreCase(kAtlasExtension);
    if (peakPath.empty() && !(count > 1 && atlas))
        peakPath = ImageVuMeter::DefaultPeakPath(foreground, count);
    const std::string error = ImageVuMeter::RegisterImages(
        *this, foreground, count, peakPath, mSettings.peakImageOverlap, mSettings.vertical, mPeakSegments);
    if (!error.empty())
        throw CException(error, kSource, __LINE__);
}

void VuMeter::UpdateAfterChildrenLoading()
{
    const int length = mSettings.vertical ? getHeight() : getWidth();
    if (length > 0)
        mPeakCursorFraction = static_cast<float>(mSettings.peakCursorSize) / static_cast<float>(length);
}

void VuMeter::LayoutChildren()
{
    // The strip's frames follow the render scale; the segments keep their places.
    for (std::size_t k = 0; k < mPeakSegments.size(); ++k)
        mPeakSegments[k].image = GetImageFromStrip(kPeakKey, static_cast<int>(k) + 1);
    mEdgeThickness = std::max(1, static_cast<int>(GetRenderScale() * static_cast<float>(mSettings.edgeSize)));
    UpdateDrawableBounds();
    EmitSizeSignals();
}

float VuMeter::ReadValue() const
{
    if (!HasControllers())
        return 0.0f;
    const DeclarativeUI::IParameterController& controller = GetParameterController(mParamId);
    const float x = controller.GetValue();
    if (!mSettings.useParamMapping)
        return IVuMeter::PpmLaw(x);
    const auto* mapping = controller.GetRangedMapping();
    if (mapping == nullptr)
        return x;
    const float width = mapping->GetMaximum() - mapping->GetMinimum();
    return width != 0.0f ? mapping->NormalizedToValue(x) / width : 0.0f;
}

void VuMeter::UpdateViewFromModel(int /*paramId*/)
{
    if (mSettings.showPeak)
        mRawTarget = ReadValue();
    Tick(false);
}

void VuMeter::timerCallback()
{
    Tick(true);
}

void VuMeter::RepaintIfShowing()
{
    if (isShowing())
        repaint();
}

void VuMeter::Tick(bool fromTimer)
{
    const float before = mDisplayed;
    if (mSettings.showPeak)
        mDisplayed =
            mDisplayed > mRawTarget ? mDisplayed + (mRawTarget - mDisplayed) * kReleaseSmoothing : mRawTarget;
    if (mImageCount > 1)
    {
        const int frame = ImageVuMeter::FrameOf(mDisplayed, mImageCount);
        if (frame != mCurrentFrame)
        {
            mCurrentFrame = frame;
            RepaintIfShowing();
        }
    }
    else if (std::abs(mDisplayed - before) > kEpsilon)
        RepaintIfShowing();
    if (mSettings.showPeak)
    {
        if (mDisplayed > mPeak)
        {
            mPeak = juce::jlimit(0.0f, 1.0f, mDisplayed);
            mPeakIndex = ImageVuMeter::PeakIndexOf(mPeak, mImageCount);
            mPeakCountdown = mShowTicks + mZeroTicks;
        }
        const int d = mPeakCountdown < 1 ? 1 : std::min(mPeakCountdown, mZeroTicks);
        mFallStep = mZeroTicks <= 0 ? mPeak - mDisplayed : (mPeak - mDisplayed) / static_cast<float>(d);
    }
    if (fromTimer)
    {
        --mLevelCountdown;
        --mPeakCountdown;
    }
    ReadModel();
    PeakFall();
}

void VuMeter::ReadModel()
{
    const float before = mDisplayed;
    const float x = ReadValue();
    if (!mSettings.goBackToZero)
        mDisplayed = x;
    else
    {
        bool fall = true;
        if (x > mDisplayed)
        {
            mDisplayed = x;
            mLevelCountdown = mZeroTicks;
            mFallStep = x / static_cast<float>(std::max(mZeroTicks, 1));
        }
        else if (mLevelCountdown < 0)
            fall = false;
        if (fall)
        {
            mDisplayed -= mFallStep;
            if (mDisplayed < 0.0f)
            {
                mDisplayed = 0.0f;
                --mLevelCountdown;
            }
        }
    }
    if (std::abs(mDisplayed - before) > kEpsilon)
        RepaintIfShowing();
}

void VuMeter::PeakFall()
{
    if (!mSettings.showPeak || mPeakCountdown < 0 || mPeakCountdown > mZeroTicks)
        return;
    const float before = mPeak;
    mPeak -= mFallStep;
    if (mPeak <= 0.0f)
    {
        mPeak = 0.0f;
        mPeakCountdown = -1;
    }
    else if (mPeakCountdown == 0)
    {
        mPeakCountdown = 1;
        mFallStep = (mPeak - mDisplayed) / static_cast<float>(std::max(mZeroTicks, 1));
    }
    if (mImageCount > 1)
    {
        const int index = ImageVuMeter::PeakIndexOf(mPeak, mImageCount);
        if (index != mPeakIndex)
        {
            mPeakIndex = index;
            RepaintIfShowing();
        }
    }
    else if (std::abs(mPeak - before) > kEpsilon)
        RepaintIfShowing();
}

juce::Rectangle<int> VuMeter::GetLevelBounds() const
{
    return ImageVuMeter::LevelBoundsOf(getWidth(), getHeight(), mDisplayed, mImageCount, mSettings.vertical,
                                       mSettings.invert);
}

void VuMeter::PaintBackground(juce::Graphics& g)
{
    const juce::Rectangle<int> bar = GetLevelBounds();
    const juce::Image level =
        mImageCount < 2 ? GetImage(kForegroundKey) : GetImageFromStrip(kForegroundKey, mCurrentFrame);
    if (level.isValid())
    {
        SmartComponent::PaintBackground(g);
        ImageVuMeter::DrawPart(g, level, bar, getLocalBounds(), false);
    }
    else
    {
        g.setColour(GetBackground().GetColour());
        g.fillRect(bar);
        if (mSettings.edgeColour.getAlpha() != 0)
        {
            const int e = mEdgeThickness;
            g.setColour(mSettings.edgeColour);
            if (mSettings.vertical)
                g.fillRect(bar.getX(), mSettings.invert ? bar.getHeight() - e : bar.getY(), bar.getWidth(),
                           e);
            else
                g.fillRect(mSettings.invert ? bar.getX() : bar.getWidth() - e, 0, e, bar.getHeight());
        }
    }
    if (!mSettings.showPeak || juce::jlimit(0.0f, 1.0f, mPeak) <= mDisplayed)
        return;
    if (!mPeakSegments.empty())
    {
        ImageVuMeter::DrawPeakSegment(g, mPeakSegments, mPeakIndex, mCurrentFrame, getLocalBounds(),
                                      mSettings.vertical);
        return;
    }
    const juce::Rectangle<int> cursor =
        ImageVuMeter::PeakBoundsOf(getWidth(), getHeight(), mPeak, mImageCount, mCurrentFrame, mPeakIndex,
                                   mPeakCursorFraction, mSettings.vertical);
    if (cursor.isEmpty())
        return;
    const juce::Image peakImage = GetImage(kPeakKey);
    if (peakImage.isValid())
        ImageVuMeter::DrawPart(g, peakImage, cursor, getLocalBounds(), true);
    else
    {
        g.setColour(GetBackground().GetColour());
        g.fillRect(cursor);
    }
}

} // namespace Quenmar::JuceQuenmarLib
