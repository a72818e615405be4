#pragma once

#include <cstdint>
#include <string>

#include "widgets/panels/ATopLevelComponent.h"

namespace Quenmar::JuceQuenmarLib
{

class Button;

/// The settings of a window read from its element.
struct AWindowProperties
{
    std::string mTitle;
    int mTitleHeight = 26;
    bool mShowCloseButton = true;
    juce::Colour mTitleBackgroundColour;
    juce::Colour mTitleTextColour;
    juce::Colour mCloseButtonHoverColour{0x00FFFFFF};
    juce::Colour mTitleSeparatorColour;
    float mTitleTextX = -1.0f;
    int mCloseButtonSize = 0;
};

/// A top-level panel drawn as a window: a title bar with its title, a
/// separator line and a close button (which hides the window).
class AWindow : public ATopLevelComponent
{
public:
    static constexpr const char* kCloseSuffix = "_Close";
    /// The close button's glyph in the symbol font.
    static constexpr const char* kCloseGlyph = "\xEE\xA4\x85";

    AWindow(const std::string& name, const AWindowProperties& properties);
    ~AWindow() override;

    /// The defaults, theme colours included.
    static void InitDefaultProperties(AWindowProperties& properties);
    /// The window's attributes; a missing "window-title" is a CException.
    static void ReadProperties(const Node& node, const std::string& name, DeclarativeUI::SShared& shared,
                               AWindowProperties& properties);
    static std::unique_ptr<AWindow> Create(const Node& node, const std::string& name,
                                           DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    Button& GetCloseButton() { return *mCloseButton; }
    float GetTitleRatio() const { return mTitleRatio; }
    const AWindowProperties& GetProperties() const { return mProperties; }

private:
    void PlaceCloseButton();

    AWindowProperties mProperties;
    float mTitleRatio = 0.0f;
    Button* mCloseButton = nullptr;
    std::unique_ptr<Button> mOwnedCloseButton;
};

} // namespace Quenmar::JuceQuenmarLib
