#pragma once

#include <cstdint>
#include <memory>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "debug/WidgetEditorPanel/IComponentPreviewer.h"

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;
}

namespace Quenmar::JuceQuenmarLib::Debug
{

struct WidgetTemplate;

/// One tile of the template catalog: a live preview of its entry under the
/// entry's name; it brightens while the pointer is over it. Clicks reach the
/// tile itself (its parts ignore the mouse). Message thread only.
class WidgetTemplateComponent : public DeclarativeUI::SmartComponent,
                                public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kName = "Widget Template Component";
    static constexpr const char* kListenerName = "Widget Template Component Listener";
    static constexpr const char* kTitleName = "Widget Template Title Component";
    static constexpr const char* kPreviewName = "Widget Template Preview Component";
    static constexpr std::uint32_t kBackground = 0x553C3A45;
    static constexpr std::uint32_t kGradientColour = 0x22FFFFFF;
    static constexpr std::uint32_t kBorderColour = 0x33CCCCCC;
    static constexpr float kBorderThickness = 1.5f;
    static constexpr float kCornerSize = 2.0f;
    static constexpr const char* kTitleColour = "AAAAAA";
    static constexpr const char* kTitleFont = "BarlowCondensed-Medium.ttf";
    static constexpr float kTitleFontSize = 16.0f;
    static constexpr int kTitleWidth = 120;
    static constexpr int kTitleHeight = 30;
    /// How much of the distance to white a colour keeps under the pointer.
    static constexpr float kHoverKeep = 0.71428573f;

    explicit WidgetTemplateComponent(const WidgetTemplate& entry);
    ~WidgetTemplateComponent() override;

    /// Makes the title and the preview and gives the tile its look.
    void BuildParts();
    /// Makes the previewer (none without a factory) and styles the title.
    void Setup(IPresetManager* presetManager, const PreviewerFactory& makePreviewer);
    /// Previews the entry, shows its name and lays the parts out.
    void Refresh();

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                    const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;

    const WidgetTemplate& GetEntry() const { return mEntry; }
    DeclarativeUI::SmartComponent* GetTitle() const { return mTitle; }
    DeclarativeUI::SmartComponent* GetPreview() const { return mPreview; }

    /// Every colour channel moved towards white, alpha kept.
    static juce::Colour Brighter(juce::Colour colour);

private:
    void ApplyColours(bool bright);

    const WidgetTemplate& mEntry;
    DeclarativeUI::SmartComponent* mTitle = nullptr;
    DeclarativeUI::SmartComponent* mPreview = nullptr;
    std::unique_ptr<IComponentPreviewer> mPreviewer;
};

} // namespace Quenmar::JuceQuenmarLib::Debug
