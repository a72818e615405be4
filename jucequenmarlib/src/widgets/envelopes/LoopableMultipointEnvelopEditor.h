#pragma once

#include <array>
#include <memory>
#include <string>

#include "widgets/editors/LoopPoints.h"
#include "widgets/editors/LooperPin.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

namespace Quenmar::JuceQuenmarLib
{

/// The multipoint envelope editor with a sustain point and a loop: the loop
/// start and loop end parameters (point indexes, the end doubling as the
/// sustain point) and the loop mode switch. In loop mode two pins stand on
/// the loop's points and are dragged from point to point, the loop painted
/// between them; out of it the sustain point is highlighted and a
/// double-click moves it. The rules live in LoopPoints; this class places the
/// pins and talks to the parameters. Message thread only.
class LoopableMultipointEnvelopEditor : public BasicMultiPointEnvelopEditor,
                                        public LooperPin::Owner,
                                        public LooperPinAttributes,
                                        private LoopPoints::Host
{
public:
    static constexpr const char* kSustainPointRole = "Sustain Point";
    static constexpr const char* kLoopStartRole = "Loop Start";
    static constexpr const char* kLoopModeRole = "Display Sust Point";

    LoopableMultipointEnvelopEditor(const std::string& name,
                                    DeclarativeUI::IParameterControllerGenerator* generator,
                                    const std::vector<int>& ids);
    ~LoopableMultipointEnvelopEditor() override;

    /// The creator of "loopablemultisegment".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintOverlays(juce::Graphics& g) override;
    void LayoutChildren() override;
    int AddPoint(int x, int y, float leftCurve, float rightCurve, bool notify) override;
    void RemovePoint(int index, bool notify) override;
    void BindParameters(const rapidxml::xml_node<>& node, const std::vector<std::string>& names,
                        const DeclarativeUI::SShared& shared) override;
    void SetNumPoints(int count) override;
    void EmitPointMoved(int index) override;
    void SetStatus(int mode) override;
    bool IsRoleName(const std::string& name) const override;
    void UpdateViewFromModel(int paramId) override;
    void PointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& event) override;

    // ---- LooperPin::Owner ---------------------------------------------------------------------------
    void PinPressed(int index) override;
    void PinReleased(int index) override;
    void PinDragged(int index, juce::Point<int> position) override;

    /// The points in use (the loop rules ask it too).
    int GetPointCount() const override { return BasicMultiPointEnvelopEditor::GetPointCount(); }
    const LoopPoints& GetLoop() const { return mLoop; }
    LooperPin& GetPin(int index) { return *mPins.at(static_cast<std::size_t>(index)); }

private:
    // ---- LoopPoints::Host ---------------------------------------------------------------------------
    int ReadLoopStartParam() const override;
    int ReadLoopEndParam() const override;
    void WriteLoopStartParam(int index) override;
    void WriteLoopEndParam(int index) override;
    void PlaceStartPin() override;
    void PlaceEndPin() override;
    void ShowLoop(bool on) override;
    void HighlightSustainPoint(int index) override;
    void LogWarning(const std::string& text) override;
    void RepaintLoop() override { repaint(); }

    int ReadIndex(int paramId, int fallback) const;
    void WriteIndex(int paramId, int index);
    int PinSide() const;
    /// The centre x of a point, -1 when the index names none.
    int CentreX(int index) const;
    void ApplyHighlightColour(int index);

    std::array<std::unique_ptr<LooperPin>, 2> mPins;
    int mDraggedPin = -1;
    int mLoopStartParamId = -1;
    int mLoopEndParamId = -1;
    int mLoopModeParamId = -1;
    LoopPoints mLoop{*this};
};

} // namespace Quenmar::JuceQuenmarLib
