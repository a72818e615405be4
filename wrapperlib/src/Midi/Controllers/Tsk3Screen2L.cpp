#include "wrapperlib/src/Midi/Controllers/Tsk3Screen2L.h"

#include "wrapperlib/src/Midi/Controllers/SysexShared.h"

#include "graphics/AColour.h"
#include "log/CLog.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kControllers = "controllers";
constexpr uint8_t kLine1Fields = 0;
constexpr uint8_t kLine2Fields = 3;
constexpr uint8_t kLeftIconField = 6;
constexpr uint8_t kRightIconField = 7;
constexpr uint8_t kSelectedIconField = 8;

bool IsLine(int line)
{
    return line == 0 || line == 1;
}
} // namespace

Tsk3Screen2L::Tsk3Screen2L(std::string name, OutputHWManager& manager) : SysexScreen(std::move(name), manager)
{
    RegisterSlot<const std::string&, int>("SetLineText", std::function<void(const std::string&, int)>(
                                                             [this](const std::string& text, int line)
                                                             {
                                                                 SetLineText(line, text);
                                                                 Display(true);
                                                             }));
    RegisterSlot<int>("DisplaySplitShortcut",
                      std::function<void(int)>([this](int v) { DisplaySplitShortcut(v); }));
}

std::optional<uint16_t> Tsk3Screen2L::LookUpIcon(std::string_view name)
{
    if (name == "edit")
        return 77;
    if (name == "delete")
        return 70;
    if (name == "settings")
        return 66;
    return std::nullopt;
}

void Tsk3Screen2L::SetLineText(int line, const std::string& text)
{
    if (!IsLine(line))
    {
        CLog::GetInstance().Log(kControllers, LogLevel::Error, "Cannot change line text at index=", line,
                                " on Tsk3Screen2L ", mName);
        return;
    }
    mLines[static_cast<size_t>(line)].mText = Tsk3Format::FirstLine(text);
}

void Tsk3Screen2L::SetLineColor(int line, std::optional<uint32_t> colour)
{
    if (!IsLine(line))
    {
        CLog::GetInstance().Log(kControllers, LogLevel::Error, "Cannot change line color at index=", line,
                                " on Tsk3Screen2L ", mName);
        return;
    }
    Tsk3Format::ScreenLine& target = mLines[static_cast<size_t>(line)];
    target.mHasColour = colour.has_value();
    target.mColour = colour.value_or(0);
}

Tsk3Format::ScreenLine Tsk3Screen2L::GetLine(int line) const
{
    if (!IsLine(line))
    {
        CLog::GetInstance().Log(kControllers, LogLevel::Error, "GetLine with wrong index ", line,
                                " on Tsk3Screen2L ", mName);
        return {};
    }
    return mLines[static_cast<size_t>(line)];
}

void Tsk3Screen2L::SetScreenAttributes(const rapidxml::xml_node<>& node, SysexShared& builder)
{
    const char* texts[] = {"text-l1", "text-l2"};
    const char* colours[] = {"color-l1", "color-l2"};
    for (int line = 0; line < 2; ++line)
    {
        const rapidxml::xml_attribute<>* text = node.first_attribute(texts[line]);
        SetLineText(line, text != nullptr ? builder.ResolveConstants(text->value()) : std::string());
        const rapidxml::xml_attribute<>* colour = node.first_attribute(colours[line]);
        SetLineColor(line,
                     colour != nullptr
                         ? std::optional<uint32_t>(
                               JuceQuenmarLib::AColour::ColourFromXmlAttribute(colour, builder).getARGB())
                         : std::nullopt);
    }
    const rapidxml::xml_attribute<>* left = node.first_attribute("icon-left");
    const rapidxml::xml_attribute<>* right = node.first_attribute("icon-right");
    mIconLeft = left != nullptr ? LookUpIcon(left->value()) : std::nullopt;
    mIconRight = right != nullptr ? LookUpIcon(right->value()) : std::nullopt;
}

void Tsk3Screen2L::DisplayImpl()
{
    uint8_t type = mParamMode ? Tsk3Format::kTwoLinesParameter : Tsk3Format::kTwoLines;
    if (mIconLeft)
        type = mIconRight ? Tsk3Format::kTwoLinesBothIcons : Tsk3Format::kTwoLinesLeftIcon;
    Tsk3Format::Message message(type);
    Tsk3Format::SetLineFields(message, kLine1Fields, mLines[0]);
    Tsk3Format::SetLineFields(message, kLine2Fields, mLines[1]);
    if (mIconLeft)
        message.Set(kLeftIconField, Tsk3Format::Byte{static_cast<uint8_t>(*mIconLeft)});
    if (mIconLeft && mIconRight)
        message.Set(kRightIconField, Tsk3Format::Byte{static_cast<uint8_t>(*mIconRight)})
            .Set(kSelectedIconField, Tsk3Format::Byte{static_cast<uint8_t>(mSelectedIcon)});
    const std::vector<uint8_t> bytes = message.Serialize();
    SendToRoot(std::string(bytes.begin(), bytes.end()));
}

void Tsk3Screen2L::DisplaySplitShortcut(int v)
{
    if (isTimerRunning(kSplitShortcutTimer))
        stopTimer(kSplitShortcutTimer);
    if (mSplitShortcutShown && v <= 0)
    {
        mSplitShortcutShown = false;
        startTimer(kSplitShortcutTimer, kSplitShortcutHoldMs);
        return;
    }
    mSplitShortcutShown = v > 0;
    UpdateContent(true);
}

void Tsk3Screen2L::timerCallback(int id)
{
    if (id == kSplitShortcutTimer)
    {
        stopTimer(kSplitShortcutTimer);
        UpdateContent(true);
    }
    SysexScreen::timerCallback(id);
}

} // namespace Quenmar::WrapperLib
