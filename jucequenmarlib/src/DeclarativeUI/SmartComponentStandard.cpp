// The standard signals and slots of every smart component, made the first
// time a connection asks for their name, and the slots that set attributes.

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/DeclarativeConstants.h"
#include "DeclarativeCore/IRegisterSignalSlotListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "graphics/AColour.h"
#include "stlutils/AsciiCase.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr std::string_view kSetPrefix = "Set";
constexpr std::string_view kSetAttributeInt = "SetAttributeInt";
constexpr std::string_view kSetAttributeDouble = "SetAttributeDouble";
constexpr std::string_view kSetAttributeStr = "SetAttributeStr";
constexpr std::string_view kSetAttributeColor = "SetAttributeColor";
constexpr char kEffectNumberSeparator = '_';
constexpr float kAlphaSteps = 255.0f;

using VoidSlot = std::function<void()>;
using IntSlot = std::function<void(int)>;
using DoubleSlot = std::function<void(double)>;
using StringSlot = std::function<void(const std::string&)>;
using StringIntSlot = std::function<void(const std::string&, int)>;
using StringDoubleSlot = std::function<void(const std::string&, double)>;
using StringStringSlot = std::function<void(const std::string&, const std::string&)>;

template <class... Args>
void RegisterFunction(Slots& table, const std::string& name, std::function<void(Args...)> function)
{
    table.RegisterSlot<Args...>(name, std::move(function));
}

template <class... Args>
bool MakeSignal(Signals& table, std::shared_ptr<boost::signals2::signal<void(Args...)>>& member,
                std::string_view name)
{
    // An existing signal is kept: the table points at it, and replacing it
    // would leave the table and its connections on a destroyed object.
    if (!member)
    {
        member = std::make_shared<boost::signals2::signal<void(Args...)>>();
        table.RegisterSignal<Args...>(name, member.get());
    }
    return true;
}

} // namespace

// ---- Signals -------------------------------------------------------------------------------------

bool SmartComponent::CreateStandardSignal(const std::string& name)
{
    Signals& table = *this;
    if (name == kSignalComponentChanged)
        return MakeSignal(table, mComponentChanged, name);
    if (name == kSignalMouseDown)
        return MakeSignal(table, mMouseDown, name);
    if (name == kSignalMouseDownVoid)
        return MakeSignal(table, mMouseDownVoid, name);
    if (name == kSignalMouseUpVoid)
        return MakeSignal(table, mMouseUpVoid, name);
    if (name == kSignalMouseClick)
        return MakeSignal(table, mMouseClick, name);
    if (name == kSignalMouseDoubleClickVoid)
        return MakeSignal(table, mMouseDoubleClickVoid, name);
    if (name == kSignalMouseHover)
        return MakeSignal(table, mMouseHover, name);
    if (name == kSignalIsVisible)
        return MakeSignal(table, mIsVisible, name);
    if (name == kSignalIsNotVisible)
        return MakeSignal(table, mIsNotVisible, name);
    if (name == kSignalVisibilityChanged)
        return MakeSignal(table, mVisibilityChanged, name);
    if (name == kSignalSwitchToVisible)
        return MakeSignal(table, mSwitchToVisible, name);
    if (name == kSignalSwitchToNotVisible)
        return MakeSignal(table, mSwitchToNotVisible, name);
    if (name == kSignalIsShown)
        return MakeSignal(table, mIsShown, name);
    if (name == kSignalEnablementChanged)
        return MakeSignal(table, mEnablementChanged, name);
    if (name == kSignalHeightChanged)
        return MakeSignal(table, mHeightChanged, name);
    if (name == kSignalWidthChanged)
        return MakeSignal(table, mWidthChanged, name);
    if (name == kSignalComponentDraggedY)
        return MakeSignal(table, mComponentDraggedY, name);
    if (name == kSignalTextChanged)
        return MakeSignal(table, mTextChanged, name);
    if (name == kSignalTextChangedVoid)
        return MakeSignal(table, mTextChangedVoid, name);
    if (name == kSignalNewTooltipMessage)
        return MakeSignal(table, mNewTooltipMessage, name);
    if (mViewRegistrar != nullptr)
        return mViewRegistrar->OnSignalRequested(*this, name);
    return false;
}

