#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/keyboards/IKeyboard.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

class IButton;

/// A keyboard ("soft-keyboard") whose keys are clones of two template buttons
/// (children named "<name> White Key Template" and "<name> Black Key
/// Template") spread evenly over its width. It is the view of one parameter
/// per key: a press writes velocity / 127 to the key's parameter, a release
/// 0, and a key is lit while its parameter is above 0, whoever set it. The
/// note of key j is the first note + the start offset + j. Message thread only.
class SoftKeyboard : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::SmartViewOwner,
                     public DeclarativeUI::IViewControlled,
                     public IKeyboard
{
public:
    static constexpr const char* kWhiteTemplateSuffix = " White Key Template";
    static constexpr const char* kBlackTemplateSuffix = " Black Key Template";

    SoftKeyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds, int nbKeys);
    ~SoftKeyboard() override;

    /// The creator of "soft-keyboard".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// "first-midi-note" (required), "first-active-midi-note", "start-note-offset", "stretch".
    virtual void ReadExtraAttributes(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(int paramId) override;
    bool CreateSlot(const std::string& name) override;
    int ComputeVelocity(bool blackKeyRule, bool whiteKey, int& y, int& height) override;

    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;

    /// Slot "SetStartNoteOffset": shifts the notes the keys play.
    void SetStartNoteOffset(int offset);

    int GetFirstMidiNote() const { return mFirstMidiNote; }
    int GetStartNoteOffset() const { return mStartNoteOffset; }
    int GetNbKeys() const { return mNbKeys; }
    bool GetStretch() const { return mStretch; }
    /// The key of index j (0 = leftmost), null before the keys are built.
    IButton* GetKey(int index) const;
    DeclarativeUI::SmartComponent* GetKeysContainer() const { return mKeysContainer; }
    int NoteOfKey(int index) const { return mFirstMidiNote + mStartNoteOffset + index; }

protected:
    void FindTemplates();
    /// The number of white notes among the keys' notes before any start offset.
    int CountWhiteKeys() const;
    IButton* mWhiteTemplate = nullptr;
    IButton* mBlackTemplate = nullptr;

private:
    void BuildKeys();
    int IndexOfKey(const DeclarativeUI::SmartComponent* component) const;
    int ParamIdOfKey(int index) const;
    void SendVelocity(int index, int velocity);
    /// The key under a point of the container: a black key first (it lies
    /// above the white ones), else a white key; -1 when none.
    int KeyAt(juce::Point<int> point) const;

    DeclarativeUI::SmartComponent* mKeysContainer = nullptr;
    std::vector<IButton*> mKeyButtons;
    std::map<const DeclarativeUI::SmartComponent*, int> mKeys;
    int mFirstMidiNote = 0;
    int mFirstActiveMidiNote = 0;
    int mStartNoteOffset = 0;
    int mNbKeys = 0;
    /// Key index where a gesture started -> key index now sounding (-1: none).
    std::map<int, int> mPressedKeys;
    bool mStretch = true;
    juce::Rectangle<int> mBuildBounds;
};

} // namespace Quenmar::JuceQuenmarLib
