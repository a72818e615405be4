#include "widgets/textbox/TextLayout.h"

#include <cctype>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "stlutils/utils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kContentNode = "content";
constexpr const char* kFontNode = "font";
constexpr const char* kBreakNode = "br";
constexpr const char* kParamNode = "param";
constexpr const char* kParamAttribute = "param";
constexpr const char* kStyleAttribute = "style";
/// The component name under which the shown parameters are resolved.
constexpr const char* kResolverName = "TextLayout";

std::string NameOf(const rapidxml::xml_node<>& node)
{
    return std::string(node.name(), node.name_size());
}

std::string ValueOf(const rapidxml::xml_node<>& node)
{
    return std::string(node.value(), node.value_size());
}

bool IsTextNode(const rapidxml::xml_node<>& node)
{
    return node.type() == rapidxml::node_data;
}

/// br and param stand for one thing each: anything inside them is a mistake.
void RequireNoChild(const rapidxml::xml_node<>& node)
{
    const rapidxml::xml_node<>* child = node.first_node();
    if (child == nullptr)
        return;
    const std::string found = IsTextNode(*child) ? ValueOf(*child) : NameOf(*child);
    QUENMAR_THROW("[TextLayout] node <" + NameOf(node) + "> can't have child nodes ! (Found " + found + ")");
}

void AppendRun(TextLayout::Parsed& parsed, const TextLayout::Style& style,
               std::variant<std::monostate, std::string, TextLayout::ParamIndex> content)
{
    parsed.mRuns.push_back({std::move(content), style});
}

} // namespace

TextLayout::TextLayout(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& paramIds, std::vector<Run> runs)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramIds, this), mRuns(std::move(runs))
{
}

std::unique_ptr<TextLayout> TextLayout::Create(const Node& node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    Parsed parsed;
    DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        node, shared, kContentNode,
        [&](Node& content)
        {
            // Text between the tags is a run of its own, so the walk hands it on too.
            const Style empty;
            DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
                content, shared, {}, [&](Node& child) { ParseNode(child, empty, parsed, shared); },
                DeclarativeUI::UIBuilderUtils::kExpandWithText);
        },
        0);
    return std::make_unique<TextLayout>(name, shared.GetParamControllerGenerator(), parsed.mParamIds,
                                        std::move(parsed.mRuns));
}

TextLayout::Style TextLayout::ReadFontStyle(const Node& node, const Style& inherited,
                                            DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_attribute<>* styleName = node.first_attribute(kStyleAttribute);
    const Node* style = styleName != nullptr ? shared.GetStyleNodeFromAttribute(styleName)
                                             : shared.GetPredefinedStyleNode(&node);
    Style result = inherited;
    if (const auto* colour = XMLUtils::FindAttribute("text-color", &node, style))
        result.mColour = AColour::ColourFromXmlAttribute(colour, shared);
    if (const auto* font = XMLUtils::FindAttribute("font", &node, style))
        result.mFont = AFont::GetInstance().GetFont(
            XMLUtils::ResolveConstants(shared, std::string(font->value(), font->value_size())));
    // Absent, the run keeps the size it inherits.
    if (XMLUtils::FindAttribute("fontsize", &node, style) != nullptr)
        result.mSize =
            XMLUtils::GetNumberFloatAttribute("fontsize", &node, style, 0.0f, shared.GetDoubleConstants());
    return result;
}

void TextLayout::ParseNode(const Node& node, const Style& inherited, Parsed& parsed,
                           DeclarativeUI::SShared& shared)
{
    if (IsTextNode(node))
    {
        AppendRun(parsed, inherited, XMLUtils::ResolveConstants(shared, NormalizeText(ValueOf(node))));
        return;
    }
    const std::string name = node.type() == rapidxml::node_element ? NameOf(node) : std::string();
    if (name == kFontNode)
    {
        const Style style = ReadFontStyle(node, inherited, shared);
        for (const Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
            ParseNode(*child, style, parsed, shared);
    }
    else if (name == kBreakNode)
    {
        RequireNoChild(node);
        AppendRun(parsed, inherited, std::string("\n"));
    }
    else if (name == kParamNode)
    {
        RequireNoChild(node);
        // Named as every other widget names its parameters: constants substituted.
        const std::string paramName =
            XMLUtils::GetRequiredAttribute(shared, kParamAttribute, &node, nullptr, {});
        const int id =
            DeclarativeUI::ParametersAttributes::ResolveParamId(kResolverName, shared, paramName, false);
        AppendRun(parsed, inherited, ParamIndex{parsed.mParamIds.size()});
        parsed.mParamIds.push_back(id);
    }
    else
        QUENMAR_THROW("[TextLayout] found unknown node <" + name + "> !");
}

std::string TextLayout::NormalizeText(const std::string& text)
{
    if (text.find('\n') == std::string::npos)
        return text;
    const std::size_t start = text.find_first_not_of(' ');
    std::string result = text.substr(0, start);
    if (start == std::string::npos)
        return result;
    std::vector<std::string> pieces;
    stlutils::Split(std::string_view(text).substr(start), pieces, "\n", true);
    for (const std::string& piece : pieces)
    {
        std::size_t first = 0;
        while (first < piece.size() && std::isspace(static_cast<unsigned char>(piece[first])) != 0)
            ++first;
        result.append(piece, first, std::string::npos);
    }
    return result;
}

std::string TextLayout::GetRunText(const Run& run) const
{
    if (const auto* text = std::get_if<std::string>(&run.mContent))
        return *text;
    if (const auto* param = std::get_if<ParamIndex>(&run.mContent))
    {
        const DeclarativeUI::IParameterController& controller =
            GetParamControllerAtIdx(static_cast<std::size_t>(param->mIndex));
        return controller.IsData() ? controller.GetDataValueAsString() : controller.GetValueText();
    }
    return {};
}

void TextLayout::BuildLayout()
{
    const TextDrawable& drawable = GetTextPart();
    const juce::Colour defaultColour = drawable.GetColour();
    const juce::Font defaultFont = drawable.GetScaledFont();
    const float defaultPoints = defaultFont.getHeightInPoints();
    const float scale = drawable.GetScale();
    mText = juce::AttributedString();
    mText.setLineSpacing(0.0f);
    mText.setWordWrap(juce::AttributedString::byWord);
    mText.setReadingDirection(juce::AttributedString::natural);
    for (const Run& run : mRuns)
    {
        const float points = run.mStyle.mSize ? scale * *run.mStyle.mSize : defaultPoints;
        const juce::Font font = run.mStyle.mFont.value_or(defaultFont).withPointHeight(points);
        mText.append(juce::String::fromUTF8(GetRunText(run).c_str()), font,
                     run.mStyle.mColour.value_or(defaultColour));
    }
    mText.setJustification(juce::Justification(drawable.GetJustification()));
    const juce::Rectangle<float> bounds = drawable.GetBounds();
    mLayout.createLayout(mText, bounds.getWidth(), bounds.getHeight());
}

void TextLayout::UpdateAfterChildrenLoading()
{
    // The text part stays the source of the defaults and the area; the runs draw instead.
    SetTextDisplay(false);
    mChildrenLoaded = true;
    BuildLayout();
}

void TextLayout::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    mLayout.draw(g, GetTextPart().GetBounds());
}

void TextLayout::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // Before the build is finished a parameter may not be bound yet.
    if (mChildrenLoaded)
        BuildLayout();
}

void TextLayout::UpdateViewFromModel(int /*paramId*/)
{
    if (!mChildrenLoaded)
        return;
    BuildLayout();
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib
