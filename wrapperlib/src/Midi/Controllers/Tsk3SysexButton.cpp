#include "wrapperlib/src/Midi/Controllers/Tsk3SysexButton.h"

#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/Tsk3Format.h"

#include "log/CLog.h"

#include <array>
#include <utility>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kMidiCategory = "midi";
/// Display kinds of the keyboard's buttons.
enum Kind : uint8_t
{
    kTextKind = 1,
    kActiveKind = 2,
    kActiveOnKind = 3,
    kFoldedKind = 4,
    kTabKind = 5,
    kFoldedOnKind = 6,
    kTabOnKind = 7,
    kIconKind = 10,
    kIconOnKind = 11,
    kIconToggledKind = 12,
};
enum Field : uint8_t
{
    kKindField = 0,
    kTextCountField = 1,
    kHasColourField = 2,
    kIconField = 3,
    kColourField = 4,
    kLabelField = 5,
    kSecondField = 6,
};

std::string Cut(std::string text)
{
    if (text.size() > Tsk3SysexButton::kTextLimit)
        text.resize(Tsk3SysexButton::kTextLimit);
    return text;
}

std::string Attribute(const rapidxml::xml_node<>& node, const char* name, SysexShared& builder)
{
    const rapidxml::xml_attribute<>* attribute = node.first_attribute(name);
    return attribute != nullptr ? builder.ResolveConstants(attribute->value()) : std::string();
}
} // namespace

Tsk3SysexButton::Tsk3SysexButton(std::string name) : SysexButton(std::move(name), std::nullopt)
{
    GetHiddenSignal().connect([this] { OnHidden(); });
}

int Tsk3SysexButton::LookUpStyle(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, int>, 5> kStyles = {
        {{"folded", kFolded},
         {"active", kActive},
         {"active-tab", kActiveTab},
         {"inactive-tab", kInactiveTab},
         {"on", kOn}}};
    for (const auto& [text, style] : kStyles)
        if (text == name)
            return style;
    return kPlain;
}

std::optional<uint16_t> Tsk3SysexButton::LookUpIcon(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, uint16_t>, 8> kIcons = {{{"arrow-top", 1},
                                                                                     {"arrow-bottom", 2},
                                                                                     {"validate", 15},
                                                                                     {"delete", 16},
                                                                                     {"arrow-left", 17},
                                                                                     {"arrow-right", 18},
                                                                                     {"search", 22},
                                                                                     {"edit", 24}}};
    for (const auto& [text, icon] : kIcons)
        if (text == name)
            return icon;
    return std::nullopt;
}

void Tsk3SysexButton::SetAttributes(const rapidxml::xml_node<>& node, SysexShared& builder)
{
    SysexButton::SetAttributes(node, builder);
    mStyle = LookUpStyle(Attribute(node, "style", builder));
    mIcon = LookUpIcon(Attribute(node, "icon", builder));
    mIconActive = LookUpIcon(Attribute(node, "icon-active", builder));
    if (!mIconActive)
        mIconActive = mIcon;
}

void Tsk3SysexButton::OnAllBuilt(SysexShared& builder)
{
    SysexButton::OnAllBuilt(builder);
    // One wrong index in a description must not take the keyboard's other screens with it.
    if (mIndex && !IsOnKeyboard())
        CLog::GetInstance().ConditionFailed(
            "[Tsk3SysexButton] Index assignment must be within 1..8 (inclusive)", __LINE__, __FILE__,
            kMidiCategory, "(title=" + mName + ")");
}

bool Tsk3SysexButton::IsOnKeyboard() const
{
    return mIndex && *mIndex < kButtonCount;
}

std::string Tsk3SysexButton::GetText(bool full) const
{
    if (!full)
        return {};
    return mToggled && !mTextActive.empty() ? mTextActive : mText;
}

int Tsk3SysexButton::GetKind() const
{
    switch (mStyle)
    {
    case kFolded:
        return mToggled ? kFoldedOnKind : kFoldedKind;
    case kActive:
        return mToggled ? kActiveOnKind : kActiveKind;
    case kActiveTab:
        return mToggled ? kTabOnKind : kTabKind;
    case kInactiveTab:
        return mToggled ? kFoldedOnKind : kTabKind;
    case kOn:
        return mIcon ? kIconOnKind : kActiveOnKind;
    default:
        if (!mIcon)
            return kTextKind;
        return mToggled ? kIconToggledKind : kIconKind;
    }
}

void Tsk3SysexButton::DisplayImpl()
{
    if (!IsOnKeyboard())
        return;
    const bool hasColour = mToggled ? mHasColourActive : mHasColour;
    const uint32_t colour = mToggled ? mColourActive : mColour;
    const std::optional<uint16_t> icon = mToggled ? mIconActive : mIcon;
    Tsk3Format::Message message(static_cast<uint8_t>(*mIndex + 1));
    message.Set(kKindField, Tsk3Format::Byte{static_cast<uint8_t>(GetKind())})
        .Set(kHasColourField, Tsk3Format::Byte{static_cast<uint8_t>(hasColour ? 1 : 0)});
    if (icon)
        message.Set(kIconField, Tsk3Format::Byte{static_cast<uint8_t>(*icon)});
    if (hasColour)
        message.Set(kColourField, Tsk3Format::Colour{colour});
    if (!mIcon)
    {
        const std::string label = GetText(true);
        const std::string second = GetText(false);
        message.Set(kTextCountField, Tsk3Format::Byte{static_cast<uint8_t>((label.empty() ? 0 : 1) +
                                                                           (second.empty() ? 0 : 1))});
        message.Set(kLabelField, Cut(label)).Set(kSecondField, Cut(second));
    }
    const std::vector<uint8_t> bytes = message.Serialize();
    SendToRoot(std::string(bytes.begin(), bytes.end()));
}

void Tsk3SysexButton::OnHidden()
{
    if (!mActive || !IsOnKeyboard())
        return;
    const std::vector<uint8_t> bytes = Tsk3Format::Message(static_cast<uint8_t>(*mIndex + 1))
                                           .Set(kKindField, Tsk3Format::Byte{0})
                                           .Serialize();
    SendToRoot(std::string(bytes.begin(), bytes.end()));
    stopTimer(kRefreshTimer);
}

bool Tsk3BackButton::HandleControllerEvent(const ControllerEvent& event)
{
    if (event.mKind != ControllerEvent::Kind::BackButton)
        return false;
    SetToggle(event.mValue != 0, true);
    return true;
}

} // namespace Quenmar::WrapperLib
