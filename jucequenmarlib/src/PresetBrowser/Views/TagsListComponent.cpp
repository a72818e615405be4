#include "PresetBrowser/Views/TagsListComponent.h"

namespace Quenmar::JuceQuenmarLib
{

TagsListComponent::TagsListComponent(const std::string& name) : SmartComponent(name) {}

TagsListComponent::~TagsListComponent() = default;

} // namespace Quenmar::JuceQuenmarLib
