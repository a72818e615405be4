// The discrete converters built from their descriptions and joined by the
// builder to a recording receiver: the value each type emits for an index,
// the parameter and constant kinds, and the descriptions refused.

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "actions/DiscreteParamConverter.h"
#include "actions/DiscreteSignalConverter.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr int kChoice = 3;
constexpr int kFive = 4;
constexpr int kSingle = 5;

/// Records what reaches its slots, and fires its own signals.
class Receiver : public DeclarativeUI::ISignalSlotHolder,
                 public DeclarativeUI::Signals,
                 public DeclarativeUI::Slots
{
public:
    Receiver()
    {
        RegisterSlot<const std::string&>("Text",
                                         std::function<void(const std::string&)>(
                                             [this](const std::string& text) { mHeard.push_back(text); }));
        RegisterSlot<int>("Int",
                          std::function<void(int)>([this](int v) { mHeard.push_back(std::to_string(v)); }));
        RegisterSlot<double>(
            "Double", std::function<void(double)>([this](double v) { mHeard.push_back(std::to_string(v)); }));
        RegisterSlot<const std::string&, int>(
            "TextInt",
            std::function<void(const std::string&, int)>([this](const std::string& t, int v)
                                                         { mHeard.push_back(t + "/" + std::to_string(v)); }));
        RegisterSlot<int, int>("IntInt",
                               std::function<void(int, int)>(
                                   [this](int a, int b)
                                   { mHeard.push_back(std::to_string(a) + "/" + std::to_string(b)); }));
        RegisterSlot<int, int, int>("IntIntInt", std::function<void(int, int, int)>(
                                                     [this](int a, int b, int c) {
                                                         mHeard.push_back(std::to_string(a) + "/" +
                                                                          std::to_string(b) + "/" +
                                                                          std::to_string(c));
                                                     }));
        RegisterSlot<double, double>("DoubleDouble",
                                     std::function<void(double, double)>(
                                         [this](double a, double b)
                                         { mHeard.push_back(std::to_string(a) + "/" + std::to_string(b)); }));
        RegisterSignal<int>("Pick", &mPick);
        RegisterSignal<>("Bang", &mBang);
    }
    ~Receiver() override { EndConnections(); }
    Signals* GetSignalsPart() override { return this; }
    Slots* GetSlotsPart() override { return this; }

    std::vector<std::string> mHeard;
    boost::signals2::signal<void(int)> mPick;
    boost::signals2::signal<void()> mBang;
};

class DiscreteConverterTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    DiscreteConverterTest()
    {
        mModel.Float(kChoice, "choice", 0.0f).items = {"low", "mid", "high"};
        mModel.Float(kFive, "five", 0.0f).items = {"a", "b", "c", "d", "e"};
        mModel.Float(kSingle, "single", 0.3f).items = {"only"};
        mModel.Float(6, "level", 0.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mRegistry.GetComponents()["rec"] = &mReceiver;
    }
    ~DiscreteConverterTest() override
    {
        mBuilder.ClearActions();
        mRegistry.GetComponents().clear();
    }

    DiscreteSignalConverter& Build(const std::string& element,
                                   const std::string& tag = "discrete_signal_converter")
    {
        mBuilder.ClearActions();
        mReceiver.mHeard.clear();
        BuildActions("<actions><" + tag + " title=\"conv\" " + element + "</" + tag + "></actions>");
        auto* converter =
            dynamic_cast<DiscreteSignalConverter*>(mRegistry.GetActions().at("conv")->GetSlotsPart());
        if (converter == nullptr)
            throw std::runtime_error("no converter");
        return *converter;
    }
    template <class... Args>
    void Call(DiscreteSignalConverter& converter, const std::string& slot, Args... args)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(converter.GetSlot(slot, entry)) << slot;
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(args...);
    }

    ParamModel mModel;
    Receiver mReceiver;
};

