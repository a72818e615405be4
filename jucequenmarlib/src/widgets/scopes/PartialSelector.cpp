#include "widgets/scopes/PartialSelector.h"

#include <algorithm>
#include <limits>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "DeclarativeUI/Layout/ComponentFlasher.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/ScaledAlpha.h"
#include "widgets/ParameterWidgetBinding.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr std::size_t kActivePosition = 0;
/// The on/off flags follow the active item in the parameter list.
constexpr int kGroupAOffset = 1;
constexpr int kDefaultCount = 12;
constexpr float kActiveBackgroundAlpha = 0.75f;
constexpr unsigned kFlashFadeIn = 2;
constexpr unsigned kFlashHold = 0;
constexpr unsigned kFlashFadeOut = 4;
constexpr int kFlashRate = 20;
const juce::Colour kTransparent{0x00ffffff};

const char* Text(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute != nullptr ? attribute->value() : nullptr;
}

juce::Colour Colour(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                    const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute != nullptr ? AColour::ColourFromXmlAttribute(attribute, shared) : juce::Colour(0);
}
} // namespace

PartialSelector::PartialSelector(const std::string& name,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& ids, const PartialSelectorLook& look)
    : SCList(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mParamIds(ids), mGroupBOffset(look.mCount + 1),
      mGroupCOffset(2 * look.mCount + 1), mLook(look)
{
    RegisterSignal("PartialSelect_ItemStatus", &mItemStatusSignal);
    RegisterSignal("PartialSelect_LastActiveSignal", &mLastActiveSignal);
    RegisterSlot<const std::string&, int>("PartialSelect_LastActive",
                                          std::function<void(const std::string&, int)>(
                                              [this](const std::string&, int item) { SetLastActive(item); }));
    RegisterSlot<int, int>("PartialSelect_UpdateItemStatus",
                           std::function<void(int, int)>([this](int item, int) { UpdateItem(item); }));
    RegisterSlot<>("PartialSelect_SendAllStatus", std::function<void()>(
                                                      [this]
                                                      {
                                                          for (int i = 0; i < mLook.mCount; ++i)
                                                              UpdateItem(i);
                                                      }));
    RegisterSlot<int>("PartialSelect_Blink", std::function<void(int)>([this](int item) { Blink(item); }));
    RegisterSlot<>("PartialSelect_BlinkActive", std::function<void()>([this] { BlinkActive(); }));
    if (mLook.mUsesAlphas)
    {
        mOverlayColours.assign(static_cast<std::size_t>(std::max(0, mLook.mCount)), juce::Colour(0));
        mBackgroundColours.assign(static_cast<std::size_t>(std::max(0, mLook.mCount)), juce::Colour(0));
    }
}

PartialSelector::~PartialSelector()
{
    stopTimer();
    EndConnections();
    mFlasher.reset();
}

std::unique_ptr<SmartComponent> PartialSelector::Create(const rapidxml::xml_node<>& node,
                                                        const std::string& name,
                                                        DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const auto* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    PartialSelectorLook look;
    look.mCount = XMLUtils::GetAttributeWithMax<int>("nb-partial", &node, style, constants, kDefaultCount,
                                                     std::numeric_limits<int>::max());
    look.mUsesAlphas = XMLUtils::GetBoolAttribute("uses-alphas", &node, style, false, constants);
    look.mFlashPartial = XMLUtils::GetBoolAttribute("flash-partial", &node, style, false, constants);
    if (const char* path = Text("partial-img-path", node, style))
    {
        look.mUsesImages = true;
        look.mImagePath = shared.ResolveConstants(path);
        const char* defaultImage = Text("partial-default-img", node, style);
        if (defaultImage == nullptr)
            QUENMAR_THROW("Partial Editor - Missing default image suffix");
        look.mDefaultImage = defaultImage;
        const auto suffix = [&](const char* attribute)
        {
            const char* text = Text(attribute, node, style);
            return text != nullptr ? std::string(text) : look.mDefaultImage;
        };
        look.mSelectedImage = suffix("partial-selected-img");
        look.mDisabledImage = suffix("partial-disabled-img");
        look.mActiveImage = suffix("partial-active-img");
    }
    else
    {
        look.mDefaultColour = Colour("partial-default-color", node, style, shared);
        look.mHoverColour = Colour("partial-hover-color", node, style, shared);
        look.mSelectedColour = Colour("partial-selected-color", node, style, shared);
        look.mActiveColour = Colour("partial-active-color", node, style, shared);
    }
    const std::vector<int> ids = binding.ids.empty() ? std::vector<int>{binding.id} : binding.ids;
    auto selector = std::make_unique<PartialSelector>(name, shared.GetParamControllerGenerator(), ids, look);
    if (XMLUtils::FindAttribute("allow-empty-selection", &node, style) != nullptr)
        selector->SetAllowEmptySelection(
            XMLUtils::GetBoolAttribute("allow-empty-selection", &node, style, true, constants));
    if (node.first_attribute("allow-multiple-selection") != nullptr)
        selector->SetAllowMultipleSelection(
            XMLUtils::GetBoolAttribute("allow-multiple-selection", &node, nullptr, true, constants));
    if (XMLUtils::FindAttribute("multi-select-order", &node, style) != nullptr)
        selector->SetMultiSelectOrder(
            XMLUtils::GetBoolAttribute("multi-select-order", &node, style, false, constants));
    ParameterWidgetBinding::Bind(node, name, shared, binding, *selector, *selector, *selector, nullptr,
                                 false);
    return selector;
}

bool PartialSelector::IsBound(std::size_t position) const
{
    return position < mParamIds.size() && mParamIds[position] >= 0;
}

float PartialSelector::ValueAt(std::size_t position) const
{
    return IsBound(position) ? GetParameterController(mParamIds[position]).GetValue() : 0.0f;
}

int PartialSelector::ActiveIndex() const
{
    if (!IsBound(kActivePosition))
        return -1;
    return GetParameterController(mParamIds[kActivePosition]).GetDiscreteIndex() - 1;
}

float PartialSelector::GroupValue(int offset, int item) const
{
    return ValueAt(static_cast<std::size_t>(offset + item));
}

SmartComponent* PartialSelector::ItemAt(int item) const
{
    return GetItems()[static_cast<std::size_t>(item)].item;
}

bool PartialSelector::IsHovered(int item) const
{
    const SmartComponent* component = ItemAt(item);
    return component != nullptr && component->IsHighlighted();
}

void PartialSelector::RecomputeAnyGroupC()
{
    if (!IsBound(static_cast<std::size_t>(mGroupCOffset)))
        return;
    mAnyGroupCSet = false;
    for (int i = 0; i < mLook.mCount; ++i)
        if (GroupValue(mGroupCOffset, i) == 1.0f)
            mAnyGroupCSet = true;
}

std::string PartialSelector::ImageOf(int item, const std::string& suffix) const
{
    return mLook.mImagePath + "/" + std::to_string(item + 1) + suffix + ".png";
}

void PartialSelector::UpdateAfterChildrenLoading()
{
    SCList::UpdateAfterChildrenLoading();
    if (mLook.mUsesAlphas)
        for (int i = 0; i < std::min(ItemCount(), mLook.mCount); ++i)
        {
            SmartComponent* item = ItemAt(i);
            mOverlayColours[static_cast<std::size_t>(i)] = item->GetOverlay().GetColour();
            mBackgroundColours[static_cast<std::size_t>(i)] = item->GetBackground().GetColour();
            item->GetOverlay().SetColour(kTransparent);
            item->repaint();
        }
    if (mLook.mFlashPartial)
    {
        ComponentFlasherAttributes attributes;
        attributes.flashColour = juce::Colours::white;
        attributes.flashAlpha = 1.0f;
        attributes.fadeInSteps = kFlashFadeIn;
        attributes.holdSteps = kFlashHold;
        attributes.fadeOutSteps = kFlashFadeOut;
        attributes.refreshRate = kFlashRate;
        attributes.refreshComponentColourOnFlash = true;
        mFlasher = std::make_unique<ComponentFlasher>("flash-box-opt-" + GetTitle(), attributes);
        for (int i = 0; i < ItemCount(); ++i)
            mFlasher->AddComponent(ItemAt(i), "bg-color", kTransparent);
    }
}

void PartialSelector::SelectFromParameters(bool notify)
{
    // The items the parameters hold on are the list's selection, the active
    // one last: the on flags written back from it keep what a preset or the
    // host set.
    const int active = ActiveIndex();
    ClearSelection();
    for (int i = 0; i < std::min(ItemCount(), mLook.mCount); ++i)
        if (i != active && GroupValue(kGroupAOffset, i) != 0.0f)
            Select(i, false);
    Select(active, notify);
}

void PartialSelector::InitAfterAllGUILoaded()
{
    // The parameters tell of changes only: an item a preset already holds at
    // 1.0 in group C disables the others from the opening.
    RecomputeAnyGroupC();
    SelectFromParameters(true);
    SetLastActive(ActiveIndex());
    for (int i = 0; i < ItemCount(); ++i)
        UpdateItem(i);
}

void PartialSelector::SetLastActive(int item)
{
    if (item >= mLook.mCount)
        return;
    mLastActiveSignal(item);
    // These writes come from the selection: it is not read back from them.
    const juce::ScopedValueSetter<bool> writing(mWritingSelection, true);
    if (IsBound(kActivePosition))
    {
        const int count = GetParameterController(mParamIds[kActivePosition]).GetNbValues();
        const float value = count == 1 ? 0.0f : static_cast<float>(item + 1) / static_cast<float>(count - 1);
        SetParamValue(mParamIds[kActivePosition], value, true);
    }
    const auto& selection = GetSelection();
    for (int j = 0; j < mLook.mCount; ++j)
    {
        const auto position = static_cast<std::size_t>(kGroupAOffset + j);
        if (!IsBound(position))
            continue;
        const bool selected = std::find(selection.begin(), selection.end(), j) != selection.end();
        SetParamValue(mParamIds[position], selected ? 1.0f : 0.0f, true);
    }
}

PartialSelector::ItemState PartialSelector::StateOf(int item) const
{
    if (item == ActiveIndex())
        return ItemState::Active;
    if (GroupValue(kGroupAOffset, item) != 0.0f)
        return ItemState::On;
    if (GroupValue(mGroupCOffset, item) == 0.0f && (mAnyGroupCSet || GroupValue(mGroupBOffset, item) != 0.0f))
        return ItemState::Disabled;
    if (IsHovered(item))
        return ItemState::Hover;
    return ItemState::Default;
}

int PartialSelector::StatusOf(ItemState state)
{
    switch (state)
    {
    case ItemState::Active:
        return kStatusActive;
    case ItemState::On:
        return kStatusOn;
    case ItemState::Disabled:
        return kStatusDisabled;
    case ItemState::Hover:
        return kStatusHover;
    case ItemState::Default:
        break;
    }
    return kStatusDefault;
}

void PartialSelector::UpdateItem(int item)
{
    if (item < 0 || item >= ItemCount())
        return;
    SmartComponent* component = ItemAt(item);
    const ItemState state = StateOf(item);
    const bool active = state == ItemState::Active;
    juce::Colour colour = mLook.mDefaultColour;
    std::string suffix = mLook.mDefaultImage;
    const auto alphaColour = [&](const std::vector<juce::Colour>& colours)
    {
        return static_cast<std::size_t>(item) < colours.size() ? colours[static_cast<std::size_t>(item)]
                                                               : juce::Colour(0);
    };
    if (mLook.mUsesAlphas && !active && component->GetOverlay().GetColour() != kTransparent)
        component->GetOverlay().SetColour(kTransparent);
    switch (state)
    {
    case ItemState::Active:
        if (mLook.mUsesAlphas)
        {
            const juce::Colour overlay = alphaColour(mOverlayColours);
            component->GetOverlay().SetColour(overlay);
            component->SetBackgroundColour(ScaleAlpha(overlay, kActiveBackgroundAlpha, AlphaHalves::ToEven));
        }
        else
        {
            colour = mLook.mActiveColour;
            suffix = mLook.mActiveImage;
        }
        break;
    case ItemState::On:
        colour = mLook.mUsesAlphas ? alphaColour(mBackgroundColours) : mLook.mSelectedColour;
        suffix = mLook.mSelectedImage;
        break;
    case ItemState::Disabled:
        suffix = mLook.mDisabledImage;
        break;
    case ItemState::Hover:
        colour = mLook.mHoverColour;
        break;
    case ItemState::Default:
        break;
    }
    mItemStatusSignal(item, StatusOf(state));
    if (mLook.mUsesImages)
        component->SetImagePath("bg-image", ImageOf(item, suffix), 1);
    else if (!(active && mLook.mUsesAlphas))
        component->SetBackgroundColour(colour);
    component->repaint();
}

void PartialSelector::UpdateViewFromModel(int paramId)
{
    const auto found = std::find(mParamIds.begin(), mParamIds.end(), paramId);
    if (paramId == kNoParam || found == mParamIds.end())
        return;
    const int position = static_cast<int>(found - mParamIds.begin());
    if (position < mGroupBOffset && !mWritingSelection)
        SelectFromParameters(false);
    if (position > static_cast<int>(kActivePosition) && position < mGroupBOffset)
        UpdateItem(position - 1);
    else
    {
        // A new active item also takes the active look from the former one.
        if (position != static_cast<int>(kActivePosition))
            RecomputeAnyGroupC();
        for (int i = 0; i < ItemCount(); ++i)
            UpdateItem(i);
    }
    repaint();
}

void PartialSelector::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& event)
{
    SCList::onSmartComponentMouseEnter(component, event);
    for (int i = 0; i < ItemCount(); ++i)
        if (ItemAt(i) == component && i != GetLastActive())
            UpdateItem(i);
}

