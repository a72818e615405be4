// The "constants" element with the builder's built-in constants and macros,
// and the "predefined-styles" element with style inheritance.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <string>

#include "constants/ConstantSubstitution.h"
#include "error/CException.h"
#include "log/CLog.h"
#include "math/ArithmeticExpression.h"
#include "Editor/Builder/ArrayExpansion.h"
#include "Editor/Builder/UIBuilder.h"
#include "Editor/Builder/SkinLoader.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Preset/IPresetManager.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

const std::string kSkinMacro = "__SKIN__";
const std::string kSizeMacro = "__SIZE__";
const std::string kBlockIndexMacro = "BLOCK_IDX";

std::string AttributeValue(const UIBuilder::Node& node, const char* name, bool& present)
{
    const rapidxml::xml_attribute<>* attribute = node.first_attribute(name);
    present = attribute != nullptr;
    return present ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

std::string RequiredRaw(const UIBuilder::Node& node, const char* name)
{
    bool present = false;
    std::string value = AttributeValue(node, name, present);
    if (!present)
        QUENMAR_THROW(std::string("Attribute (") + name + ") required not defined");
    return value;
}

std::string Substituted(const SShared& shared, const std::string& text)
{
    return shared.IsBracedSyntax() ? ExpandVariables(text, shared.GetStringConstants())
                                   : stlutils::ReplaceConstants(text, shared.GetStringConstants());
}

} // namespace

void UIBuilder::ResetPositionConstants()
{
    for (const std::string_view name :
         {kParentWidthVariable, kParentHeightVariable, kPreviousLeftVariable, kPreviousRightVariable,
          kPreviousTopVariable, kPreviousBottomVariable, kFillVariable})
        mShared.SetDoubleConstant(std::string(name), 0.0);
}

bool UIBuilder::BuildConstantsAndMacrosNode(const Node* element, bool withBuiltIns)
{
    const auto start = std::chrono::steady_clock::now();
    if (withBuiltIns)
    {
        ResetPositionConstants();
        // The preset manager keeps no instrument list in this system, so the
        // instrument and variation counts are not defined.
        mShared.SetDoubleConstant("__HOSTED__", mShared.IsHosted() ? 1.0 : 0.0);
        const bool soundDesign = mPresetManager != nullptr && mPresetManager->IsSoundDesignMode();
        mShared.SetDoubleConstant("SOUND_DESIGN_MODE", soundDesign ? 1.0 : 0.0);
        mShared.AddStringConstant("PRODUCT_NAME", GetProductName(), true);
    }
    bool result = true;
    if (element != nullptr)
        UIBuilderUtils::ForEachChild(
            *element, mShared, [&](Node& child) { result = BuildConstant(child) && result; },
            UIBuilderUtils::kExpandNumericAliases);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    mConstantsTime +=
        static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
    return result;
}

