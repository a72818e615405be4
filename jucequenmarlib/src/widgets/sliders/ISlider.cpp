#include "widgets/sliders/ISlider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "DeclarativeCore/MidiLearnOverlay.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "error/CException.h"
#include "graphics/ColourFromHexString.h"
#include "stlutils/NumberText.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/SliderValueText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// The step index of a discrete value: trunc(count x value) within 0..count-1.
int StepIndex(float value, int count)
{
    return std::min(std::max(static_cast<int>(static_cast<float>(count) * value), 0), count - 1);
}

void CopyParamMapping(MappingTools::RangedPotardMapping& target,
                      const MappingTools::RangedPotardMapping& source)
{
    const bool reverse = target.IsReverse();
    target = source;
    target.SetReverse(reverse);
}

} // namespace

ISlider::ISlider(const std::string& name, const ISliderAttribute& settings,
                 DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramIds, this), ISliderAttribute(settings)
{
    SetClickOnMouseDown(true);
    SetTooltipEnabled(true);
    if (!mHasOwnMapping && GetEntryCount() > 0 && GetEntry(0).controller != nullptr)
        if (const auto* mapping = GetParameterController(-1).GetRangedMapping())
            CopyParamMapping(mMapping, *mapping);
    if (GetEntryCount() > 0 && GetEntry(0).controller != nullptr)
    {
        mGuiOldValueNormalized = GetDisplayedValue(-1);
        mFineRemainder =
            SliderValueText::GetFineRemainder(mMapping, mMapping.NormalizedToValue(mGuiOldValueNormalized));
    }
    RegisterSignal("ValueScaledChanged", &mValueScaledChanged);
    RegisterSignal("MouseWheelMove", &mMouseWheelMove);
    RegisterSliderSlots();
    ApplyPrecisionSettings();
    if (mAutomaticResetMs != -1)
        mResetTimer.mResetMs = mAutomaticResetMs;
}

ISlider::~ISlider()
{
    // An editor closed in the middle of a drag gets no release: the gesture
    // the press opened would stay open in the host and hold its automation.
    CloseDragGesture();
    CloseHeldGesture();
    UnregisterSignal("ValueScaledChanged", &mValueScaledChanged);
    UnregisterSignal("MouseWheelMove", &mMouseWheelMove);
    mHoverTimer.stopTimer();
    mResetTimer.stopTimer();
}

void ISlider::ApplyPrecisionSettings()
{
    if (mMappingPrecision == -1)
        return;
    mMapping.SetPrecisions(mMappingPrecision,
                           mMappingPrecisionFineTune == -1 ? mMappingPrecision : mMappingPrecisionFineTune);
}

void ISlider::AddIntSlot(const std::string& name, std::function<void(int)> slot)
{
    RegisterSlot<int>(name, std::move(slot));
}

void ISlider::AddTextSlot(const std::string& name, std::function<void(const std::string&)> slot)
{
    RegisterSlot<const std::string&>(name, std::move(slot));
}

bool ISlider::AddColourSlot(const std::string& name, juce::Colour& colour)
{
    AddTextSlot(name,
                [this, &colour](const std::string& text)
                {
                    colour = ColourFromHexString(text);
                    repaint();
                });
    return true;
}

bool ISlider::AddFlagSlot(const std::string& name, bool& flag)
{
    AddIntSlot(name,
               [this, &flag](int on)
               {
                   flag = on != 0;
                   repaint();
               });
    return true;
}

void ISlider::RegisterSliderSlots()
{
    AddIntSlot("SetParamIdxToPaint", [this](int index) { SetMainParam(index); });
    AddIntSlot("DisableWheel",
               [this](int n)
               {
                   mUseWheel = n < 1;
                   mWheelPos = 0.0f;
                   if (mUseWheel)
                       mDragParamId = -1;
               });
    AddTextSlot("SetSliderTooltip", [this](const std::string& text) { mTooltipText = text; });
    AddIntSlot("Reverse", [this](int n) { mReverse = n > 0; });
}

// ---- Virtual operations ---------------------------------------------------------------------------

void ISlider::SetMainParam(int index)
{
    mMainParamIndex = index;
    UpdateViewFromModel(GetParamIdFromIdx(index));
}

