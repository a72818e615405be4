#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BindingTestSupport.h"
#include "basictools/tests/ExceptionTestSupport.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "DeclarativeCore/ComponentTemplate.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

using Quenmar::Testing::ThrownMessage;
using Testing::XmlText;

/// Reads the templates of a description and expands its "components",
/// recording every element that reaches the builder as "tag:text", where text
/// is the element's "text" attribute with the constants substituted.
class TemplateFixture
{
public:
    explicit TemplateFixture(const std::string& description, int syntaxVersion = 2) : mXml(description)
    {
        mRegistry.SetSyntaxVersion(syntaxVersion);
        if (auto* styles = mXml.Child("predefined-styles"))
            for (auto* style = styles->first_node(); style != nullptr; style = style->next_sibling())
                mRegistry.GetStyles()[style->first_attribute("name")->value()] = style;
    }

    void ReadTemplates()
    {
        ComponentTemplate::ReadTemplates(*mXml.Child("templates"), mRegistry,
                                         [](const rapidxml::xml_node<>&)
                                         { FAIL() << "no template file here"; });
    }

    std::vector<std::string> Expand()
    {
        ReadTemplates();
        std::vector<std::string> seen;
        UIBuilderUtils::ForEachChild(
            *mXml.Child("components"), mRegistry,
            [&](rapidxml::xml_node<>& element)
            {
                const auto* text = element.first_attribute("text");
                seen.push_back(std::string(element.name()) + ":" +
                               (text ? mRegistry.ResolveConstants(text->value()) : std::string()));
            },
            UIBuilderUtils::kExpandNoArrays);
        return seen;
    }

    SShared& Registry() { return mRegistry; }

private:
    XmlText mXml;
    SShared mRegistry;
};

const char* const kKnobTemplates = "<templates>"
                                   "<template id='knob'>"
                                   "<attribute type='string' name='label' default='Level'/>"
                                   "<attribute type='double' name='size' default='10'/>"
                                   "<attribute type='index' name='slot'/>"
                                   "<attribute type='color' name='tint' default='0xFF102030'/>"
                                   "<knob text='${label}-${slot}'/>"
                                   "</template>"
                                   "<template id='bigknob:knob' size='40' label='Big' title='ignored'/>"
                                   "</templates>";

std::string Description(const std::string& components, const std::string& templates = kKnobTemplates,
                        const std::string& extra = "")
{
    return "<gui>" + extra + templates + "<components>" + components + "</components></gui>";
}

TEST(ComponentTemplateTest, InstancesBindTypedAttributesForTheirBodyOnly)
{
    TemplateFixture fixture(Description("<template:knob slot='2.9'/><template:knob label='Pan' slot='-2.9'/>"
                                        "<template:bigknob slot='1'/><after/>"));
    EXPECT_EQ(fixture.Expand(),
              (std::vector<std::string>{"knob:Level-2", "knob:Pan--2", "knob:Big-1", "after:"}));
    // Nothing of the bindings stays behind.
    const SShared& registry = fixture.Registry();
    EXPECT_TRUE(registry.GetStringConstants().empty());
    EXPECT_EQ(registry.GetDoubleConstants().count("size"), 0u);
    EXPECT_EQ(registry.GetDoubleConstants().count("slot"), 0u);
    EXPECT_TRUE(registry.GetColourConstants().empty());
}

TEST(ComponentTemplateTest, TypedValuesAreBoundAsTheirConstants)
{
    TemplateFixture fixture(Description("<template:bigknob slot='2.9' tint='0x80FFFFFF'/>"));
    fixture.ReadTemplates();
    const auto& definition = fixture.Registry().GetComponentTemplates().at("bigknob");
    TemplateInstanceContext context;
    XmlText instance("<template:bigknob id='x' slot='2.9' tint='0x80FFFFFF'/>");
    ComponentTemplate::CollectInstanceAttributes(context, *instance.Root());
    ComponentTemplate::BindTemplateAttributes(context, fixture.Registry(), definition);
    const SShared& registry = fixture.Registry();
    EXPECT_EQ(registry.GetDoubleConstants().at("size"), 40.0) << "derived default";
    EXPECT_EQ(registry.GetDoubleConstants().at("slot"), 2.0);
    EXPECT_EQ(registry.GetStringConstants().at("slot"), "2");
    EXPECT_EQ(registry.GetStringConstants().at("label"), "Big");
    EXPECT_EQ(registry.GetColourConstants().at("tint"), 0x80FFFFFFu);
    EXPECT_EQ(context.values.count("id"), 0u);
    ComponentTemplate::UnbindTemplateAttributes(fixture.Registry(), definition);
    EXPECT_TRUE(registry.GetStringConstants().empty());
}

TEST(ComponentTemplateTest, BareSyntaxKeysStringsInReferenceForm)
{
    TemplateFixture fixture(Description("<template:knob slot='3'/>"), 1);
    EXPECT_EQ(fixture.Expand(), (std::vector<std::string>{"knob:Level-3"}));
    EXPECT_EQ(ComponentTemplate::StringKey(fixture.Registry(), "label"), "${label}");
}

TEST(ComponentTemplateTest, StyleValuesYieldToTheInstance)
{
    TemplateFixture fixture(Description(
        "<template:knob predefined-style='pan' slot='1'/>"
        "<template:knob predefined-style='pan' label='Own' slot='1'/>",
        kKnobTemplates, "<predefined-styles><style name='pan' label='Styled'/></predefined-styles>"));
    EXPECT_EQ(fixture.Expand(), (std::vector<std::string>{"knob:Styled-1", "knob:Own-1"}));
}

