#pragma once

// The parameter pages of the third-generation keyboard: a few controls (the
// parts, the master), each showing one chosen parameter's value on line 1
// and its name on line 2, or the page's own title while no parameter is
// chosen. The edit preset page and the keyboard settings page differ only
// in their controls, parameter names and titles.

#include "wrapperlib/src/Midi/Controllers/Tsk3Screen2L.h"

#include <optional>
#include <vector>

namespace Quenmar::WrapperLib
{

class Tsk3ParamControlScreen : public Tsk3Screen2L
{
public:
    /// Parameters per control, 0 being none.
    static constexpr int kParamCount = 5;

    Tsk3ParamControlScreen(std::string name, OutputHWManager& manager, int controlCount);

    void OnAllBuilt(SysexShared& builder) override;
    bool HandleControllerEvent(const ControllerEvent& event) override;
    void UpdateContent(bool display) override;

    int GetActiveControl() const { return mActiveControl; }
    int GetControlCount() const { return static_cast<int>(mActiveParams.size()); }
    void ChangeActiveControl(int control);
    /// kParamCount for a control that does not exist.
    int GetActiveParam(int control) const;
    int GetParamCount() const { return kParamCount; }
    void ChangeActiveParam(int control, int param);
    bool HasNoActiveParam(int control) const;
    std::string GetValueText(int control) const;
    void SetValueText(int control, const std::string& text);
    virtual std::string GetParamName(int control, int param) const = 0;
    /// The back button returns the browser home (the keyboard settings page leaves it to others).
    void SetBackButtonHandled(bool handled) { mBackButtonHandled = handled; }

protected:
    /// The page's title line, its icon and the line under it while no parameter is chosen.
    virtual std::string TitleText() const = 0;
    virtual uint16_t TitleIcon() const = 0;
    virtual std::string IdleText(int control) const = 0;
    bool IsControl(int control) const { return control >= 0 && control < GetControlCount(); }

private:
    void RegisterControlSlots();

    int mActiveControl = 0;
    std::vector<int> mActiveParams;
    std::vector<std::string> mValueTexts;
    std::array<std::optional<uint32_t>, 2> mDefaultColours;
    bool mBackButtonHandled = true;
};

class Tsk3EditPresetScreen : public Tsk3ParamControlScreen
{
public:
    static constexpr int kMasterControl = 2;
    Tsk3EditPresetScreen(std::string name, OutputHWManager& manager)
        : Tsk3ParamControlScreen(std::move(name), manager, kMasterControl + 1)
    {
    }
    std::string GetParamName(int control, int param) const override;

protected:
    std::string TitleText() const override { return "EDIT PRESET"; }
    uint16_t TitleIcon() const override { return 77; }
    std::string IdleText(int control) const override;
};

class Tsk3KeyboardSettingsScreen : public Tsk3ParamControlScreen
{
public:
    Tsk3KeyboardSettingsScreen(std::string name, OutputHWManager& manager);
    std::string GetParamName(int control, int param) const override;

protected:
    std::string TitleText() const override { return "KEYBOARD SETTINGS"; }
    uint16_t TitleIcon() const override { return 66; }
    std::string IdleText(int control) const override;
};

} // namespace Quenmar::WrapperLib