void PartialSelector::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& event)
{
    SCList::onSmartComponentMouseExit(component, event);
    for (int i = 0; i < ItemCount(); ++i)
        if (ItemAt(i) == component && i != GetLastActive())
            UpdateItem(i);
}

void PartialSelector::Blink(int item)
{
    if (item < 0 || item >= kBlinkingItems)
        return;
    mBlinkRemaining[static_cast<std::size_t>(item)] = kBlinkMs;
    if (!isTimerRunning())
    {
        mTimerPeriodMs = kBlinkPeriodMs;
        startTimer(kBlinkPeriodMs);
    }
}

void PartialSelector::BlinkActive()
{
    const int active = ActiveIndex();
    if (active >= 0 && active < kBlinkingItems)
        mBlinkRemaining[static_cast<std::size_t>(active)] = kBlinkActiveMs;
    if (!isTimerRunning())
    {
        mTimerPeriodMs = kBlinkActivePeriodMs;
        startTimer(kBlinkActivePeriodMs);
    }
}

void PartialSelector::timerCallback()
{
    const int period = mTimerPeriodMs;
    bool anyBlinking = false;
    for (int b = 0; b < kBlinkingItems; ++b)
    {
        int& remaining = mBlinkRemaining[static_cast<std::size_t>(b)];
        if (remaining <= 0)
        {
            UpdateItem(b);
            continue;
        }
        anyBlinking = true;
        if (b < ItemCount())
        {
            SmartComponent* component = ItemAt(b);
            if (mFlasher)
                mFlasher->FlashComponent(component);
            if (mLook.mUsesImages)
            {
                const bool shown = period > 0 && remaining % (2 * period) != 0;
                component->SetImagePath("bg-image",
                                        ImageOf(b, shown ? mLook.mActiveImage : mLook.mDisabledImage), 1);
            }
            component->repaint();
        }
        remaining -= period;
    }
    if (!anyBlinking)
        stopTimer();
}

} // namespace Quenmar::JuceQuenmarLib
