#pragma once

#include <memory>
#include <string>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib
{

/// A text box bound to one parameter: a data parameter (a block of bytes
/// holding a name or a 32-bit number) or a discrete one (its index shown as
/// a decimal or hexadecimal number, moved by an offset). What the user
/// types is written back; one edit gesture spans every write between the
/// first change and the validation. Message thread only.
class TextBoxControlled : public TextBox,
                          public DeclarativeUI::SmartViewOwner,
                          public DeclarativeUI::IViewControlled
{
public:
    /// Longest number text parsed for a discrete parameter: "0x" and seven
    /// hex digits, or nine decimal digits, stay inside a signed 32-bit int.
    static constexpr std::size_t kMaxDiscreteTextLength = 9;
    /// Bytes of a number stored in a data block (little-endian).
    static constexpr std::size_t kNumberBytes = 4;

    /// Binds the box and shows the parameter's value. A parameter neither data
    /// nor discrete, or a discrete one with a text data type, throws CException.
    TextBoxControlled(const std::string& name, const TextBoxSettings& settings,
                      DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~TextBoxControlled() override;

    /// The bytes written for a text: the text itself, or the number's four
    /// little-endian bytes ("dec", "hex"; empty for a text without digits).
    static std::string EncodeText(const std::string& text, int dataType);

    void OnTextValidated(bool ok) override;
    void OnTextChanged() override;
    void UpdateViewFromModel(int paramId) override;
    bool CreateSignal(const std::string& name) override;

    bool IsEditBegun() const { return mEditBegun; }

private:
    bool mEditBegun = false;
    std::shared_ptr<StringSignal> mTextUpdated;
};

} // namespace Quenmar::JuceQuenmarLib
