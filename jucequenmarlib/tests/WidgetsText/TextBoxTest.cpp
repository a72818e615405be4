// Text boxes: the data types' input rules and normalisation, the element's
// settings, validation, the parameter-bound box (hex and decimal text of
// discrete and data parameters) and the code box's colouring.

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "ModelParameters.h"
#include "DeclarativeCore/SShared.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "widgets/textbox/CodeBox.h"
#include "widgets/textbox/TextBox.h"
#include "widgets/textbox/TextBoxControlled.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::SShared;

class TextBoxTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    rapidxml::xml_node<>& Parse(const std::string& text)
    {
        mBuffer.assign(text.begin(), text.end());
        mBuffer.push_back('\0');
        mDocument.parse<0>(mBuffer.data());
        return *mDocument.first_node();
    }
    std::string ErrorOf(const std::string& element)
    {
        try
        {
            TextBox::GetTextBoxAttribute(Parse(element), mRegistry);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    static TextBoxSettings Settings(int dataType, int maxLength = 0)
    {
        TextBoxSettings settings;
        settings.dataType = dataType;
        settings.editable = true;
        settings.maxLength = maxLength;
        return settings;
    }

    std::vector<char> mBuffer;
    rapidxml::xml_document<> mDocument;
    SShared mRegistry;
    ModelGenerator mModel;
};

struct FilterCase
{
    int dataType;
    std::string input;
    std::string expected;
};

TEST_F(TextBoxTest, SetTextNormalisesEachDataType)
{
    const std::vector<FilterCase> cases = {
        {TextBoxSettings::kHexadecimal, "0X1F", "0x1f"},
        {TextBoxSettings::kHexadecimal, "ff", "0xff"},
        {TextBoxSettings::kHexadecimal, "zz", ""},
        {TextBoxSettings::kHexadecimal, "100000000", "0xffffffff"},
        {TextBoxSettings::kDecimal, "007", "7"},
        {TextBoxSettings::kDecimal, "-1", "4294967295"},
        {TextBoxSettings::kDecimal, "99999999999", "4294967295"},
        {TextBoxSettings::kDecimal, "12abc", "12"},
        {TextBoxSettings::kFilename, "a\\b/c:d*e?f\"g<h>i|j", "abcdefghij"},
        {TextBoxSettings::kLimitedString, "Bass #1 (soft)!", "Bass 1 (soft)"},
        {TextBoxSettings::kString, "Any text: é/ü", "Any text: é/ü"},
    };
    for (const FilterCase& c : cases)
    {
        TextBox box("box", Settings(c.dataType));
        box.SetText(c.input);
        EXPECT_EQ(box.GetText(), c.expected) << c.input;
        EXPECT_EQ(box.GetEditor().getText().toStdString(), c.expected) << c.input;
    }
    // The error names the operation that read the text.
    EXPECT_TRUE(LoggedEndingWith("[FilterInputText] the text entered in textbox is non hexadecimal : zz"));
    EXPECT_TRUE(LoggedEndingWith("the integer entered in textbox is too big : 100000000."));
}

TEST_F(TextBoxTest, TypedTextKeepsTheDataTypesCharactersAndMaximumLength)
{
    struct TypingCase
    {
        int dataType;
        int maxLength;
        std::string typed;
        std::string kept;
    };
    const std::vector<TypingCase> cases = {
        {TextBoxSettings::kHexadecimal, 0, "0x1fG!z", "0x1f"},
        {TextBoxSettings::kDecimal, 3, "12a345", "123"},
        {TextBoxSettings::kFilename, 5, "my/fi:le.txt", "myfil"},
        {TextBoxSettings::kString, 4, "abcdef", "abcd"},
    };
    for (const TypingCase& c : cases)
    {
        TextBox box("box", Settings(c.dataType, c.maxLength));
        box.GetEditor().insertTextAtCaret(juce::String::fromUTF8(c.typed.c_str()));
        EXPECT_EQ(box.GetEditor().getText().toStdString(), c.kept) << c.typed;
    }
}

TEST_F(TextBoxTest, TheElementsSettingsAreReadAndCheckedAsDescribed)
{
    EXPECT_NE(ErrorOf(R"(<textbox data-type="Hex"/>)").find("textbox: unknown data type 'Hex'"),
              std::string::npos);
    EXPECT_EQ(ErrorOf(R"(<textbox password-char="*"/>)"), "");
    EXPECT_EQ(ErrorOf("<textbox password-char=\"\xE2\x80\xA2\"/>"), "");
    EXPECT_NE(
        ErrorOf("<textbox password-char=\"\xF0\x9F\x8E\xB9\"/>").find("must be only one unicode character"),
        std::string::npos);
    EXPECT_NE(ErrorOf(R"(<textbox password-char="ab"/>)").find("must be only one unicode character"),
              std::string::npos);
    EXPECT_NE(ErrorOf(R"(<textbox focused-border-color="0x00FFFFFF"/>)")
                  .find("Cannot use transparentwhite colour for attribute focused-border-color"),
              std::string::npos);

    const TextBoxSettings withoutMultiline =
        TextBox::GetTextBoxAttribute(Parse(R"(<textbox return-starts-new-line="1"/>)"), mRegistry);
    EXPECT_FALSE(withoutMultiline.returnStartsNewLine);
    const TextBoxSettings withMultiline = TextBox::GetTextBoxAttribute(
        Parse(R"(<textbox multiline="false" return-starts-new-line="1" data-type="hex" max-length="2 + 3"
                   editable="1" discrete-offset="1" empty-text="Name"/>)"),
        mRegistry);
    EXPECT_TRUE(withMultiline.returnStartsNewLine);
    EXPECT_EQ(withMultiline.dataType, TextBoxSettings::kHexadecimal);
    EXPECT_EQ(withMultiline.maxLength, 5);
    EXPECT_EQ(withMultiline.discreteOffset, 1);
    EXPECT_EQ(withMultiline.emptyText, "Name");
}

// The box's sizes and a text layout's font sizes are read as the builder reads
// numbers: one that its type cannot hold is refused naming it, never wrapped.
TEST_F(TextBoxTest, TheBuilderRefusesANumberBeyondItsTypeWithItsName)
{
    DeclarativeUI::NodeBuilder builder{mRegistry, DeclarativeUI::ComposedTagTable()};
    SmartComponent root("root");
    root.setSize(400, 300);
    const struct
    {
        const char* element;
        const char* error;
    } cases[] = {
        {R"(<textbox title="a" x="0" y="0" w="100" h="20" scrollbar-width="99999999999"/>)",
         "attribute scrollbar-width too big: 99999999999"},
        {R"(<textbox title="b" x="0" y="0" w="100" h="20" max-length="-99999999999"/>)",
         "attribute max-length too small: -99999999999"},
        {R"(<text-layout title="c" x="0" y="0" w="100" h="20"><content><font fontsize="1000000000000000000000 * 1000000000000000000">x</font></content></text-layout>)",
         "attribute fontsize too big: "},
        {R"(<text-layout title="d" x="0" y="0" w="100" h="20"><content><font fontsize="0/0">x</font></content></text-layout>)",
         "attribute fontsize is not a number"},
    };
    for (const auto& entry : cases)
    {
        std::string error;
        try
        {
            builder.BuildComponentsNode(Parse(std::string("<components>") + entry.element + "</components>"),
                                        root, 0);
        }
        catch (const std::exception& thrown)
        {
            error = thrown.what();
        }
        EXPECT_NE(error.find(entry.error), std::string::npos) << entry.element << ": " << error;
    }
}

TEST_F(TextBoxTest, ReturnValidatesEscapeRestoresAndForcedEmptyTextIsValidated)
{
    TextBoxSettings settings = Settings(TextBoxSettings::kString);
    settings.forceEmptyText = true;
    settings.emptyText = "Untitled";
    settings.immediateTextUpdate = false;
    TextBox box("name", settings);
    DeclarativeUI::Testing::Recorder recorder;
    ASSERT_TRUE(recorder.Listen(box, "TextValidatedSuccessfully", "ok:"));
    ASSERT_TRUE(recorder.Listen(box, "EscapeKeyPressed", "escape"));

    box.GetEditor().setText("Lead", false);
    box.textEditorReturnKeyPressed(box.GetEditor());
    EXPECT_EQ(box.GetText(), "Lead");
    box.GetEditor().setText("Typed", false);
    box.textEditorEscapeKeyPressed(box.GetEditor());
    EXPECT_EQ(box.GetEditor().getText().toStdString(), "Lead");
    box.GetEditor().setText("", false);
    box.textEditorReturnKeyPressed(box.GetEditor());
    EXPECT_EQ(box.GetText(), "Untitled");
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"ok:Lead", "escape", "ok:Untitled"}));

    box.GetEditor().setMultiLine(true);
    box.GetEditor().setReturnKeyStartsNewLine(true);
    box.GetEditor().setText("Line", false);
    box.textEditorReturnKeyPressed(box.GetEditor());
    EXPECT_EQ(box.GetText(), "Untitled");
}

