#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// What a keyboard selector is drawn with ("keyboardselector" attributes).
struct KeyboardSelectorAttributes
{
    std::uint8_t mNbKeys = 0;
    std::uint8_t mFirstKey = 0;
    float mBlackHeight = 0.5f;
    float mBlackWidth = 0.7f;
    std::uint8_t mBlackInset = 1;
    bool mFillBlackNotes = true;
    bool mBlackActiveContour = true;
    juce::Colour mWhiteInactive;
    juce::Colour mWhiteActive;
    juce::Colour mBlackInactive;
    juce::Colour mBlackActive;
    juce::Colour mWhitePressedActive;
    juce::Colour mWhitePressedInactive;
    juce::Colour mBlackPressedActive;
    juce::Colour mBlackPressedInactive;
    juce::Colour mRootInactive;
    juce::Colour mRootActive;
    juce::Colour mCBorder{0x00000000u};
    juce::Colour mFading{0x00FFFFFFu};
    juce::Colour mFadingBar{0x00FFFFFFu};
    bool mIsRealKeyboard = false;
    bool mHideWhenAllAvailable = false;
    bool mSelectorMouseInteraction = true;
    bool mConstantSpacedNotes = false;

    /// Reads the element (then its style); the key checks run between the
    /// key attributes and the others. Errors are CExceptions.
    static KeyboardSelectorAttributes Read(const rapidxml::xml_node<>& node,
                                           const rapidxml::xml_node<>* style,
                                           const DeclarativeUI::SShared& shared, const std::string& name);
};

/// A drawn piano keyboard on which the user selects an active zone of keys,
/// a root note and fading ramps at the zone's ends ("keyboardselector"), or,
/// in its real-keyboard form, plays notes. Every edited quantity is a
/// parameter holding a MIDI note as note / 127. Message thread only.
class KeyboardSelector : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::SmartViewOwner,
                         public DeclarativeUI::IViewControlledWithParamList,
                         public KeyboardSelectorAttributes
{
public:
    enum Role : std::size_t
    {
        kFirstNote = 0,
        kLastNote,
        kRootNote,
        kLowFading,
        kHighFading,
        kNotePressed,
        kRoleCount
    };
    enum MouseMode : int
    {
        kModeFirstEdge = 0,
        kModeLastEdge = 1,
        kModeRoot = 2,
        kModeLowFade = 3,
        kModeHighFade = 4,
        kModeMove = 7,
    };
    static constexpr std::uint8_t kNoNote = 255;
    static constexpr float kFadingBandRatio = 0.2f;

    KeyboardSelector(const std::string& name, const KeyboardSelectorAttributes& attributes,
                     DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids,
                     const std::vector<std::string>& titles);

    /// The creator of "keyboardselector".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    static int WhiteKeyCount(int first, int count);
    /// The note a parameter value holds.
    static int NoteOfValue(float value);

    virtual void ComputeKeyBounds();
    virtual void ComputeRootMarkerBounds();
    virtual void PaintWhiteKeys(juce::Graphics& g);
    virtual void PaintBlackKeys(juce::Graphics& g);
    virtual void PaintRootMarker(juce::Graphics& g);
    virtual void PaintFadingBars(juce::Graphics& g);

    void PaintBackground(juce::Graphics& g) override;
    void LayoutChildren() override;
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void SetActiveZone(int first, int last);
    /// The note under x (y does not count); black keys win over white ones.
    int NoteAt(int x) const;

    int GetFirstNote() const { return mFirst; }
    int GetLastNote() const { return mLast; }
    int GetRootNote() const { return mRoot; }
    int GetLowFadeNote() const { return mLowFade; }
    int GetHighFadeNote() const { return mHighFade; }
    int GetMouseMode() const { return mMode; }
    float GetTopBandRatio() const { return mTopRatio; }
    bool IsPressed(int note) const { return mPressed.test(static_cast<std::size_t>(note & 127)); }
    const juce::Rectangle<int>& GetKeyBounds(int note) const
    {
        return mKeys[static_cast<std::size_t>(note & 127)];
    }
    const juce::Rectangle<int>& GetRootMarkerBounds() const { return mRootMarker; }

private:
    int RoleId(Role role) const;
    bool IsBound(Role role) const { return RoleId(role) != -1; }
    int RoleNote(Role role) const;
    int LastKey() const { return mFirstKey + mNbKeys - 1; }
    bool OnKeyboard(int note) const { return note >= mFirstKey && note <= LastKey(); }
    /// Stores note / 127 when it differs; true when written.
    bool WriteRole(Role role, int note);
    void HandleSelectorMouse(const juce::MouseEvent& event, bool dragging);
    void HandleRealKeyboard(const juce::MouseEvent& event);
    int SelectMode(int note, juce::Point<int> at, bool dragging) const;
    void PaintBlackKey(juce::Graphics& g, int note, bool inside);
    void PaintContour(juce::Graphics& g, int note, bool inside, bool openToNext);
    void RegisterSignalsAndSlots();
    void EmitActiveZone(int first, int last);
    void EmitRootNote(int note);

    int mUpdatingId = -1;
    std::uint8_t mFirst = 0;
    std::uint8_t mLast = 127;
    std::uint8_t mLowFade = 0;
    std::uint8_t mHighFade = 127;
    std::uint8_t mRoot = kNoNote;
    std::uint8_t mWhiteCount = 0;
    int mMode = kModeFirstEdge;
    bool mMoveArmed = false;
    std::uint8_t mLastMoveNote = 0;
    float mTopRatio = 0.0f;
    std::bitset<128> mPressed;
    std::uint8_t mHeldNote = kNoNote;
    std::array<juce::Rectangle<int>, 128> mKeys{};
    juce::Rectangle<int> mRootMarker;
    std::shared_ptr<boost::signals2::signal<void(int, int)>> mActiveZoneDragged =
        std::make_shared<boost::signals2::signal<void(int, int)>>();
    std::shared_ptr<boost::signals2::signal<void(int)>> mRootNoteDragged =
        std::make_shared<boost::signals2::signal<void(int)>>();
};

} // namespace Quenmar::JuceQuenmarLib
