#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;
namespace DeclarativeUI
{
class SmartComponent;
}
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib::Debug
{

/// Name-to-value constants of the GUI file a component came from.
using AliasMap = std::map<std::string, std::string>;

/// Builds a live preview of a component's XML text, with the predefined
/// styles it uses, inside the component it was made for.
class IComponentPreviewer
{
public:
    virtual ~IComponentPreviewer() = default;
    virtual void Preview(const std::string& componentText, const std::vector<std::string>& styleTexts,
                         const AliasMap& aliases) = 0;
    /// Drops the preview on show: the builder that made it first (its parts
    /// watch the preview's widgets), then the widgets themselves.
    virtual void Clear() = 0;
};

/// Makes the previewer of one preview area (the advanced panel's, a
/// catalog tile's) with the instrument's preset manager.
using PreviewerFactory = std::function<std::unique_ptr<IComponentPreviewer>(
    IPresetManager* presetManager, DeclarativeUI::SmartComponent& target)>;

} // namespace Quenmar::JuceQuenmarLib::Debug
