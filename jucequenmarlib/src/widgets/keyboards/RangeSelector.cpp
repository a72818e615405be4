#include "widgets/keyboards/RangeSelector.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DeclarativeCore/IDrawableComponent.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/QuenmarImageManager.h"
#include "log/LogHelpers.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr std::uint32_t kShadeColour = 0x555555u;
constexpr std::uint8_t kShadeAlpha = 128;
constexpr float kMarkerHalfWidth = 7.0f;
constexpr float kMarkerHeight = 10.0f;

std::vector<int> BoundIds(int start, int stop, int splitStop, int splitStart)
{
    std::vector<int> ids{start, stop};
    if (splitStop != -1)
        ids.push_back(splitStop);
    if (splitStart != -1)
        ids.push_back(splitStart);
    return ids;
}

std::string Normalised(float value)
{
    return FormatFixed(static_cast<double>(value), kFixedDecimals);
}
} // namespace

RangeSelector::RangeSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             int startId, int stopId, int splitStopId, int splitStartId,
                             std::vector<juce::Image> handleImages, juce::Colour selectorColour)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, BoundIds(startId, stopId, splitStopId, splitStartId), this),
      mStartId(startId), mStopId(stopId), mSplitStopId(splitStopId), mSplitStartId(splitStartId),
      mHandleImages(std::move(handleImages)), mSelectorColour(selectorColour)
{
}

RangeSelector::~RangeSelector()
{
    if (mChild != nullptr)
        mChild->removeMouseListener(this);
}

std::unique_ptr<SmartComponent> RangeSelector::Create(const rapidxml::xml_node<>& node,
                                                      const std::string& name, DeclarativeUI::SShared& shared)
{
    const bool internal = XMLUtils::GetPlainBoolAttribute("internal", &node, nullptr, false);
    auto resolve = [&](const char* attribute, bool required) -> int
    {
        const rapidxml::xml_attribute<>* found = node.first_attribute(attribute);
        if (found == nullptr)
        {
            if (required)
                QUENMAR_THROW((name.empty() ? std::string() : name + ": ") + "Attribute (" + attribute +
                              ") required not defined");
            return -1;
        }
        return DeclarativeUI::ParametersAttributes::ResolveParamId(name, shared, found->value(), internal);
    };
    const int start = resolve("param-id-start", true);
    const int stop = resolve("param-id-stop", true);
    const int splitStop = resolve("split-param-stop", false);
    const int splitStart = resolve("split-param-start", false);

    std::vector<juce::Image> images;
    for (const char* attribute : {"selector-img-path1", "selector-img-path2"})
        if (const rapidxml::xml_attribute<>* path = node.first_attribute(attribute))
            images.push_back(QuenmarImageManager::GetInstance().GetImage(
                XMLUtils::ResolveConstants(shared, path->value())));
    juce::Colour colour(0x00FFFFFFu);
    if (const rapidxml::xml_attribute<>* text = node.first_attribute("selector-color"))
        colour = AColour::ParseColour(shared, text->value());

    auto selector = std::make_unique<RangeSelector>(name, shared.GetParamControllerGenerator(), start, stop,
                                                    splitStop, splitStart, std::move(images), colour);
    // The range as stored must already be one: a broken description is refused here.
    const float startValue = selector->ValueOf(start);
    const float stopValue = selector->ValueOf(stop);
    for (const auto& [id, value] : {std::pair{start, startValue}, std::pair{stop, stopValue}})
    {
        if (id == stop && stopValue < startValue)
            QUENMAR_THROW("Value param " + std::to_string(stop) + " is lower than value param " +
                          std::to_string(start));
        if (value < 0.0f || value > 1.0f)
            QUENMAR_THROW("Param Value should be normalized " + Normalised(value));
    }
    return selector;
}

float RangeSelector::ValueOf(int paramId) const
{
    return paramId == -1 ? 0.0f : GetParameterController(paramId).GetValue();
}

void RangeSelector::WriteGesture(int paramId, float value)
{
    DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    controller.BeginEdit();
    controller.SetValue(value, true);
    controller.EndEdit();
}

// ---- Child and layout ----------------------------------------------------------------------------

void RangeSelector::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    mChild = FindChild(name + kChildSuffix, false);
    if (mChild == nullptr)
        QUENMAR_THROW("Midi Zone should have a keyboard child name " + name + kChildSuffix);
    // Presses on the keyboard and its keys reach the handles too.
    mChild->addMouseListener(this, true);
}

void RangeSelector::InitAfterAllGUILoaded()
{
    mReferenceWidth = std::max(1, getWidth());
    // The layouts of the build ran against a reference of 1 pixel: without
    // this the tolerance would cover the whole selector until the next resize.
    mHitTolerance = kBaseHitTolerance;
}