TEST_F(TextBoxTest, ASignalAskedForTwiceKeepsItsFirstConnection)
{
    // A second connection by the same name finds the signal the first one
    // holds: replacing it would cut the first connection.
    TextBox box("name", Settings(TextBoxSettings::kString));
    DeclarativeUI::Testing::Recorder first;
    DeclarativeUI::Testing::Recorder second;
    ASSERT_TRUE(first.Listen(box, "ReturnKeyPressed", "first"));
    ASSERT_TRUE(second.Listen(box, "ReturnKeyPressed", "second"));
    box.textEditorReturnKeyPressed(box.GetEditor());
    EXPECT_EQ(first.mCalls, std::vector<std::string>{"first"});
    EXPECT_EQ(second.mCalls, std::vector<std::string>{"second"});
}

TEST_F(TextBoxTest, AReleaseOutsideEndsTheEditAndTheFocusLossThenValidates)
{
    TextBox box("box", Settings(TextBoxSettings::kString));
    box.setBounds(0, 0, 120, 24);
    box.SetSelectAllOnEdit(false);
    SmartComponent elsewhere("elsewhere");
    elsewhere.setBounds(0, 0, 50, 50);
    DeclarativeUI::Testing::Recorder recorder;
    ASSERT_TRUE(recorder.Listen(box, "TextValidatedSuccessfully", "ok:"));
    ASSERT_TRUE(recorder.Listen(box, "CurrentlyEditing", "editing:"));
    juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
    auto release = [&](bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(source, {5.0f, 5.0f}, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, 0, 0, 0, 0, &elsewhere, &elsewhere,
                                now, {dragged ? 40.0f : 5.0f, 5.0f}, now, 1, dragged);
    };

    box.SetEditing(true);
    box.GetEditor().setText("Pad", false);
    // A drag that selected text inside the box ends outside without ending the edit.
    box.GetEditor().setHighlightedRegion({0, 2});
    box.GetGlobalMouseHandler().mouseUp(release(true));
    EXPECT_TRUE(box.IsEditing());

    box.GetGlobalMouseHandler().mouseUp(release(false));
    EXPECT_FALSE(box.IsEditing());
    EXPECT_TRUE(box.GetValidateOnFocusLoss());
    box.textEditorFocusLost(box.GetEditor());
    EXPECT_FALSE(box.GetValidateOnFocusLoss());
    EXPECT_EQ(box.GetText(), "Pad");
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"editing:1", "editing:0", "editing:0", "ok:Pad"}));

    // Not editing: a release anywhere changes nothing.
    box.GetGlobalMouseHandler().mouseUp(release(false));
    EXPECT_FALSE(box.GetValidateOnFocusLoss());
}

