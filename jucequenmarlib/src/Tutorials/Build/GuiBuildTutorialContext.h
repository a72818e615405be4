#pragma once

#include "Tutorials/ITutorialReaderContext.h"
#include "xml/xml_tools.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The tutorial reader's view of a running GUI build: the build's registry
/// gives the constants, the child walker (loops, aliases, conditions and the
/// builder's array expander) and the parameter names.
///
/// A loop's variables exist only while the walker visits its children, so
/// every expanded child is copied with the constants of that moment already
/// substituted; the copies live as long as this context. Message thread, the
/// thread that owns the registry.
class GuiBuildTutorialContext : public ITutorialReaderContext
{
public:
    GuiBuildTutorialContext(DeclarativeUI::SShared& registry, std::string presetsFolder);
    ~GuiBuildTutorialContext() override;

    std::string SubstituteConstants(const std::string& text) override;
    /// The text with the string constants substituted, evaluated over the
    /// build's numeric constants and truncated towards zero, bounded as the
    /// build's own integer attributes are.
    int EvaluateInteger(const std::string& name, const std::string& expression) override;
    std::vector<const xml_tools::Node*> ExpandChildren(const xml_tools::Node& node) override;
    /// The parameter as a widget's "param" names it; a name the build does not
    /// know gives -1 (the builder's strict mode raises instead).
    int ReadParamIndex(const xml_tools::Node& node) override;
    std::string GetPresetsFolder() override { return mPresetsFolder; }

private:
    DeclarativeUI::SShared& mRegistry;
    std::string mPresetsFolder;
    /// One document per expansion: a pointer handed out stays valid.
    std::vector<std::unique_ptr<xml_tools::Document>> mCopies;
};

} // namespace Quenmar::JuceQuenmarLib
