#pragma once

#include <map>
#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/keyboards/IKeyboard.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// Sends a key's velocity (0: release) to every parameter bound to it, as one
/// gesture of its first parameter, and logs it under the keyboard's kind
/// ("<kind> key clicked, param:<name> velocity:<value>").
void SendKeyVelocity(ButtonControlled& key, int velocity, const std::string& keyboardKind);

/// One key of the image keyboard: a toggle bound to the key's parameter. It
/// reports its press on mouse down and never writes its parameter or toggles
/// itself from the mouse: the keyboard does both, and the key lights when the
/// parameter comes back above 0.
class KeyboardKey : public ButtonControlled
{
public:
    KeyboardKey(const std::string& name, int note, DeclarativeUI::IParameterControllerGenerator* generator,
                int paramId);

    int GetNote() const { return mNote; }
    /// Sends a velocity (0: release) as one gesture to the key's parameter.
    void SendVelocity(int velocity);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    int mNote;
};

/// The panel keyboard drawn from one image per key and state: the images'
/// names ("key_up_60_bounds_120_180.png") give each key's note and x. Every
/// key is bound to a parameter of its own (velocity / 127 while held, 0
/// released); presses and glides across keys write them, and a key shows its
/// pressed image whenever its parameter is above 0. Message thread only.
class Keyboard : public DeclarativeUI::SmartComponent,
                 public DeclarativeUI::ISmartComponentListener,
                 public IKeyboard
{
public:
    struct KeyInfo
    {
        std::string pressedImage;
        std::string pressedBottomImage;
        int pressedX = 0;
        std::string releasedImage;
        std::string releasedBottomImage;
        int releasedX = 0;
        KeyboardKey* key = nullptr;
        KeyboardKey* bottomKey = nullptr;
        int pressedBoundsX = 0;
        int releasedBoundsX = 0;
        int pressedWidth = 0;
        int pressedHeight = 0;
        int releasedWidth = 0;
        int releasedHeight = 0;
    };

    struct Settings
    {
        std::string imagePath;
        int midiFirst = 0;
        int nbKeys = 0;
        float scaleKeysPosX = 1.0f;
        bool transparency = false;
        bool adjustSpacing = false;
        int minimalSpacing = 0;
        int dragMargin = 10;
        bool only200pImages = true;
        int paramBase = -1;
    };

    static constexpr const char* kBadName =
        "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";
    static constexpr const char* kBadHalf =
        "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND_top ";

    Keyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const Settings& settings);
    ~Keyboard() override;

    /// The creator of "keyboard".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Reads the key images of a folder into the key map (prefix: of the stored paths).
    void ReadFolder(const std::string& folder, const std::string& prefix);

    int ComputeVelocity(bool blackKeyRule, bool whiteKey, int& y, int& height) override;
    void InitAsynchronouslyAtTheEnd() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentStateChanged(DeclarativeUI::SmartComponent* component) override;

    void NoteOnMouse(int note, int velocity, int parentKey);
    void NoteOffMouse(int parentKey);
    void SetKeyBounds(int note, bool pressed);

    const std::map<unsigned, KeyInfo>& GetKeys() const { return mKeys; }
    KeyboardKey* GetKey(int note) const;
    bool IsSplit() const { return mSplit; }
    int GetXOffset() const { return mXOffset; }
    const std::map<unsigned, PressedNote>& GetPressedNotes() const { return mPressedNotes; }

private:
    void ReadImageName(const std::string& fileName, const std::string& storedPath,
                       const std::string& fullPath);
    KeyboardKey* MakeKey(const std::string& name, int note, int paramId, const std::string& on,
                         const std::string& off);

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<unsigned, KeyInfo> mKeys;
    std::map<unsigned, PressedNote> mPressedNotes;
    int mParamBase;
    int mMidiFirst;
    int mNbKeys;
    int mXOffset = 0;
    bool mTransparency;
    bool mAdjustSpacing;
    int mMinimalSpacing;
    float mScaleKeysPosX;
    bool mSplit = false;
    int mDragMargin;
};

} // namespace Quenmar::JuceQuenmarLib