TEST_F(TextBoxTest, AnEllipsizedIdleBoxShowsTheLongestFittingPrefixWithDots)
{
    TextBox box("box", Settings(TextBoxSettings::kString));
    box.GetTextPart().SetEllipsize(true);
    box.GetEditor().setSize(60, 20);
    const std::string full = "A very long preset name";
    box.SetTextBoxText(full);
    const std::string shown = box.GetEditor().getText().toStdString();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    const std::string prefix = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(full.compare(0, prefix.size(), prefix), 0);
    // The cut text (before its last three characters became dots) fits; one more character would not.
    const juce::Font font = box.GetEditor().getFont();
    const juce::String fitting = juce::String(full).substring(0, static_cast<int>(prefix.size()) + 3);
    EXPECT_LE(std::ceil(font.getStringWidthFloat(fitting)), 60.0f);
    EXPECT_GT(std::ceil(font.getStringWidthFloat(juce::String(full).substring(0, fitting.length() + 1))),
              60.0f);
    EXPECT_EQ(box.GetText(), full);
}

TEST_F(TextBoxTest, ABoxMadeByCodeKeepsItsBackgroundThroughEditableChanges)
{
    // Search bars and pop-ups make their boxes without a description: the
    // background colour the box starts with is the one it shows whenever
    // it is editable again.
    for (const bool editable : {false, true})
    {
        TextBoxSettings settings = Settings(TextBoxSettings::kString);
        settings.editable = editable;
        TextBox box("box", settings);
        EXPECT_EQ(box.GetBackground().GetColour(), juce::Colour(0xFF000000u)) << editable;
        box.SetEditable(true);
        EXPECT_EQ(box.GetBackground().GetColour(), juce::Colour(0xFF000000u)) << editable;
        box.SetEditable(false);
        box.SetEditable(true);
        EXPECT_EQ(box.GetBackground().GetColour(), juce::Colour(0xFF000000u)) << editable;
    }
}