bool ISlider::IsBipolar(int /*paramId*/) const
{
    return false;
}

juce::Rectangle<float> ISlider::GetValueBounds(float value, float size) const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (mHorizontal == 1)
        return {(w - size) * value, 0.0f, size, h};
    return {0.0f, (h - size) * (1.0f - value), w, size};
}

void ISlider::PaintSpan(juce::Graphics&, float, float, juce::Colour, juce::Colour, bool) {}

void ISlider::PaintRegion(juce::Graphics&, float, float, juce::Colour, juce::Colour) {}

void ISlider::PaintRegionWithOptions(juce::Graphics& g, float from, float to, juce::Colour colour,
                                     juce::Colour base, bool /*showLimits*/, bool /*halo*/)
{
    PaintRegion(g, from, to, colour, base);
}

void ISlider::PaintMarker(juce::Graphics&, float, juce::Colour, juce::Colour, int) {}

void ISlider::RepaintValueRange(float, float)
{
    repaint();
}

void ISlider::RepaintSpanChange(const SpanRecord&, const SpanRecord&)
{
    repaint();
}

void ISlider::PaintSpanRecord(juce::Graphics& g, const SpanRecord& record, juce::Colour colour,
                              juce::Colour base, int paramId)
{
    PaintMarker(g, record.mValue, colour, base, paramId);
}

void ISlider::SetViewAttributes(const rapidxml::xml_node<>&, const DeclarativeUI::SShared&) {}

bool ISlider::HandleMouseEvent(int, const juce::MouseEvent&, int&)
{
    return false;
}

bool ISlider::HandleMouseWheel(const juce::MouseEvent&, const juce::MouseWheelDetails&, int&)
{
    return false;
}

float ISlider::GetSensitivity(const juce::MouseEvent&, int)
{
    return kNoSensitivity;
}

NewValue ISlider::ComputeNewValue(float oldValue, float delta, int)
{
    return {oldValue + delta, false};
}

bool ISlider::IsHovered() const
{
    return isMouseOver(false);
}

// ---- Value model ------------------------------------------------------------------------------------

int ISlider::GetMainParamId() const
{
    return GetParamIdFromIdx(static_cast<int>(mMainParamIndex));
}

float ISlider::GetDisplayedValue(int paramId) const
{
    const float value = GetParameterController(paramId).GetValue();
    return mReverse ? 1.0f - value : value;
}

const MappingTools::RangedPotardMapping& ISlider::GetMappingInUse(int paramId) const
{
    if (mHasOwnMapping)
        return mMapping;
    const MappingTools::RangedPotardMapping* own = GetParameterController(paramId).GetRangedMapping();
    return own != nullptr ? *own : mMapping;
}

bool ISlider::IsInAssignmentState(int paramId)
{
    if (GetEntryCount() == 0 || !HasControllers())
        return false;
    if (paramId == -1)
        paramId = GetParameterController(-1).GetParamId();
    return GetMidiAssignable(paramId).IsInAssignmentState();
}

bool ISlider::PaintLearnOverlay(juce::Graphics& g, int paramId)
{
    if (GetEntryCount() == 0 || !HasControllers() || IsDisabledForMouse())
        return false;
    if (paramId == -1)
        paramId = GetParameterController(-1).GetParamId();
    return DeclarativeUI::PaintMidiLearnOverlay(GetMidiAssignable(paramId), g, getWidth(), getHeight());
}

juce::Colour ISlider::GetLearnOverlayColour(int paramId)
{
    if (GetEntryCount() == 0 || !HasControllers())
        return juce::Colour(kUnsetColour);
    if (paramId == -1)
        paramId = GetParameterController(-1).GetParamId();
    return juce::Colour(GetMidiAssignable(paramId).GetOverlayColour());
}

