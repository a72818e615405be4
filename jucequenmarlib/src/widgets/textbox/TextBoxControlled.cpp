#include "widgets/textbox/TextBoxControlled.h"

#include <algorithm>
#include <stdexcept>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr unsigned kBitsPerByte = 8;

} // namespace

TextBoxControlled::TextBoxControlled(const std::string& name, const TextBoxSettings& settings,
                                     DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : TextBox(name, settings), SmartViewOwner(static_cast<DeclarativeUI::SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this)
{
    const DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    if (!controller.IsData())
    {
        if (!controller.IsDiscrete())
            QUENMAR_THROW(GetTitle() + ": TextBox parameter must be data or discrete.");
        if (!IsNumberType(mDataType))
            QUENMAR_THROW(GetTitle() +
                          ": TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\".");
    }
    UpdateViewFromModel(-1);
}

TextBoxControlled::~TextBoxControlled()
{
    if (mTextUpdated)
        UnregisterSignal("TextUpdated", mTextUpdated.get());
}

std::string TextBoxControlled::EncodeText(const std::string& text, int dataType)
{
    if (!IsNumberType(dataType))
        return text;
    const std::optional<std::uint32_t> number = ParseNumber(text, dataType, QUENMAR_HERE);
    if (!number)
        return {};
    const std::uint32_t value = *number;
    std::string bytes(kNumberBytes, '\0');
    for (std::size_t i = 0; i < kNumberBytes; ++i)
        bytes[i] = static_cast<char>((value >> (kBitsPerByte * i)) & 0xFFu);
    return bytes;
}

void TextBoxControlled::OnTextChanged()
{
    TextBox::OnTextChanged();
    const std::string text = GetText();
    DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    if (!mEditBegun && mUpdatingEditable)
    {
        controller.BeginEdit();
        mEditBegun = true;
    }
    if (controller.IsData())
    {
        std::string data = EncodeText(text, mDataType);
        data.resize(static_cast<std::size_t>(std::max(0, controller.GetDataSize())), '\0');
        controller.SetDataValue(std::vector<std::uint8_t>(data.begin(), data.end()), true);
        return;
    }
    if (text.empty() || text.size() > kMaxDiscreteTextLength)
    {
        UpdateViewFromModel(controller.GetParamId());
        return;
    }
    int index = 0;
    try
    {
        index =
            std::stoi(text, nullptr, mDataType == TextBoxSettings::kHexadecimal ? 16 : 10) - mDiscreteOffset;
    }
    catch (const std::exception&)
    {
        UpdateViewFromModel(controller.GetParamId());
        return;
    }
    const int count = controller.GetNbValues();
    bool clamped = false;
    if (index >= count)
    {
        index = count - 1;
        clamped = true;
    }
    if (index < 0)
        clamped = true;
    const float value =
        count - 1 == 0 ? 0.0f : static_cast<float>(std::max(index, 0)) / static_cast<float>(count - 1);
    controller.SetValue(value, clamped);
}

void TextBoxControlled::OnTextValidated(bool ok)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    TextBox::OnTextValidated(ok);
    if (self == nullptr)
        return;
    if (mEditBegun)
    {
        GetParameterController(-1).EndEdit();
        mEditBegun = false;
    }
}

void TextBoxControlled::UpdateViewFromModel(int)
{
    const DeclarativeUI::IParameterController& controller = GetParameterController(-1);
    std::string text;
    if (controller.IsData())
    {
        if (!IsNumberType(mDataType))
            text = controller.GetDataValueAsString();
        else
        {
            const auto [bytes, size] = controller.GetDataValue();
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < std::min(kNumberBytes, size); ++i)
                value |= static_cast<std::uint32_t>(bytes[i]) << (kBitsPerByte * i);
            text = NumberText(value, mDataType);
        }
    }
    else
    {
        const int count = controller.GetNbValues();
        const int index =
            count <= 0
                ? 0
                : std::max(0, std::min(static_cast<int>(static_cast<float>(count) * controller.GetValue()),
                                       count - 1));
        text = NumberText(static_cast<std::uint32_t>(index + mDiscreteOffset), mDataType);
    }
    if (text.empty() && mForceEmptyText && !mEditing)
        text = mEmptyText;
    if (text != GetText())
    {
        ADrawable::SetText(text);
        if (GetTextPart().GetEllipsize())
            mFullText = text;
        mEditor.setText(juce::String::fromUTF8(GetText().c_str()), false);
        if (mHideEditorIfNotFocused && !mEditing)
            ApplyIdleVisibility();
        repaint();
    }
    Emit(mTextUpdated, "TextUpdated", GetText());
}

bool TextBoxControlled::CreateSignal(const std::string& name)
{
    if (name != "TextUpdated")
        return TextBox::CreateSignal(name);
    if (!mTextUpdated)
    {
        mTextUpdated = std::make_shared<StringSignal>();
        RegisterSignal(name, mTextUpdated.get());
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
