// Build-time report and constants chosen by a discrete parameter.

#include <algorithm>
#include <string>

#include "error/CException.h"
#include "log/CLog.h"
#include "math/ArithmeticExpression.h"
#include "Editor/Builder/UIBuilder.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "graphics/QuenmarImageManager.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

/// The text of the value child that the parameter's current discrete index
/// selects, after checking that there is one child per discrete value.
std::string SelectValueText(const UIBuilder::Node& element, const std::string& constantName,
                            UIBuilder& builder, SShared& shared)
{
    const ParametersAttributes attributes =
        ParametersAttributes::Parse(element, constantName, shared, "param");
    const std::unique_ptr<IParameterController> controller =
        builder.CreateParamController(attributes.id, nullptr, nullptr);
    const int count = controller != nullptr ? static_cast<int>(controller->GetTextArray().size()) : 0;
    int index = 0;
    if (count >= 1)
        index =
            std::clamp(static_cast<int>(static_cast<float>(count) * controller->GetValue()), 0, count - 1);

    std::string selected;
    int children = 0;
    for (const UIBuilder::Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const rapidxml::xml_attribute<>* value = child->first_attribute("val");
        if (value == nullptr)
            QUENMAR_THROW("Attribute (val) required not defined");
        if (children == index)
            selected.assign(value->value(), value->value_size());
        ++children;
    }
    if (children != count)
    {
        const std::string paramName = controller != nullptr ? controller->GetName() : attributes.name;
        QUENMAR_THROW("Number of values node of constant " + constantName +
                      " doesn't match with nb of discrete values of param " + paramName + " : " +
                      std::to_string(children) + " vs " + std::to_string(count) + " ");
    }
    return selected;
}

} // namespace

double UIBuilder::GetDoubleConstantForParam(const Node& element, const std::string& constantName,
                                            UIBuilder& builder, SShared& shared)
{
    const std::string text = SelectValueText(element, constantName, builder, shared);
    if (text.empty() && element.first_node() == nullptr)
        return 0.0;
    return ArithmeticExpression::Evaluate(text, shared.GetDoubleConstants());
}

std::string UIBuilder::GetTextConstantForParam(const Node& element, const std::string& constantName,
                                               UIBuilder& builder, SShared& shared)
{
    return SelectValueText(element, constantName, builder, shared);
}

void UIBuilder::ReportBuildTimes() const
{
    constexpr std::int64_t kMicrosPerMilli = 1000;
    CLog& log = CLog::GetInstance();
    std::int64_t total = 0;
    for (const auto* times : {&GetComponentTimes(), &GetActionTimes()})
        for (const auto& [tag, micros] : *times)
        {
            log.Log("timing", LogLevel::Debug, "[", tag,
                    "] BuildUI Loading time : ", micros / kMicrosPerMilli, " ms.");
            total += micros;
        }
    log.Log("timing", LogLevel::Info, "[CONSTANTS] BuildUI Loading time : ", mConstantsTime / kMicrosPerMilli,
            " ms.");
    log.Log("timing", LogLevel::Info, "[COMPONENTS+ACTIONS] BuildUI Loading time : ", total / kMicrosPerMilli,
            " ms.");
    log.Log("timing", LogLevel::Info, "[IMAGES] BuildUI Loading time : ",
            QuenmarImageManager::GetInstance().GetLoadTime() / kMicrosPerMilli, " ms.");
    log.Log("timing", LogLevel::Info, "[XML] Parse file OK. (", mShared.GetComponents().size(),
            " Components)");
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