// ---- Slots ---------------------------------------------------------------------------------------

juce::Colour SmartComponent::ParseSlotColour(const std::string& text) const
{
    if (mShared != nullptr)
        return AColour::ParseColour(*mShared, text);
    return AColour::ParseHexOrNamedColourOrThrow(text);
}

void SmartComponent::SimulateMouseHover(int value)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    const juce::MouseEvent event = MakeOwnMouseEvent(*this);
    if (value > 0)
        mouseEnter(event);
    else
        mouseExit(event);
    if (self == nullptr)
        return;
    mSimulatedHover = value > 0;
    if (GetRepaintsOnMouseActivity())
        repaint();
}

bool SmartComponent::RegisterStandardSlot(const std::string& name)
{
    Slots& table = *this;
    auto add = [&](auto function)
    {
        RegisterFunction(table, name, std::function(std::move(function)));
        return true;
    };
    if (name == kSlotSetImage)
        return add([this](const std::string& path) { SetImagePathAndLoad("image", path); });
    if (name == kSlotSetBackgroundImage || name == kSlotSetBackgroundImageHover)
    {
        const std::string key(name == kSlotSetBackgroundImage ? kAttrBgImage : kAttrBgImageHover);
        return add(
            [this, key](const std::string& path)
            {
                if (path.empty())
                    RemoveImage(key);
                else
                    SetImagePath(key, path, 1);
                repaint();
            });
    }
    if (name == kSlotSetBackgroundAndHoverImages)
        return add(
            [this](const std::string& path)
            {
                if (!path.empty())
                {
                    SetBackgroundImages(path);
                    return;
                }
                RemoveImage(std::string(kAttrBgImage));
                RemoveImage(std::string(kAttrBgImageHover));
            });
    if (name == kSlotUpdateOnColorChanged)
        return add([this]() { UpdateOnColorChanged(); });
    if (name == kSlotSetText)
        return add([this](const std::string& text) { SetText(text); });
    if (name == kSlotSetTextUpperCase)
        return add([this](const std::string& text) { SetText(stlutils::ToUpperAscii(text)); });
    if (name == kSlotSetTextColor)
        return add(
            [this](const std::string& colour)
            {
                SetTextColour(ParseSlotColour(colour));
                repaint();
            });
    if (name == kSlotSetTextDisableColor)
        return add(
            [this](const std::string& colour)
            {
                mDisabledDrawable.SetTextColour(ParseSlotColour(colour));
                repaint();
            });
    if (name == kSlotSetBackgroundColor)
        return add(
            [this](const std::string& colour)
            {
                SetBackgroundColour(ParseSlotColour(colour));
                repaint();
            });
    if (name == kSlotSetBorderColor)
        return add(
            [this](const std::string& colour)
            {
                SetBorderColour(ParseSlotColour(colour));
                repaint();
            });
    if (name == kSlotDisplayBorder)
        return add(
            [this](int value)
            {
                SetBorder(value > 0);
                repaint();
            });
    if (name == kSlotSetForegroundColor)
        return add(
            [this](const std::string& colour)
            {
                GetOverlay().SetColour(ParseSlotColour(colour));
                repaint();
            });
    if (name == kSlotOpenComponent)
        return add([this](const std::string&) { Show(); });
    if (name == kSlotCloseComponent)
        return add([this](const std::string&) { Hide(); });
    if (name == kSlotOpenComponentVoid)
        return add([this]() { Show(); });
    if (name == kSlotCloseComponentVoid)
        return add([this]() { Hide(); });
    if (name == kSlotOpenOrCloseVoid)
        return add(
            [this]()
            {
                if (isVisible())
                    Hide();
                else
                    Show();
            });
    if (name == kSlotOpenOrClose)
        return add([this](int value) { OpenOrClose(value); });
    if (name == kSlotCloseOrOpen)
        return add([this](int value) { CloseOrOpen(value); });
    if (name == kSlotSetHeight)
        return add([this](int height) { SetHeight(height); });
    if (name == kSlotSetWidth)
        return add([this](int width) { SetWidth(width); });
    if (name == kSlotSimulateMouseClick)
        return add(
            [this]()
            {
                const juce::Component::SafePointer<juce::Component> self(this);
                const juce::MouseEvent event = MakeOwnMouseEvent(*this);
                mouseDown(event);
                if (self != nullptr)
                    mouseUp(event);
            });
    if (name == kSlotSimulateMouseDown)
        return add([this]() { mouseDown(MakeOwnMouseEvent(*this)); });
    if (name == kSlotSimulateMouseUp)
        return add([this]() { mouseUp(MakeOwnMouseEvent(*this)); });
    if (name == kSlotSimulateMouseHover)
        return add([this](int value) { SimulateMouseHover(value); });
    if (name == kSlotSetEnabled)
        return add([this](int value) { setEnabled(value > 0); });
    if (name == kSlotSetDisabled)
        return add([this](int value) { setEnabled(value < 1); });
    if (name == kSlotSetEnabledVoid)
        return add([this]() { setEnabled(true); });
    if (name == kSlotSetDisabledVoid)
        return add([this]() { setEnabled(false); });
    if (name == kSlotSetAlpha)
        return add([this](int alpha) { SetAlpha(static_cast<float>(alpha) / kAlphaSteps, false); });
    if (name == kSlotSetInterceptMouseClick)
        return add([this](int value) { setInterceptsMouseClicks(value > 0, value > 0); });
    if (name == kSlotSetInterceptMouseClickAllowClickOnChildren)
        return add([this](int value) { setInterceptsMouseClicks(value > 0, true); });
    if (name == kSlotSetNotInterceptMouseClickAllowClickOnChildren)
        return add([this](int value) { setInterceptsMouseClicks(value == 0, true); });
    if (name == kSlotSetUnderlined)
        return add(
            [this](int value)
            {
                GetTextPart().SetUnderline(value > 0);
                repaint();
            });
    return false;
}

