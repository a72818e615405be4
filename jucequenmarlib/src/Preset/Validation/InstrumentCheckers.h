#pragma once

#include "Preset/Validation/ValidationReport.h"

namespace Quenmar::JuceQuenmarLib
{

/// The instrument checkers of the pack validation: settings that make a
/// preset work badly in the multi-instrument host. Each acts only on presets
/// of its own instrument; some repair the working copy (setting `modified`).
void CheckInstrumentPreset(ValidationReport& errors, ValidationReport& warnings, PresetData& preset,
                           bool& modified);

namespace InstrumentCheckers
{
/// Context shared by the checkers of one preset.
struct Context
{
    ValidationReport& mErrors;
    ValidationReport& mWarnings;
    PresetData& mPreset;
    bool& mModified;

    float& Param(const std::string& name) { return mPreset.mParams[name]; }
    void Warning(const std::string& message) { mWarnings.ReportGuideline(mPreset, message); }
    void Failure(const std::string& message) { mErrors.ReportGuidelineFailure(mPreset, message); }
    /// The repair log line "[tag] name (modified)".
    void LogRepair(const std::string& tag, const char* end = " (modified)");
    bool IsTemplate() const { return mPreset.mId.mType == "Template"; }
    bool IsDefault() const { return mPreset.mId.mName == "Default"; }
    void ModWheelWarning();
};

void CheckEffectSlots(Context& context);      // 14
void CheckSections(Context& context);         // 12
void CheckLfoToCutoff(Context& context);      // 3
void CheckModWheelOnly(Context& context);     // 7
void CheckLfoRouting(Context& context);       // 8
void CheckLfoLine(Context& context);          // 6
void CheckSustainAndChorus(Context& context); // 4
void CheckOwnInstrument(Context& context);    // 5
void CheckEnvelopeRouting(Context& context);  // 13
void CheckVoices(Context& context);           // 26
void CheckDefaultMacros(Context& context);    // 25
void CheckEqualizer(Context& context);        // 28
void CheckHostMacros(Context& context);       // 60
void CheckGuidelines(Context& context);       // 22
void CheckVoiceLayout(Context& context);      // 51
} // namespace InstrumentCheckers

} // namespace Quenmar::JuceQuenmarLib
