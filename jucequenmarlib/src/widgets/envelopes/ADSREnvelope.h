#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/AttributeTable.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "graphics/OpenGL/ShaderFrameClock.h"
#include "widgets/editors/BendableSegment.h"
#include "widgets/editors/DraggablePoint.h"
#include "widgets/editors/IMouseBoundsScrollComp.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The look and behaviour read from an "adsrenvelope" element.
struct ADSREnvelopeAttributes
{
    enum class SustainStyle
    {
        None = 0,
        Image = 1,
        Line = 2
    };
    int index = -1;
    SustainStyle sustainStyle = SustainStyle::None;
    float sustainSize = 1.0f;
    bool usingRates = false;
    bool linearTime = true;
    bool shiftDragEnable = false;
    bool drawGlow = true;
    bool fillBelow = true;
    bool prettyAlpha = false;
    float prettyAlphaAmount = 0.3f;
    bool bipolar = false;
    float lineThickness = 4.0f;
    juce::Colour defaultColour{0x4C6551D0u};
    juce::Colour highlightColour{0x0000A8FFu};
    float fakeDecayReleaseCurve = 0.0f;
    float fakeReleaseCurve = 0.0f;
    float widgetsScale = 1.0f;
    float pointSize = 64.0f;
    float feedbackPointSize = 25.6f;
    float feedbackWidth = -1.0f;
    juce::Colour feedbackColour{0xFFFFFFFFu};
    /// -1: none; 0 smooth scanner, 1 hard scanner, 2 vertical bar.
    int feedbackType = -1;
    bool allowCurveEdition = false;
    juce::Colour gridColour{0x00FFFFFFu};
    unsigned horizontalGrid = 1;
    unsigned verticalGrid = 1;
    juce::Colour segmentPointColour{0x00FFFFFFu};
    /// The curve colour while disabled; transparent: the status colour stays.
    juce::Colour disableColour{0x00000000u};
};

