// The LEDs of the keyboards that have no controller browser of their own.
// The manager never sends an LED message: it sets reserved parameters whose
// value texts list the LED's states, and the current controller definition's
// actions bound to them send the messages. A product without the parameter
// does not drive that LED.

#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"

#include "log/CLog.h"
#include "Preset/PresetManager.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr size_t kScreenButtonStates = 4;
constexpr float kScreenButtonStep = 0.25f;
constexpr float kSaveLevelStep = 0.5f;
constexpr int32_t kLit = 1;
constexpr int32_t kPressed = 2;
constexpr float kShortcutsOn = 0.5f;
} // namespace

void OutputHWManager::SetHardwareScreenButtonLEDState(int32_t button, int32_t state)
{
    if (button < 0 || static_cast<size_t>(button) >= kScreenButtonLedParams.size())
        return;
    const char* name = kScreenButtonLedParams[static_cast<size_t>(button)];
    const int32_t id = FindParam(name);
    if (id == kNoParam)
        return;
    if (ValueTextCount(id) != kScreenButtonStates)
    {
        CLog::GetInstance().Log(
            "midi", LogLevel::Error,
            "OutputHWManager hardware screen button LED States don't match with parameter "
            "values items nb for ",
            name);
        return;
    }
    SetFloat(id, static_cast<float>(state) * kScreenButtonStep);
}

void OutputHWManager::UpdateSaveLED(bool pressed)
{
    if (!IsTsk3Keyboard())
        return;
    const int32_t id = FindParam(kSaveLedParam);
    if (id == kNoParam)
        return;
    JuceQuenmarLib::PresetManager* presets = Presets();
    int32_t level = 0;
    const int32_t on = pressed ? kPressed : kLit;
    if (presets != nullptr && presets->CanOverwritePreset(presets->GetCurrentPreset().mId))
    {
        // A modified preset lights the LED; an unmodified one only for a sound designer, who
        // saves presets as they are.
        if (presets->IsCurrentPresetEdited() || presets->IsSoundDesignMode())
            level = mSaveLedArmed ? on : 0;
    }
    SetFloat(id, static_cast<float>(level) * kSaveLevelStep);
}

void OutputHWManager::UpdateUndoRedoLED(bool undo, bool pressed)
{
    const bool enabled = mFrontEnd.mCanUndoOrRedo && mFrontEnd.mCanUndoOrRedo(undo);
    const int32_t id = FindParam(undo ? kUndoLedParam : kRedoLedParam);
    if (id == kNoParam)
        return;
    const int32_t level = !enabled ? 0 : (pressed ? kPressed : kLit);
    int32_t& stored = undo ? mUndoLedState : mRedoLedState;
    if (level == stored)
        return;
    stored = level;
    const size_t n = ValueTextCount(id);
    SetFloat(id, n > 1 ? static_cast<float>(level) / static_cast<float>(n - 1) : 0.0f);
}

bool OutputHWManager::IsOffsetOnSide(const std::string& offsetParam, bool above) const
{
    const int32_t id = FindParam(offsetParam);
    if (id == kNoParam || !mFrontEnd.mValueTexts || !mFrontEnd.mParamValue)
        return false;
    const std::vector<std::string> texts = mFrontEnd.mValueTexts(id);
    if (texts.empty())
        return false;
    const ParamValue value = mFrontEnd.mParamValue(id);
    const float x = value.IsFloat() ? value.GetFloat() : 0.0f;
    const auto n = static_cast<int32_t>(texts.size());
    const int32_t i = std::clamp(static_cast<int32_t>(std::trunc(static_cast<float>(n) * x)), 0, n - 1);
    const auto zero = std::find(texts.begin(), texts.end(), "0");
    if (zero == texts.end())
        return false;
    const auto z = static_cast<int32_t>(zero - texts.begin());
    return above ? z < i : i < z;
}

void OutputHWManager::SetTransposeLED(const std::string& offsetParam, const std::string& ledParam,
                                      bool above) const
{
    const int32_t id = FindParam(ledParam);
    if (id == kNoParam)
        return;
    const size_t n = ValueTextCount(id);
    if (n == 0)
        return;
    const int32_t colour = IsOffsetOnSide(offsetParam, above) ? mTransposePart + 2 : mTransposePart;
    SetFloat(id, static_cast<float>(colour) / static_cast<float>(n));
}

void OutputHWManager::SetSplitPointShortcut(bool held)
{
    if (mFrontEnd.mSetSplitPointShortcut)
        mFrontEnd.mSetSplitPointShortcut(held);
}

void OutputHWManager::SetPartShortcut(bool held)
{
    SetFloat(FindParam(kPartShortcutsParam), held ? 1.0f : 0.0f);
    mPartShortcutHeld = held;
}

void OutputHWManager::UpdateTransposeLEDs()
{
    if (!IsTsk3Keyboard())
        return;
    const int32_t shortcuts = FindParam(kPartShortcutsParam);
    if (shortcuts == kNoParam || !mFrontEnd.mParamValue)
        return;
    const ParamValue value = mFrontEnd.mParamValue(shortcuts);
    if (!value.IsFloat() || value.GetFloat() <= kShortcutsOn)
        return;
    const std::string slot = mTransposePart == 0 ? "Slot1_" : "Slot2_";
    SetTransposeLED(slot + "TransposeOctave", "HWOctaveMinusLEDColor", false);
    SetTransposeLED(slot + "TransposeOctave", "HWOctavePlusLEDColor", true);
    SetTransposeLED(slot + "Transpose", "HWTransposeMinusLEDColor", false);
    SetTransposeLED(slot + "Transpose", "HWTransposePlusLEDColor", true);
}

} // namespace Quenmar::WrapperLib
