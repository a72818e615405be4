// The look-and-feel file: a "rootnode" document whose "lookandfeel" child is
// applied like the node that names it.

#include "graphics/LookAndFeel/BaseLookAndFeel.h"

#include <set>

#include "error/CException.h"
#include "graphics/GraphicsLog.h"
#include "graphics/ResourcePathConfinement.h"
#include "resources/Resources.h"
#include "xml/xml_tools.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kFileNameAttribute = "filename";

/// The files being applied, so that a file naming itself (directly or through
/// others) fails instead of recursing without end.
std::set<std::string>& OpenFiles()
{
    static std::set<std::string> files;
    return files;
}

class OpenFileGuard
{
public:
    explicit OpenFileGuard(const std::string& path) : mPath(path)
    {
        if (!OpenFiles().insert(path).second)
            QUENMAR_THROW("Look-and-feel file " + path + " includes itself");
    }
    ~OpenFileGuard() { OpenFiles().erase(mPath); }
    OpenFileGuard(const OpenFileGuard&) = delete;
    OpenFileGuard& operator=(const OpenFileGuard&) = delete;

private:
    std::string mPath;
};

} // namespace

void BaseLookAndFeel::LoadXmlFileComponent(const Node& node, const DeclarativeUI::SShared& shared,
                                           const ColourSetter& setter)
{
    const rapidxml::xml_attribute<>* attribute = node.first_attribute(kFileNameAttribute);
    if (attribute == nullptr)
        QUENMAR_THROW(std::string("Attribute (") + kFileNameAttribute + ") required not defined");
    const std::string fileName =
        shared.ResolveConstants(std::string(attribute->value(), attribute->value_size()));

    // The name comes from a description a user may edit: it may only reach
    // files inside the resource folders.
    const ResourcePathConfinement::Refusal refusal = ResourcePathConfinement::CheckRelativeName(fileName);
    if (refusal != ResourcePathConfinement::Refusal::None)
    {
        GraphicsLog::Log(LogLevel::Error, "Look-and-feel file name refused (",
                         ResourcePathConfinement::Describe(refusal), "): ", fileName);
        return;
    }

    std::string folder;
    const bool found = Resources::GetInstance().FindFile(fileName, folder, true);
    const std::string path = folder + fileName;
    GraphicsLog::Log(LogLevel::Info, "Read xmlfilecomponent ", path);
    if (!found)
        return;

    const OpenFileGuard guard(path);
    xml_tools::Document document;
    std::string text;
    const bool loaded = xml_tools::LoadDocument(path, document, text);
    const Node* root = loaded ? document.first_node("rootnode") : nullptr;
    if (root == nullptr)
        QUENMAR_THROW("Node (rootnode in file " + path + ") required not defined ");
    if (const Node* lookAndFeel = root->first_node("lookandfeel"))
        InitFromXML(lookAndFeel, shared, setter);
}

} // namespace Quenmar::JuceQuenmarLib
