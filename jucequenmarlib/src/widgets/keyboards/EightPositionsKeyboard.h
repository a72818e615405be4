#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

/// One key part of the eight-position keyboard: a toggle bound to the note's
/// parameter, drawn from one of eight photographs chosen by its own state and
/// by whether the black and the white key to its left are down. Message
/// thread only.
class EightPositionsKeyboardKey : public ButtonControlled
{
public:
    static constexpr int kPositionCount = 8;
    /// Alpha above which an image pixel takes the click.
    static constexpr std::uint8_t kHitAlpha = 63;

    EightPositionsKeyboardKey(const std::string& name, int note,
                              DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /// The image path of a position with the current size name; "" and a
    /// logged error for a position outside the list.
    std::string GetKeyPositionImagePath(int position) const;
    /// State + 2 x black-left-down + 4 x white-left-down.
    int ComputePosition() const;
    /// Loads the image of the computed position when it changed (or none is loaded).
    void RefreshImage(bool force = false);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    void PaintBackground(juce::Graphics& g) override;

    int note;
    int position = 0;
    std::uint8_t leftWhiteDown = 0;
    std::uint8_t leftBlackDown = 0;
    std::vector<std::string> mPositionPaths;
    juce::Image currentImage;
};

/// The positions' images of one note: the Upper part (always) and the Lower
/// part (white keys that have one), with the x of each position.
struct EightPositionsKeyInfo
{
    std::array<std::string, EightPositionsKeyboardKey::kPositionCount> lowerPaths;
    std::array<std::string, EightPositionsKeyboardKey::kPositionCount> upperPaths;
    std::array<int, EightPositionsKeyboardKey::kPositionCount> x{};
    std::array<int, EightPositionsKeyboardKey::kPositionCount> width{};
    std::array<int, EightPositionsKeyboardKey::kPositionCount> lowerHeight{};
    std::array<int, EightPositionsKeyboardKey::kPositionCount> upperHeight{};
    EightPositionsKeyboardKey* lowerKey = nullptr;
    EightPositionsKeyboardKey* upperKey = nullptr;
};

/// The photographic panel keyboard ("eight-positions-keyboard"): every key
/// drawn at the images' native size inside one container scaled to the
/// keyboard's width. Keys play through their parameters (velocity / 127 on
/// press, 0 on release) and light whenever their parameter is above 0.
/// Message thread only.
class EightPositionsKeyboard : public DeclarativeUI::SmartComponent,
                               public DeclarativeUI::ISmartComponentListener,
                               public IKeyboard
{
public:
    static constexpr const char* kInfoFile = "info.txt";
    static constexpr const char* kSizeToken = "__SIZE__";

    EightPositionsKeyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::string& imageFolder, int midiFirst, int nbKeys, int paramBase,
                           float scaleKeysPosX, bool transparency, int blackKeyHeight);
    ~EightPositionsKeyboard() override;

    /// The creator of "eight-positions-keyboard".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Reads the key folders below folder (notes midiFirst .. midiFirst + nbKeys - 1).
    void FillMapKeysInfos(const std::string& folder, int nbKeys, int midiFirst);

    void UpdateAfterChildrenLoading() override;
    void InitAsynchronouslyAtTheEnd() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentStateChanged(DeclarativeUI::SmartComponent* component) override;
    int ComputeVelocity(bool blackKeyRule, bool whiteKey, int& y, int& height) override;

    void ApplyContainerTransform();
    void UpdateKey(int note);

    const std::map<int, EightPositionsKeyInfo>& GetKeys() const { return keys; }
    DeclarativeUI::SmartComponent& GetContainer() { return *container; }
    float GetContainerScale() const { return containerScale; }
    int GetTotalWidth() const { return totalWidth; }
    float GetBlackKeyRatio() const { return blackKeyRatio; }

private:
    void NoteOnMouse(int note, int velocity, int parentKey);
    void NoteOffMouse(int parentKey);
    int VelocityFor(int note, float y, float height);
    void SetNeighbourFlag(int note, bool black, bool down);
    void MeasureBlackKeyRatio(const EightPositionsKeyboardKey& key);

    DeclarativeUI::IParameterControllerGenerator* generator;
    std::map<int, EightPositionsKeyInfo> keys;
    std::unordered_map<int, PressedNote> pressedNotes;
    int paramBase;
    int midiFirst;
    bool transparency;
    float containerScale = 1.0f;
    float scaleKeysPosX;
    int totalWidth = -1;
    std::unique_ptr<DeclarativeUI::SmartComponent> container;
    float blackKeyRatio = 1.0f;
    bool blackKeyRatioKnown = false;
    int blackKeyHeight = 0;
};

} // namespace Quenmar::JuceQuenmarLib
