#pragma once

#include <memory>
#include <string>

#include <juce_core/juce_core.h>

namespace Quenmar::JuceQuenmarLib
{

/// The element tree of an SVG file, for juce::Drawable::createFromSVG. The
/// file is parsed by the shared parse with its nesting limit (JUCE's own
/// parser recurses without one); names JUCE's tree would not accept are left
/// out. Null, with the reason logged against the file, when the file cannot
/// be read, does not parse or its root is not "svg".
std::unique_ptr<juce::XmlElement> ReadSvgFile(const std::string& path);

} // namespace Quenmar::JuceQuenmarLib