bool SmartComponent::RegisterEffectSlot(const std::string& name)
{
    const std::size_t count = GetEffectCount();
    for (std::size_t number = 1; number <= count; ++number)
    {
        if (name != std::string(kSlotActivateComponentFX) + kEffectNumberSeparator + std::to_string(number))
            continue;
        const std::size_t index = number - 1;
        RegisterSlot<int>(name, IntSlot(
                                    [this, index](int value)
                                    {
                                        if (!mEffects || index >= mEffects->GetEffects().size())
                                            return;
                                        // Switching an effect on drops its cached rendering.
                                        mEffects->GetEffects()[index]->SetOn(value > 0);
                                        repaint();
                                    }));
        return true;
    }
    return false;
}

bool SmartComponent::CreateStandardSlot(const std::string& name)
{
    if (RegisterStandardSlot(name))
        return true;
    if (mEffects && RegisterEffectSlot(name))
        return true;
    if (name == kSlotTooltipDisplayOnlyParamName)
    {
        RegisterSlot<int>(name, IntSlot([this](int value) { mTooltipDisplayOnlyParamName = value > 0; }));
        return true;
    }
    if (mViewRegistrar != nullptr && mViewRegistrar->OnSlotRequested(*this, name))
        return true;
    return CreateAttributeSlot(name);
}

// ---- Attribute slots ---------------------------------------------------------------------------------

std::string SmartComponent::CamelCaseToAttributeName(const std::string& camelCase)
{
    std::string result;
    result.reserve(camelCase.size() * 2);
    for (std::size_t index = 0; index < camelCase.size(); ++index)
    {
        const char c = camelCase[index];
        if (index == 0 || !stlutils::IsAsciiUpper(c))
        {
            result += stlutils::ToLowerAscii(c);
            continue;
        }
        const bool previousUpper = stlutils::IsAsciiUpper(camelCase[index - 1]);
        const bool nextIsLower =
            index + 1 < camelCase.size() && !stlutils::IsAsciiUpper(camelCase[index + 1]);
        if (!previousUpper || nextIsLower)
            result += '-';
        result += stlutils::ToLowerAscii(c);
    }
    return result;
}

