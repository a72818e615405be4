#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "graphics/StateColours.h"
#include "widgets/AxisLockedDrag.h"
#include "widgets/Spectrum.h"

namespace Quenmar::JuceQuenmarLib
{

/// The lo-fi effect's screen ("filterscreen_lofi"): the spectra of the
/// effect's input and output, a bar at the Nyquist frequency of the reduced
/// rate and the curves of its two optional low-pass filters placed around
/// that frequency. Horizontal drags change the rate, vertical drags the
/// jitter. Message thread, except the drawing in the OpenGL pass.
class LoFiFilterScreen : public Spectrum, public DeclarativeUI::ISmartComponentListener
{
public:
    using Clock = std::chrono::steady_clock;

    enum Control : std::size_t
    {
        kFreq = 0,
        kFreqCont,
        kJitter,
        kPreFilterOn,
        kPreFilterFreq,
        kPostFilterOn,
        kPostFilterFreq,
        kControlCount
    };
    enum DisplayMode : int
    {
        kIdle = 0,
        kPreFilterHighlighted = 1,
        kPostFilterHighlighted = 2
    };
    /// The highlight stays this long after the last "idle".
    static constexpr std::chrono::milliseconds kIdleDelay{300};

    LoFiFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& streamIds, const std::array<int, kControlCount>& controlIds);
    ~LoFiFilterScreen() override;

    /// The tag factory's creator; a missing stream or control raises CException.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    void ReadXmlAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                           std::size_t streamCount) override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void RenderInOpenGL() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

    /// The "SetDisplayMode" slot at a given time.
    void SetDisplayMode(const std::string& text, Clock::time_point now);
    /// Ends a pending highlight once the idle delay has passed.
    void CheckIdle(Clock::time_point now);
    /// The strip (and, with fill, the area below it) of a filter offset octaves from Nyquist.
    void BuildFilterCurve(Points& strip, float offset, Points* fill) const;
    /// The height, as a fraction of the screen, of a filter of cut-off fc at f.
    static float FilterCurveLevel(float f, float fc);

    int GetDisplayMode() const { return mDisplayMode; }
    float GetNyquist() const { return mNyquist; }
    bool IsPreFilterOn() const { return mPreFilterOn; }
    bool IsPostFilterOn() const { return mPostFilterOn; }
    float GetPreFilterOffset() const { return mPreFilterOffset; }
    float GetPostFilterOffset() const { return mPostFilterOffset; }
    bool ShowsNyquistBar() const { return mShowNyquistBar; }
    int GetControlId(Control control) const { return mControlIds[control]; }

private:
    void OnSwitchChanged(Control control, bool& on, bool& dirty);
    void OnOffsetChanged(Control control, float& offset, bool on, bool& dirty);
    void RebuildDirtyCurves();
    void DrawOverlay();
    void DrawPreFilter(juce::Colour colour) const;
    void DrawPostFilter(juce::Colour colour, float height) const;

    bool mShowNyquistBar = false;
    std::array<int, kControlCount> mControlIds;
    int mDisplayMode = kIdle;
    float mNyquist = 22050.0f;
    bool mPreFilterOn = false;
    float mPreFilterOffset = 0.0f;
    bool mPostFilterOn = false;
    float mPostFilterOffset = 0.0f;
    StateColours mNyquistColour;
    float mNyquistThickness = 1.5f;
    Points mPreFilterStrip;
    Points mPostFilterStrip;
    Points mPostFilterFill;
    StateColours mFilterCurveColour;
    float mFilterCurveThickness = 2.0f;
    bool mPreFilterDirty = false;
    bool mPostFilterDirty = false;
    bool mIdlePending = false;
    Clock::time_point mIdleTime{};
    AxisLockedDrag mDrag;
};

} // namespace Quenmar::JuceQuenmarLib
