#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BindingTestSupport.h"
#include "FakeParameterController.h"
#include "basictools/tests/ExceptionTestSupport.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

using Quenmar::Testing::ThrownMessage;
using Testing::FakeControllerGenerator;
using Testing::XmlText;

/// A registry whose resolver knows a few parameter names.
class ParamRegistry : public SShared
{
public:
    explicit ParamRegistry(int syntaxVersion = 2)
    {
        SetSyntaxVersion(syntaxVersion);
        SetParamControllerGenerator(&mGenerator);
        SetParamIdResolver(
            [this](const std::string& component, const std::string& name, bool& internal)
            {
                mAsked.push_back(component + "/" + name + (internal ? "/internal" : ""));
                const auto found = mKnown.find(name);
                return found == mKnown.end() ? -1 : found->second;
            });
    }

    FakeControllerGenerator mGenerator;
    std::map<std::string, int> mKnown{{"Cutoff", 12},     {"Osc1Level", 101}, {"Osc2Level", 102},
                                      {"Osc3Level", 103}, {"Wave", 20},       {"Attack", 30},
                                      {"Decay", 31}};
    std::vector<std::string> mAsked;
};

class RecordingView : public IViewControlled
{
public:
    using IViewControlled::IViewControlled;
    void UpdateViewFromModel(int) override {}
};

TEST(ParametersAttributesTest, MainParameterAndItsResolution)
{
    ParamRegistry registry;
    const struct
    {
        const char* element;
        std::uint32_t flags;
        int id;
        bool internal;
    } cases[] = {
        {"<knob param='Cutoff'/>", 0, 12, false},
        {"<knob param='Cutoff' internal='1'/>", 0, 12, true},
        {"<knob param='4711'/>", 0, 4711, false},
        {"<knob param=' 42abc'/>", 0, 42, false},
        {"<knob param='Unknown'/>", 0, -1, false},
        {"<knob param='99999999999'/>", 0, -1, false},
        {"<knob/>", 0, -1, false},
    };
    for (const auto& c : cases)
    {
        XmlText xml(c.element);
        registry.SetBuildFlags(c.flags);
        const auto record = ParametersAttributes::Parse(*xml.Root(), "Knob1", registry, "param");
        EXPECT_EQ(record.id, c.id) << c.element;
        EXPECT_EQ(record.internal, c.internal) << c.element;
        EXPECT_TRUE(record.ids.empty());
        EXPECT_EQ(record.generator, &registry.mGenerator);
        EXPECT_TRUE(record.tooltip);
        EXPECT_EQ(record.tooltipPopup, ParametersAttributes::kPopupNotGiven);
        EXPECT_TRUE(record.tooltipDescription);
    }
    registry.SetBuildFlags(SShared::kStrictParamLookup);
    XmlText unknown("<knob param='Unknown'/>");
    EXPECT_EQ(
        ThrownMessage([&] { ParametersAttributes::Parse(*unknown.Root(), "Knob1", registry, "param"); }),
        "Param id not found Unknown");
    EXPECT_EQ(ThrownMessage(
                  [&] { ParametersAttributes::ReadParamIndex(*unknown.Root(), "Knob1", nullptr, registry); }),
              "No parameter attribute for node Knob1");
}

TEST(ParametersAttributesTest, MultiParamExpandsThePatternOncePerIndex)
{
    ParamRegistry registry;
    registry.AddStringConstant("PARAM_IDX", "0", false);
    XmlText xml("<knob multi-param='Osc${PARAM_IDX}Level' param-idx-min='1' param-idx-max='3'/>");
    const auto record = ParametersAttributes::Parse(*xml.Root(), "Mixer", registry, "param");
    EXPECT_EQ(record.ids, (std::vector<std::int32_t>{101, 102, 103}));
    EXPECT_EQ(record.titles, (std::vector<std::string>{"Osc1Level", "Osc2Level", "Osc3Level"}));
    EXPECT_EQ(record.id, 101) << "no main attribute: the first list id";
    EXPECT_EQ(record.name, "");
    EXPECT_EQ(registry.GetStringConstants().at("PARAM_IDX"), "3");
    EXPECT_EQ(registry.GetDoubleConstants().at("PARAM_MIN"), 1.0);

    XmlText empty("<knob multi-param='Osc${PARAM_IDX}Level' param-idx-min='3' param-idx-max='1'/>");
    EXPECT_TRUE(ParametersAttributes::Parse(*empty.Root(), "Mixer", registry, "param").ids.empty());

    ParamRegistry bare(1);
    bare.AddStringConstant("PARAM_IDX", "0", false);
    XmlText bareXml("<knob multi-param='OscPARAM_IDXLevel' param-idx-min='2' param-idx-max='2'/>");
    EXPECT_EQ(ParametersAttributes::Parse(*bareXml.Root(), "Mixer", bare, "param").ids,
              std::vector<std::int32_t>{102});
}

