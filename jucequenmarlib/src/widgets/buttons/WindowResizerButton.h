#pragma once

#include <memory>
#include <string>
#include <utility>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/buttons/IWindowResizer.h"

namespace Quenmar::JuceQuenmarLib
{

/// The window-resizing behaviour over a button class: the button watches its
/// own toggle state and grows the editor when it goes on, shrinks it when it
/// goes off, and grows it once when the GUI is built with it on. It paints
/// as the button does. Message thread only.
template <class ButtonType>
class WindowResizing : public ButtonType, public DeclarativeUI::ISmartComponentListener, public IWindowResizer
{
public:
    template <class... Args>
    WindowResizing(const ResizerAttributes& attributes, const std::string& name, Args&&... buttonArgs)
        : ButtonType(name, std::forward<Args>(buttonArgs)...), ISmartComponentListener(name),
          IWindowResizer(attributes)
    {
    }
    ~WindowResizing() override { IWindowResizer::stopTimer(); }

    void InitAfterAllGUILoaded() override
    {
        ButtonType::InitAfterAllGUILoaded();
        this->AddListener(this);
        ApplyIfOn();
    }
    void onSmartComponentStateChanged(DeclarativeUI::SmartComponent* component) override
    {
        if (component == this)
            Resize(this->GetToggleState());
    }

protected:
    bool IsResizerOn() const override { return this->GetToggleState(); }
    DeclarativeUI::SmartComponent& GetResizerComponent() override { return *this; }
    const DeclarativeUI::SmartComponent& GetResizerComponent() const override { return *this; }
};

/// "windowresizerbutton": the toggle state belongs to the GUI.
class WindowResizerButton : public WindowResizing<Button>
{
public:
    static std::unique_ptr<WindowResizerButton> Create(const Node& node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);

    WindowResizerButton(const std::string& name, bool isToggle, const ResizerAttributes& attributes)
        : WindowResizing<Button>(attributes, name, isToggle)
    {
    }
};

/// "windowresizerbuttoncontrolled": the toggle state follows a parameter, so
/// a preset, automation or the host opens and closes the extra area; a
/// parameter that is on when the GUI is built opens the larger editor.
class WindowResizerButtonControlled : public WindowResizing<ButtonControlled>
{
public:
    static std::unique_ptr<WindowResizerButtonControlled> Create(const Node& node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    WindowResizerButtonControlled(const std::string& name, bool isToggle,
                                  DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                                  const ResizerAttributes& attributes)
        : WindowResizing<ButtonControlled>(attributes, name, isToggle, generator, paramId)
    {
    }
};

} // namespace Quenmar::JuceQuenmarLib
