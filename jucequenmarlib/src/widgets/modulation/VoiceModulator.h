#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A row of voice indicators ("voicemodulator"): its smart children, one per
/// voice in their order, and a parameter binding that designates a voice. The
/// designated child's overlay takes the active colour for a moment (kLitMs),
/// then every lit child gets back the colour it had. With one parameter its
/// value picks the voice (0 the first, 1 the last); with a list of
/// parameters, one per voice, a parameter reaching exactly 1 lights its voice.
/// A widget that does not show ignores the binding. Message thread only.
class VoiceModulator : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IViewControlled,
                       private juce::Timer
{
public:
    static constexpr int kLitMs = 300;

    /// With `multiParameter` one id per voice; else the first id picks the
    /// voice (without ids the row lights nothing).
    VoiceModulator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<int>& ids, bool multiParameter, juce::Colour activeColour);
    ~VoiceModulator() override;

    /// The creator of "voicemodulator": "param" (one parameter, or a list)
    /// and "active-color" (on the element only; transparent without it).
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;

    bool IsVoiceLit(std::size_t voice) const { return voice < mLit.size() && mLit[voice]; }
    int GetLastLit() const { return mLastLit; }
    bool IsMultiParameter() const { return mMultiParameter; }
    juce::Colour GetActiveColour() const { return mActiveColour; }

private:
    void timerCallback() override;
    std::vector<DeclarativeUI::SmartComponent*> Voices() const;
    void UpdateFromVoiceParam(int paramId, float value,
                              const std::vector<DeclarativeUI::SmartComponent*>& voices);
    void LightVoice(std::size_t voice, DeclarativeUI::SmartComponent& child);
    void DimVoice(std::size_t voice, DeclarativeUI::SmartComponent& child);
    void DimAll();

    juce::Colour mActiveColour;
    juce::Colour mSavedColour{0};
    int mFirstParamId = 0;
    bool mMultiParameter;
    int mLastLit = -1;
    std::vector<bool> mLit;
};

} // namespace Quenmar::JuceQuenmarLib