TEST(ParametersAttributesTest, ListErrors)
{
    const struct
    {
        const char* element;
        bool withIdxConstant;
        const char* message;
    } cases[] = {
        {"<k multi-param='x' param-idx-max='2'/>", true, "Attribute (param-idx-min) required not defined"},
        {"<k multi-param='x' param-idx-min='2'/>", true, "Attribute (param-idx-max) required not defined"},
        {"<k multi-param='x' param-idx-min='1' param-idx-max='2'/>", false,
         "PARAM_IDX need to be defined as string when using multi-param"},
        {"<k><multiple_params title='a'/></k>", true, "Attribute (param) required not defined"},
        {"<k><multiple_params param='Attack'/><multiple_params param='Decay' title='d'/></k>", true,
         "Component K1 : You cannot add multiple_params with a title after multiple_params without title."},
        {"<k><multiple_params param='Attack' title='a'/><multiple_params param='Decay' title='a'/></k>", true,
         "Component K1 : There are multiple_params nodes sharing the same title, this seems to be a typo."},
    };
    for (const auto& c : cases)
    {
        ParamRegistry registry;
        if (c.withIdxConstant)
            registry.AddStringConstant("PARAM_IDX", "0", false);
        XmlText xml(c.element);
        EXPECT_EQ(ThrownMessage([&] { ParametersAttributes::Parse(*xml.Root(), "K1", registry, "param"); }),
                  c.message)
            << c.element;
    }
}

TEST(ParametersAttributesTest, StyleListsAreOverriddenByTheNodeAndGroupsAreRead)
{
    ParamRegistry registry;
    XmlText xml("<r><style name='env'><multiple_params param='Attack' title='a'/>"
                "<multiple_params param='Decay' title='d'/></style>"
                "<k predefined-style='env' param='Cutoff'><multiple_params param='Wave' title='d'/>"
                "<params><multiple_params param='Cutoff' title='c'/></params></k>"
                "<u><multiple_params param='Attack' title='a'/><multiple_params param='Decay'/></u></r>");
    registry.GetStyles()["env"] = xml.Child("style");
    const auto record = ParametersAttributes::Parse(*xml.Child("k"), "Env", registry, "param");
    EXPECT_EQ(record.ids, (std::vector<std::int32_t>{30, 20, 12}));
    EXPECT_EQ(record.titles, (std::vector<std::string>{"a", "d", "c"}));
    EXPECT_EQ(record.id, 12);
    EXPECT_EQ(record.name, "Cutoff");

    const auto untitled = ParametersAttributes::Parse(*xml.Child("u"), "Env", registry, "param");
    EXPECT_EQ(untitled.ids, (std::vector<std::int32_t>{30, 31}));
    EXPECT_EQ(untitled.titles, std::vector<std::string>{"a"}) << "titles may end before the ids";
}

