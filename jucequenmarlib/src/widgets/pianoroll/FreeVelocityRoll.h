#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/pianoroll/FreePianoRollListener.h"
#include "widgets/pianoroll/FreeRollDrawing.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// What the velocity lane is drawn with ("freevelocityroll" attributes).
struct FreeVelocityRollLook : FreeRollColours
{
    juce::Colour hoveredNote{0xFFFFFFFFu};
    bool drawCircle = true;
    bool prettyAlpha = false;
    juce::Colour prettyAlphaColour{0xFFFFFFFFu};
    juce::Colour selectedPrettyAlphaColour{0xFFFFFFFFu};
    float prettyAlphaAmount = 0.1f;
    float notesHeight = 20.0f;

    void Read(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared);
};

/// The velocity lane under a free piano roll ("freevelocityroll"): one stick
/// per note whose height is its velocity. It follows the named roll, edits
/// velocities and the selection of its notes, and shares its transport.
/// Message thread only.
template <std::size_t N>
class FreeVelocityRoll : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::SmartViewOwner,
                         public DeclarativeUI::IViewControlledWithParamList,
                         public FreePianoRollListener<N>
{
public:
    enum Role : std::size_t
    {
        kIsRunning = 0,
        kCurrentPosition,
        kTrackLength,
    };
    /// The usable height fraction of a stick's top (velocity 1 to 127).
    static constexpr float kStickSpan = 0.95f;
    static constexpr float kStickBand = 0.05f;

    FreeVelocityRoll(const std::string& name, std::uint32_t maxSteps, const std::string& rollName,
                     const ParamListArgs& binding, DeclarativeUI::SShared* shared);
    ~FreeVelocityRoll();

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void NotesChanged(const FreeNoteList<N>& notes) override;
    void RangeChanged(FreeRange range) override;
    int HitTestStick(float x, float y) const;
    virtual juce::Colour GetVelocityColour(float v) const;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void InitAfterAllGUILoaded() override;
    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override { repaint(); }
    void UpdateViewFromModel(int paramId) override;

    FreeVelocityRollLook& GetLook() { return mLook; }
    const FreeNoteList<N>& GetShownNotes() const { return mEditing ? mWorkingNotes : mNotes; }
    FreeRange GetRange() const { return mRange; }
    bool IsRunning() const { return mRunning; }
    float GetPlayPosition() const { return mPlayPosition; }
    std::uint32_t GetTrackLength() const { return mTrackLength; }

private:
    float PixelsPerStep() const;
    float StickTop(const FreeNote& note) const;
    void SelectInRect();
    void EmitSelectedRange(const FreeNoteList<N>& list);
    void EndGesture();
    void DrawVelocityStick(juce::Graphics& g, const FreeNote& note, bool selected, bool hovered);

    FreeVelocityRollLook mLook;
    std::uint32_t mMaxSteps = 32;
    std::string mRollName;
    bool mRunning = false;
    float mPlayPosition = 0.0f;
    std::uint32_t mTrackLength = 0;
    bool mEditing = false;
    FreeNoteList<N> mNotes;
    FreeNoteList<N> mWorkingNotes;
    bool mRubberBand = false;
    float mDownStep = 0.0f;
    float mDownY = 0.0f;
    juce::Rectangle<float> mBandRect;
    FreeRange mRange;
    DeclarativeUI::SShared* mShared = nullptr;
    std::shared_ptr<boost::signals2::signal<void(int, int)>> mSelectedVelocityRange =
        std::make_shared<boost::signals2::signal<void(int, int)>>();
};

} // namespace Quenmar::JuceQuenmarLib