void SmartComponent::SetAttributeFromSlot(const std::string& slotName, const std::string& attribute,
                                          const AttributeValue& value)
{
    const AttributeDesc* row = GetAttributeTable().Find(attribute);
    const std::string component = getName().toStdString();
    if (row == nullptr)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Slot ", slotName, ": attribute '", attribute,
                    "' not found in component ", component);
        return;
    }
    if ((row->mFlags & AttributeDesc::kReadOnly) != 0)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Slot ", slotName, ": attribute '", attribute,
                    "' is read only in component ", component);
        return;
    }
    row->mSetter(*this, value);
}

bool SmartComponent::CreateAttributeSlot(const std::string& name)
{
    if (name == kSetAttributeInt)
    {
        RegisterSlot<const std::string&, int>(
            name,
            StringIntSlot([this, name](const std::string& attribute, int value)
                          { SetAttributeFromSlot(name, attribute, static_cast<std::int64_t>(value)); }));
        return true;
    }
    if (name == kSetAttributeDouble)
    {
        RegisterSlot<const std::string&, double>(
            name, StringDoubleSlot([this, name](const std::string& attribute, double value)
                                   { SetAttributeFromSlot(name, attribute, value); }));
        return true;
    }
    if (name == kSetAttributeStr)
    {
        RegisterSlot<const std::string&, const std::string&>(
            name, StringStringSlot([this, name](const std::string& attribute, const std::string& value)
                                   { SetAttributeFromSlot(name, attribute, value); }));
        return true;
    }
    if (name == kSetAttributeColor)
    {
        RegisterSlot<const std::string&, const std::string&>(
            name, StringStringSlot([this, name](const std::string& attribute, const std::string& colour)
                                   { SetAttributeFromSlot(name, attribute, ParseSlotColour(colour)); }));
        return true;
    }
    if (name.size() <= kSetPrefix.size() || name.compare(0, kSetPrefix.size(), kSetPrefix) != 0)
        return false;
    const std::string attribute = CamelCaseToAttributeName(name.substr(kSetPrefix.size()));
    const AttributeDesc* row = GetAttributeTable().Find(attribute);
    const std::string component = getName().toStdString();
    if (row == nullptr)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "Slot ", name, ": attribute '", attribute,
                    "' not found in component '", component, "'");
        return false;
    }
    if ((row->mFlags & AttributeDesc::kReadOnly) != 0)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Slot ", name, ": attribute '", attribute,
                    "' is read only in component '", component, "'");
        return false;
    }
    CreateAttributeSlotFor(name, *row);
    return true;
}

void SmartComponent::CreateAttributeSlotFor(const std::string& name, const AttributeDesc& row)
{
    // The row lives in the class's static table, which outlives every component.
    const AttributeDesc* desc = &row;
    switch (row.mType)
    {
    case AttributeType::Double:
        RegisterSlot<double>(name, DoubleSlot([this, desc](double value) { desc->mSetter(*this, value); }));
        break;
    case AttributeType::String:
        RegisterSlot<const std::string&>(
            name, StringSlot([this, desc](const std::string& value) { desc->mSetter(*this, value); }));
        break;
    case AttributeType::Colour:
        RegisterSlot<const std::string&>(name,
                                         StringSlot([this, desc](const std::string& colour)
                                                    { desc->mSetter(*this, ParseSlotColour(colour)); }));
        break;
    case AttributeType::Bool:
    case AttributeType::Int64:
    case AttributeType::UInt64:
        RegisterSlot<int>(name, IntSlot([this, desc](int value)
                                        { desc->mSetter(*this, static_cast<std::int64_t>(value)); }));
        break;
    }
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
