#pragma once

// The slider feature sets, in the order the type lookup tries them: each row
// is the feature tag, its type key as description files write it, and its
// mix-ins in the order they take part. Position 0 (no feature) has its own
// lookup. Every slider view is composed with every row; nothing else lists
// the combinations.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define TARVEX_SLIDER_FEATURE_SETS(X)                                                                        \
    X(NoFeature, "", WithNoFeature)                                                                          \
    X(Fader, "fader", WithFader)                                                                             \
    X(Double, "double", WithSecondaryParam)                                                                  \
    X(Modulation, "modulation", WithModulationDisplay)                                                       \
    X(Feedback, "feedback", WithFeedback)                                                                    \
    X(FaderFeedback, "faderfeedback", WithFeedback, WithFader)                                               \
    X(Ghost, "ghost", WithGhost)                                                                             \
    X(GhostFader, "ghostfader", WithGhost, WithFader, WithDiscretization)                                    \
    X(Magnetic, "magnetic", WithMagnetism)                                                                   \
    X(DoubleMagnetic, "doublemagnetic", WithSecondaryParam, WithMagnetism)                                   \
    X(MagneticFader, "magneticfader", WithMagnetism, WithFader)                                              \
    X(MagneticModulation, "magneticmodulation", WithMagnetism, WithModulationDisplay)                        \
    X(MagneticModFader, "magneticmodfader", WithMagnetism, WithModulationDisplay, WithFader)                 \
    X(HiddenAndVarying, "hiddenandvarying", WithHideOnDefaultValue, WithVaryingColor)                        \
    X(MagneticHiddenAndVarying, "magnetichiddenandvarying", WithMagnetism, WithHideOnDefaultValue,           \
      WithVaryingColor)                                                                                      \
    X(MappedSensitivity, "mapped_sensitivity", WithMappedSensitivity)                                        \
    X(DoubleAndModulation, "doubleandmod", WithModulationDisplay, WithSecondaryParam)                        \
    X(ModulationFader, "modfader", WithModulationDisplay, WithFader)                                         \
    X(DoubleModulationFader, "doublemodfader", WithModulationDisplay, WithFader, WithSecondaryParam)         \
    X(Constrained, "constrained", WithParamConstrainer)                                                      \
    X(CustomReset, "customreset", WithCustomResetValue)                                                      \
    X(CustomResetFader, "customresetfader", WithCustomResetValue, WithFader)                                 \
    X(Switch, "switch", WithSwitch)                                                                          \
    X(Discretized, "discretized", WithDiscretization)                                                        \
    X(DiscretizedMappedSensitivity, "discretizedmappedsensitivity", WithDiscretization,                      \
      WithMappedSensitivity)                                                                                 \
    X(Highlight, "highlight", WithHighlightedRegion)                                                         \
    X(ModulationHighlight, "modulationhighlight", WithModulationDisplay, WithHighlightedRegion)              \
    X(ModulationHighlightDiscretized, "modulationhighlightdiscretized", WithModulationDisplay,               \
      WithHighlightedRegion, WithDiscretization)                                                             \
    X(MagneticModulationHighlightDiscretized, "magneticmodulationhighlightdiscretized",                      \
      WithModulationDisplay, WithHighlightedRegion, WithDiscretization, WithMagnetism)                       \
    X(MagneticModulationHighlight, "magneticmodulationhighlight", WithMagnetism, WithModulationDisplay,      \
      WithHighlightedRegion)                                                                                 \
    X(MouseUpNotifier, "mouseupnotifier", WithNotifyOnMouseUp)                                               \
    X(MagneticSwitch, "magneticswitch", WithMagnetism, WithSwitch)                                           \
    X(MagneticFaderSwitch, "magneticfaderswitch", WithMagnetism, WithFader, WithSwitch)                      \
    X(ModulationDiscretized, "modulationdiscretized", WithModulationDisplay, WithDiscretization)             \
    X(MouseDownParam, "mousedownparam", WithMouseDownParam)                                                  \
    X(RandomFader, "randomfader", WithFaderRandom)                                                           \
    X(MagneticRandomFader, "magneticrandomfader", WithMagnetism, WithFaderRandom)                            \
    X(RandomFaderAndTooltip, "radomfaderandtooltip", WithFaderRandomAndTooltip)                              \
    X(ParameterSum, "parametersum", WithParamSum)                                                            \
    X(MagneticDiscretized, "magneticdiscretized", WithMagnetism, WithDiscretization)                         \
    X(MagneticFeedback, "magneticfeedback", WithMagnetism, WithFeedback)                                     \
    X(MagneticHiddenAndVaryingFeedback, "magnetichiddenandvaryingfeedback", WithMagnetism,                   \
      WithHideOnDefaultValue, WithVaryingColor, WithFeedback)                                                \
    X(ConstrainedFader, "constrainedfader", WithParamConstrainer, WithFader)                                 \
    X(MagneticConstrainedFader, "magneticconstrainedfader", WithMagnetism, WithParamConstrainer, WithFader)  \
    X(AutoFade, "autofade", WithAutoFade)                                                                    \
    X(AutoFold, "autofold", WithAutoFoldFader)
// NOLINTEND(cppcoreguidelines-macro-usage)