TEST_F(DiscreteConverterTest, EachTypeEmitsItsChildsValue)
{
    const struct
    {
        std::string type;
        std::string slot;
        std::string child;
        std::string heard;
    } cases[] = {
        {"string", "Text", R"(string="saw")", "saw"},
        {"color", "Text", R"(color="#FF0000")", "FFFF0000"},
        {"int", "Int", R"(int="7/2")", "3"},
        {"double", "Double", R"(double="0.25")", "0.250000"},
        {"string_int", "TextInt", R"(string="x" int="4")", "x/4"},
        {"int_int", "IntInt", R"(int1="1" int2="-2")", "1/-2"},
        {"int_int_int", "IntIntInt", R"(int1="1" int2="2" int3="3")", "1/2/3"},
        {"double_double", "DoubleDouble", R"(double1="0.5" double2="1.5")", "0.500000/1.500000"},
    };
    for (const auto& entry : cases)
    {
        DiscreteSignalConverter& converter =
            Build("type=\"" + entry.type + "\" dest=\"rec\" slot=\"" + entry.slot +
                  "\"><child ignore=\"1\"/><child " + entry.child + "/>");
        converter.Convert(1);
        EXPECT_THAT(mReceiver.mHeard, ElementsAre(entry.heard)) << entry.type;
    }
}

TEST_F(DiscreteConverterTest, IndexesOutsideIgnoredOrDisabledEmitNothing)
{
    DiscreteSignalConverter& converter = Build(
        R"(type="int" dest="rec" slot="Int" src="rec" signal="Pick"><child int="10"/><child ignore="true"/>
              <child int="12"/><child int="13"/><child int="14"/>)");
    mReceiver.mPick(2);
    Call(converter, "ConvertVoid");
    EXPECT_THAT(mReceiver.mHeard, ElementsAre("12", "10", "12", "13", "14"));
    mReceiver.mHeard.clear();
    for (const int index : {-1, 5, 1})
        converter.Convert(index);
    Call(converter, "SetDisabled", 1);
    converter.Convert(0);
    Call(converter, "ConvertVoid");
    EXPECT_THAT(mReceiver.mHeard, IsEmpty());
    Call(converter, "SetDisabled", -5);
    Call(converter, "ChangeChildValue", 99, 0);
    Call(converter, "ChangeChildValue", 98, 9);
    converter.Convert(0);
    EXPECT_THAT(mReceiver.mHeard, ElementsAre("99"));

    // Without children a text converter says the index itself, even disabled;
    // a signal without arguments reaches "ConvertVoid".
    DiscreteSignalConverter& bare = Build(R"(type="string" dest="rec" slot="Text" src="rec" signal="Bang">)");
    Call(bare, "SetDisabled", 1);
    bare.Convert(3);
    bare.Convert(-1);
    mReceiver.mBang();
    EXPECT_THAT(mReceiver.mHeard, ElementsAre("3", "-1"));
}

TEST_F(DiscreteConverterTest, AParameterConverterFollowsAndWritesItsParameter)
{
    Build(R"(type="int" param="choice" dest="rec" slot="Int">)", "discrete_param_converter");
    mModel.ChangeIndex(kChoice, 2);
    mModel.Change(kChoice, 1.0f);
    mModel.Change(kChoice, 0.5f);
    EXPECT_THAT(mReceiver.mHeard, ElementsAre("2", "2", "1"));

    auto& five = Build(R"(type="string" param="five" dest="rec" slot="Text">)", "discrete_param_converter");
    Call(five, "SetParamValue", 2);
    EXPECT_FLOAT_EQ(mModel.mParams.at(kFive).value, 0.5f);
    Call(five, "SetParamValue", 5);
    EXPECT_FLOAT_EQ(mModel.mParams.at(kFive).value, 0.5f);
    Call(five, "SetParamValue_4");
    EXPECT_THAT(mReceiver.mHeard, ElementsAre("c", "e"));
    auto& single = Build(R"(type="int" param="single" dest="rec" slot="Int">)", "discrete_param_converter");
    Call(single, "SetParamValue", 0);
    EXPECT_FLOAT_EQ(mModel.mParams.at(kSingle).value, 0.0f);

    // Silent on changes and at load, yet it still converts when asked.
    auto& quiet = Build(R"(type="int" param="choice" dest="rec" slot="Int" signal_on_param_changed="false">)",
                        "discrete_param_converter");
    mModel.ChangeIndex(kChoice, 0);
    quiet.onAllGUILoaded();
    EXPECT_THAT(mReceiver.mHeard, IsEmpty());
    Call(quiet, "ConvertAndSignalParam");
    EXPECT_THAT(mReceiver.mHeard, ElementsAre("0"));
}

TEST_F(DiscreteConverterTest, AConstantConverterEmitsWhenJoined)
{
    Build(R"(type="string" constant="1" dest="rec" slot="Text"><child string="a"/><child string="b"/>)",
          "discrete_constant_converter");
    EXPECT_THAT(mReceiver.mHeard, ElementsAre("b"));
    Build(R"(type="string" constant="2" dest="rec" slot="Text"><child string="a"/><child string="b"/>)",
          "discrete_constant_converter");
    EXPECT_THAT(mReceiver.mHeard, IsEmpty());
}

TEST_F(DiscreteConverterTest, RefusesBadDescriptions)
{
    const struct
    {
        std::string tag;
        std::string element;
        std::string error;
    } cases[] = {
        {"discrete_signal_converter", R"(>)", "Attribute (type) required not defined"},
        {"discrete_signal_converter", R"(type="String">)", "[discrete_signal_converter] Unknown type String"},
        {"discrete_param_converter", R"(type="text" param="choice">)",
         "[discrete_param_converter] Unknown type text"},
        {"discrete_signal_converter", R"(type="int"><child ignore="1" int="2"/>)",
         "[discrete_signal_converter] ignored child can't have a value.conv"},
        {"discrete_signal_converter", R"(type="string_int"><child string="x"/>)",
         "Attribute (int) required not defined"},
        {"discrete_signal_converter", R"(type="color"><child color="nocolour"/>)", ""},
        {"discrete_constant_converter", R"(type="int" constant="-1"><child int="1"/>)",
         "conv: attribute constant must be positive."},
        {"discrete_constant_converter", R"(type="int" constant="2"><child int="1"/>)",
         "attribute constant too big"},
        {"discrete_param_converter", R"(type="double" param="choice">)", "IViewControlled - The parameter"},
        {"discrete_param_converter", R"(type="int" param="level">)", "IViewControlled - The parameter"},
        {"discrete_signal_converter", R"(type="int" src="rec" signal="Missing">)",
         "this signal is not registered: Missing"},
        {"discrete_signal_converter", R"(type="int" dest="rec" slot="Text">)",
         "Cannot connect discrete converter (conv) to slot Text for component (rec)"},
        {"discrete_signal_converter", R"(type="int" src="rec">)",
         "discrete_signal_converter: can't have attribute src"},
    };
    for (const auto& entry : cases)
    {
        const std::string error = ErrorOf([&] { Build(entry.element, entry.tag); });
        if (entry.error.empty())
            EXPECT_FALSE(error.empty()) << entry.element;
        else
            EXPECT_THAT(error, ::testing::HasSubstr(entry.error)) << entry.element;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