TEST(ComponentTemplateTest, NestedInstancesShadowAndRestoreOuterValues)
{
    const std::string templates =
        "<templates>"
        "<template id='inner'><attribute type='string' name='label'/>"
        "<inner text='${label}'/></template>"
        "<template id='outer'><attribute type='string' name='label'/>"
        "<before text='${label}'/><template:inner label='In'/><after text='${label}'/>"
        "</template>"
        "</templates>";
    TemplateFixture fixture(Description("<template:outer label='Out'/>", templates));
    EXPECT_EQ(fixture.Expand(), (std::vector<std::string>{"before:Out", "inner:In", "after:Out"}));
}

TEST(ComponentTemplateTest, ATopLevelInstanceMayNotOverwriteAConstant)
{
    TemplateFixture fixture(Description("<template:knob slot='1'/>"));
    fixture.Registry().AddStringConstant("label", "declared", false);
    EXPECT_EQ(ThrownMessage([&] { fixture.Expand(); }),
              "template:: attribute label is already defined in the map, probably declared twice in the "
              "definition node");
}

TEST(ComponentTemplateTest, DeclarationAndInstanceErrors)
{
    const struct
    {
        const char* templates;
        const char* components;
        const char* message;
    } cases[] = {
        {"<templates><other/></templates>", "", "templates can only have template children"},
        {"<templates><template id='a:missing'/></templates>", "",
         "template: trying to inherit from undefined template \"missing\""},
        {"<templates><template id='a'><attribute type='bool' name='x'/></template></templates>", "",
         "<attribute>: type bool is not supported. Supported types: 'double', 'string', 'color'"},
        {"<templates><template id='a'><attribute type='string' "
         "name='predefined-style'/></template></templates>",
         "", "Template: attribute name 'predefined-style' is not allowed."},
        {"<templates><template id='a'><attribute type='string'/></template></templates>", "",
         "Attribute (name) required not defined"},
        {"<templates><template id='a'/><template id='b:a'><extra/></template></templates>", "",
         "Template: defining extra XML nodes is not supported when inheriting from a base template."},
        {"<templates><template id='a'/></templates>", "<template:a id=''/>",
         "template:: attribute has no value"},
        {"<templates><template id='a'><attribute type='double' name='x'/></template></templates>",
         "<template:a/>", "template:: attribute x must be defined or have a default value"},
        {"<templates><template id='a'/></templates>", "<template:b/>",
         "template: invalid id: 'b' not found in the component template map"},
    };
    for (const auto& c : cases)
    {
        TemplateFixture fixture(Description(c.components, c.templates));
        EXPECT_EQ(ThrownMessage([&] { fixture.Expand(); }), c.message) << c.templates << c.components;
    }
}

TEST(ComponentTemplateTest, DerivationRulesAndFirstDefinitionWins)
{
    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ngui debug\n");
    const std::string templates = "<templates>"
                                  "<template id='c'><attribute type='string' name='x' default='c'/>"
                                  "<attribute type='string' name='y' default='c'/>"
                                  "<w text='${x}/${y}'/></template>"
                                  "<template id='b:c' x='b' title='not an override'/>"
                                  "<template id='a:b' y='a' unknown='1'/>"
                                  "<template id='a'><other text='second'/></template>"
                                  "<template id='b:a' x='ignored'/>"
                                  "</templates>";
    TemplateFixture fixture(Description("<template:c/><template:b/><template:a/>", templates));
    EXPECT_EQ(fixture.Expand(), (std::vector<std::string>{"w:c/c", "w:b/c", "w:b/a"}));
    EXPECT_TRUE(
        log.HasMessage("Inherited template defines an attribute \"unknown\" but this attribute is not "
                       "defined in the base template."));
    EXPECT_FALSE(log.HasMessage("Inherited template defines an attribute \"title\" but this attribute is not "
                                "defined in the base template."));

    // Only the first ':' separates the name from its base.
    XmlText more("<templates><template id='d:b:c' x='d'/></templates>");
    auto& map = fixture.Registry().GetComponentTemplates();
    map.emplace("b:c", map.at("b"));
    ComponentTemplate::ReadTemplates(*more.Root(), fixture.Registry(), {});
    ASSERT_EQ(map.count("d"), 1u);
    EXPECT_EQ(map.at("d").GetAttributes().at(0).defaultValue, "d");
    EXPECT_EQ(map.at("d").GetAttributes().at(1).defaultValue, "c");
}

TEST(ComponentTemplateTest, ATemplateThatInstantiatesItselfIsRefused)
{
    const std::string templates = "<templates>"
                                  "<template id='loop'><attribute type='double' name='n' default='0'/>"
                                  "<template:loop n='n+1'/></template>"
                                  "</templates>";
    TemplateFixture fixture(Description("<template:loop/>", templates));
    EXPECT_EQ(ThrownMessage([&] { fixture.Expand(); }),
              "template: instance of 'loop' nested more than 32 templates deep: a template's body probably "
              "instantiates itself");
    EXPECT_FALSE(fixture.Registry().IsInsideTemplate());
    EXPECT_EQ(fixture.Registry().GetTemplateDepth(), 0);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
