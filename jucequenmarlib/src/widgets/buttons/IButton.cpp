#include "widgets/buttons/IButton.h"

#include <cfloat>
#include <climits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/buttons/BoundButtonSupport.h"
#include "xml/XmlConstantReaders.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kActivePrefix = "active-";
constexpr const char* kHoverActivePrefix = "hover-active-";
constexpr const char* kDisableActivePrefix = "disable-active-";
constexpr const char* kActiveImage = "active-bg-image";
constexpr const char* kHoverActiveImage = "hover-active-bg-image";
constexpr const char* kDisableActiveImage = "disable-active-bg-image";
constexpr const char* kBgImage = "bg-image";
constexpr const char* kBgImageHover = "bg-image-hover";
constexpr const char* kDisableBgImage = "disable-bg-image";

std::optional<bool> ReadBool(const char* name, const rapidxml::xml_node<>* node,
                             const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, node, style);
    if (attribute == nullptr)
        return std::nullopt;
    return xml_tools::GetAttributeValue<bool>(attribute, std::string(node->name(), node->name_size()),
                                              shared.GetDoubleConstants(), shared.GetStringConstants(),
                                              shared.IsBracedSyntax());
}
} // namespace

IButton::IButton(const std::string& name)
    : ButtonBase(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(nullptr, std::vector<int>{}, this)
{
    InitDrawables();
}

IButton::IButton(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 int paramId)
    : ButtonBase(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this)
{
    InitDrawables();
}

IButton::~IButton() = default;

void IButton::InitDrawables()
{
    // An on-state property that is not set falls back to the active look, then to the plain look.
    mActiveDrawable.SetParentDrawable(&GetMainDrawable());
    mHoverActiveDrawable.SetParentDrawable(&mActiveDrawable);
    mDisableActiveDrawable.SetParentDrawable(&mActiveDrawable);
}

// ---- State
// -------------------------------------------------------------------------------------------------

void IButton::SetToggleState(bool on)
{
    if (on == mToggleState)
        return;
    mToggleState = on;
    if (HasControllers() && !mUpdatingFromModel)
        BoundButtonSupport::WriteMainValue(*this, GetValueForState(on));
    if (!Emit(mToggleStateChanged, "ToggleStateChanged", on ? 1 : 0))
        return;
    if (!(on ? Emit(mToggledOn, "ToggledOn") : Emit(mToggledOff, "ToggledOff")))
        return;
    if (!ForEachListener("onSmartComponentStateChanged", [&](DeclarativeUI::ISmartComponentListener& listener)
                         { listener.onSmartComponentStateChanged(this); }))
        return;
    repaint();
}

float IButton::GetValueForState(bool state) const
{
    return state != mInvert ? mActiveValue : mInactiveValue;
}

bool IButton::GetStateForValue(int paramId) const
{
    const float value = GetParameterController(paramId).GetValue();
    return (value == mActiveValue) != mInvert;
}

void IButton::UpdateViewFromModel(int paramId)
{
    if (!HasControllers())
        return;
    mUpdatingFromModel = true;
    const juce::Component::SafePointer<juce::Component> self(this);
    SetToggleState(GetStateForValue(paramId));
    if (self != nullptr)
        mUpdatingFromModel = false;
}

// ---- Attributes
// ---------------------------------------------------------------------------------------------

void IButton::ReadCustomAttributes(const Node* node, const Node* style, const DeclarativeUI::SShared& shared)
{
    const std::string name = getName().toStdString();
    if (const std::optional<bool> monostable = ReadBool("monostable", node, style, shared))
        mMonostable = *monostable;
    SetClickOnMouseDown(ReadBool("trig-on-mouse-down", node, style, shared).value_or(false));
    if (HasControllers())
    {
        if (const std::optional<bool> invert = ReadBool("invert", node, style, shared))
            mInvert = *invert;
        const int paramId = GetParameterController(-1).GetParamId();
        if (IsParamDiscrete(paramId))
        {
            const int count = GetParamNbValues(paramId);
            const int active = XMLUtils::GetIntAttributeWithMax(
                "active-discrete-value", node, style, count - 1, shared.GetDoubleConstants(), INT_MAX);
            const int inactive = XMLUtils::GetIntAttributeWithMax("inactive-discrete-value", node, style, 0,
                                                                  shared.GetDoubleConstants(), INT_MAX);
            const bool single = count - 1 == 0;
            mActiveValue = single ? 0.0f : static_cast<float>(active) / static_cast<float>(count - 1);
            mInactiveValue = single ? 0.0f : static_cast<float>(inactive) / static_cast<float>(count - 1);
        }
        else
        {
            mActiveValue = XMLUtils::GetFloatAttributeWithMax("active-value", node, style, mActiveValue,
                                                              shared.GetDoubleConstants(), FLT_MAX);
            mInactiveValue = XMLUtils::GetFloatAttributeWithMax("inactive-value", node, style, mInactiveValue,
                                                                shared.GetDoubleConstants(), FLT_MAX);
        }
        if (mInactiveValue == mActiveValue)
            QUENMAR_THROW("[IButton] " + name + ": active-value and inactive-value cannot be the same.");
    }
    const std::pair<const char*, ADrawable*> looks[] = {{kActivePrefix, &mActiveDrawable},
                                                        {kHoverActivePrefix, &mHoverActiveDrawable},
                                                        {kDisableActivePrefix, &mDisableActiveDrawable}};
    for (const auto& [prefix, look] : looks)
        if (XMLUtils::HasAttribute(prefix, node, style))
            look->InitFromXML(node, style, shared, prefix, false);
    for (const char* image : {kActiveImage, kDisableActiveImage, kHoverActiveImage})
    {
        const auto* attribute = XMLUtils::FindAttribute(image, node, style);
        if (attribute == nullptr)
            continue;
        const std::string path =
            shared.ResolveConstants(std::string(attribute->value(), attribute->value_size()));
        if (!path.empty() && !SetImagePathAndLoad(image, path))
            QUENMAR_THROW("Can't find image " + path + " for component " + name);
    }
    if (!mAlphaHitTestOff && !HasImage(kActiveImage))
        mAlphaHitTestOff = true;
    if (ComponentFXStack* effects = GetEffects())
    {
        const std::size_t count = effects->GetEffects().size();
        mInactiveEffects.assign(count, false);
        mActiveEffects.assign(count, false);
        for (std::size_t index = 0; index < count; ++index)
        {
            mInactiveEffects[index] = effects->GetEffects()[index]->IsOn();
            const std::string attribute = "active-fx" + std::to_string(index + 1) + "-on";
            mActiveEffects[index] = ReadBool(attribute.c_str(), node, style, shared)
                                        .value_or(static_cast<bool>(mInactiveEffects[index]));
        }
    }
}

const AttributeTable& IButton::GetIButtonTable()
{
    static const AttributeTable table = BuildTable();
    return table;
}

AttributeTable IButton::BuildTable()
{
    AttributeTable table("ibutton", DeclarativeUI::SmartComponent::GetSmartTable());
    auto part = [&](const char* prefix, ADrawable IButton::*member)
    {
        table.AddPart(prefix,
                      PartAccessor([member](const AttributesHolder& holder) -> const AttributesHolder&
                                   { return static_cast<const IButton&>(holder).*member; },
                                   [member](AttributesHolder& holder) -> AttributesHolder&
                                   { return static_cast<IButton&>(holder).*member; }),
                      ADrawable::GetTable());
    };
    part(kActivePrefix, &IButton::mActiveDrawable);
    part(kHoverActivePrefix, &IButton::mHoverActiveDrawable);
    part(kDisableActivePrefix, &IButton::mDisableActiveDrawable);
    table.AddMember("monostable", &IButton::mMonostable, false);
    for (const char* image : {kActiveImage, kHoverActiveImage, kDisableActiveImage})
        table.Add(image, AttributeDesc(
                             std::string(),
                             [image](const AttributesHolder& holder) -> AttributeValue
                             { return static_cast<const IButton&>(holder).GetImagePath(image); },
                             [image](AttributesHolder& holder, const AttributeValue& value) {
                                 static_cast<IButton&>(holder).SetImagePathAndLoad(image, value.AsString());
                             }));
    table.Add("trig-on-mouse-down", AttributeDesc(
                                        false,
                                        [](const AttributesHolder& holder) -> AttributeValue
                                        { return static_cast<const IButton&>(holder).GetClickOnMouseDown(); },
                                        [](AttributesHolder& holder, const AttributeValue& value) {
                                            static_cast<IButton&>(holder).SetClickOnMouseDown(value.AsBool());
                                        }));
    return table;
}

// ---- Signals and slots
// --------------------------------------------------------------------------------------

bool IButton::CreateSignal(const std::string& name)
{
    auto make = [&](auto& member)
    {
        RegisterSignalOnce(name, member);
        return true;
    };
    if (name == "ToggledOn")
        return make(mToggledOn);
    if (name == "ToggledOff")
        return make(mToggledOff);
    if (name == "ToggleStateChanged")
        return make(mToggleStateChanged);
    return CreateStandardSignal(name);
}

bool IButton::CreateSlot(const std::string& name)
{
    if (name == "SwitchOn")
        RegisterSlot<>(name, std::function<void()>([this] { SetToggleState(true); }));
    else if (name == "SwitchOff")
        RegisterSlot<>(name, std::function<void()>([this] { SetToggleState(false); }));
    else if (name == "SetToggleState")
        RegisterSlot<int>(name, std::function<void(int)>([this](int value) { SetToggleState(value > 0); }));
    else
        return CreateStandardSlot(name);
    return true;
}

// ---- Mouse
// ---------------------------------------------------------------------------------------------------

void IButton::mouseEnter(const juce::MouseEvent& event)
{
    if (ReactsToMouse())
        SmartComponent::mouseEnter(event);
}

void IButton::mouseExit(const juce::MouseEvent& event)
{
    if (ReactsToMouse())
        SmartComponent::mouseExit(event);
}

void IButton::mouseDown(const juce::MouseEvent& event)
{
    if (!ReactsToMouse())
        return;
    mMouseDownConsumed = BoundButtonSupport::MainTakesMouseDown(*this, event);
    if (mMouseDownConsumed)
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    if (mMonostable)
        SetToggleState(true);
    else if (GetClickOnMouseDown())
        SetToggleState(!mToggleState);
    if (self != nullptr)
        SmartComponent::mouseDown(event);
}

void IButton::mouseUp(const juce::MouseEvent& event)
{
    if (!ReactsToMouse() || mMouseDownConsumed)
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    if (mMonostable)
        SetToggleState(false);
    else if (!GetClickOnMouseDown())
        SetToggleState(!mToggleState);
    if (self != nullptr)
        SmartComponent::mouseUp(event);
}

bool IButton::hitTest(int x, int y)
{
    const bool inside = juce::Component::hitTest(x, y);
    if (mAlphaHitTestOff || !inside)
        return inside;
    const bool disabled = IsDisabled();
    std::string image = kBgImage;
    const ADrawable* look = &GetMainDrawable();
    if (mToggleState && !disabled)
    {
        image = HasImage(kActiveImage) ? kActiveImage : kBgImage;
        look = &mActiveDrawable;
    }
    else if (mToggleState)
    {
        image = HasImage(kDisableActiveImage) ? kDisableActiveImage : kBgImage;
        look = &mDisableActiveDrawable;
    }
    else if (disabled)
    {
        image = HasImage(kDisableBgImage) ? kDisableBgImage : kBgImage;
        look = &GetDisabledDrawable();
    }
    const juce::Image picture = GetImage(image);
    if (picture.isNull())
        return look->GetBackground().GetColour().getAlpha() != 0;
    if (getWidth() <= 0 || getHeight() <= 0)
        return false;
    const int px =
        static_cast<int>(static_cast<float>(picture.getWidth() * x) / static_cast<float>(getWidth()));
    const int py =
        static_cast<int>(static_cast<float>(picture.getHeight() * y) / static_cast<float>(getHeight()));
    int alpha = 0;
    if (px >= 0 && px < picture.getWidth() && py >= 0 && py < picture.getHeight())
        alpha = picture.getPixelAt(px, py).getAlpha();
    return static_cast<float>(alpha) / 255.0f >= mAlphaHitTestThreshold;
}

// ---- Looks
// --------------------------------------------------------------------------------------------------

void IButton::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (!Emit(mToggleStateChanged, "ToggleStateChanged", mToggleState ? 1 : 0))
        return;
    mToggleState ? Emit(mToggledOn, "ToggledOn") : Emit(mToggledOff, "ToggledOff");
}

