#pragma once

#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::RulerGraduations
{

/// The graduation steps of the rulers, in the ruler's unit, finest first.
const std::vector<float>& DefaultSteps();

/// A graduation's label: "%.f" when whole, "%.2f" on a quarter, else "%.3f".
std::string LabelText(double value);

/// The room a label takes on a ruler whose range ends at maxValue: the width
/// of maxValue + 0.25 printed with six decimals, rounded up.
int LabelWidth(float maxValue, const juce::Font& font);

/// The rulers' dragging-hand cursor, drawn here: the stock one decodes an
/// embedded GIF whose decoder reads before its buffer.
juce::MouseCursor DraggingHandCursor();
/// Its picture, hot spot in the middle.
juce::Image DraggingHandImage();

/// Draws a label centred in its box, shortened with an ellipsis when too long.
void DrawLabel(juce::Graphics& g, const std::string& text, juce::Rectangle<int> box);

} // namespace Quenmar::JuceQuenmarLib::RulerGraduations