TEST_F(TextBoxTest, TheTooltipOfABoxFilledBySlotIsItsText)
{
    TextBox box("box", Settings(TextBoxSettings::kString));
    box.SetTextBoxText("Warm pad");
    EXPECT_EQ(box.mTooltip, "Warm pad");
}

struct DiscreteCase
{
    int dataType;
    int offset;
    int count;
    std::string typed;
    int storedIndex; // -1: nothing written
    std::string shown;
};

TEST_F(TextBoxTest, DiscreteParametersAreEditedAsDecimalOrHexText)
{
    const std::vector<DiscreteCase> cases = {
        {TextBoxSettings::kDecimal, 1, 8, "5", 4, "5"},
        {TextBoxSettings::kDecimal, 1, 8, "0", 0, "1"},
        {TextBoxSettings::kDecimal, 1, 8, "12", 7, "8"},
        {TextBoxSettings::kDecimal, 0, 1, "3", 0, "0"},
        {TextBoxSettings::kHexadecimal, 0, 300, "ff", 255, "0xff"},
        {TextBoxSettings::kHexadecimal, 0, 300, "0x12345678", -1, "0x0"},
    };
    for (const DiscreteCase& c : cases)
    {
        std::vector<std::string> items(static_cast<std::size_t>(c.count), "v");
        ModelParameter& parameter = mModel.Discrete(7, items);
        parameter.value = 0.0f;
        parameter.calls.clear();
        TextBoxSettings settings = Settings(c.dataType);
        settings.discreteOffset = c.offset;
        TextBoxControlled box("box", settings, &mModel, 7);
        box.SetText(c.typed);
        if (c.storedIndex < 0)
            EXPECT_TRUE(parameter.calls.size() <= 1) << c.typed;
        else
        {
            const float expected =
                c.count == 1 ? 0.0f : static_cast<float>(c.storedIndex) / static_cast<float>(c.count - 1);
            EXPECT_FLOAT_EQ(parameter.value, expected) << c.typed;
        }
        EXPECT_EQ(box.GetText(), c.shown) << c.typed;
    }
}

TEST_F(TextBoxTest, DiscreteBoxWithATextDataTypeOrAFloatParameterIsRefused)
{
    mModel.Discrete(3, {"a", "b"});
    EXPECT_THROW(TextBoxControlled("box", Settings(TextBoxSettings::kString), &mModel, 3), CException);
    mModel.Discrete(4, {});
    EXPECT_THROW(TextBoxControlled("box", Settings(TextBoxSettings::kDecimal), &mModel, 4), CException);
}

