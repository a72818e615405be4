#include "widgets/sliders/SliderKinds.h"

#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/SliderKindTable.h"
#include "widgets/sliders/views/CurveSlopeSlider.h"
#include "widgets/sliders/views/ImageSlider.h"
#include "widgets/sliders/views/ImageTextSlider.h"
#include "widgets/sliders/views/SlidingKnob.h"
#include "widgets/sliders/views/SoftBar.h"
#include "widgets/sliders/views/SoftImageKnob.h"
#include "widgets/sliders/views/SoftKnob.h"
#include "widgets/sliders/views/TextSlider.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// In the order of the makers' views below; each view names its own key.
constexpr std::array<std::string_view, kSliderViewCount> kViewKeys = {
    ISlider::kViewKey,       SoftBar::kViewKey,         SoftKnob::kViewKey,
    SoftImageKnob::kViewKey, SlidingKnob::kViewKey,     ImageSlider::kViewKey,
    TextSlider::kViewKey,    ImageTextSlider::kViewKey, CurveSlopeSlider::kViewKey};

/// Tag name, type key and mix-in list of each row of the feature table.
struct FeatureRow
{
    const char* mTagName;
    std::string_view mTypeKey;
    const char* mMixins;
};

#define TARVEX_SLIDER_COUNT(...) +1
static_assert(0 TARVEX_SLIDER_FEATURE_SETS(TARVEX_SLIDER_COUNT) == kSliderFeatureCount,
              "the feature table has one row per feature set");
#undef TARVEX_SLIDER_COUNT

constexpr std::array<FeatureRow, kSliderFeatureCount> kFeatureRows = {{
#define TARVEX_SLIDER_ROW(Tag, key, ...) {#Tag, key, #__VA_ARGS__},
    TARVEX_SLIDER_FEATURE_SETS(TARVEX_SLIDER_ROW)
#undef TARVEX_SLIDER_ROW
}};

} // namespace

const std::array<std::string_view, kSliderViewCount>& GetSliderViewKeys()
{
    return kViewKeys;
}

const std::array<SliderFeatureSet, kSliderFeatureCount>& GetSliderFeatureSets()
{
    static const std::array<SliderFeatureSet, kSliderFeatureCount> sets = []
    {
        // In the order of the view keys.
        const std::array<const std::array<SliderMaker, kSliderFeatureCount>*, kSliderViewCount> byView = {
            &GetISliderMakers(),       &GetSoftBarMakers(),         &GetSoftKnobMakers(),
            &GetSoftImageKnobMakers(), &GetSlidingKnobMakers(),     &GetImageSliderMakers(),
            &GetTextSliderMakers(),    &GetImageTextSliderMakers(), &GetCurveSlopeSliderMakers()};
        std::array<SliderFeatureSet, kSliderFeatureCount> built{};
        for (std::size_t row = 0; row < kSliderFeatureCount; ++row)
        {
            built[row].mTagName = kFeatureRows[row].mTagName;
            built[row].mTypeKey = kFeatureRows[row].mTypeKey;
            built[row].mMixins = kFeatureRows[row].mMixins;
            for (std::size_t view = 0; view < kSliderViewCount; ++view)
                built[row].mMakers[view] = (*byView[view])[row];
        }
        return built;
    }();
    return sets;
}

std::size_t FindSliderView(std::string_view viewKey)
{
    for (std::size_t index = 0; index < kSliderViewCount; ++index)
        if (kViewKeys[index] == viewKey)
            return index;
    return kSliderViewCount;
}

std::unique_ptr<ISlider> CreateSliderForView(std::string_view viewKey, std::string_view typeKey,
                                             const rapidxml::xml_node<>& element, const std::string& name,
                                             IMidiAssignmentManager* midiManager,
                                             DeclarativeUI::SShared& shared)
{
    const std::size_t view = FindSliderView(viewKey);
    if (view == kSliderViewCount)
        return nullptr;
    const SliderFeatureSet& noFeature = GetSliderFeatureSets()[0];
    if (typeKey != noFeature.mTypeKey)
        return nullptr;
    return noFeature.mMakers[view](element, name, midiManager, shared);
}

std::unique_ptr<ISlider> CreateSliderForViewAndType(std::string_view viewKey, std::string_view typeKey,
                                                    const rapidxml::xml_node<>& element,
                                                    const std::string& name,
                                                    IMidiAssignmentManager* midiManager,
                                                    DeclarativeUI::SShared& shared)
{
    const std::size_t view = FindSliderView(viewKey);
    if (view == kSliderViewCount)
        return nullptr;
    return CreateSliderForType(view, typeKey, element, name, midiManager, shared);
}

std::unique_ptr<ISlider> CreateSliderForType(std::size_t viewIndex, std::string_view typeKey,
                                             const rapidxml::xml_node<>& element, const std::string& name,
                                             IMidiAssignmentManager* midiManager,
                                             DeclarativeUI::SShared& shared)
{
    const auto& sets = GetSliderFeatureSets();
    for (std::size_t position = 1; position < kSliderFeatureCount; ++position)
    {
        if (sets[position].mTypeKey != typeKey)
            continue;
        return sets[position].mMakers[viewIndex](element, name, midiManager, shared);
    }
    return nullptr;
}

} // namespace Quenmar::JuceQuenmarLib