ADrawable& IButton::GetCurrentDrawable()
{
    if (!mToggleState)
        return SmartComponent::GetCurrentDrawable();
    if (IsDisabled())
        return mDisableActiveDrawable;
    if (IsHighlighted())
        return mHoverActiveDrawable;
    return mActiveDrawable;
}

std::string IButton::GetBackgroundImageKey() const
{
    if (mToggleState)
    {
        if (IsDisabled() && HasImage(kDisableActiveImage))
            return kDisableActiveImage;
        if (IsHighlighted() && HasImage(kHoverActiveImage))
            return kHoverActiveImage;
        if (HasImage(kActiveImage))
            return kActiveImage;
    }
    return SmartComponent::GetBackgroundImageKey();
}

void IButton::UpdateEffects()
{
    ComponentFXStack* effects = GetEffects();
    if (effects == nullptr)
        return;
    const std::vector<bool>& flags = mToggleState ? mActiveEffects : mInactiveEffects;
    const auto& list = effects->GetEffects();
    const std::size_t count = std::min(flags.size(), list.size());
    for (std::size_t index = 0; index < count; ++index)
        list[index]->SetOn(flags[index]);
}

void IButton::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const juce::Rectangle<float> area = GetMainDrawable().GetReferenceArea();
    for (ADrawable* look : {&mActiveDrawable, &mHoverActiveDrawable, &mDisableActiveDrawable})
        look->SetParentBounds(area);
}

void IButton::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    if (ReactsToMouse() && HasControllers())
        BoundButtonSupport::PaintLearnOverlay(*this, *this, g, GetImage(GetBackgroundImageKey()),
                                              GetCurrentDrawable());
}

} // namespace Quenmar::JuceQuenmarLib
