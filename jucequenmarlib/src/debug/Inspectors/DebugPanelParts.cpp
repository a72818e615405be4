#include "debug/Inspectors/DebugPanelParts.h"

#include "DeclarativeUI/ISmartComponentListener.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

void MakeDebugTitle(DeclarativeUI::SmartComponent& title, DeclarativeUI::SmartComponent& parent,
                    const std::string& text)
{
    title.SetTextColour(AColour::GetInstance().GetColour(DebugPanelLooks::kTextColour));
    title.GetTextPart().SetJustification(juce::Justification::centredLeft);
    title.GetTextPart().SetFontSize(DebugPanelLooks::kTitleFontSize);
    title.SetText(text);
    title.setVisible(true);
    parent.addAndMakeVisible(title);
}

std::unique_ptr<Button> MakeDebugButton(DeclarativeUI::SmartComponent& parent,
                                        DeclarativeUI::ISmartComponentListener* listener,
                                        const std::string& name, const std::string& label, bool toggle)
{
    auto button = std::make_unique<Button>(name, toggle);
    button->mAlphaHitTestOff = true;
    button->SetText(label);
    button->SetActiveBackgroundColour(juce::Colour(DebugPanelLooks::kButtonOnColour));
    button->SetBackgroundColourInactive(AColour::GetInstance().GetColour(DebugPanelLooks::kButtonOffColour));
    button->SetTextColour(AColour::GetInstance().GetColour(DebugPanelLooks::kTextColour));
    if (listener != nullptr)
        button->AddListener(listener);
    button->setVisible(true);
    parent.addAndMakeVisible(*button);
    return button;
}

} // namespace Quenmar::JuceQuenmarLib::Debug