float ISlider::SetNormalizedValue(float displayed, int paramId,
                                  const MappingTools::RangedPotardMapping& mapping, bool fine)
{
    DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    const int id = controller.GetParamId();
    float p = mReverse ? 1.0f - displayed : displayed;
    const int count = controller.GetNbValues();
    if (count > 0)
    {
        const int index = StepIndex(p, count);
        p = count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
        EmitDiscreteParameterValueChanged(index);
    }
    else if (mapping.GetPrecision() != -1)
    {
        const bool isMain = id == GetMainParamId();
        bool snap = true;
        switch (mSnapToPrecision)
        {
        case SnapToPrecision::none:
            snap = false;
            break;
        case SnapToPrecision::main:
            snap = isMain;
            break;
        case SnapToPrecision::features:
            snap = !isMain;
            break;
        case SnapToPrecision::all:
            break;
        }
        if (snap)
        {
            const float v = mapping.NormalizedToValue(p);
            float s = SliderValueText::SnapToDecimals(v, fine ? mapping.GetFineTunePrecision()
                                                              : mapping.GetPrecision());
            if (!fine && mFineRemainder != 0.0f)
                s += mFineRemainder;
            p = mapping.ValueToNormalized(s);
        }
    }
    controller.SetValue(p, true);
    mValueScaledChanged(static_cast<double>(id), static_cast<double>(mapping.NormalizedToValue(p)));
    EmitParameterValueChanged(p);
    EmitParameterValueChangedWithParamId(id, p);
    return mReverse ? 1.0f - p : p;
}

float ISlider::SetValueNormalized(float displayed)
{
    return SetNormalizedValue(displayed, -1, GetMappingInUse(-1), false);
}

float ISlider::SetParamValueNormalized(float displayed, int paramId, bool useOwnMapping, bool fine)
{
    const MappingTools::RangedPotardMapping& mapping =
        useOwnMapping && mHasOwnMapping ? mMapping : GetMappingInUse(paramId);
    return SetNormalizedValue(displayed, paramId, mapping, fine);
}

float ISlider::ApplyValueDelta(float displayed, int paramId)
{
    const NewValue computed = ComputeNewValue(displayed, 0.0f, paramId);
    return SetParamValueNormalized(computed.mValue, paramId, true, false);
}

float ISlider::GetMappedValue(int paramId) const
{
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    const int count = controller.GetNbValues();
    if (count > 0)
        return static_cast<float>(mDiscreteValueOffset + StepIndex(GetDisplayedValue(paramId), count));
    return GetMappingInUse(paramId).NormalizedToValue(controller.GetValue());
}

std::string ISlider::GetValueText(int paramId, bool useParamText, bool withUnit, int precision) const
{
    if (useParamText && paramId != -1)
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
        if (controller.IsDiscrete())
        {
            const auto& names = controller.GetTextArray();
            const auto index = static_cast<std::size_t>(controller.GetDiscreteIndex());
            return index < names.size() ? names[index] : std::string();
        }
        std::string text = GetParamValueText(paramId);
        const std::string unit = controller.GetUnit();
        if (withUnit && !unit.empty())
            text += " " + unit;
        return text;
    }
    return FormatFixed(GetDisplayedValue(paramId), precision);
}

// ---- IViewControlled --------------------------------------------------------------------------------

void ISlider::UpdateViewFromModel(int paramId)
{
    const int mainId = GetMainParamId();
    if (paramId != mainId)
        return;
    const float value = GetDisplayedValue(mainId);
    if (value == mDisplayedValue)
        return;
    if (mMoveInParent && getParentComponent() != nullptr)
    {
        const float p = GetParameterController(mainId).GetValue();
        const juce::Component& parent = *getParentComponent();
        juce::Rectangle<int> bounds = getBounds();
        if (mHorizontal == 1)
            bounds.setX(static_cast<int>(static_cast<float>(parent.getWidth() - getWidth()) * p));
        else
            bounds.setY(static_cast<int>(static_cast<float>(parent.getHeight() - getHeight()) * (1.0f - p)));
        if (bounds != getBounds())
        {
            setBounds(bounds);
            if (auto* smartParent = dynamic_cast<SmartComponent*>(getParentComponent()))
                smartParent->StoreChildLayout(this, bounds.getX(), bounds.getY(), bounds.getWidth(),
                                              bounds.getHeight());
        }
    }
    mDisplayedValue = value;
    repaint();
    EmitParameterValueChanged(value);
}

