#pragma once

#include <array>

#include "widgets/sliders/SliderComposer.h"
#include "widgets/sliders/SliderKindTable.h"
#include "widgets/sliders/SliderKinds.h"
#include "widgets/sliders/features/WithAutoFade.h"
#include "widgets/sliders/features/WithAutoFoldFader.h"
#include "widgets/sliders/features/WithCustomResetValue.h"
#include "widgets/sliders/features/WithDiscretization.h"
#include "widgets/sliders/features/WithFader.h"
#include "widgets/sliders/features/WithFaderRandom.h"
#include "widgets/sliders/features/WithFeedback.h"
#include "widgets/sliders/features/WithGhost.h"
#include "widgets/sliders/features/WithHideOnDefaultValue.h"
#include "widgets/sliders/features/WithHighlightedRegion.h"
#include "widgets/sliders/features/WithMagnetism.h"
#include "widgets/sliders/features/WithMappedSensitivity.h"
#include "widgets/sliders/features/WithModulationDisplay.h"
#include "widgets/sliders/features/WithMouseParams.h"
#include "widgets/sliders/features/WithParamConstrainer.h"
#include "widgets/sliders/features/WithParamSum.h"
#include "widgets/sliders/features/WithSecondaryParam.h"
#include "widgets/sliders/features/WithSwitch.h"
#include "widgets/sliders/features/WithVaryingColor.h"

namespace Quenmar::JuceQuenmarLib
{

/// The feature tags: empty types that carry their type key.
namespace SliderTags
{
#define TARVEX_SLIDER_TAG(Tag, key, ...)                                                                     \
    struct Tag                                                                                               \
    {                                                                                                        \
        static constexpr const char* kTypeKey = key;                                                         \
    };
TARVEX_SLIDER_FEATURE_SETS(TARVEX_SLIDER_TAG)
#undef TARVEX_SLIDER_TAG
} // namespace SliderTags

/// The factories of one view composed with every feature set, in table order.
template <class View> std::array<SliderMaker, kSliderFeatureCount> ComposeSliderMakers()
{
#define TARVEX_SLIDER_MAKER(Tag, key, ...) &SliderComposer<View, SliderTags::Tag, __VA_ARGS__>::Create,
    return {{TARVEX_SLIDER_FEATURE_SETS(TARVEX_SLIDER_MAKER)}};
#undef TARVEX_SLIDER_MAKER
}

/// Each view's factories live in a file of their own, so the 46 classes of
/// one view compile apart from the others'.
const std::array<SliderMaker, kSliderFeatureCount>& GetISliderMakers();
const std::array<SliderMaker, kSliderFeatureCount>& GetSoftBarMakers();
const std::array<SliderMaker, kSliderFeatureCount>& GetSoftKnobMakers();
const std::array<SliderMaker, kSliderFeatureCount>& GetSoftImageKnobMakers();
const std::array<SliderMaker, kSliderFeatureCount>& GetSlidingKnobMakers();
const std::array<SliderMaker, kSliderFeatureCount>& GetImageSliderMakers();
const std::array<SliderMaker, kSliderFeatureCount>& GetTextSliderMakers();
const std::array<SliderMaker, kSliderFeatureCount>& GetImageTextSliderMakers();
const std::array<SliderMaker, kSliderFeatureCount>& GetCurveSlopeSliderMakers();

} // namespace Quenmar::JuceQuenmarLib
