#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"

namespace Quenmar::JuceQuenmarLib
{

SmartSearchBarPresetBrowser::SmartSearchBarPresetBrowser(const std::string& name) : SmartComponent(name) {}

SmartSearchBarPresetBrowser::~SmartSearchBarPresetBrowser() = default;

} // namespace Quenmar::JuceQuenmarLib
