#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/samples/SampleMarkerRules.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The transparent overlay over a sample waveform that shows and edits the
/// trim and loop positions (parameters, normalized over the whole sample)
/// by their triangular handles, plus a tune and a playback position, and
/// follows the waveform's zoom window.
class SampleMarker : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::SmartViewOwner,
                     public DeclarativeUI::IViewControlled
{
public:
    enum Role
    {
        kStartRole = 0,
        kEndRole,
        kLoopStartRole,
        kLoopEndRole,
        kTuneRole,
        kFeedbackRole,
        kLoopActiveRole,
        kRoleCount
    };
    static const std::array<const char*, kRoleCount> kRoleNames;
    static constexpr juce::uint32 kUnsetColour = 0x00FFFFFFu;

    struct Looks
    {
        int mMinLoopFrames = 0;
        float mMinLoopMs = 1.0f;
        float mHandleRatio = 0.15f;
        juce::Colour mTrimColour{0xFFFFFFFFu};
        juce::Colour mLoopColour{0xFFFFFFFFu};
        juce::Colour mHoverColour{kUnsetColour};
        juce::Colour mLoopFillColour{kUnsetColour};
        bool mFillOutside = true;
        bool mHideLoopWhenInactive = false;
        bool mPreserveLoopSize = false;
        bool mBottomLine = false;
        bool mFullLoopHandles = false;
    };

    static std::unique_ptr<SampleMarker> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                DeclarativeUI::SShared& shared);
    SampleMarker(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& ids, const std::vector<std::string>& names, const Looks& looks);
    ~SampleMarker() override;

    /// Puts the marker of the parameter where the rules allow, writing a
    /// corrected value back (always when forced).
    void SetMarkerValue(int paramId, float value, bool forced);
    /// The marker whose handle or line is under the point; kNone for none.
    int HitTestMarker(juce::Point<float> point) const;
    /// The normalized position under pixel x, clamped by ClampPosition.
    float PositionAt(float x) const;
    float XOf(float position) const;

    /// The left margin of the drawing for a size; 0 here.
    virtual void ComputeMargins(int width, int height, int& leftMargin) const;
    /// The position under the pointer, clamped to [0, 1].
    virtual float ClampPosition(float position) const;
    /// Rebuilds the handle triangles of all four markers.
    virtual void RebuildHandles();
    int GetLeftMargin() const { return mLeftMargin; }
    int GetDrawingWidth() const { return mDrawingWidth; }

    /// Slots "SampleLength" and "SampleLengthAndSR": the minimum loop gap.
    void SetSampleLength(int frames);
    void SetSampleLengthAndRate(double frames, double rate);
    /// Slot "NewZoom".
    void NewZoom(double length, double start);
    /// Slot "SendOptimalZoom".
    void SendOptimalZoom();

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    /// Built, the markers show what their parameters hold (writing nothing).
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void RenderInOpenGL() override;
    bool CreateSlot(const std::string& name) override;
    void UpdateViewFromModel(int paramId) override;

    /// The four colours by name, so that styles, states and the attribute
    /// slots can change them after the build.
    static const AttributeTable& GetMarkerTable();
    const AttributeTable& GetAttributeTable() const override { return GetMarkerTable(); }
    juce::Colour GetTrimColour() const { return mLooks.mTrimColour; }
    void SetTrimColour(juce::Colour colour) { SetLook(mLooks.mTrimColour, colour); }
    juce::Colour GetLoopColour() const { return mLooks.mLoopColour; }
    void SetLoopColour(juce::Colour colour) { SetLook(mLooks.mLoopColour, colour); }
    juce::Colour GetHoverColour() const { return mLooks.mHoverColour; }
    void SetHoverColour(juce::Colour colour) { SetLook(mLooks.mHoverColour, colour); }
    juce::Colour GetLoopFillColour() const { return mLooks.mLoopFillColour; }
    void SetLoopFillColour(juce::Colour colour) { SetLook(mLooks.mLoopFillColour, colour); }

    float GetPosition(int marker) const { return mRules.mPositions[static_cast<std::size_t>(marker)]; }
    float GetGap() const { return mRules.mGap; }
    int GetHover() const { return mHover; }
    bool IsLoopActive() const { return mLoopActive; }
    float GetTunePosition() const { return mTune; }
    float GetFeedbackPosition() const { return mFeedback; }
    const std::array<std::array<juce::Point<float>, 3>, SampleMarkerRules::kMarkerCount>& GetHandles() const
    {
        return mHandles;
    }

    boost::signals2::signal<void(double, double)> mOptimalZoom;

private:
    using Moves = std::vector<SampleMarkerRules::Move>;

    int RoleOfParam(int paramId) const;
    int ParamOfRole(int role) const;
    bool IsBound(int role) const { return mRoleEntries[static_cast<std::size_t>(role)] >= 0; }
    float ReadRole(int role) const;
    void WriteRole(int role, float value, bool refresh);
    void ApplyMoves(const Moves& moves, bool trackLoopMoves);
    void RebuildHandle(int marker);
    /// A loop hidden while trim drags pushed it comes back spanning the trim.
    void SpanLoopOverTrim();
    /// Every bound marker takes its parameter's position.
    void ReadPositions();
    bool LoopMarkersVisible() const { return mLoopActive || !mLooks.mHideLoopWhenInactive; }
    void SetHover(int marker);
    void SetLook(juce::Colour& member, juce::Colour colour);

    Looks mLooks;
    SampleMarkerRules mRules;
    std::array<int, kRoleCount> mRoleEntries{};
    std::vector<int> mIds;
    std::array<std::array<juce::Point<float>, 3>, SampleMarkerRules::kMarkerCount> mHandles{};
    int mHover = SampleMarkerRules::kNone;
    float mTune = 0.5f;
    float mFeedback = 0.0f;
    int mLeftMargin = 0;
    int mDrawingWidth = 0;
    double mZoomStart = 0.0;
    double mZoomLength = 1.0;
    bool mLoopActive = false;
    bool mUpdateLocked = false;
    bool mLoopMovedWhileInactive = false;
    bool mConstraintsOff = false;
    bool mEditing = false;
};

} // namespace Quenmar::JuceQuenmarLib
