#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

class IMidiAssignmentManager;
class ISlider;

namespace DeclarativeUI
{
class SShared;
}

/// The factory of one composed slider class.
using SliderMaker = std::unique_ptr<ISlider> (*)(const rapidxml::xml_node<>&, const std::string&,
                                                 IMidiAssignmentManager*, DeclarativeUI::SShared&);

constexpr std::size_t kSliderViewCount = 9;
constexpr std::size_t kSliderFeatureCount = 46;

/// The view keys in their fixed order.
const std::array<std::string_view, kSliderViewCount>& GetSliderViewKeys();

/// One feature set: its tag, its type key, its mix-ins in template order and
/// the factory of its class for each view.
struct SliderFeatureSet
{
    const char* mTagName;
    std::string_view mTypeKey;
    const char* mMixins;
    std::array<SliderMaker, kSliderViewCount> mMakers;
};

/// The 46 feature sets; position 0 is the set without feature.
const std::array<SliderFeatureSet, kSliderFeatureCount>& GetSliderFeatureSets();

/// The view's index in the view list; kSliderViewCount when unknown.
std::size_t FindSliderView(std::string_view viewKey);

/// The NoFeature lookup: the slider of the view without feature, or null.
std::unique_ptr<ISlider> CreateSliderForView(std::string_view viewKey, std::string_view typeKey,
                                             const rapidxml::xml_node<>& element, const std::string& name,
                                             IMidiAssignmentManager* midiManager,
                                             DeclarativeUI::SShared& shared);
/// The feature lookup over the view list: the slider, or null.
std::unique_ptr<ISlider> CreateSliderForViewAndType(std::string_view viewKey, std::string_view typeKey,
                                                    const rapidxml::xml_node<>& element,
                                                    const std::string& name,
                                                    IMidiAssignmentManager* midiManager,
                                                    DeclarativeUI::SShared& shared);
/// The tag lookup of one view over the feature sets 1 to 45: the slider, or null.
std::unique_ptr<ISlider> CreateSliderForType(std::size_t viewIndex, std::string_view typeKey,
                                             const rapidxml::xml_node<>& element, const std::string& name,
                                             IMidiAssignmentManager* midiManager,
                                             DeclarativeUI::SShared& shared);

} // namespace Quenmar::JuceQuenmarLib