TEST_F(TextBoxTest, DataParametersHoldTextsAndLittleEndianNumbers)
{
    ModelParameter& name = mModel.Data(20, 16);
    TextBoxControlled nameBox("name", Settings(TextBoxSettings::kString), &mModel, 20);
    nameBox.SetText("A very long preset");
    EXPECT_EQ(std::string(name.data.begin(), name.data.end()), "A very long pres");
    nameBox.SetText("Pad");
    EXPECT_EQ(name.data.size(), 16u);
    EXPECT_EQ(std::string(name.data.begin(), name.data.begin() + 3), "Pad");
    EXPECT_TRUE(std::all_of(name.data.begin() + 3, name.data.end(), [](std::uint8_t b) { return b == 0; }));

    ModelParameter& number = mModel.Data(21, 4);
    number.data = {0x10, 0x27, 0x00, 0x00};
    TextBoxControlled decimal("number", Settings(TextBoxSettings::kDecimal), &mModel, 21);
    EXPECT_EQ(decimal.GetText(), "10000");
    TextBoxControlled hex("hexnumber", Settings(TextBoxSettings::kHexadecimal), &mModel, 21);
    EXPECT_EQ(hex.GetText(), "0x2710");
    hex.SetText("0xdeadbeef");
    EXPECT_EQ(number.data, (std::vector<std::uint8_t>{0xEF, 0xBE, 0xAD, 0xDE}));
    EXPECT_EQ(TextBoxControlled::EncodeText("", TextBoxSettings::kDecimal), "");
    EXPECT_TRUE(LoggedEndingWith("[EncodeText] the text entered in textbox is non decimal : "));
}

TEST_F(TextBoxTest, TwoChangesBeforeReturnAreOneGestureAndEveryModelUpdateSignals)
{
    ModelParameter& parameter = mModel.Discrete(9, std::vector<std::string>(100, "v"));
    TextBoxControlled box("box", Settings(TextBoxSettings::kDecimal), &mModel, 9);
    DeclarativeUI::Testing::Recorder recorder;
    ASSERT_TRUE(recorder.Listen(box, "TextUpdated", "updated:"));
    parameter.calls.clear();
    box.SetText("5");
    box.SetText("50");
    box.textEditorReturnKeyPressed(box.GetEditor());
    ASSERT_GE(parameter.calls.size(), 3u);
    EXPECT_EQ(parameter.calls.front(), "begin");
    EXPECT_EQ(parameter.calls.back(), "end");
    EXPECT_EQ(std::count(parameter.calls.begin(), parameter.calls.end(), "begin"), 1);
    recorder.mCalls.clear();
    mModel.ChangeFromModel(9, 0.5f);
    mModel.ChangeFromModel(9, 0.5f);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"updated:50", "updated:50"}));
}

TEST_F(TextBoxTest, TheCodeBoxColoursQuotedStringsSeparatorsAndPlainRuns)
{
    using Run = CodeBox::Run;
    const std::set<char> separators{'<', '>', '/', '='};
    const std::uint32_t plain = CodeBox::kPlainColour;
    const std::uint32_t grey = CodeBox::kSeparatorColour;
    const std::uint32_t orange = CodeBox::kStringColour;
    struct CodeCase
    {
        std::string code;
        std::vector<Run> runs;
    };
    const std::vector<CodeCase> cases = {
        {"<a b=\"c\"/>",
         {{"<", grey}, {"a b", plain}, {"=", grey}, {"\"c\"", orange}, {"/", grey}, {">", grey}}},
        {"x=\"open", {{"x", plain}, {"=", grey}, {"\"open", orange}}},
        {"plain text", {{"plain text", plain}}},
        {"key\"v\"", {{"key", plain}, {"\"v\"", orange}}},
        {"</>", {{"<", grey}, {"/", grey}, {">", grey}}},
        {"", {}},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(CodeBox::SplitRuns(c.code, separators), c.runs) << c.code;

    CodeBox box("code", Settings(TextBoxSettings::kString));
    box.SetCode("<a b=\"c\"/>");
    EXPECT_EQ(box.GetEditor().getText().toStdString(), "<a b=\"c\"/>");
    EXPECT_EQ(box.GetText(), "<a b=\"c\"/>");
    EXPECT_FALSE(box.GetEditor().undo());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
