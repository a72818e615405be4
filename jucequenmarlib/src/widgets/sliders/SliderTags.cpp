#include "widgets/sliders/SliderTags.h"

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/TagCreators.h"
#include "widgets/sliders/DoubleSlider.h"
#include "widgets/sliders/HoverableSlider.h"
#include "widgets/sliders/Joystick.h"
#include "widgets/sliders/JoystickPath.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/Slider.h"
#include "widgets/sliders/Sliders.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;
using namespace ComponentTagFlags;

std::unique_ptr<SmartComponent> TwoAxisJoystick(const ComponentCreation& creation)
{
    DeclarativeUI::SShared& shared = creation.mContext.GetRegistry();
    return Joystick::Create(creation.mElement, creation.mName, shared.GetMidiAssignmentManager(), shared);
}

/// "slider", "softbar" and the slider views: the view and feature set come
/// from the element, so one factory serves the family.
bool SliderOfItsView(std::unique_ptr<SmartComponent>& widget, ITagBuildContext& context,
                     const rapidxml::xml_node<>& element, const std::string& tag, const std::string& name,
                     std::set<std::string>* usedNames)
{
    if (tag != "slider" && tag != "softbar" && !IsSliderViewTag(tag))
        return false;
    // The sliders' MIDI-learn handles show the assignments of the build's
    // owner from the start; nothing gives them one later.
    DeclarativeUI::SShared& shared = context.GetRegistry();
    widget = CreateSlider(element, name, shared.GetMidiAssignmentManager(), shared, usedNames);
    return true;
}

std::unique_ptr<SmartComponent> PathOfPoints(const ComponentCreation& creation)
{
    return JoystickPath::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

const ComponentTagRow kComponentRows[] = {
    {"double_knob", "DoubleSlider", FromRegistry<DoubleSlider>, kClearsChildren},
    {"double_fader", "DoubleSlider", FromRegistry<DoubleSlider>, kClearsChildren},
    {"hoverable_knob", "HoverableSlider", FromRegistry<HoverableSlider>, kClearsChildren},
    {"joystick", "Joystick", TwoAxisJoystick, 0},
    {"joystick-path", "JoystickPath", PathOfPoints, 0},
    {"knob", "Slider", FromRegistry<Slider>, kClearsChildren},
    {"fader", "Slider", FromRegistry<Slider>, kClearsChildren},
};

} // namespace

TagSpans SliderTags()
{
    return {kComponentRows, {}, SliderOfItsView};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
