#include "widgets/editors/ZoomRuler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/editors/RulerGraduations.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr double kMinorTickFraction = 0.6;
constexpr double kLabelHeightFactor = 1.5;
constexpr int kTickDivisor = 4;
} // namespace

ZoomRuler::ZoomRuler(const std::string& name) : SmartComponent(name)
{
    setMouseCursor(RulerGraduations::DraggingHandCursor());
    RegisterSignal<double, double>(kZoomChangedSignal, &mZoomChanged);
    RegisterSlot<>("ResetZoom", std::function<void()>([this] { ResetZoom(); }));
    RegisterSlot<double, double>("NewZoom", std::function<void(double, double)>(
                                                [this](double span, double start) { NewZoom(span, start); }));
    RegisterSlot<double>("SetMaxValue",
                         std::function<void(double)>([this](double value) { SetMaxValue(value); }));
    RegisterSlot<int>("SetMaxValueInt", std::function<void(int)>(
                                            [this](int value) { SetMaxValue(static_cast<double>(value)); }));
}

std::unique_ptr<DeclarativeUI::SmartComponent>
ZoomRuler::Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style =
        shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
    const auto& numbers = shared.GetDoubleConstants();
    auto ruler = std::make_unique<ZoomRuler>(name);
    ruler->mMaxValue = static_cast<float>(XMLUtils::GetAttributeWithMax<double>(
        "max-value", &node, style, numbers, kDefaultMaxValue, std::numeric_limits<double>::max()));
    const double maxZoom = XMLUtils::GetAttributeWithMax<double>("max-zoom-factor", &node, style, numbers,
                                                                 0.0, std::numeric_limits<double>::max());
    // Without a zoom factor the window can never shrink below the whole range.
    ruler->mMinimumSpan = maxZoom > 0.0 ? 1.0 / maxZoom : 1.0;
    ruler->mDisplayMouse = XMLUtils::GetBoolAttribute("display-mouse", &node, style, false, numbers);
    return ruler;
}

void ZoomRuler::EmitZoomChanged()
{
    mZoomChanged(static_cast<float>(mViewEnd - mViewStart), static_cast<float>(mViewStart));
}

void ZoomRuler::ResetZoom()
{
    mViewStart = 0.0;
    mViewEnd = 1.0;
    mZoomChanged(1.0, 0.0);
    repaint();
}

void ZoomRuler::NewZoom(double span, double start)
{
    // No signal: the display that sent the window must not get it back.
    mViewStart = start;
    mViewEnd = start + span;
    mAnchor = 0.0;
    repaint();
}

void ZoomRuler::SetMaxValue(double value)
{
    mMaxValue = static_cast<float>(value);
    repaint();
}

void ZoomRuler::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    repaint();
}

void ZoomRuler::UpdateAfterChildrenLoading()
{
    ResetZoom();
}

void ZoomRuler::InitAfterAllGUILoaded()
{
    EmitZoomChanged();
    repaint();
}

// ---- Mouse ---------------------------------------------------------------------------------------

void ZoomRuler::mouseDown(const juce::MouseEvent& event)
{
    const juce::Point<int> position = event.position.roundToInt();
    mLastMouseX = position.x;
    mLastMouseY = position.y;
    mAnchor = getWidth() > 0 ? static_cast<double>(mLastMouseX) / getWidth() : 0.0;
    if (!mDisplayMouse)
        event.source.enableUnboundedMouseMovement(true);
}

void ZoomRuler::mouseUp(const juce::MouseEvent& event)
{
    if (!mDisplayMouse)
        RestoreMouseCursorPosition(this, event);
}

void ZoomRuler::mouseDoubleClick(const juce::MouseEvent&)
{
    ResetZoom();
}

void ZoomRuler::mouseDrag(const juce::MouseEvent& event)
{
    const int x = event.getPosition().x;
    const int y = event.getPosition().y;
    const int dy = y - mLastMouseY;
    const int dx = mLastMouseX - x;
    mLastMouseX = x;
    mLastMouseY = y;
    if (std::abs(dy) < std::abs(dx))
    {
        const double width = std::max(1, getWidth());
        double shift = dx / width * (mViewEnd - mViewStart);
        shift = std::max(std::min(shift, 1.0 - mViewEnd), -mViewStart);
        mViewStart += shift;
        mViewEnd += shift;
    }
    else
    {
        const double factor = 1.0 + dy * kZoomPerPixel;
        if (factor <= 0.0)
            return;
        // The value under the press stays where it is.
        const double anchored = mViewStart + (mViewEnd - mViewStart) * mAnchor;
        mViewStart =
            std::max(0.0, anchored - std::max((anchored - mViewStart) / factor, mMinimumSpan * mAnchor));
        mViewEnd = std::min(
            1.0, anchored + std::max((mViewEnd - anchored) / factor, mMinimumSpan * (1.0 - mAnchor)));
    }
    EmitZoomChanged();
    repaint();
}

// ---- Painting ------------------------------------------------------------------------------------

std::vector<ZoomRuler::Tick> ZoomRuler::ComputeTicks(int width, int labelWidth) const
{
    std::vector<Tick> ticks;
    if (mMaxValue == 0.0f || mViewStart == mViewEnd)
        return ticks;
    const double max = mMaxValue;
    const double perUnit = width / ((mViewEnd - mViewStart) * max);
    const std::vector<float>& steps = RulerGraduations::DefaultSteps();
    double minor = 1.0;
    double labelStep = 1.0;
    for (std::size_t index = 0; index < steps.size(); ++index)
        if (labelWidth < 2.0 * perUnit * steps[index])
        {
            minor = steps[index];
            labelStep = index + 1 < steps.size() ? steps[index + 1] : steps.back();
            break;
        }
    const bool thinned = labelWidth > minor * perUnit;
    const double low = max * mViewStart;
    const double high = max * mViewEnd;
    const double first = std::floor(low);
    const double last = std::ceil(high);
    for (long step = 0;; ++step)
    {
        const double value = first + static_cast<double>(step) * minor;
        if (value > last)
            break;
        if (value < low || value > high)
            continue;
        const bool labelled = !thinned || std::fmod(value, labelStep) == 0.0;
        ticks.push_back({value, static_cast<int>((value - low) * perUnit), labelled});
    }
    return ticks;
}

void ZoomRuler::PaintBackground(juce::Graphics& g)
{
    ADrawable& look = GetMainDrawable();
    g.fillAll(look.GetBackground().GetColour());
    if (mMaxValue == 0.0f || mViewStart == mViewEnd)
        return;
    g.setColour(look.GetTextPart().GetColour());
    const juce::Font font = look.GetTextPart().GetScaledFont();
    g.setFont(font);
    const int tick = getHeight() / kTickDivisor;
    const int labelHeight = static_cast<int>(kLabelHeightFactor * font.getHeight());
    const int labelWidth = RulerGraduations::LabelWidth(mMaxValue, font);
    for (const Tick& mark : ComputeTicks(getWidth(), labelWidth))
    {
        int length = static_cast<int>(kMinorTickFraction * tick);
        if (mark.labelled)
        {
            length = tick;
            RulerGraduations::DrawLabel(
                g, RulerGraduations::LabelText(mark.value),
                {mark.x - labelWidth / 2, tick, labelWidth, std::min(getHeight() - tick, labelHeight)});
        }
        g.fillRect(mark.x, 0, 1, length);
    }
}

} // namespace Quenmar::JuceQuenmarLib