void RangeSelector::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mHitTolerance = static_cast<float>(getWidth()) * kBaseHitTolerance / static_cast<float>(mReferenceWidth);
}

float RangeSelector::HandlePosition(float value) const
{
    if (mChild == nullptr)
        return 0.0f;
    return static_cast<float>(mChild->getX()) + static_cast<float>(mChild->getWidth() - 1) * value;
}

// ---- Mouse ---------------------------------------------------------------------------------------

juce::Point<int> RangeSelector::InSelector(const juce::MouseEvent& event) const
{
    // Events from the child's keys arrive in the key's coordinates: the handles
    // are placed in the selector's.
    return event.getEventRelativeTo(const_cast<RangeSelector*>(this)).getPosition();
}

void RangeSelector::SetChildDrawing(bool enabled)
{
    if (auto* drawable = dynamic_cast<DeclarativeUI::IDrawableComponent*>(mChild))
        drawable->SetDrawingEnabled(enabled);
}

void RangeSelector::mouseDown(const juce::MouseEvent& event)
{
    mDragging = false;
    const juce::Point<int> position = InSelector(event);
    for (const int id : {mStartId, mStopId})
    {
        if (mDragging)
            break;
        const float handle = HandlePosition(ValueOf(id));
        if (std::fabs(static_cast<float>(position.x) - handle) < mHitTolerance &&
            position.y <= kHandleZoneHeight)
        {
            mDraggedParamId = id;
            mDragging = true;
            SetChildDrawing(false);
        }
    }
}

void RangeSelector::mouseDrag(const juce::MouseEvent& event)
{
    if (mDragging && mChild != nullptr)
    {
        const juce::Point<int> position = InSelector(event);
        const float span = static_cast<float>(mChild->getWidth()) - 1.0f;
        float value = span > 0.0f ? static_cast<float>(position.x - mChild->getX()) / span : 0.0f;
        value = std::clamp(value, 0.0f, 1.0f);
        // The ends never cross: passing the other end carries that one instead.
        if (mDraggedParamId == mStartId && value > ValueOf(mStopId))
            mDraggedParamId = mStopId;
        else if (mDraggedParamId == mStopId && value < ValueOf(mStartId))
            mDraggedParamId = mStartId;
        QUENMAR_LOG("gui", LogLevel::Notice, "Drag (", getName().toStdString(), ": val = ", value,
                    " for param ", mDraggedParamId);
        WriteGesture(mDraggedParamId, value);
    }
    repaint();
}

void RangeSelector::mouseUp(const juce::MouseEvent&)
{
    mDragging = false;
    SetChildDrawing(true);
}

void RangeSelector::UpdateViewFromModel(int paramId)
{
    if (paramId != -1 && paramId == mSplitStopId)
    {
        mDraggedParamId = mStopId;
        WriteGesture(mStopId, ValueOf(mSplitStopId));
    }
    else if (paramId != -1 && paramId == mSplitStartId)
    {
        mDraggedParamId = mStartId;
        WriteGesture(mStartId, ValueOf(mSplitStartId));
    }
    repaint();
}

// ---- Painting ------------------------------------------------------------------------------------

void RangeSelector::PaintOverlays(juce::Graphics& g)
{
    SmartComponent::PaintOverlays(g);
    if (mChild == nullptr)
        return;
    const int start = static_cast<int>(HandlePosition(ValueOf(mStartId)));
    const int stop = static_cast<int>(HandlePosition(ValueOf(mStopId)));
    g.setColour(juce::Colour(kShadeColour).withAlpha(kShadeAlpha));
    g.fillRect(0, 0, start, getHeight());
    g.fillRect(stop, 0, getWidth() - stop, getHeight());
    for (size_t handle = 0; handle < 2; ++handle)
    {
        int m = handle == 0 ? start : stop;
        if (handle < mHandleImages.size())
        {
            const juce::Image& image = mHandleImages[handle];
            if (!image.isValid())
                continue;
            if (handle == 1)
                m -= image.getWidth();
            const int x = std::clamp(m, 0, std::max(0, getWidth() - image.getWidth()));
            g.drawImage(image, x, 0, image.getWidth(), getHeight(), 0, 0, image.getWidth(),
                        image.getHeight());
            continue;
        }
        g.setColour(mSelectorColour);
        const float mx = static_cast<float>(m);
        juce::Path marker;
        marker.addTriangle(mx - kMarkerHalfWidth, 0.0f, mx + kMarkerHalfWidth, 0.0f, mx, kMarkerHeight);
        if (!g.getClipBounds().isEmpty())
            g.fillPath(marker);
        if (getHeight() > 0)
            g.drawVerticalLine(m, 0.0f, static_cast<float>(getHeight()));
    }
}

} // namespace Quenmar::JuceQuenmarLib
