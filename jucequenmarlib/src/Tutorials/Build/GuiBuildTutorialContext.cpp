#include "Tutorials/Build/GuiBuildTutorialContext.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "math/ArithmeticExpression.h"

#include <limits>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The component name the parameter messages of a "set" child carry.
constexpr const char* kSettingComponentName = "multiple_params";
constexpr const char* kParamAttribute = "param";
} // namespace

GuiBuildTutorialContext::GuiBuildTutorialContext(DeclarativeUI::SShared& registry, std::string presetsFolder)
    : mRegistry(registry), mPresetsFolder(std::move(presetsFolder))
{
}

GuiBuildTutorialContext::~GuiBuildTutorialContext() = default;

std::string GuiBuildTutorialContext::SubstituteConstants(const std::string& text)
{
    return mRegistry.ResolveConstants(text);
}

int GuiBuildTutorialContext::EvaluateInteger(const std::string& name, const std::string& expression)
{
    const double value = ArithmeticExpression::Evaluate(mRegistry.ResolveConstants(expression),
                                                        mRegistry.GetDoubleConstants());
    return XMLUtils::Detail::ConvertWithMax<int>(value, name, std::numeric_limits<int>::max(), {});
}

std::vector<const xml_tools::Node*> GuiBuildTutorialContext::ExpandChildren(const xml_tools::Node& node)
{
    xml_tools::Document& document = *mCopies.emplace_back(std::make_unique<xml_tools::Document>());
    std::vector<const xml_tools::Node*> children;
    DeclarativeUI::UIBuilderUtils::ForEachChild(
        node, mRegistry,
        [&](xml_tools::Node& child)
        {
            children.push_back(DeclarativeUI::UIBuilderUtils::CopyElementWithConstants(
                document, std::string(child.name(), child.name_size()), nullptr, child,
                mRegistry.GetStringConstants(), mRegistry.IsBracedSyntax()));
        },
        DeclarativeUI::UIBuilderUtils::kExpandNumericAliases);
    return children;
}

int GuiBuildTutorialContext::ReadParamIndex(const xml_tools::Node& node)
{
    return DeclarativeUI::ParametersAttributes::ReadParamIndex(
               node, kSettingComponentName, node.first_attribute(kParamAttribute), mRegistry)
        .id;
}

} // namespace Quenmar::JuceQuenmarLib
