#include "widgets/sliders/SliderTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/sliders/DoubleSlider.h"
#include "widgets/sliders/HoverableSlider.h"
#include "widgets/sliders/Joystick.h"
#include "widgets/sliders/JoystickPath.h"
#include "widgets/sliders/Slider.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;
using namespace ComponentTagFlags;

std::unique_ptr<SmartComponent> TwoAxisJoystick(const ComponentCreation& creation)
{
    return Joystick::Create(creation.mElement, creation.mName, nullptr, creation.mContext.GetRegistry());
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
    {"opengl_knob", "OpenGLSlider", nullptr, kClearsChildren},
};

} // namespace

TagSpans SliderTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
