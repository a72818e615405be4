#include "debug/Previewer/ComponentPreviewer.h"

#include <cstring>
#include <exception>
#include <stdexcept>

#include "DeclarativeUI/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "error/CException.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "stlutils/utils.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kTitle = "title";
constexpr const char* kStyleAttribute = "predefined-style=\"";
const std::vector<std::string> kUnsubstituted = {"PW", "PH", "PXE", "PYE", "FILL"};

/// The style's own name: its title up to the first ":".
std::string StyleName(const std::string& style)
{
    return ExtractDelimitedToken(style, kTitle, true);
}

} // namespace

ComponentPreviewer::ComponentPreviewer(IPresetManager* presets, DeclarativeUI::SmartComponent* target)
    : mModuleName(RemoveExtension(GetFileNameFromPath(Resources::GetInstance().GetModulePath()))),
      mPresets(presets), mTarget(target)
{
}

ComponentPreviewer::~ComponentPreviewer() = default;

void ComponentPreviewer::Clear()
{
    // The builder's actions watch the preview's components: they go first.
    mBuilder.reset();
    if (mTarget != nullptr)
        mTarget->DeleteAllSmartChildren();
}

void ComponentPreviewer::ShowMessage(const std::string& text)
{
    if (mTarget == nullptr)
        return;
    Clear();
    mTarget->SetText(text);
}

void ComponentPreviewer::Preview(const std::string& componentText, const StyleTexts& styles,
                                 const StringConstants& aliases)
{
    if (componentText.empty() || mTarget == nullptr)
        return;
    Clear();
    mTarget->SetText("");
    std::unique_ptr<DeclarativeUI::GuiDocument> document = ParsePreview(componentText, styles, aliases);
    if (document == nullptr)
        return;
    rapidxml::xml_node<>* components = document->GetRoot();
    if (components == nullptr)
        return;
    CenterRoot(*components);
    KeepTargetLayout(*components);
    std::shared_ptr<DeclarativeUI::UIBuilder> builder =
        mPresets != nullptr ? mPresets->CreateUIBuilder(0, mTarget) : nullptr;
    if (builder == nullptr)
    {
        ShowMessage(kNotAvailable);
        return;
    }
    mBuilder = std::move(builder);
    const std::string guiFile = Resources::GetInstance().GetResourcesFolder() + mModuleName + kGuiFileSuffix;
    if (!mBuilder->BuildUI(guiFile, "", "", true, components))
        ShowMessage(kNotAvailable);
}

std::string ComponentPreviewer::ComposePreviewText(const std::string& componentText, const StyleTexts& styles,
                                                   const StringConstants& aliases) const
{
    std::string text = componentText;
    const std::size_t close = text.find("/>");
    const std::size_t end = text.find('>');
    const std::size_t at = std::min(close, end);
    if (at == std::string::npos)
        throw std::invalid_argument(kNoWidget); // shown as it stands, without a source place
    text.insert(at, kCheckBounds);
    for (const std::string& style : styles)
    {
        const std::string name = StyleName(style);
        stlutils::ReplaceAllInPlace(text, kStyleAttribute + name + "\"", ExpandStyle(name, styles));
    }
    const DeclarativeUI::UIBuilder* main = mPresets != nullptr ? mPresets->GetUIBuilder() : nullptr;
    if (main != nullptr)
        text = ReplaceNumericConstants(text, main->GetShared().GetDoubleConstants(), kUnsubstituted);
    if (main != nullptr && main->GetShared().IsBracedSyntax())
        text = stlutils::ReplaceBracedConstants(text, aliases);
    else
        text = stlutils::ReplaceConstants(text, aliases);
    return kPrefix + text + kSuffix;
}

std::unique_ptr<DeclarativeUI::GuiDocument> ComponentPreviewer::ParsePreview(const std::string& componentText,
                                                                             const StyleTexts& styles,
                                                                             const StringConstants& aliases)
{
    auto document = std::make_unique<DeclarativeUI::GuiDocument>();
    try
    {
        document->text = ComposePreviewText(componentText, styles, aliases);
        xml_tools::ParseText(document->document, document->text, false, "preview");
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "Preview: ", error.what());
        ShowMessage(std::strlen(error.what()) == 0 ? kNoWidget : error.what());
        return nullptr;
    }
    return document;
}

void ComponentPreviewer::CenterRoot(rapidxml::xml_node<>& components)
{
    rapidxml::xml_node<>* element = components.first_node();
    if (element == nullptr)
        return;
    if (rapidxml::xml_attribute<>* x = element->first_attribute("x"))
    {
        x->name("center-x");
        x->value("PW/2");
    }
    if (rapidxml::xml_attribute<>* y = element->first_attribute("y"))
    {
        y->name("center-y");
        y->value("PH/2");
    }
}

void ComponentPreviewer::KeepTargetLayout(rapidxml::xml_node<>& components)
{
    // The builder places a root by its element's geometry, read against the
    // root's parent: the prefix's "0, 0, PW, PH" would stretch the target over
    // the whole of its parent (and under its siblings). Without attributes the
    // root keeps the place, size and look its own GUI gave it, and the
    // preview's elements still read PW and PH as the target's size.
    components.remove_all_attributes();
}

std::string ComponentPreviewer::ExpandStyle(const std::string& name, const StyleTexts& styles)
{
    std::set<std::string> chain;
    return ExpandStyle(name, styles, chain);
}

std::string ComponentPreviewer::ExpandStyle(const std::string& name, const StyleTexts& styles,
                                            std::set<std::string>& chain)
{
    if (!chain.insert(name).second)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "Preview: the style ", name, " inherits from itself");
        return {};
    }
    std::string attributes;
    for (const std::string& style : styles)
    {
        if (StyleName(style) != name)
            continue;
        attributes += StripStyleElement(style);
        const std::string title = ExtractDelimitedToken(style, kTitle, false);
        const std::size_t colon = title.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string parent = title.substr(colon + 1);
        if (!parent.empty())
            attributes += ExpandStyle(parent, styles, chain);
    }
    chain.erase(name);
    return attributes;
}

std::string ComponentPreviewer::StripStyleElement(const std::string& style)
{
    if (style.size() <= kStyleElementStart)
        return {};
    std::string text = style.substr(kStyleElementStart);
    if (const std::optional<std::size_t> title = xml_tools::FindAttributeInText(text, kTitle))
    {
        const std::size_t open = text.find('"', *title);
        const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close != std::string::npos)
            text.erase(*title, close + 1 - *title);
    }
    if (const std::size_t end = text.find("/>"); end != std::string::npos)
        text.erase(end, 2);
    return text;
}

} // namespace Quenmar::JuceQuenmarLib::Debug
