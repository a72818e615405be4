#pragma once

#include <string>
#include <vector>

#include "widgets/keyboards/SoftKeyboard.h"

namespace Quenmar::JuceQuenmarLib
{

/// The older form of "soft-keyboard" (an element that carries "white-pressed"):
/// instead of two template children it names four key images, and builds the
/// white and black templates itself, sized from the keyboard's width and the
/// images' proportions, before the keys are cloned from them as usual.
/// Message thread only.
class SoftKeyboardWithImages : public SoftKeyboard
{
public:
    static constexpr const char* kWhitePressed = "WhitePressed";
    static constexpr const char* kWhiteReleased = "WhiteReleased";
    static constexpr const char* kBlackPressed = "BlackPressed";
    static constexpr const char* kBlackReleased = "BlackReleased";

    SoftKeyboardWithImages(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds, int nbKeys);

    /// The four attributes of the current form, then "white-pressed",
    /// "white-released", "black-pressed", "black-released" (required) and
    /// "white-margin".
    void ReadExtraAttributes(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared) override;
    void UpdateAfterChildrenLoading() override;

    int GetWhiteMargin() const { return mWhiteMargin; }

private:
    /// A template key button over the keyboard, released and pressed looks
    /// from the keyboard's images.
    IButton* MakeTemplate(const std::string& suffix, const char* releasedKey, const char* pressedKey,
                          int width, int height);

    int mWhiteMargin = 0;
};

} // namespace Quenmar::JuceQuenmarLib
