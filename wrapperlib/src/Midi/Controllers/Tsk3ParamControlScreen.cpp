#include "wrapperlib/src/Midi/Controllers/Tsk3ParamControlScreen.h"

#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"

#include "log/CLog.h"

#include <array>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kControllers = "controllers";
constexpr const char* kSplitPrompt = "PRESS A KEY TO SET SPLIT POINT";

std::string NameAt(const std::array<const char*, Tsk3ParamControlScreen::kParamCount>& names, int param)
{
    return param >= 0 && param < Tsk3ParamControlScreen::kParamCount ? names[static_cast<size_t>(param)] : "";
}
} // namespace

Tsk3ParamControlScreen::Tsk3ParamControlScreen(std::string name, OutputHWManager& manager, int controlCount)
    : Tsk3Screen2L(std::move(name), manager), mActiveParams(static_cast<size_t>(controlCount), 0),
      mValueTexts(static_cast<size_t>(controlCount))
{
    RegisterControlSlots();
}

void Tsk3ParamControlScreen::RegisterControlSlots()
{
    RegisterSlot<int>("SetActiveControl",
                      std::function<void(int)>(
                          [this](int control)
                          {
                              if (static_cast<unsigned>(control) < static_cast<unsigned>(GetControlCount()))
                              {
                                  ChangeActiveControl(control);
                                  UpdateContent(true);
                                  return;
                              }
                              CLog::GetInstance().Log(
                                  kControllers, LogLevel::Error, "[SYXML] Tsk3 Param Control Screen ", mName,
                                  " - Trying to update the active control with a non existing value ",
                                  control);
                          }));
    RegisterSlot<int, int>(
        "SetControlActiveParam",
        std::function<void(int, int)>(
            [this](int control, int param)
            {
                if (static_cast<unsigned>(control) < static_cast<unsigned>(GetControlCount()) &&
                    static_cast<unsigned>(param) < static_cast<unsigned>(GetParamCount()))
                {
                    ChangeActiveParam(control, param);
                    UpdateContent(true);
                    return;
                }
                CLog::GetInstance().Log(kControllers, LogLevel::Error, "[SYXML] Tsk3 Param Control Screen ",
                                        mName, " - Trying to set an active parameter that does not exists ",
                                        param, " for control ", control);
            }));
    RegisterSlot<const std::string&, int, int>("SetParamValue",
                                               std::function<void(const std::string&, int, int)>(
                                                   [this](const std::string& text, int control, int param)
                                                   {
                                                       // The description counts parameters from 0, the page
                                                       // from 1.
                                                       if (GetActiveParam(control) == param + 1)
                                                           SetValueText(control, text);
                                                   }));
}

void Tsk3ParamControlScreen::OnAllBuilt(SysexShared& builder)
{
    Tsk3Screen2L::OnAllBuilt(builder);
    for (int line = 0; line < 2; ++line)
    {
        const Tsk3Format::ScreenLine current = GetLine(line);
        mDefaultColours[static_cast<size_t>(line)] =
            current.mHasColour ? std::optional<uint32_t>(current.mColour) : std::nullopt;
    }
}

void Tsk3ParamControlScreen::ChangeActiveControl(int control)
{
    if (IsControl(control))
        mActiveControl = control;
}

int Tsk3ParamControlScreen::GetActiveParam(int control) const
{
    return IsControl(control) ? mActiveParams[static_cast<size_t>(control)] : kParamCount;
}

void Tsk3ParamControlScreen::ChangeActiveParam(int control, int param)
{
    if (IsControl(control) && param >= 0 && param < kParamCount)
        mActiveParams[static_cast<size_t>(control)] = param;
}

bool Tsk3ParamControlScreen::HasNoActiveParam(int control) const
{
    return IsControl(control) && mActiveParams[static_cast<size_t>(control)] == 0;
}

std::string Tsk3ParamControlScreen::GetValueText(int control) const
{
    return IsControl(control) ? mValueTexts[static_cast<size_t>(control)] : std::string();
}

void Tsk3ParamControlScreen::SetValueText(int control, const std::string& text)
{
    if (!IsControl(control) || mValueTexts[static_cast<size_t>(control)] == text)
        return;
    mValueTexts[static_cast<size_t>(control)] = text;
    if (control == mActiveControl)
        SetLineText(0, text);
    Display(false);
}

bool Tsk3ParamControlScreen::HandleControllerEvent(const ControllerEvent& event)
{
    using Kind = ControllerEvent::Kind;
    if ((event.mKind == Kind::EncoderTurn || event.mKind == Kind::EncoderClick) &&
        HasNoActiveParam(mActiveControl))
        return true;
    if (event.mKind == Kind::BackButton && event.mValue != 0 && mBackButtonHandled)
    {
        mBrowser->RequestState0();
        return true;
    }
    return false;
}

void Tsk3ParamControlScreen::UpdateContent(bool display)
{
    const int param = GetActiveParam(mActiveControl);
    if (param != 0)
    {
        mIconLeft.reset();
        SetLineText(0, GetValueText(mActiveControl));
        SetLineColor(0, std::nullopt);
        SetLineText(1, GetParamName(mActiveControl, param));
        SetLineColor(1, mDefaultColours[1]);
        mParamMode = true;
    }
    else
    {
        mIconLeft = TitleIcon();
        SetLineText(0, TitleText());
        SetLineColor(0, mDefaultColours[0]);
        SetLineText(1, IdleText(mActiveControl));
        SetLineColor(1, std::nullopt);
        mParamMode = false;
    }
    if (display)
        Display(false);
}

std::string Tsk3EditPresetScreen::GetParamName(int control, int param) const
{
    static constexpr std::array<const char*, kParamCount> kPartNames = {"", "PAN", "VOLUME", "", ""};
    static constexpr std::array<const char*, kParamCount> kMasterNames = {"", "BASS", "MID", "TREBLE",
                                                                          "VOLUME"};
    if (!IsControl(control))
        return {};
    return NameAt(control == kMasterControl ? kMasterNames : kPartNames, param);
}

std::string Tsk3EditPresetScreen::IdleText(int control) const
{
    return control == kMasterControl ? "EDITING MASTER" : "EDITING PART " + std::to_string(control + 1);
}

Tsk3KeyboardSettingsScreen::Tsk3KeyboardSettingsScreen(std::string name, OutputHWManager& manager)
    : Tsk3ParamControlScreen(std::move(name), manager, 2)
{
    SetBackButtonHandled(false);
}

std::string Tsk3KeyboardSettingsScreen::GetParamName(int control, int param) const
{
    static constexpr std::array<const char*, kParamCount> kNames = {"", "LOW KEY", "HIGH KEY", "TRANSPOSE",
                                                                    "OCTAVE"};
    return IsControl(control) ? NameAt(kNames, param) : std::string();
}

std::string Tsk3KeyboardSettingsScreen::IdleText(int control) const
{
    if (mSplitShortcutShown)
        return kSplitPrompt;
    const JuceQuenmarLib::PresetDataId& preset = mManager.GetShownPreset().mId;
    const bool twoParts = preset.IsTwoPartMulti();
    return twoParts ? "EDITING PART " + std::to_string(control + 1) : "EDITING PRESET";
}

} // namespace Quenmar::WrapperLib
