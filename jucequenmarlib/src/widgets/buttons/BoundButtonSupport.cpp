#include "widgets/buttons/BoundButtonSupport.h"

#include <algorithm>

#include "graphics/ImageTransparency.h"
#include "widgets/buttons/ButtonLearnOverlay.h"

namespace Quenmar::JuceQuenmarLib::BoundButtonSupport
{

DeclarativeUI::IParameterController* MainController(const DeclarativeUI::IViewControlled& view)
{
    if (!view.HasControllers())
        return nullptr;
    return &view.GetParameterController(-1);
}

bool MainTakesMouseDown(const DeclarativeUI::IViewControlled& view, const juce::MouseEvent& event)
{
    DeclarativeUI::IParameterController* controller = MainController(view);
    return controller != nullptr && controller->HandleMouseDown(event.mods.isRightButtonDown(), false);
}

float MainValue(const DeclarativeUI::IViewControlled& view)
{
    const DeclarativeUI::IParameterController* controller = MainController(view);
    return controller == nullptr ? 0.0f : std::clamp(controller->GetValue(), 0.0f, 1.0f);
}

void WriteMainValue(DeclarativeUI::IViewControlled& view, float value)
{
    DeclarativeUI::IParameterController* controller = MainController(view);
    if (controller == nullptr)
        return;
    controller->BeginEdit();
    controller->SetValue(value, false);
    controller->EndEdit();
}

void PaintLearnOverlay(juce::Component& button, DeclarativeUI::IViewControlled& view, juce::Graphics& g,
                       const juce::Image& image, const ADrawable& look)
{
    DeclarativeUI::IParameterController* controller = MainController(view);
    if (controller == nullptr)
        return;
    const int paramId = controller->GetParamId();
    if (!ButtonLearnOverlay::Paint(view.GetMidiAssignable(paramId), paramId, g, button))
        return;
    if (!image.isNull() && !IsImageFullyTransparent(image))
    {
        g.drawImage(image, 0, 0, button.getWidth(), button.getHeight(), 0, 0, image.getWidth(),
                    image.getHeight(), true);
        return;
    }
    const juce::Path outline = look.GetOutlineShape().ToPath();
    if (!outline.isEmpty() && !g.getClipBounds().isEmpty())
        g.fillPath(outline);
}

} // namespace Quenmar::JuceQuenmarLib::BoundButtonSupport
