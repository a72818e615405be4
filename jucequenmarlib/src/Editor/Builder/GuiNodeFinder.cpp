#include "Editor/Builder/GuiNodeFinder.h"

#include <string_view>

#include "constants/ConstantSubstitution.h"

#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using Node = rapidxml::xml_node<>;

/// A file names a file that names the first one again: the descent stops
/// there instead of recursing for ever.
constexpr int kMaxSearchDepth = 16;

std::string TitleOf(const Node& element, const SShared& registry)
{
    const rapidxml::xml_attribute<>* title = element.first_attribute("title");
    if (title == nullptr)
        return {};
    // Tolerant: a title made of a loop's variables stays as written outside
    // its loop, so that the direct search can pass it and the loop search
    // find it.
    const std::string raw(title->value(), title->value_size());
    std::string text = registry.IsBracedSyntax()
                           ? ExpandVariables(raw, registry.GetStringConstants())
                           : stlutils::ReplaceConstants(raw, registry.GetStringConstants());
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos)
        text.resize(colon);
    return text;
}

void CollectByName(Node* element, const std::string& tag, std::vector<Node*>& found)
{
    if (std::string_view(element->name(), element->name_size()) == tag)
        found.push_back(element);
    for (Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            CollectByName(child, tag, found);
}

GuiNodeLocation Search(const std::string& folder, const std::string& fileName, const std::string& title,
                       const std::string& sectionName, std::unique_ptr<xml_tools::TextDocument>& holder,
                       SShared& registry, bool skipSearch, bool descend, int depth)
{
    GuiNodeLocation result;
    if (depth > kMaxSearchDepth)
        return result;
    const std::string path = folder + fileName;
    std::unique_ptr<xml_tools::TextDocument> loaded;
    try
    {
        std::string text = xml_tools::ReadFileToString(path);
        if (text.empty())
            return result;
        loaded = xml_tools::TextDocument::FromString(std::move(text), false);
    }
    catch (const std::exception&)
    {
        return result;
    }
    holder = std::move(loaded);
    Node* rootnode = holder->GetDocument().first_node("rootnode");
    if (rootnode == nullptr)
        return result;
    Node* searchRoot =
        sectionName.empty() ? rootnode->first_node() : rootnode->first_node(sectionName.c_str());
    if (searchRoot == nullptr)
        searchRoot = rootnode;

    if (!skipSearch)
    {
        if (Node* found = FindNodeByTitle(searchRoot, title, registry))
        {
            result.mNode = found;
            result.mFileName = fileName;
        }
        else
        {
            for (Node* loop : FindNodesByName(searchRoot, "for"))
            {
                std::vector<UIBuilderUtils::ForVariable> variables =
                    UIBuilderUtils::BuildForVariables(*loop, registry);
                for (;;)
                {
                    bool ended = false;
                    for (UIBuilderUtils::ForVariable& variable : variables)
                        if (!variable.Next(registry, true))
                            ended = true;
                    if (ended)
                        break;
                    if (Node* found = FindNodeByTitle(searchRoot, title, registry))
                    {
                        result.mNode = found;
                        result.mFileName = fileName;
                        for (const UIBuilderUtils::ForVariable& variable : variables)
                            result.mLoopValues[variable.mName] = variable.mCurrent;
                        // Run every variable to its end so that its constants go.
                        for (UIBuilderUtils::ForVariable& variable : variables)
                            while (variable.Next(registry, true))
                            {
                            }
                        break;
                    }
                }
                if (result.mNode != nullptr)
                    break;
            }
        }
    }
    else
    {
        result.mFileName = fileName;
    }

    if (result.mNode == nullptr && descend)
    {
        Node* components = sectionName == "components" ? searchRoot : rootnode->first_node("components");
        std::vector<std::string> files;
        if (components != nullptr)
            for (Node* element : FindNodesByName(components, "xmlfile_component"))
                if (const rapidxml::xml_attribute<>* name = element->first_attribute("filename"))
                    files.emplace_back(name->value(), name->value_size());
        for (const std::string& file : files)
        {
            if (file == fileName)
                continue;
            result = Search(folder, file, title, sectionName, holder, registry, false, false, depth + 1);
            if (result.mNode != nullptr)
                return result;
        }
        for (const std::string& file : files)
        {
            if (file == fileName)
                continue;
            result = Search(folder, file, title, sectionName, holder, registry, true, true, depth + 1);
            if (result.mNode != nullptr)
                return result;
        }
    }
    return result;
}

} // namespace

Node* FindNodeByTitle(Node* element, const std::string& title, const SShared& registry)
{
    if (element == nullptr)
        return nullptr;
    if (TitleOf(*element, registry) == title)
        return element;
    for (Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            if (Node* found = FindNodeByTitle(child, title, registry))
                return found;
    return nullptr;
}

std::vector<Node*> FindNodesByName(Node* element, const std::string& tag)
{
    std::vector<Node*> found;
    if (element != nullptr)
        CollectByName(element, tag, found);
    return found;
}

GuiNodeLocation FindNodeInGuiFiles(const std::string& folder, const std::string& fileName,
                                   const std::string& title, const std::string& sectionName,
                                   std::unique_ptr<xml_tools::TextDocument>& holder, SShared& registry,
                                   bool skipSearch, bool descend)
{
    return Search(folder, fileName, title, sectionName, holder, registry, skipSearch, descend, 0);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
