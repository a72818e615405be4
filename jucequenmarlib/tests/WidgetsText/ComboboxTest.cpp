// Combo boxes against a discrete parameter: the value and display tables,
// the pop-up's items (header, ticks, disabled items, renames, sub-menus,
// the additional on/off item), the display-order syntax and its errors, and
// the view's cut of long texts on character boundaries.

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "ModelParameters.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/Layout/ReferencePosition.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "graphics/AFont.h"
#include "widgets/combobox/Combobox.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// One item of a built pop-up, as text: "[header]", "-" (separator), the
/// text with " (id)", "*" when ticked, "~" when disabled; sub-menus as
/// "title>" followed by their items indented.
void Describe(const juce::PopupMenu& menu, std::vector<std::string>& out, const std::string& indent = {})
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSectionHeader)
            out.push_back(indent + "[" + item.text.toStdString() + "]");
        else if (item.isSeparator)
            out.push_back(indent + "-");
        else if (item.subMenu != nullptr)
        {
            out.push_back(indent + item.text.toStdString() + ">");
            Describe(*item.subMenu, out, indent + "  ");
        }
        else
            out.push_back(indent + item.text.toStdString() + " (" + std::to_string(item.itemID) + ")" +
                          (item.isTicked ? "*" : "") + (item.isEnabled ? "" : "~"));
    }
}

class ComboboxTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    ComboboxTest() { mRegistry.SetParamControllerGenerator(&mModel); }
    // The font cache is the process's: its fonts go with the test's JUCE session.
    ~ComboboxTest() override { AFont::Destroy(); }

    std::unique_ptr<Combobox> Build(const std::string& element)
    {
        mBuffers.emplace_back(element.begin(), element.end());
        mBuffers.back().push_back('\0');
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<>>());
        mDocuments.back()->parse<0>(mBuffers.back().data());
        std::unique_ptr<DeclarativeUI::SmartComponent> made =
            Combobox::Create(*mDocuments.back()->first_node(), "Wave", mRegistry);
        return std::unique_ptr<Combobox>(dynamic_cast<Combobox*>(made.release()));
    }
    std::string ErrorOf(const std::string& element)
    {
        try
        {
            Build(element);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    bool Logged(const std::string& part) const
    {
        for (const std::string& message : mSmartLog.Messages())
            if (message.find(part) != std::string::npos)
                return true;
        return false;
    }
    static std::vector<std::string> Items(Combobox& box)
    {
        std::vector<std::string> out;
        Describe(box.BuildDropDown(), out);
        return out;
    }

    ModelGenerator mModel;
    DeclarativeUI::SShared mRegistry;
    std::vector<std::vector<char>> mBuffers;
    std::vector<std::unique_ptr<rapidxml::xml_document<>>> mDocuments;
};

const std::vector<std::string> kSix = {"Sine", "Saw", "Square", "Triangle", "Noise", "Off"};

TEST_F(ComboboxTest, ValuesAndIndexesRoundTripAndOutOfRangeValuesAreClamped)
{
    ModelParameter& parameter = mModel.Discrete(1, {"A", "B", "C", "D"});
    auto box = Build(R"(<combobox param="1"/>)");
    for (int index = 0; index < 4; ++index)
    {
        box->SwitchToIdx(index);
        EXPECT_FLOAT_EQ(parameter.value, static_cast<float>(index) / 3.0f);
        EXPECT_EQ(box->GetParamIdxDisplayed(), index);
        EXPECT_EQ(box->GetText(), std::string(1, static_cast<char>('A' + index)));
    }
    const std::vector<std::pair<float, int>> hostValues = {{0.99f, 3}, {0.5f, 2}, {-0.2f, 0}, {1.3f, 3}};
    for (const auto& [value, index] : hostValues)
    {
        mModel.ChangeFromModel(1, value);
        EXPECT_EQ(box->GetDisplayValue(), index) << value;
    }
    EXPECT_TRUE(Logged("Combobox updated to a negative value"));
    EXPECT_TRUE(Logged("Combobox updated to a > 1 value"));

    mModel.Discrete(2, {"Only"});
    auto single = Build(R"(<combobox param="2"/>)");
    single->SwitchToIdx(0);
    EXPECT_EQ(mModel.mParameters[2].value, 0.0f);
}

TEST_F(ComboboxTest, ThePopUpListsHeaderTicksDisabledItemsAndSubMenus)
{
    // The header names the parameter as the musician reads it, not by its key.
    mModel.Discrete(1, kSix, "Osc_WaveShape").title = "Wave shape";
    mModel.mParameters[1].value = 0.2f; // index 1, "Saw"
    auto box = Build(R"(<combobox param="1" display-order="0_1_2_3" disable-elements="Square,Saw">
                          <submenu title="More" display-order="4_5"/>
                          <submenu title="" display-order="0"/>
                        </combobox>)");
    EXPECT_EQ(Items(*box), (std::vector<std::string>{"[Wave shape]", "Sine (1)", "Saw (2)*", "Square (3)~",
                                                     "Triangle (4)", "More>", "  Noise (5)", "  Off (6)"}));
    box->HandleDropDownResult(6);
    EXPECT_EQ(box->GetDisplayValue(), 5);
    EXPECT_FLOAT_EQ(mModel.mParameters[1].value, 1.0f);
    EXPECT_EQ(Items(*box)[7], "  Off (6)*");

    box->mHeaderName = "Shape";
    box->mHeader = true;
    EXPECT_EQ(Items(*box)[0], "[Shape]");
    box->mHeader = false;
    EXPECT_EQ(Items(*box)[0], "Sine (1)");
}

TEST_F(ComboboxTest, AHiddenCurrentValueTicksNothingAndKeepsItsText)
{
    mModel.Discrete(1, kSix);
    mModel.mParameters[1].value = 0.2f;
    auto box = Build(R"(<combobox param="1" display-order="0_3-5_2"/>)");
    EXPECT_EQ(box->GetParamToDisplay(), (std::vector<int>{0, -1, 4, 1, 2, 3}));
    EXPECT_EQ(box->GetDisplayValue(), -1);
    EXPECT_EQ(box->GetParamIdxDisplayed(), -1);
    EXPECT_EQ(box->GetText(), "Saw");
    const std::vector<std::string> items = Items(*box);
    EXPECT_TRUE(
        std::none_of(items.begin(), items.end(), [](const std::string& item) { return item.back() == '*'; }));
}

TEST_F(ComboboxTest, RenamesAndItemTextsChangeWhatTheViewAndThePopUpShow)
{
    mModel.Discrete(1, {"Off", "Sine", "Triangle"});
    auto box = Build(R"(<combobox param="1" renamed-elements="Off,None"/>)");
    EXPECT_EQ(box->GetText(), "None");
    EXPECT_EQ(Items(*box)[1], "Off (1)*");

    DeclarativeUI::Testing::Driver driver;
    DeclarativeUI::SignalConnector connector(driver, *box);
    ASSERT_TRUE(connector.Connect("TextInt", "SetItemText"));
    ASSERT_TRUE(connector.Connect("Text", "AddRenamedElements"));
    driver.mTextInt("Tri", 2);
    EXPECT_EQ(Items(*box)[3], "Tri (3)");
    mModel.ChangeFromModel(1, 1.0f);
    EXPECT_EQ(box->GetText(), "Tri");
    driver.mText("a,b,c;Triangle,Tri wins");
    EXPECT_EQ(box->GetText(), "Tri wins");
    EXPECT_TRUE(Logged("received a badly formatted replacement text: a,b,c"));
    driver.mText("Foo,Bar");
    EXPECT_TRUE(Logged("received a non valid replacement text: Foo"));
}

TEST_F(ComboboxTest, ExclusionsHideValuesAndDisabledValuesStayChoosableWhenCurrent)
{
    mModel.Discrete(1, {"Sine", "Saw", "Square"});
    auto box = Build(R"(<combobox param="1" exclude-elements="Saw" disable-elements="Sine"/>)");
    EXPECT_EQ(box->GetDisplayToParam()[0], 0);
    EXPECT_EQ(box->GetDisplayToParam()[1], 2);
    EXPECT_EQ(box->GetDisplayCount(), 2u);
    EXPECT_EQ(Items(*box), (std::vector<std::string>{"[Param]", "Sine (1)*", "Square (2)"}));
    box->HandleDropDownResult(0);
    EXPECT_EQ(box->GetDisplayValue(), 0);
}

TEST_F(ComboboxTest, NextAndPreviousItemWrapOverTheDisplayPositions)
{
    mModel.Discrete(1, kSix);
    auto box = Build(
        R"(<combobox param="1" display-order="0_1_2_3"><submenu title="M" display-order="4_5"/></combobox>)");
    DeclarativeUI::Testing::Driver driver;
    DeclarativeUI::SignalConnector connector(driver, *box);
    ASSERT_TRUE(connector.Connect("Void", "SetPreviousItem"));
    driver.mVoid();
    EXPECT_EQ(box->GetDisplayValue(), 5);
    EXPECT_FLOAT_EQ(mModel.mParameters[1].value, 1.0f);
    DeclarativeUI::Testing::Driver next;
    DeclarativeUI::SignalConnector nextConnector(next, *box);
    ASSERT_TRUE(nextConnector.Connect("Void", "SetNextItem"));
    next.mVoid();
    EXPECT_EQ(box->GetDisplayValue(), 0);
}

TEST_F(ComboboxTest, ChoosingTheCurrentItemWithoutForceNotifyWritesNothingButSignals)
{
    ModelParameter& parameter = mModel.Discrete(1, {"A", "B"});
    auto box = Build(R"(<combobox param="1"/>)");
    DeclarativeUI::Testing::Recorder recorder;
    ASSERT_TRUE(recorder.Listen(*box, "ClickOnItem", "item:"));
    ASSERT_TRUE(recorder.Listen(*box, "ClickOnItemString", "text:"));
    parameter.calls.clear();
    box->HandleDropDownResult(1);
    EXPECT_EQ(parameter.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"item:0", "text:A"}));
    box->HandleDropDownResult(0);
    EXPECT_EQ(recorder.mCalls.size(), 2u);
}

TEST_F(ComboboxTest, TheAdditionalParameterIsAnOnOffItemAfterASeparator)
{
    mModel.Discrete(1, {"A", "B"});
    mModel.Discrete(2, {"Off", "On"}, "Sync");
    auto box = Build(R"(<combobox>
                          <multiple_params title="main-param" param="1"/>
                          <multiple_params title="additional-param" param="2"/>
                        </combobox>)");
    ASSERT_TRUE(box->HasAdditionalParameter());
    EXPECT_EQ(Items(*box), (std::vector<std::string>{"[Param]", "A (1)*", "B (2)", "-", "Sync (3)"}));
    box->HandleDropDownResult(3);
    EXPECT_EQ(mModel.mParameters[2].value, 1.0f);
    EXPECT_EQ(Items(*box).back(), "Sync (3)*");
    box->HandleDropDownResult(3);
    EXPECT_EQ(mModel.mParameters[2].value, 0.0f);
}

TEST_F(ComboboxTest, DisplayOrderTextsAndTheirErrors)
{
    mModel.Discrete(1, {"a", "b", "c", "d"});
    struct OrderCase
    {
        std::string attributes;
        std::string error; // empty: accepted
    };
    const std::vector<OrderCase> cases = {
        {R"(display-order="01-3")", "display-order 01-3 attribute on component Wave not well formed"},
        {R"(display-order="1-3x")", "not well formed"},
        {R"(display-order="2_1-3_1-3x")", "not well formed"},
        {R"(display-order="3-1")", "not well formed"},
        {R"(display-order="0_1_2_3_0")", "not well formed (idxVstX_idxVstY_...)"},
        {R"(display-order="7")", "out of order for indexParam 7"},
        {R"(display-order="-1")", "stoi"},
        {R"(display-order="1_1")", ""},
        {R"(display-order="0" exclude-elements="a")",
         "Wave: display-order and exclude-elements are not compatible"},
        {R"(exclude-elements="z")", "Wave: exclude-elements: 'z' not found in text array."},
        {R"(disable-elements="z")", "Wave: disable-elements: 'z' not found in text array."},
        {R"(renamed-elements="a,A;b")", "Wave: renamed-elements badly formatted"},
        {R"(renamed-elements="a,A;z,Z")", "Wave: renamed-elements: 'z' not found in text array."},
    };
    for (const OrderCase& c : cases)
    {
        const std::string error = ErrorOf("<combobox param=\"1\" " + c.attributes + "/>");
        if (c.error.empty())
            EXPECT_EQ(error, "") << c.attributes;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.attributes << " gave " << error;
    }
    const std::string subMenuError =
        ErrorOf(R"(<combobox param="1"><submenu title="S" display-order="2"/></combobox>)");
    EXPECT_NE(subMenuError.find("out of order for indexDisplay 4"), std::string::npos) << subMenuError;

    auto twice = Build(R"(<combobox param="1" display-order="1_1"/>)");
    EXPECT_EQ(twice->GetParamToDisplay()[1], 1);
    EXPECT_EQ(twice->GetParamToDisplay()[0], -1);
}

TEST_F(ComboboxTest, ATextArrayThatChangesResetsTheTablesAtTheNextUpdate)
{
    ModelParameter& parameter = mModel.Discrete(1, {"a", "b", "c"});
    auto box = Build(R"(<combobox param="1" display-order="2_0" disable-elements="a"/>)");
    EXPECT_EQ(box->GetDisplayCount(), 2u);
    parameter.items = {"a", "b", "c", "d"};
    // The controller keeps its own copy of the names: rebuild it as the model would.
    box->SetParamIds({1});
    mModel.ChangeFromModel(1, 0.0f);
    EXPECT_EQ(box->GetDisplayCount(), 4u);
    EXPECT_EQ(box->GetDisabledFlags(), std::vector<bool>(4, false));
}

