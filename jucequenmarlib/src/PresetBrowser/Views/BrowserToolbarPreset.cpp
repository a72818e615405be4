#include "PresetBrowser/Views/BrowserToolbarPreset.h"

namespace Quenmar::JuceQuenmarLib
{

BrowserToolbarPreset::BrowserToolbarPreset(const std::string& name) : SmartComponent(name) {}

BrowserToolbarPreset::~BrowserToolbarPreset() = default;

} // namespace Quenmar::JuceQuenmarLib
