#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

namespace Quenmar::JuceQuenmarLib
{

BasicMultiPointEnvelopEditor::NotBendableSegment::NotBendableSegment(const std::string& name,
                                                                     IMultiPointEnvelopeEditor& editor,
                                                                     int index)
    : BendableSegment(name, editor, index)
{
    // Clicks on it reach the editor below: a press there adds a point.
    setInterceptsMouseClicks(false, false);
    setVisible(false);
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

void BasicMultiPointEnvelopEditor::NotBendableSegment::paint(juce::Graphics&) {}

void BasicMultiPointEnvelopEditor::NotBendableSegment::mouseDown(const juce::MouseEvent&) {}

void BasicMultiPointEnvelopEditor::NotBendableSegment::mouseDrag(const juce::MouseEvent&) {}

void BasicMultiPointEnvelopEditor::NotBendableSegment::mouseUp(const juce::MouseEvent&) {}

void BasicMultiPointEnvelopEditor::NotBendableSegment::mouseDoubleClick(const juce::MouseEvent&) {}

} // namespace Quenmar::JuceQuenmarLib