/// A delay-attack-decay-sustain-release envelope editor over the
/// instrument's envelope parameters: five points joined by the envelope
/// curve, dragged to write the time of the segment ending at the point
/// (horizontally) and the point's level (vertically); optional handles bend
/// the attack, decay and release curves. The points move only when the
/// parameters tell the view. Several envelopes can be stacked, each with a
/// status (behind, faint, highlighted, editable) set by its slot. Message
/// thread only.
class ADSREnvelope : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::SmartViewOwner,
                     public DeclarativeUI::IViewControlledWithParamList,
                     public DraggablePoint::Owner,
                     public BendableSegment::Owner,
                     public IMouseBoundsScrollComp
{
public:
    enum Role
    {
        kAttack = 0,
        kDecay,
        kSustain,
        kRelease,
        kDelay,
        kAttackCurve,
        kDecayCurve,
        kReleaseCurve,
        kPeak,
        kInitialPeak,
        kReleaseLevel,
        kCurrentPhase,
        kPhasePosition,
        kEditedPoint,
        kAmplitudeStart,
        kFeedbackValue,
        kRoleCount
    };
    enum Status
    {
        kBehind = 0,
        kFaint = 1,
        kHighlighted = 2,
        kEditable = 3
    };
    static constexpr int kPointCount = 5;
    static constexpr int kCurveCount = 3;
    static const std::vector<std::string>& RoleNames();

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    ADSREnvelope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& ids, const std::vector<std::string>& titles,
                 const ADSREnvelopeAttributes& attributes);
    ~ADSREnvelope() override;

    /// The look and behaviour attributes readable and settable while running.
    static const AttributeTable& GetEnvelopeTable();
    const AttributeTable& GetAttributeTable() const override { return GetEnvelopeTable(); }

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    /// "SetSegmentPointColor" is made only when a connection asks for it by name.
    bool CreateSlot(const std::string& name) override;
    void PaintBackground(juce::Graphics& g) override;
    void RenderInOpenGL() override;
    void UpdateViewFromModel(int paramId) override;
    bool hitTest(int x, int y) override;

    void SetStatus(int status);
    int GetStatus() const { return mStatus; }
    void EmitLastPointPosition();
    bool IsBound(Role role) const { return RoleId(role) != -1; }
    float GetRoleValue(Role role) const { return mRoleValues[role]; }
    DraggablePoint& GetPoint(int index) const { return *mPoints[static_cast<std::size_t>(index)]; }
    BendableSegment* GetSegment(int index) const;
    float GetSustainLineLength() const { return mSustainLineLength; }
    const ADSREnvelopeAttributes& GetAttributes() const { return mAttributes; }
    /// The envelope curve through the points, one step per pixel on bent segments.
    juce::Path BuildEnvelopePath(float* dotX = nullptr) const;
    /// The playing-position dot's centre; false when no stage plays.
    bool ComputeDotPosition(juce::Point<float>& dot) const;
    /// The colour of vertical grid line i of n.
    juce::Colour GridLineColour(int line) const;
    /// The OpenGL vertex list (pairs x, y from the bottom, then zeros), rebuilt when the geometry changed.
    void RebuildVertexList();
    const std::vector<float>& GetVertexList() const { return mVertices; }
    int GetVertexCount() const { return mVertexCount; }
    juce::Point<float> GetFeedbackPosition() const { return mFeedbackPosition; }
    bool IsGeometryDirty() const { return mGeometryDirty; }

    // ---- DraggablePoint::Owner ----------------------------------------------------------------------
    void PointDragged(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent& event) override;
    void PointReleased(DraggablePoint& point, int index, juce::Point<int> centre,
                       const juce::MouseEvent& event) override;
    void PointPressed(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent& event) override;
    float GetLastPointPosition() const override;

    // ---- BendableSegment::Owner ---------------------------------------------------------------------
    int GetSegmentPointY(int pointIndex) const override;
    void CommitSegmentBend(int index) override;
    void ApplySegmentBend(int index) override { CommitSegmentBend(index); }
    void UpdateSegment(int index) override;
    void OnSegmentReset(int, bool) override {}
    float GetMaxBend() const override;
    void OnSegmentDragged(BendableSegment& segment, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;
    void OnSegmentPressed(BendableSegment& segment, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;

    // ---- IMouseBoundsScrollComp ---------------------------------------------------------------------
    DraggablePoint* GetDraggablePoint(int index) override;

private:
    // ---- Attribute table accessors ----------------------------------------------------------------------
    float GetIndexAttribute() const { return static_cast<float>(mAttributes.index); }
    void SetIndexAttribute(float index) { mAttributes.index = static_cast<int>(index); }
    float GetSustainStyleAttribute() const { return static_cast<float>(mAttributes.sustainStyle); }
    void SetSustainStyleAttribute(float style);
    float GetSustainSize() const { return mAttributes.sustainSize; }
    void SetSustainSize(float size);
    bool GetUsingRates() const { return mAttributes.usingRates; }
    void SetUsingRates(bool on) { SetFlag(mAttributes.usingRates, on); }
    bool GetLinearTime() const { return mAttributes.linearTime; }
    void SetLinearTime(bool on) { SetFlag(mAttributes.linearTime, on); }
    bool GetShiftDragEnable() const { return mAttributes.shiftDragEnable; }
    void SetShiftDragEnable(bool on) { SetFlag(mAttributes.shiftDragEnable, on); }
    bool GetDrawGlow() const { return mAttributes.drawGlow; }
    void SetDrawGlow(bool on) { SetFlag(mAttributes.drawGlow, on); }
    juce::Colour GetDefaultColour() const { return mAttributes.defaultColour; }
    void SetDefaultColour(juce::Colour colour);
    juce::Colour GetHighlightColour() const { return mAttributes.highlightColour; }
    void SetHighlightColour(juce::Colour colour);
    void SetFlag(bool& flag, bool on);

    int RoleId(int role) const { return GetParamList()[static_cast<std::size_t>(role)]; }
    /// Stores the geometry value of a bound role; true when it changed.
    bool ComputeRoleValue(int role);
    /// The display value of the role's parameter at a normalised position.
    float Mapped(int role, float position) const;
    float MappedMaximum(int role) const;
    /// The share of the width one time segment can take: a quarter with a delay stage, else a third.
    float TimeShare() const { return mHasDelay ? 0.25f : 1.0f / 3.0f; }
    void PlacePointsForRole(int role, bool onlyThis);
    void PlaceAfter(int index, float distance);
    void SetPointY(int index, float value);
    float CentreX(int index) const;
    float CentreY(int index) const;
    void UpdatePointVisibility();
    int ConstrainPointX(int index, int x, bool shift) const;
    /// Normalised parameter value of a time share t (0..1) of role's segment.
    float TimeToParam(int role, float t) const;
    void Write(int role, float value, bool notify);
    void MovePointAfterShiftDrag(int index, int timeRole);
    void UpdateSegmentsForRole(int role);
    /// The bend of segment j (1 attack ... 4 release) of the drawn curve.
    float CurveAmount(int segment) const;
    void AddCurveSegment(juce::Path& path, juce::Point<float> from, juce::Point<float> to, float amount,
                         bool trackDot, float* dotX) const;
    void PaintGrid(juce::Graphics& g) const;
    juce::Colour CurveColour() const;
    void RegisterSlotsAndSignals();
    void DrawOpenGL();

    ADSREnvelopeAttributes mAttributes;
    std::array<std::unique_ptr<DraggablePoint>, kPointCount> mPoints;
    /// The curve handles, owned as smart children; null where the curve is not bound.
    std::array<BendableSegment*, kCurveCount> mSegments{};
    std::array<float, kRoleCount> mRoleValues;
    int mStatus = kEditable;
    bool mHasDelay = false;
    bool mHasStartPoint = false;
    float mSustainLineLength = 0.0f;
    int mHeightAtLoad = 1;
    float mPressPrevCentreX = 0.0f;
    bool mGeometryDirty = true;
    std::vector<float> mVertices;
    int mVertexCount = 0;
    juce::Point<float> mFeedbackPosition;
    ShaderFrameClock mClock;
    boost::signals2::signal<void(double)> mSendLastPtPosition;
};

} // namespace Quenmar::JuceQuenmarLib
