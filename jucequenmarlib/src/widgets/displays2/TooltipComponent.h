#pragma once

#include <climits>
#include <string>
#include <unordered_map>
#include <vector>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ITooltipOverlay.h"
#include "widgets/OpenGLRenderedSmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The bubble that shows tooltips over the editor: a rounded box with a
/// pointer and one line of text beside the hovered component, or, with a
/// template, that template component filled with the entry's name and value.
/// A developer marker file ("tooltipmode.txt" in the maker's folder of the
/// user's own data folder) adds diagnostic suffixes to the text. The owner
/// starts the timer; its callback only stops it. Message thread only.
class TooltipComponent : public OpenGLRenderedSmartComponent,
                         public juce::Timer,
                         public DeclarativeUI::ITooltipOverlay
{
public:
    using Entry = DeclarativeUI::IViewControlled::ParamEntry;
    static constexpr const char* kMarkerFile = "tooltipmode.txt";
    static constexpr const char* kNameLabelSuffix = "_param_name";
    static constexpr const char* kValueLabelSuffix = "_param_value";
    static constexpr int kUnsetPosition = INT_MAX;
    static constexpr std::uint32_t kDefaultTextColour = 0xffffffffu;
    static constexpr std::uint32_t kDefaultBubbleColour = 0xff000000u;
    /// The gap between the hovered component and the bubble.
    static constexpr int kGap = 5;

    explicit TooltipComponent(const std::string& name);
    ~TooltipComponent() override;

    /// The user's marker file that switches diagnostic mode on; empty without a user folder.
    static std::string MarkerFilePath();

    /// None: the bubble; else the template (cached by its name) becomes the current one.
    void SetTemplate(DeclarativeUI::SmartComponent* templ) override;
    /// Shows the first active entry (else the first); nothing for an empty list.
    void Show(const std::vector<Entry>& entries) override;
    /// Records the source, its popup point and its offsets, then places the overlay.
    void AimAt(DeclarativeUI::SmartComponent* source, float leftOffset, float rightOffset,
               float verticalOffset) override;
    DeclarativeUI::SmartComponent& GetOverlayComponent() override { return *this; }
    void SetColours(juce::Colour bubble, juce::Colour text) override
    {
        SetBubbleColour(bubble);
        SetDefaultTextColour(text);
    }
    /// Moves the overlay beside its source inside its parent.
    void Place();

    void PaintBackground(juce::Graphics& g) override;
    void timerCallback() override { stopTimer(); }

    void SetSource(DeclarativeUI::SmartComponent* source) { mSource = source; }
    DeclarativeUI::SmartComponent* GetSource() const { return mSource.getComponent(); }
    /// The source's popup point (its own coordinates); kUnsetPosition: none.
    void SetSourcePopupPosition(juce::Point<int> position) { mSourcePopupPosition = position; }
    juce::Point<int> GetSourcePopupPosition() const { return mSourcePopupPosition; }
    void SetOffsets(float left, float right, float vertical)
    {
        mLeftOffset = left;
        mRightOffset = right;
        mVerticalOffset = vertical;
    }
    void SetBubbleColour(juce::Colour colour) { mBubbleColour = colour; }
    void SetDefaultTextColour(juce::Colour colour) { mDefaultTextColour = colour; }

    bool IsPointerOnRight() const { return mPointerOnRight; }
    bool IsDiagnosticMode() const { return mDiagnosticMode; }
    float GetPointerInset() const { return mPointerInset; }
    DeclarativeUI::SmartComponent* GetCurrentTemplate() const;

private:
    struct CachedTemplate
    {
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> mTemplate;
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> mNameLabel;
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> mValueLabel;
    };

    void ShowInTemplate(const Entry& entry);
    void ShowInBubble(const Entry& entry);
    std::string TextOf(const Entry& entry) const;
    void PlaceAtPopupPosition(juce::Component& parent, DeclarativeUI::SmartComponent& source);
    void PlaceBeside(juce::Component& parent, DeclarativeUI::SmartComponent* source);

    juce::Colour mDefaultTextColour{kDefaultTextColour};
    juce::Colour mBubbleColour{kDefaultBubbleColour};
    float mHeight = 0.0f;
    float mTextInset = 0.0f;
    float mPointerInset = 0.0f;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSource;
    juce::Point<int> mSourcePopupPosition{kUnsetPosition, kUnsetPosition};
    bool mPointerOnRight = false;
    float mLeftOffset = 0.0f;
    float mRightOffset = 0.0f;
    float mVerticalOffset = 0.0f;
    bool mDiagnosticMode = false;
    std::unordered_map<std::string, CachedTemplate> mTemplates;
    CachedTemplate* mCurrent = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
