#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "widgets/IFilterScreen.h"

namespace Quenmar::JuceQuenmarLib
{

/// The vowel filter's screen ("filterscreen_formant"): four band-pass
/// formants of a five-vowel table, interpolated along the vowel position,
/// shifted in frequency and sharpened by Q. Horizontal drags change the
/// shift, vertical drags the Q. Message thread only.
class FormantFilterScreen : public DeclarativeUI::IFilterScreen
{
public:
    static constexpr int kFormants = 4;
    static constexpr int kVowels = 5;

    /// One formant of the current vowel position.
    struct Formant
    {
        float centre = 0.0f;
        float q = 0.0f;
        float gain = 0.0f;
    };

    FormantFilterScreen(const std::string& name, const ParamListArgs& args);
    ~FormantFilterScreen() override;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void UpdateAfterChildrenLoading() override;

    /// The four formants at a vowel position (0..4) for a shift and Q.
    static std::array<Formant, kFormants> Formants(float vowel, float shift, float q);
    /// The level in dB at f of the summed formants.
    static float ResponseDb(float f, const std::array<Formant, kFormants>& formants);

    float GetFrequencyShift() const { return mFrequencyShift; }
    float GetQ() const { return mQ; }
    float GetVowel() const { return mVowel; }

protected:
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnScreenParameterChanged(int paramId, bool& curveDirty) override;
    int GetHorizontalDragParam() const override;
    int GetVerticalDragParam() const override;

private:
    float mFrequencyShift = 0.0f;
    float mQ = 0.0f;
    float mVowel = 0.0f;
    std::array<Formant, kFormants> mFormants{};
};

/// The phaser's screen ("filterscreen_phaser"): a chain of first-order
/// all-pass stages mixed with the dry signal, whose notches move with the
/// cut-off. Vertical drags step through the orders. Message thread only.
class PhaserFilterScreen : public DeclarativeUI::IFilterScreen
{
public:
    PhaserFilterScreen(const std::string& name, const ParamListArgs& args);
    ~PhaserFilterScreen() override;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void UpdateAfterChildrenLoading() override;

    /// A stage count other than the current one becomes it.
    void SetOrder(int stages);
    /// The level in dB at f of stages all-pass stages at fc mixed with the dry signal.
    static float ResponseDb(float f, float fc, int stages);

    int GetStageCount() const { return mStages; }

protected:
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnScreenParameterChanged(int paramId, bool& curveDirty) override;
    int GetVerticalDragParam() const override;

private:
    int mStages = 0;
};

} // namespace Quenmar::JuceQuenmarLib
