#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/editors/IMultiPointEnvelopeEditor.h"
#include "widgets/editors/NoteCurveRecord.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A curve over the 128 MIDI notes, drawn over an octave grid: the curve is
/// one data parameter holding a note-curve record and, with
/// "send-to-processor", is also sampled into a 128-value table parameter for
/// the engine. 128 note-activity parameters light glowing columns that fade
/// in 20 ticks of 60 ms. Binding: the 128 activity ids, the curve id, then
/// the table id. Message thread only.
class NoteCurveEditor : public IMultiPointEnvelopeEditor,
                        public DeclarativeUI::SmartViewOwner,
                        public DeclarativeUI::IViewControlled,
                        private juce::Timer
{
public:
    static constexpr int kNoteCount = 128;
    static constexpr int kCurveIndex = 128;
    static constexpr int kTableIndex = 129;
    static constexpr int kFullLevel = 20;
    static constexpr int kTickMs = 60;

    NoteCurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& ids);
    ~NoteCurveEditor() override;

    /// The creator of "notecurveeditor".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// Reads the node (the base's attributes and "send-to-processor"), checks the
    /// binding and takes the curve parameter's record.
    void BindParameters(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared);

    /// Takes a received record. False when it had to be repaired or was refused
    /// (too short, or more than 32 points: the model is then left as it was).
    bool ConsumeGuiData(const std::uint8_t* bytes, std::size_t size);
    /// The record of the points as edited now.
    NoteCurveRecord BuildRecord() const;

    int GetNumPoints() const override;
    float GetPointX(int index) const override;
    float GetPointY(int index) const override;
    float GetSegmentCurve(int index) const override;
    float PixelToNormX(int x, int previous) const override;
    float PixelToNormY(int pixel) const override;
    int GetPointPixelX(int index) const override;
    int GetPointPixelY(int index) const override;
    /// The curve is one record: every write sends the whole of it, once per edit.
    void SendPoint(int index) override;
    void SendNumPoints() override;
    void SendSegmentCurve(int segment) override;
    void OnPointAdded(int index) override;
    void OnPointRemoved(int index) override;
    void SendAllFrom(int index) override;
    void EmitPointMoved(int index) override;

    void PaintBackground(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

    const NoteCurveRecord& GetModel() const { return mModel; }
    bool IsSendingToProcessor() const { return mSendToProcessor; }
    int GetActivityLevel(int note) const { return mLevels.at(static_cast<std::size_t>(note)); }
    int GetActivityHeight(int note) const { return mHeights.at(static_cast<std::size_t>(note)); }
    bool IsFading() const { return isTimerRunning(); }
    /// The x of a note's grid line and column.
    int NoteX(int note) const;
    /// The octave labels and where they stand: "C-2" at note 0 to "C8" at note 120.
    static std::string OctaveLabel(int note);
    /// The alpha (0..255) of column offset k of a note at level L.
    static std::uint8_t ColumnAlpha(int offset, int level);
    /// One tick of the fade, as the timer runs it.
    void Tick();

private:
    void timerCallback() override { Tick(); }
    /// Writes the record of the points and, when sending to the processor, its sampled table.
    void WriteRecord();

    std::vector<int> mIds;
    NoteCurveRecord mModel;
    std::array<int, kNoteCount> mLevels{};
    std::array<int, kNoteCount> mHeights{};
    bool mSendToProcessor = true;
};

} // namespace Quenmar::JuceQuenmarLib
