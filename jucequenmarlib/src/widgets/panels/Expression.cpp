#include "widgets/panels/Expression.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "math/ArithmeticExpression.h"
#include "math/mapping/IPotardMapping.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kResult = "Result";
constexpr const char* kNormMarker = "normVal(";
constexpr const char* kMappedMarker = "mappedVal(";
constexpr const char* kDataMarker = "dataVal(";
constexpr const char* kExprMarker = "exprVal(";
/// Substitutions of one template; beyond it a value must be referring to itself.
constexpr int kMaxSubstitutions = 4096;
/// Chains of expressions longer than this are refused as if they looped.
constexpr int kMaxChainDepth = 256;

const char* const kReservedAttributes[] = {"title", "evaluate", "type", "evaluate-on-change", "dest", "slot"};

bool IsReserved(const std::string& name)
{
    return std::find(std::begin(kReservedAttributes), std::end(kReservedAttributes), name) !=
           std::end(kReservedAttributes);
}

/// The text between the marker and the first ")" after it; empty when the marker is absent.
bool Between(const std::string& value, const char* marker, std::string& inner)
{
    const std::size_t start = value.find(marker);
    if (start == std::string::npos)
        return false;
    const std::size_t from = start + std::char_traits<char>::length(marker);
    const std::size_t end = value.find(')', from);
    if (end == std::string::npos)
        return false;
    inner = value.substr(from, end - from);
    return true;
}

std::string FixedText(double value)
{
    return FormatFixed(value, kFixedDecimals);
}

