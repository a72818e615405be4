#pragma once

#include <memory>
#include <string>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/buttons/IWindowResizer.h"

namespace Quenmar::JuceQuenmarLib
{

/// A button ("windowresizerbutton") whose toggle state belongs to the GUI:
/// switching it on grows the editor by its steps, switching it off shrinks
/// it back. It paints as any Button. Message thread only.
class WindowResizerButton : public Button, public DeclarativeUI::ISmartComponentListener, public IWindowResizer
{
public:
    static std::unique_ptr<WindowResizerButton> Create(const Node& node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);

    WindowResizerButton(const std::string& name, bool isToggle, const ResizerAttributes& attributes);
    ~WindowResizerButton() override;

    void InitAfterAllGUILoaded() override;
    void onSmartComponentStateChanged(DeclarativeUI::SmartComponent* component) override;

protected:
    bool IsResizerOn() const override { return GetToggleState(); }
    DeclarativeUI::SmartComponent& GetResizerComponent() override { return *this; }
    const DeclarativeUI::SmartComponent& GetResizerComponent() const override { return *this; }
};

/// The same with the toggle state bound to a parameter
/// ("windowresizerbuttoncontrolled"), so a preset, automation or the host
/// opens and closes the extra area. A parameter that is on when the GUI is
/// built opens the editor at the larger size. Message thread only.
class WindowResizerButtonControlled : public ButtonControlled,
                                      public DeclarativeUI::ISmartComponentListener,
                                      public IWindowResizer
{
public:
    static std::unique_ptr<WindowResizerButtonControlled> Create(const Node& node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    WindowResizerButtonControlled(const std::string& name, bool isToggle,
                                  DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                                  const ResizerAttributes& attributes);
    ~WindowResizerButtonControlled() override;

    void InitAfterAllGUILoaded() override;
    void onSmartComponentStateChanged(DeclarativeUI::SmartComponent* component) override;

protected:
    bool IsResizerOn() const override { return GetToggleState(); }
    DeclarativeUI::SmartComponent& GetResizerComponent() override { return *this; }
    const DeclarativeUI::SmartComponent& GetResizerComponent() const override { return *this; }
};

} // namespace Quenmar::JuceQuenmarLib
