#include "wrapperlib/src/Midi/Controllers/Tsk3Popup.h"

#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"

#include "graphics/ColourFromHexString.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr uint8_t kValueField = 0;
constexpr uint8_t kTitleField = 1;
constexpr uint8_t kValueByteField = 2;
constexpr uint8_t kHasColourField = 3;
constexpr uint8_t kColourField = 4;
constexpr uint8_t kDirectionField = 6;
} // namespace

Tsk3Popup::Tsk3Popup(std::string name, OutputHWManager& manager) : Tsk3Screen2L(std::move(name), manager)
{
    mDisplayOnRequest = true;
    mValueColour = mBrowser->GetColor(0);
    RegisterSlot<>("DisplayPopup", std::function<void()>(
                                       [this]
                                       {
                                           mDisplayRequested = true;
                                           Display(true);
                                       }));
    // A text that is no hexadecimal number gives the unset colour: a slot never throws into the
    // signal that reached it.
    RegisterSlot<const std::string&>(
        "SetParamValueColor", std::function<void(const std::string&)>(
                                  [this](const std::string& text)
                                  { mValueColour = JuceQuenmarLib::ColourFromHexString(text).getARGB(); }));
}

int Tsk3Popup::KindOf(std::string_view name)
{
    if (name == "param-value")
        return kParamValue;
    if (name == "split-point")
        return kSplitPoint;
    if (name == "transpose-event")
        return kPartOffset;
    return kPlain;
}

std::unique_ptr<Tsk3Popup> Tsk3Popup::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                             SysexShared& builder, OutputHWManager& manager)
{
    auto popup = std::make_unique<Tsk3Popup>(name, manager);
    popup->SetScreenAttributes(node, builder);
    const rapidxml::xml_attribute<>* kind = node.first_attribute("event-type");
    popup->mKind = kind != nullptr ? KindOf(kind->value()) : kPlain;
    return popup;
}

bool Tsk3Popup::HandleControllerEvent(const ControllerEvent& event)
{
    using EventKind = ControllerEvent::Kind;
    switch (event.mKind)
    {
    case EventKind::ParameterPopup:
        if (mKind != kParamValue)
            return false;
        mKnobModeOff = event.mFlag;
        mTitle = std::string(event.mTitle);
        mValueText = std::string(event.mText);
        mValueByte = event.mByte;
        break;
    case EventKind::SplitPoint:
        if (mKind != kSplitPoint)
            return false;
        mSplitNote = event.mByte;
        SetLineText(1, event.mFlag ? "ON" : "OFF");
        break;
    case EventKind::PartOffset:
        if (mKind != kPartOffset)
            return false;
        mPart = event.mIndex;
        mOffsetText = std::string(event.mText);
        mTranspose = event.mFlag;
        mOffset = event.mValue;
        break;
    default:
        return false;
    }
    mDisplayRequested = true;
    Display(true);
    return true;
}

void Tsk3Popup::DisplayImpl()
{
    Tsk3Format::Message message(Tsk3Format::kPopup);
    switch (mKind)
    {
    case kParamValue:
        message =
            Tsk3Format::Message(mKnobModeOff ? Tsk3Format::kPopupValueVariant : Tsk3Format::kPopupValue);
        message.Set(kValueField, Tsk3Format::FirstLine(mValueText))
            .Set(kTitleField, Tsk3Format::FirstLine(mTitle))
            .Set(kValueByteField, Tsk3Format::Byte{mValueByte})
            .Set(kHasColourField, Tsk3Format::Byte{1})
            .Set(kColourField, Tsk3Format::Colour{mValueColour});
        break;
    case kSplitPoint:
    {
        Tsk3Format::ScreenLine first = mLines[0];
        first.mText = Tsk3Format::FirstLine(first.mText + " " + Tsk3Format::NoteName(mSplitNote));
        Tsk3Format::SetLineFields(message, 0, first);
        Tsk3Format::SetLineFields(message, 3, mLines[1]);
        break;
    }
    case kPartOffset:
    {
        message = Tsk3Format::Message(Tsk3Format::kPopupPartOffset);
        Tsk3Format::ScreenLine first = mLines[0];
        first.mText =
            Tsk3Format::FirstLine("Part " + std::to_string(mPart) + (mTranspose ? " - Transp" : " - Oct"));
        const Tsk3Format::ScreenLine second{Tsk3Format::FirstLine(mOffsetText), mBrowser->GetColor(mPart),
                                            true};
        Tsk3Format::SetLineFields(message, 0, first);
        Tsk3Format::SetLineFields(message, 3, second);
        message.Set(kDirectionField, Tsk3Format::Byte{mOffset < 0    ? kDownIcon
                                                      : mOffset == 0 ? kZeroIcon
                                                                     : kUpIcon});
        break;
    }
    default:
        Tsk3Format::SetLineFields(message, 0, mLines[0]);
        Tsk3Format::SetLineFields(message, 3, mLines[1]);
        break;
    }
    const std::vector<uint8_t> bytes = message.Serialize();
    SendToRoot(std::string(bytes.begin(), bytes.end()));
}

} // namespace Quenmar::WrapperLib