bool UIBuilder::BuildConstant(const Node& element)
{
    const std::string tag(element.name(), element.name_size());
    if (tag == "xmlfile")
    {
        LoadConstantsFile(element);
        return true;
    }
    // Loops and arrays over constants name each copy through their aliases.
    const std::string name = Substituted(mShared, RequiredRaw(element, "name"));
    if (name.empty() || name[0] == '-' || std::isdigit(static_cast<unsigned char>(name[0])) != 0)
        QUENMAR_THROW("Constants can't begin with a '-' or a number: " + name);
    bool present = false;
    const bool keepExisting =
        name == kSkinMacro || AttributeValue(element, "ignore-if-exists", present) == "1";
    const bool hasParam = element.first_attribute("param") != nullptr;

    if (tag == "double")
    {
        const double value = hasParam ? GetDoubleConstantForParam(element, name, *this, mShared)
                                      : ArithmeticExpression::Evaluate(RequiredRaw(element, "value"),
                                                                       mShared.GetDoubleConstants());
        mShared.AddDoubleConstant(name, value, keepExisting);
        return true;
    }
    if (tag == "color")
    {
        mShared.AddColourConstant(name, mShared.ReadColour(RequiredRaw(element, "value")), keepExisting);
        return true;
    }
    if (tag == "string")
    {
        if (mShared.GetSyntaxVersion() <= 1)
        {
            if (name.find(kBlockIndexMacro) != std::string::npos ||
                kBlockIndexMacro.find(name) != std::string::npos)
                QUENMAR_THROW("Constant " + name + " conflicts with macro " + kBlockIndexMacro +
                              " reserved by ParamBlockSelector.");
        }
        else if (name == kBlockIndexMacro)
        {
            QUENMAR_THROW("Constant " + kBlockIndexMacro + " is reserved by ParamBlockSelector.");
        }
        if (name == kSkinMacro)
        {
            if (mSkins.empty())
            {
                CLog::GetInstance().Log(
                    "gui", LogLevel::Notice,
                    "[UIBuilder] Found __SKIN__ macro definition but no skins are available. "
                    "Let's ignore it.");
                return true;
            }
            if (!mCurrentSkin.empty())
                return true;
            std::string value = Substituted(mShared, RequiredRaw(element, "value"));
            if (std::find(mSkins.begin(), mSkins.end(), value) == mSkins.end())
            {
                // A description naming a skin that is gone still opens, with the default skin.
                const std::string fallback =
                    std::find(mSkins.begin(), mSkins.end(), SkinLoader::kDefaultSkinName) != mSkins.end()
                        ? std::string(SkinLoader::kDefaultSkinName)
                        : mSkins.front();
                CLog::GetInstance().Log("gui", LogLevel::Error,
                                        "[UIBuilder] Default value for __SKIN__ macro is not a valid skin (",
                                        value, "); using the skin '", fallback, "'");
                value = fallback;
            }
            mCurrentSkin = value;
            mShared.AddStringConstant(kSkinMacro, value, true);
            StoreFirstSkin(value);
            return true;
        }
        if (name == kSizeMacro)
        {
            ReadSizeMacro(element);
            return true;
        }
        const std::string value =
            hasParam ? Substituted(mShared, GetTextConstantForParam(element, name, *this, mShared))
                     : mShared.ResolveConstants(RequiredRaw(element, "value"));
        mShared.AddStringConstant(name, value, keepExisting);
        return true;
    }
    CLog::GetInstance().Log("gui", LogLevel::Error, "[XML] Constants Node not existing ", tag,
                            " title = ", name);
    return false;
}

void UIBuilder::StoreFirstSkin(const std::string& skin)
{
    // The main GUI's preferences keep the skin from the first build on; a
    // choice the user made stays.
    if (mSlotIndex != 0 || mPresetManager == nullptr)
        return;
    std::string stored;
    if (!mPresetManager->GetSlotSetting(kSkinMacro, stored, 0))
        mPresetManager->SetSlotDataValue(kSkinMacro, skin, false, 0);
}

void UIBuilder::ReadSizeMacro(const Node& element)
{
    if (!mGuiSizeText.empty())
        return;
    const ParametersAttributes attributes =
        ParametersAttributes::Parse(element, kSizeMacro, mShared, "param");
    mGuiSizeParamId = attributes.ids.empty() ? attributes.id : attributes.ids.front();
    if (IParameterController* controller = GetGuiSizeController())
        mGuiSizeText = controller->GetValueText();
}

bool UIBuilder::BuildPredefinedStylesNode(const Node* element)
{
    if (element == nullptr)
        return true;
    for (Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag(child->name(), child->name_size());
        if (tag == "predef-xml-file")
        {
            LoadPredefinedStylesFile(*child);
        }
        else if (tag == "predefined-style")
        {
            AddPredefinedStyle(*child);
        }
        else if (tag == "array")
        {
            BuildPredefinedStylesArray(*child);
        }
        else if (tag == "for")
        {
            ReadStylesLoop(*child);
        }
        else if (tag == "if")
        {
            bool present = false;
            const std::string constant = AttributeValue(*child, "constant", present);
            if (!present)
                QUENMAR_THROW("if: Attribute (constant) required not defined");
            const double value =
                ArithmeticExpression::Evaluate(Substituted(mShared, constant), mShared.GetDoubleConstants());
            const long long v = static_cast<long long>(std::trunc(value));
            const bool signedSwitch = child->first_attribute("positive_or_negative") != nullptr;
            if ((signedSwitch && v > 0) || v == 1)
                BuildPredefinedStylesNode(child);
            else if (v != 0)
                QUENMAR_THROW("<if>: constant must evaluate to 0 or 1.");
        }
        else
        {
            QUENMAR_THROW("predefined-styles    - Node not existing    " + tag);
        }
    }
    return true;
}

