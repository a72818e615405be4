#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// One cycle of an oscillator shape (sine, triangle, rising and falling
/// ramp, square) picked by its "WaveForm" parameter and shifted by its
/// "Phase" parameter, drawn as a glowing line over a translucent fill with
/// the axis lines. Message thread only.
class WaveformDisplay : public DeclarativeUI::SmartComponent,
                        public DeclarativeUI::SmartViewOwner,
                        public DeclarativeUI::IViewControlled
{
public:
    static constexpr const char* kWaveFormRole = "WaveForm";
    static constexpr const char* kPhaseRole = "Phase";
    static constexpr int kShapeCount = 4;

    /// ids and roles run in parallel: roles[i] is the name the node gives ids[i].
    WaveformDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& ids, const std::vector<std::string>& roles);

    /// The creator of "waveformdisplay".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The shape's sample at phase position t (cycles); 0 for an unknown shape.
    static float Sample(int waveform, float t, bool centered);
    /// The sample of column i of n columns at the given phase.
    static float ColumnSample(int waveform, int column, int columns, float phase, bool centered);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

    int GetWaveform() const { return mWaveform; }
    float GetPhase() const { return mPhase; }
    bool IsCentered() const { return mCentered; }
    void SetColours(juce::Colour wave, juce::Colour axis);
    void SetCentered(bool centered) { mCentered = centered; }
    /// The line's path as painted: a lead-in from outside the left edge, then one point per column.
    juce::Path BuildWavePath() const;

private:
    std::map<int, std::string> mRoles;
    float mPhase = 0.0f;
    int mWaveform = 0;
    juce::Colour mAxisColour{0xFF000000u};
    juce::Colour mWaveColour{0xFF7F0000u};
    bool mCentered = true;
    int mReferenceHeight = 0;
};

} // namespace Quenmar::JuceQuenmarLib
