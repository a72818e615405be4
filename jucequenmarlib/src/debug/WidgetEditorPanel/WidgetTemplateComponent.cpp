#include "debug/WidgetEditorPanel/WidgetTemplateComponent.h"

#include <cmath>
#include <exception>

#include "debug/WidgetEditorPanel/WidgetCatalog.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "graphics/Gradient.h"
#include "graphics/TextDrawable.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr float kChannelMax = 255.0f;
constexpr float kGradientStopPosition = 1.0f;

juce::uint8 Brighten(juce::uint8 channel)
{
    return static_cast<juce::uint8>(kChannelMax - (kChannelMax - static_cast<float>(channel)) *
                                                      WidgetTemplateComponent::kHoverKeep);
}

} // namespace

WidgetTemplateComponent::WidgetTemplateComponent(const WidgetTemplate& entry)
    : SmartComponent(kName), ISmartComponentListener(kListenerName), mEntry(entry)
{
    AddListener(this);
}

WidgetTemplateComponent::~WidgetTemplateComponent()
{
    // The preview's widgets go with their builder before the preview itself.
    mPreviewer.reset();
    for (SmartComponent* part : {mTitle, mPreview})
        if (part != nullptr)
            DeleteSmartChild(part);
}

juce::Colour WidgetTemplateComponent::Brighter(juce::Colour colour)
{
    return juce::Colour(Brighten(colour.getRed()), Brighten(colour.getGreen()), Brighten(colour.getBlue()),
                        colour.getAlpha());
}

void WidgetTemplateComponent::ApplyColours(bool bright)
{
    const auto look = [bright](std::uint32_t argb)
    { return bright ? Brighter(juce::Colour(argb)) : juce::Colour(argb); };
    SetBackgroundColour(look(kBackground));
    Gradient gradient;
    gradient.mStops = {{kGradientStopPosition, look(kGradientColour)}};
    GetBackground().SetGradient(gradient);
    GetBackground().SetUseGradient(true);
    SetBorderColour(look(kBorderColour));
}

void WidgetTemplateComponent::BuildParts()
{
    auto title = std::make_unique<SmartComponent>(kTitleName);
    auto preview = std::make_unique<SmartComponent>(kPreviewName);
    mTitle = title.get();
    mPreview = preview.get();
    ApplyColours(false);
    const float scale = GetScale();
    SetBorder(true);
    GetBorderPart().SetThickness(kBorderThickness / scale);
    SetRoundedCorners(ADrawable::kAllSides);
    SetRoundedCornersSize(kCornerSize / scale);
    // The title is drawn over the preview.
    addAndMakeVisible(mPreview);
    AddSmartChild(std::move(preview));
    addAndMakeVisible(mTitle);
    AddSmartChild(std::move(title));
}

void WidgetTemplateComponent::Setup(IPresetManager* presetManager, const PreviewerFactory& makePreviewer)
{
    if (mPreview == nullptr || mTitle == nullptr)
        return;
    mPreview->setInterceptsMouseClicks(false, false);
    if (makePreviewer)
        mPreviewer = makePreviewer(presetManager, *mPreview);
    if (const std::optional<juce::Colour> colour = AColour::ParseHexOrNamedColour(kTitleColour))
        mTitle->SetTextColour(*colour);
    try
    {
        mTitle->SetFont(AFont::GetInstance().GetFont(kTitleFont), false);
    }
    catch (const std::exception& error)
    {
        // The tile keeps the default font; the catalog stays usable.
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "Widget template title: ", error.what());
    }
    mTitle->GetTextPart().SetCaseMode(TextDrawable::kCaseUpper);
    mTitle->GetTextPart().SetFontSize(kTitleFontSize);
    mTitle->setInterceptsMouseClicks(false, false);
}

void WidgetTemplateComponent::Refresh()
{
    if (mTitle == nullptr || mPreviewer == nullptr)
        return;
    // The preview area takes the tile's size first: a preview is centred
    // in it, and one built into an empty area would start off its edge.
    mPreview->setBounds(0, 0, getWidth(), getHeight());
    mTitle->setBounds(getWidth() / 2 - kTitleWidth / 2, 0, kTitleWidth, kTitleHeight);
    try
    {
        mPreviewer->Preview(mEntry.mComponentText, mEntry.mStyleTexts, {});
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Widget template ", mEntry.mName, ": ", error.what());
    }
    mTitle->SetText(mEntry.mName);
    mTitle->repaint();
    mPreview->repaint();
    repaint();
}

void WidgetTemplateComponent::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* /*component*/,
                                                         const juce::MouseEvent& /*event*/)
{
    ApplyColours(true);
    repaint();
}

void WidgetTemplateComponent::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* /*component*/,
                                                        const juce::MouseEvent& /*event*/)
{
    ApplyColours(false);
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib::Debug