void ISlider::OnParamValueNotice(int /*paramId*/, float value)
{
    mNoticeValue = value;
}

std::string ISlider::GetParamValueText(int paramId) const
{
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    const int count = controller.GetNbValues();
    if (count > 0)
        return std::to_string(mDiscreteValueOffset + StepIndex(GetDisplayedValue(paramId), count));
    const MappingTools::RangedPotardMapping& mapping =
        mMappingPrecision != -1 || mMappingPrecisionFineTune != -1 ? mMapping : GetMappingInUse(paramId);
    return SliderValueText::GetAutoValueText(
        mapping, GetMappingInUse(paramId).NormalizedToValue(controller.GetValue()));
}

std::string ISlider::GetParamNumberText(int paramId) const
{
    return GetParamValueText(paramId);
}

void ISlider::CollectParamEntries(std::vector<ParamEntry>& entries) const
{
    if (!mSliderTooltip)
    {
        entries.clear();
        return;
    }
    IViewControlled::CollectParamEntries(entries);
    if (entries.empty() || mTooltipText.empty())
        return;
    const std::size_t at = mTooltipText.find('@');
    if (at == std::string::npos)
        return;
    std::string text = mTooltipText;
    text.replace(at, 1, entries.back().valueText);
    entries.back().valueText = text;
}

void ISlider::OnParamIdSet(std::size_t index, int paramId)
{
    IViewControlled::OnParamIdSet(index, paramId);
    if (static_cast<std::int64_t>(index) != mMainParamIndex || paramId == kNoParam)
        return;
    if (const auto* mapping = GetParameterController(paramId).GetRangedMapping())
        CopyParamMapping(mMapping, *mapping);
}

void ISlider::UpdateAfterChildrenLoading()
{
    UpdateViewFromModel(GetParameterController(-1).GetParamId());
    mReferenceHeight = getHeight();
}

// ---- Attribute table ----------------------------------------------------------------------------------

int ISlider::ParseShadowLayer(const std::string& text, const std::string& tagName, const std::string& what)
{
    static constexpr std::array<const char*, 3> kLayers = {"all", "foreground", "background"};
    for (std::size_t layer = 0; layer < kLayers.size(); ++layer)
        if (text == kLayers[layer])
            return static_cast<int>(layer);
    QUENMAR_THROW(tagName + ": unknown " + what + " : '" + text + "'");
}

const AttributeTable& ISlider::GetSliderTable()
{
    static const AttributeTable table = []
    {
        AttributeTable built("slider", SmartComponent::GetSmartTable());
        using S = ISliderAttribute;
        AddMemberAttribute(built, "horizontal", &S::mHorizontal, 0);
        AddMemberAttribute(built, "reverse", &S::mReverse, false);
        AddMemberAttribute(built, "mapping-precision-finetune", &S::mMappingPrecisionFineTune, -1);
        AddMemberAttribute(built, "fine-tune", &S::mFineTune, true);
        AddMemberAttribute(built, "show-standard-tooltip", &S::mTooltipText, std::string());
        AddMemberAttribute(built, "follow-mouse", &S::mFollowMouse, false);
        AddMemberAttribute(built, "unbounded-drag", &S::mUnboundedDrag, true);
        AddMemberAttribute<S, DragReleasePos>(built, "drag-release-pos", &S::mDragReleasePos,
                                              DragReleasePos::click, &S::ParseDragReleasePos);
        AddMemberAttribute(built, "value-wrap", &S::mValueWrap, false);
        AddMemberAttribute(built, "discrete-value-offset", &S::mDiscreteValueOffset, 0);
        AddMemberAttribute(built, "use-wheel", &S::mUseWheel, false);
        AddMemberAttribute(built, "wheel-nb-items-offset", &S::mWheelNbItemsOffset, 1);
        AddMemberAttribute(built, "discrete-wheel", &S::mDiscreteWheel, false);
        AddMemberAttribute(built, "discrete-wheel-step-mapped", &S::mDiscreteWheelStepMapped, 0.1f);
        AddMemberAttribute(built, "slider-tooltip", &S::mSliderTooltip, true);
        return built;
    }();
    return table;
}

} // namespace Quenmar::JuceQuenmarLib