int TruncatedInt(double value)
{
    if (!(value == value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

std::string Resolve(DeclarativeUI::SShared& registry, const rapidxml::xml_attribute<>& attribute)
{
    return XMLUtils::ResolveConstants(registry, std::string(attribute.value(), attribute.value_size()));
}
} // namespace

int Expression::ParseType(const std::string& text)
{
    if (text == "bool")
        return kBool;
    if (text == "int")
        return kInt;
    if (text == "double")
        return kDouble;
    if (text == "string")
        return kString;
    QUENMAR_THROW("[Expression] Invalid type " + text);
}

std::string Expression::SubstituteTemplate(const std::string& text,
                                           const std::unordered_map<std::string, std::string>& variables)
{
    std::string result = text;
    for (int count = 0;; ++count)
    {
        const std::size_t close = result.find('}');
        const std::size_t open = close == std::string::npos ? std::string::npos : result.rfind("${", close);
        if (open == std::string::npos)
            return result;
        if (count >= kMaxSubstitutions)
            QUENMAR_THROW("Too many substitutions in " + text + ": a variable refers to itself");
        const std::string name = result.substr(open + 2, close - open - 2);
        const auto found = variables.find(name);
        if (found == variables.end())
            QUENMAR_THROW("Unknown variable " + name + " in " + text);
        result.replace(open, close - open + 1, found->second);
    }
}

Expression::Expression(Definition definition, DeclarativeUI::SShared& registry)
    : ISmartComponentListener(definition.mTitle),
      IViewControlled(
          registry.GetParamControllerGenerator(),
          [&]
          {
              std::vector<int> ids;
              for (const auto& [name, reference] : definition.mParams)
                  if (std::find(ids.begin(), ids.end(), reference.mParamId) == ids.end())
                      ids.push_back(reference.mParamId);
              std::sort(ids.begin(), ids.end());
              return ids;
          }(),
          nullptr),
      mDefinition(std::move(definition)), mRegistry(registry)
{
    const bool stringMode = mDefinition.mType == kString;
    if (stringMode)
        RegisterSignal<const std::string&>(kResult, &mResultString);
    else if (mDefinition.mType == kDouble)
        RegisterSignal<double>(kResult, &mResultDouble);
    else
        RegisterSignal<int>(kResult, &mResultInt);
    for (const auto& [name, reference] : mDefinition.mParams)
    {
        const bool isData = GetParameterController(reference.mParamId).IsData();
        const std::string paramName = GetParameterController(reference.mParamId).GetName();
        if (reference.mKind == kData && !isData)
            QUENMAR_THROW("[Expression] Parameter " + paramName +
                          " has been defined as a data but is not actually a data.");
        if (reference.mKind != kData && isData)
            QUENMAR_THROW("[Expression] Parameter " + paramName +
                          " has been not defined as a data but is actually a data.");
    }
    if (stringMode)
        for (const auto& [name, value] : registry.GetStringConstants())
            mTexts[name] = value;
    else
        for (const auto& [name, value] : registry.GetDoubleConstants())
            mNumbers[name] = value;
    for (const auto& [name, variable] : mDefinition.mVariables)
    {
        if (stringMode)
            mTexts[name] =
                variable.mType == kString ? variable.mDefaultText : FixedText(variable.mDefaultNumber);
        else
            mNumbers[name] = variable.mDefaultNumber;
        const std::string variableName = name;
        RegisterSlot<int>(
            "SetInt_" + name,
            std::function<void(int)>([this, variableName](int v) { SetFromSetter(variableName, v, false); }));
        RegisterSlot<double>("SetDouble_" + name,
                             std::function<void(double)>([this, variableName](double v)
                                                         { SetFromSetter(variableName, v, true); }));
        if (stringMode)
            RegisterSlot<const std::string&>(
                "SetString_" + name,
                std::function<void(const std::string&)>([this, variableName](const std::string& t)
                                                        { SetFromSetter(variableName, t); }));
    }
    RegisterSlot<>("Evaluate", std::function<void()>([this] { Evaluate(); }));
    for (const auto& [name, reference] : mDefinition.mParams)
    {
        if (stringMode)
            mTexts[name] = "0";
        else
            mNumbers[name] = 0.0;
    }
    for (const auto& [expression, variable] : mDefinition.mExpressionReferences)
    {
        if (stringMode)
            mTexts.emplace(variable, "");
        else
            mNumbers.emplace(variable, 0.0);
    }
    ConnectSources(mDefinition.mVariables, false);
}

Expression::~Expression()
{
    for (Expression* feeder : mFeeders)
    {
        auto& list = feeder->mDependents;
        list.erase(
            std::remove_if(list.begin(), list.end(), [this](const auto& d) { return d.first == this; }),
            list.end());
    }
    for (auto& [dependent, variable] : mDependents)
    {
        auto& list = dependent->mFeeders;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

std::unique_ptr<Expression> Expression::Create(const Node& node, const std::string& title,
                                               DeclarativeUI::SShared& registry)
{
    Definition definition;
    definition.mTitle = title;
    definition.mText = XMLUtils::GetRequiredAttribute(registry, "evaluate", &node, nullptr, title);
    definition.mType = ParseType(XMLUtils::GetRequiredAttribute(registry, "type", &node, nullptr, title));
    const bool stringMode = definition.mType == kString;
    for (const auto* attribute = node.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        const std::string name(attribute->name(), attribute->name_size());
        if (IsReserved(name))
            continue;
        const std::string value = Resolve(registry, *attribute);
        std::string inner;
        int kind = -1;
        if (Between(value, kNormMarker, inner))
            kind = kNormalized;
        else if (Between(value, kMappedMarker, inner))
            kind = kMapped;
        else if (stringMode && Between(value, kDataMarker, inner))
            kind = kData;
        if (kind >= 0)
        {
            const int id = DeclarativeUI::ParametersAttributes::ResolveParamId(title, registry, inner, false);
            if (id == kNoParam)
                QUENMAR_THROW("[Expression] Unknown parameter in attribute" + value);
            definition.mParams[name] = {id, kind};
            continue;
        }
        if (Between(value, kExprMarker, inner))
        {
            definition.mExpressionReferences.emplace_back(inner, name);
            continue;
        }
        if (definition.mVariables.count(name) != 0)
            QUENMAR_THROW("attribute " + name + " is defined several times");
        Variable variable;
        if (stringMode)
        {
            variable.mType = kString;
            variable.mDefaultText = value;
        }
        else
        {
            variable.mType = kInt;
            variable.mDefaultNumber = ArithmeticExpression::Evaluate(value, registry.GetDoubleConstants());
        }
        definition.mVariables[name] = variable;
    }
    DeclarativeUI::UIBuilderUtils::ForEachChild(
        node, registry,
        [&](Node& child)
        {
            const std::string name(child.name(), child.name_size());
            if (definition.mVariables.count(name) != 0 || definition.mParams.count(name) != 0)
                QUENMAR_THROW("Argument " + name +
                              " is already defined. Remove it from the standard value attributes");
            Variable variable;
            variable.mType = ParseType(
                XMLUtils::GetStringAttribute("type", &child, nullptr, stringMode ? "string" : "int"));
            if (const auto* fallback = XMLUtils::FindAttribute("default", &child, nullptr))
            {
                const std::string text = Resolve(registry, *fallback);
                if (variable.mType == kString)
                    variable.mDefaultText = text;
                else
                    variable.mDefaultNumber =
                        ArithmeticExpression::Evaluate(text, registry.GetDoubleConstants());
            }
            if (const auto* source = XMLUtils::FindAttribute("src", &child, nullptr))
                variable.mSource = Resolve(registry, *source);
            if (const auto* signal = XMLUtils::FindAttribute("signal", &child, nullptr))
                variable.mSignal = Resolve(registry, *signal);
            definition.mVariables[name] = variable;
        },
        DeclarativeUI::UIBuilderUtils::kExpandNumericAliases);
    auto expression = std::make_unique<Expression>(std::move(definition), registry);
    expression->mEvaluateOnChange =
        XMLUtils::GetBoolAttribute("evaluate-on-change", &node, nullptr, true, registry.GetDoubleConstants());
    std::string slot;
    std::string destination;
    if (DeclarativeUI::Slots* slots = registry.GetConnectorDestination(&node, slot, destination))
        if (!DeclarativeUI::SignalConnector(*expression, *slots).Connect(kResult, slot))
            QUENMAR_THROW("Cannot connect expression (" + title + ") to slot " + slot + " for component (" +
                          destination + ")");
    return expression;
}

void Expression::ConnectSources(const std::map<std::string, Variable>& variables, bool final)
{
    for (const auto& [name, variable] : variables)
    {
        if (variable.mSource.empty() || variable.mSignal.empty())
            continue;
        DeclarativeUI::ISignalSlotHolder* holder = nullptr;
        bool isAction = false;
        if (const auto found = mRegistry.GetComponents().find(variable.mSource);
            found != mRegistry.GetComponents().end())
            holder = found->second;
        else if (const auto action = mRegistry.GetActions().find(variable.mSource);
                 action != mRegistry.GetActions().end())
        {
            holder = action->second;
            isAction = true;
        }
        if (holder == nullptr)
        {
            if (final)
                QUENMAR_THROW("[Expression] no component nor action found under the name " +
                              variable.mSource);
            mPending[name] = variable;
            continue;
        }
        DeclarativeUI::Signals* signals = holder->GetSignalsPart();
        if (signals == nullptr)
        {
            if (isAction)
                QUENMAR_THROW("[Expression] Action  " + variable.mSource + " does not send signals");
            continue;
        }
        std::string setter;
        if (variable.mType == kDouble)
            setter = "SetDouble_" + name;
        else if (variable.mType == kInt)
            setter = "SetInt_" + name;
        else if (variable.mType == kString)
            setter = "SetString_" + name;
        else
            continue;
        if (!DeclarativeUI::SignalConnector(*signals, *this).Connect(variable.mSignal, setter))
            QUENMAR_THROW("[Expression] Cannot connect signal " + variable.mSignal + " from source " +
                          variable.mSource);
    }
}

bool Expression::FindPath(const Expression& target, std::vector<const Expression*>& path, int depth) const
{
    path.push_back(this);
    if (this == &target)
        return true;
    if (depth < kMaxChainDepth)
        for (const auto& [dependent, variable] : mDependents)
            if (std::find(path.begin(), path.end(), dependent) == path.end() &&
                dependent->FindPath(target, path, depth + 1))
                return true;
    path.pop_back();
    return false;
}

void Expression::AddDependent(Expression& dependent, const std::string& variable)
{
    // This result would feed dependent; a path back from dependent to here closes a loop.
    std::vector<const Expression*> path;
    if (dependent.FindPath(*this, path, 0))
    {
        std::string chain = GetTitle();
        for (const Expression* step : path)
            chain += " -> " + step->GetTitle();
        QUENMAR_THROW("[Expression] Expressions feed each other in a loop: " + chain);
    }
    mDependents.emplace_back(&dependent, variable);
    dependent.mFeeders.push_back(this);
}

void Expression::onAllGUILoaded()
{
    for (std::size_t i = 0; i < GetEntryCount(); ++i)
        ReadParameter(GetEntry(i).paramId);
    for (const auto& [name, variable] : mDefinition.mExpressionReferences)
    {
        const auto found = mRegistry.GetActions().find(name);
        if (found == mRegistry.GetActions().end())
            QUENMAR_THROW("[Expression] Expression " + name + " not found");
        DeclarativeUI::Signals* signals = found->second->GetSignalsPart();
        auto* referenced = dynamic_cast<Expression*>(signals);
        if (referenced == nullptr)
            QUENMAR_THROW("[Expression] ISmartComponentListener " + name + " is not an expression");
        referenced->AddDependent(*this, variable);
        if (referenced->mEvaluateOnChange)
            referenced->Evaluate();
    }
    const std::map<std::string, Variable> pending = std::move(mPending);
    mPending.clear();
    ConnectSources(pending, true);
    if (mEvaluateOnChange)
        Evaluate();
}

bool Expression::SetNumber(const std::string& name, double value, bool isDouble)
{
    if (mDefinition.mType == kString)
    {
        const std::string text = isDouble ? FixedText(value) : std::to_string(TruncatedInt(value));
        return SetText(name, text);
    }
    auto found = mNumbers.find(name);
    if (found == mNumbers.end())
    {
        mNumbers[name] = value;
        return true;
    }
    const bool changed = value < found->second || value > found->second;
    found.value() = value;
    return changed;
}

bool Expression::SetText(const std::string& name, const std::string& text)
{
    std::string& stored = mTexts[name];
    const bool changed = stored != text;
    stored = text;
    return changed;
}

void Expression::SetFromSetter(const std::string& name, double value, bool isDouble)
{
    if (SetNumber(name, value, isDouble) && mEvaluateOnChange)
        Evaluate();
}

void Expression::SetFromSetter(const std::string& name, const std::string& text)
{
    if (SetText(name, text) && mEvaluateOnChange)
        Evaluate();
}

void Expression::ReadParameter(int paramId)
{
    const bool stringMode = mDefinition.mType == kString;
    for (const auto& [name, reference] : mDefinition.mParams)
    {
        if (reference.mParamId != paramId)
            continue;
        const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
        if (reference.mKind == kData)
            SetText(name, controller.GetDataValueAsString());
        else if (reference.mKind == kNormalized)
            SetNumber(name, controller.GetValue(), true);
        else if (stringMode)
            SetText(name, controller.GetValueText());
        else if (controller.IsDiscrete())
            SetNumber(name, controller.GetDiscreteIndex(), false);
        else if (const auto* mapping = controller.GetMapping())
            SetNumber(name, mapping->Map(controller.GetValue()), true);
        else
            SetNumber(name, controller.GetValue(), true);
    }
}

void Expression::UpdateViewFromModel(int paramId)
{
    if (paramId == kNoParam)
    {
        for (std::size_t i = 0; i < GetEntryCount(); ++i)
            ReadParameter(GetEntry(i).paramId);
    }
    else
        ReadParameter(paramId);
    if (mEvaluateOnChange)
        Evaluate();
}

void Expression::Evaluate()
{
    if (mEvaluating)
    {
        // A result that comes back into its own expression would loop forever.
        QUENMAR_LOG("gui", LogLevel::Error, "[Expression]", GetTitle(),
                    " evaluated again while evaluating; the inner evaluation is skipped");
        return;
    }
    mEvaluating = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{mEvaluating};
    try
    {
        if (mDefinition.mType == kString)
        {
            const std::string result = SubstituteTemplate(mDefinition.mText, mTexts);
            mResultString(result);
            for (auto& [dependent, variable] : std::vector<std::pair<Expression*, std::string>>(mDependents))
                if (dependent->SetText(variable, result) && dependent->mEvaluateOnChange)
                    dependent->Evaluate();
            return;
        }
        const double result = ArithmeticExpression::Evaluate(mDefinition.mText, mNumbers);
        if (mDefinition.mType == kBool)
            mResultInt(result > 0.0 ? 1 : 0);
        else if (mDefinition.mType == kInt)
            mResultInt(TruncatedInt(result));
        else
            mResultDouble(result);
        const bool isDouble = mDefinition.mType == kDouble;
        for (auto& [dependent, variable] : std::vector<std::pair<Expression*, std::string>>(mDependents))
        {
            const double passed = isDouble ? result : static_cast<double>(TruncatedInt(result));
            if (dependent->SetNumber(variable, passed, isDouble) && dependent->mEvaluateOnChange)
                dependent->Evaluate();
        }
    }
    catch (const CException& error)
    {
        QUENMAR_LOG("gui", LogLevel::Error, "[Expression]", GetTitle(), "Failed to evaluate expression ",
                    mDefinition.mText, ". Error returned: ", error.what());
    }
}

} // namespace Quenmar::JuceQuenmarLib