void UIBuilder::ReadStylesLoop(const Node& loop)
{
    // The walker runs the rounds; each round's children are copied with the
    // round's constants so that the styles keep the values of their round.
    Document& document = *mExpandedNodes.emplace_back(std::make_unique<Document>());
    Node* holder = document.allocate_node(rapidxml::node_element, "predefined-styles");
    holder->append_node(document.clone_node(&loop));
    UIBuilderUtils::ForEachChild(
        *holder, mShared,
        [this, &document](Node& child)
        {
            const std::string tag(child.name(), child.name_size());
            Node* copy = UIBuilderUtils::CopyElementWithConstants(
                document, tag, nullptr, child, mShared.GetStringConstants(), mShared.IsBracedSyntax());
            Node* wrapper = document.allocate_node(rapidxml::node_element, "predefined-styles");
            wrapper->append_node(copy);
            BuildPredefinedStylesNode(wrapper);
        },
        UIBuilderUtils::kExpandNumericAliases);
}

void UIBuilder::BuildPredefinedStylesArray(const Node& element)
{
    for (const ArrayCopy& copy : ReplaceNodeGetListOfAliasMap(element, mShared))
    {
        copy.mAliases.ApplyAliasMap(mShared.GetStringConstants(), mShared.IsBracedSyntax());
        const Node* styles = copy.mElement->first_node("predefined-styles");
        if (styles == nullptr)
            QUENMAR_THROW("Node (predefined-styles) required not defined ");
        Document& document = *mExpandedNodes.emplace_back(std::make_unique<Document>());
        Node* expanded =
            UIBuilderUtils::CopyElementWithConstants(document, "predefined-styles", nullptr, *styles,
                                                     mShared.GetStringConstants(), mShared.IsBracedSyntax());
        BuildPredefinedStylesNode(expanded);
    }
}

void UIBuilder::AddPredefinedStyle(const Node& element)
{
    const std::string title = Substituted(mShared, RequiredRaw(element, "title"));
    const std::size_t colon = title.find(':');
    std::string name = title;
    Node* style = const_cast<Node*>(&element);
    if (colon != std::string::npos)
    {
        name = title.substr(0, colon);
        const std::string parentName = title.substr(colon + 1);
        const auto parent = mShared.GetStyles().find(parentName);
        if (parent == mShared.GetStyles().end())
            QUENMAR_THROW("Style    " + parentName + " not found in predefined styles so " + name +
                          " can't inherits from");
        Document& document = *mExpandedNodes.emplace_back(std::make_unique<Document>());
        style = xml_tools::CopyNode(document, {parent->second->name(), parent->second->name_size()}, nullptr,
                                    parent->second);
        for (const rapidxml::xml_attribute<>* a = element.first_attribute(); a != nullptr;
             a = a->next_attribute())
        {
            const std::string_view attributeName(a->name(), a->name_size());
            while (rapidxml::xml_attribute<>* old = style->first_attribute(a->name(), a->name_size()))
                style->remove_attribute(old);
            xml_tools::AddAttribute(document, style, attributeName, {a->value(), a->value_size()});
        }
        for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
            if (child->type() == rapidxml::node_element)
                xml_tools::CopyNode(document, {child->name(), child->name_size()}, style, child);
        while (rapidxml::xml_attribute<>* old = style->first_attribute("title"))
            style->remove_attribute(old);
    }
    if (!mShared.GetStyles().emplace(name, style).second)
        QUENMAR_THROW("Style    " + name + " already found    in predefined styles");
}

void UIBuilder::RemovePredefinedStyle(const Node& element)
{
    mShared.GetStyles().erase(Substituted(mShared, RequiredRaw(element, "title")));
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