TEST(ParametersAttributesTest, TooltipSwitches)
{
    ParamRegistry registry;
    registry.AddDoubleConstant("ON", 1.0, false);
    registry.AddStringConstant("POPUP", "true", false);
    XmlText xml("<r><style name='s' param-tooltip='0'/>"
                "<a predefined-style='s'/>"
                "<b param-tooltip='2' param-tooltip-popup='false' param-tooltip-desc='0'/>"
                "<c param-tooltip-popup='${POPUP}' param-tooltip-desc='${ON}'/></r>");
    registry.GetStyles()["s"] = xml.Child("style");
    const auto a = ParametersAttributes::Parse(*xml.Child("a"), "A", registry, "param");
    EXPECT_FALSE(a.tooltip);
    const auto b = ParametersAttributes::Parse(*xml.Child("b"), "B", registry, "param");
    EXPECT_TRUE(b.tooltip);
    EXPECT_EQ(b.tooltipPopup, 0);
    EXPECT_FALSE(b.tooltipDescription);
    const auto c = ParametersAttributes::Parse(*xml.Child("c"), "C", registry, "param");
    EXPECT_EQ(c.tooltipPopup, 1);
    EXPECT_TRUE(c.tooltipDescription);
}

TEST(ParametersAttributesTest, InitFromNodeBindsMacroTooltipNameAndColour)
{
    ParamRegistry registry;
    registry.AddStringConstant("NAME", "Brightness", false);
    registry.AddColourConstant("RED", 0xFFFF0000u, false);
    XmlText xml("<r><k param='Cutoff' macro-param-id='Wave' param-tooltip-name='${NAME}' "
                "param-tooltip-color='RED'><multiple_params param='Attack'/></k><plain/></r>");
    const auto record = ParametersAttributes::Parse(*xml.Child("k"), "K", registry, "param");
    RecordingView view(&registry.mGenerator, record.id, nullptr);
    ParametersAttributes::InitFromNode(*xml.Child("k"), "K", registry, record, view, true);
    ASSERT_NE(view.GetMacroController(), nullptr);
    EXPECT_EQ(view.GetMacroController()->GetParamId(), 20);
    EXPECT_EQ(view.GetTooltipNameSetting(), "Brightness");
    EXPECT_EQ(view.GetTooltipColour(), 0xFFFF0000u);
    ASSERT_EQ(view.GetEntryCount(), 1u) << "rebound to the list";
    EXPECT_EQ(view.GetEntry(0).paramId, 30);

    RecordingView plain(&registry.mGenerator, 12, nullptr);
    plain.SetTooltipColour(0xFF000000u);
    ParametersAttributes::InitFromNode(*xml.Child("plain"), "P", registry, {}, plain, false);
    EXPECT_EQ(plain.GetMacroController(), nullptr);
    EXPECT_EQ(plain.GetTooltipColour(), IViewControlled::kNoColour);
}

TEST(ParametersAttributesTest, ItemListConstantsNameTheItemsOfADiscreteParameter)
{
    for (const int version : {1, 2})
    {
        ParamRegistry registry(version);
        registry.mGenerator.mItems[20] = {"Saw", "Square", "Triangle"};
        registry.AddStringConstant(version == 1 ? "WAVES" : "WAVES", "item_list(Wave)", false);
        const std::string reference = version == 1 ? "WAVES" : "${WAVES}";
        EXPECT_EQ(registry.ResolveConstants(reference), "Saw,Square,Triangle") << version;
        EXPECT_EQ(registry.ResolveConstants("item_list(Wave)"), "Saw,Square,Triangle");
        EXPECT_EQ(registry.mAsked.back(), "with/Wave");
        EXPECT_EQ(registry.ResolveConstants("item_list()x"), "item_list()x");
        EXPECT_EQ(ThrownMessage([&] { registry.ResolveConstants("item_list(Cutoff)"); }),
                  "item_list(param) needs a discrete parameter. Cutoff is not discrete.");
        // The required-attribute reader substitutes constants only.
        XmlText xml("<k items='item_list(Wave)'/>");
        EXPECT_EQ(XMLUtils::GetRequiredAttribute(registry, "items", xml.Root(), nullptr, ""),
                  "item_list(Wave)");
    }
    // A registry no builder owns has no parameters to ask: the text stays as substituted.
    SShared alone;
    alone.AddStringConstant("WAVES", "item_list(Wave)", false);
    EXPECT_EQ(alone.ResolveConstants("WAVES"), "item_list(Wave)");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
