#pragma once

#include "aax/AAX_Description.h"

namespace Quenmar::AAXShim
{

/// Describes the instrument to the AAX host: one stereo software-generator
/// effect with its MIDI and transport nodes, its data-model and GUI
/// factories and its render procedure. Failures go to the host's assertion
/// handler and the description goes on.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);

/// Declares the context fields, the properties and the render procedure.
void AAXShim_DescribeAlgorithmComponent(AAX_IComponentDescriptor& component);

} // namespace Quenmar::AAXShim