struct CutCase
{
    std::string text;
    int maxBytes;
    std::string shown;
};

TEST_F(ComboboxTest, TheViewCutsLongTextsOnCharacterBoundaries)
{
    const std::vector<CutCase> cases = {
        {"Sawtooth", 5, "Sawto"},
        {"Sawtooth", -1, "Sawtooth"},
        {"Sawtooth", 20, "Sawtooth"},
        {"S\xC3\xA4ge", 2, "S"}, // "Säge": ä is two bytes
        {"S\xC3\xA4ge", 3, "S\xC3\xA4"},
        {"\xE2\x99\xAA"
         "abc",
         2, ""}, // a three-byte note sign
        {"\xE2\x99\xAA"
         "abc",
         4,
         "\xE2\x99\xAA"
         "a"},
        {"\xF0\x9F\x8E\xB9"
         "x",
         3, ""}, // a four-byte emoji
        {"\xF0\x9F\x8E\xB9"
         "x",
         4, "\xF0\x9F\x8E\xB9"},
        {"abc", 0, ""},
    };
    mModel.Discrete(1, {"a"});
    for (const CutCase& c : cases)
    {
        // The length as the description gives it.
        auto box = Build(R"(<combobox param="1" nb-char-max=")" + std::to_string(c.maxBytes) + R"("/>)");
        box->SetDisplayedText(c.text);
        EXPECT_EQ(box->GetText(), c.shown) << c.text << " " << c.maxBytes;
        EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(box->GetText().c_str(),
                                                          static_cast<int>(box->GetText().size())));
    }
    auto box = Build(R"(<combobox param="1"/>)");
    box->SetDefaultText("Choose");
    box->SetDisplayedText("Sine");
    EXPECT_EQ(box->GetText(), "Choose");
}

// The pop-up item height and the closing flags of a custom box are read as
// the builder reads numbers: one that no int holds is refused naming it,
// never wrapped into another.
/// The window a custom box opens, placed by a reference position.
class ListWindow : public DeclarativeUI::SmartComponent, public ReferencePositionHandler
{
public:
    using SmartComponent::SmartComponent;
};

TEST_F(ComboboxTest, TheBuilderRefusesANumberBeyondTheIntRangeWithItsName)
{
    mModel.Discrete(1, {"A", "B"});
    ListWindow window("List");
    mRegistry.GetComponents()["List"] = &window;
    DeclarativeUI::NodeBuilder builder{mRegistry, DeclarativeUI::ComposedTagTable()};
    DeclarativeUI::SmartComponent root("root");
    root.setSize(400, 300);
    const struct
    {
        const char* element;
        const char* error;
    } cases[] = {
        {R"(<combobox title="a" x="0" y="0" w="100" h="20" param="1" item-height="99999999999"/>)",
         "attribute item-height too big: 99999999999"},
        {R"(<combobox-custom title="b" x="0" y="0" w="100" h="20" param="1" custom-comp="List" item-height="-99999999999"/>)",
         "attribute item-height too small: -99999999999"},
        {R"(<combobox-custom title="c" x="0" y="0" w="100" h="20" param="1" custom-comp="List" close-on-click="99999999999"/>)",
         "attribute close-on-click too big: 99999999999"},
        {R"(<combobox-custom title="d" x="0" y="0" w="100" h="20" param="1" custom-comp="List" close-on-double-click="-99999999999"/>)",
         "attribute close-on-double-click too small: -99999999999"},
    };
    for (const auto& entry : cases)
    {
        std::string error;
        try
        {
            const std::string text = std::string("<components>") + entry.element + "</components>";
            mBuffers.emplace_back(text.begin(), text.end());
            mBuffers.back().push_back('\0');
            mDocuments.push_back(std::make_unique<rapidxml::xml_document<>>());
            mDocuments.back()->parse<0>(mBuffers.back().data());
            builder.BuildComponentsNode(*mDocuments.back()->first_node(), root, 0);
        }
        catch (const std::exception& thrown)
        {
            error = thrown.what();
        }
        EXPECT_NE(error.find(entry.error), std::string::npos) << entry.element << ": " << error;
    }
    mRegistry.GetComponents().erase("List");
}

TEST_F(ComboboxTest, AResponsiveIconWithAnOffsetIsRefused)
{
    mModel.Discrete(1, {"a"});
    EXPECT_NE(
        ErrorOf(
            R"(<combobox param="1" display-drop-down="1" responsive-drop-down="1" dropdown-icon-offset-x="3" drop-down-font="DejaVuSans.ttf"/>)")
            .find("Incompatible attributes ('dropdown-icon-offset-x' and 'responsive-drop-down') on "
                  "component Wave"),
        std::string::npos);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
