#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "widgets/sliders/Slider.h"

namespace Quenmar::JuceQuenmarLib
{

/// The attributes of the OpenGL knob beyond the slider's.
struct SOpenGLSliderAttribute
{
    juce::Colour mDiscColour{0};
    bool mBipolar = false;
};

/// A rotary knob drawn in the OpenGL pass from ring sectors ("opengl_knob");
/// values, mouse and software painting are the slider's. The pass reads
/// only the look copied under a lock on the message thread.
class OpenGLSlider : public Slider
{
public:
    static constexpr std::uint32_t kRingColour = 0xff252525;
    static constexpr std::uint32_t kGapColour = 0xff373737;

    /// What one frame draws, taken on the message thread.
    struct Look
    {
        float mValue = 0.0f;
        juce::Colour mRing{kRingColour};
        juce::Colour mGap{kGapColour};
        juce::Colour mDisc{0};
        bool mBipolar = false;
        bool mLearnFrame = false;
        int mWidth = 0;
        int mHeight = 0;

        bool operator==(const Look& other) const;
        bool operator!=(const Look& other) const { return !(*this == other); }
    };

    OpenGLSlider(const std::string& name, const SliderSettings& settings,
                 DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                 const SOpenGLSliderAttribute& attributes);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(int paramId) override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void RenderInOpenGL() override;

    /// The pointer angle of a displayed value (radians, 300 degrees of range from 2 pi / 3).
    static float PointerAngle(float value);
    Look CopyLook() const;
    /// Takes the look of the present value, colours and MIDI-learn state; a
    /// new frame is asked for only when it changed.
    void TakeLook();

private:
    SOpenGLSliderAttribute mAttributes;
    mutable std::mutex mLookLock;
    Look mLook;
};

} // namespace Quenmar::JuceQuenmarLib
