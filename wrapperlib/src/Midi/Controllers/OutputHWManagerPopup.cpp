// The parameter popup: a control of the keyboard moved a parameter, and the
// keyboard shows its name and value for two seconds. Sent at once when the
// control starts moving, then at most every 33 ms while it moves, and once
// more when the engine's text for the value arrives.

#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"

#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"

#include "wrapperlib/src/Midi/HardwareOutput/ScreenPayload.h"
#include "wrapperlib/src/Params/UnitText.h"
#include "math/ValueText.h"

#include "encoding/Accessibility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kTooltipUpdate = "TOOLTIP_UPDATE";
constexpr const char* kTooltipText = "TOOLTIP_TEXT";
/// Controls that move all the time (wheels, pedals, pressure): their popups are kept, not sent.
constexpr std::array<int32_t, 7> kQuietControllers = {1, 11, 64, 66, 67, 68, 129};
constexpr char kCompactKnobKind = 0x14;
constexpr char kCompactOtherKind = 0x15;
constexpr char kCompactEnd = 0x01;

bool IsQuiet(int32_t controller)
{
    return std::find(kQuietControllers.begin(), kQuietControllers.end(), controller) !=
           kQuietControllers.end();
}

uint8_t ValueByte(float v)
{
    return static_cast<uint8_t>(std::clamp(std::trunc(v * 127.0f), 0.0f, 127.0f));
}

/// A chain of controls driving controls ends here at the latest.
constexpr int kMaxMacroChain = 8;
constexpr const char* kUnassigned = "Unassigned";

/// The item text at the value, for a parameter that lists them.
std::string ItemText(const HardwareFrontEnd::PopupParam& param, float value)
{
    const auto n = static_cast<int32_t>(param.mValueTexts.size());
    const int32_t index =
        std::clamp(static_cast<int32_t>(std::trunc(static_cast<float>(n) * value)), 0, n - 1);
    return param.mValueTexts[static_cast<size_t>(index)];
}

/// The displayed value with the parameter's precision, then a blank and the unit when asked.
std::string MappedText(const HardwareFrontEnd::PopupParam& param, float value, bool withUnit)
{
    const float shown = param.mToDisplay ? param.mToDisplay(value) : value;
    const std::string unit = withUnit ? GetHostUnit(param.mUnit) : std::string();
    return FormatValueAutoPrecision(shown, param.mPrecision) + (unit.empty() ? "" : " " + unit);
}

} // namespace

std::optional<std::string> OutputHWManager::FollowMacroControl(int32_t& paramId) const
{
    std::optional<std::string> title;
    for (int depth = 0; depth < kMaxMacroChain && mFrontEnd.mMacroControl; ++depth)
    {
        const std::optional<HardwareFrontEnd::MacroControl> macro = mFrontEnd.mMacroControl(paramId);
        if (!macro)
            break;
        title = macro->mDisplayName;
        paramId = macro->mTarget;
        if (paramId == kNoParam)
            break;
    }
    return title;
}

void OutputHWManager::ShowParameterValue(int32_t paramId, float v, int32_t controller, bool knobMode,
                                         bool caughtUp)
{
    if (!isTimerRunning(kPopupLock))
        startTimer(kPopupLock, kPopupLockMs);
    else if (paramId != mPopupParam)
        return;
    mPopupController = controller;
    mPopupKnobMode = knobMode;
    mPopupParam = paramId;

    // A keyboard knob that drives another parameter shows its own name over the value it drives.
    const std::optional<std::string> macroTitle = FollowMacroControl(paramId);
    if (macroTitle && paramId == kNoParam)
    {
        SetPopupTitle(kUnassigned);
        mPopupValue = std::to_string(static_cast<int32_t>(std::trunc(v * 127.0f)));
    }
    else if (!ComputePopupValue(paramId, v, macroTitle))
    {
        return;
    }
    if (!caughtUp)
        mPopupValue += "*";

    BuildPopup(v);
    if (!isTimerRunning(kPopupRefresh) && !isTimerRunning(kPopupRefreshAgain))
    {
        if (!IsQuiet(controller))
            SendValuePopup();
        startTimer(kPopupRefresh, kShortPeriodMs);
    }
    if (mTooltipTextParam != -1)
        startTimer(kTooltipWait, kTooltipWaitMs);
    startTimer(kPopupEnd, kPopupDisplayMs);
}

void OutputHWManager::SetPopupTitle(std::string title)
{
    title.erase(std::remove(title.begin(), title.end(), '\0'), title.end());
    mPopupTitle = std::move(title);
}

bool OutputHWManager::ComputePopupValue(int32_t paramId, float v,
                                        const std::optional<std::string>& macroTitle)
{
    const std::optional<HardwareFrontEnd::PopupParam> param =
        mFrontEnd.mPopupParam ? mFrontEnd.mPopupParam(paramId) : std::nullopt;
    if (!param || (param->mSlot == 0 && !param->mHostVisible))
        return false;
    const std::string previousTitle = mPopupTitle;
    SetPopupTitle(macroTitle ? *macroTitle : param->mTitle);
    if (mPopupTitle != previousTitle)
        mPopupTitleChanged = true;
    mTooltipTextParam = -1;

    std::string text;
    const int32_t tooltipUpdate =
        mFrontEnd.mFindSlotParam ? mFrontEnd.mFindSlotParam(kTooltipUpdate, param->mSlot) : -1;
    if (!param->mValueTexts.empty())
    {
        text = ItemText(*param, v);
    }
    else if (tooltipUpdate != kNoParam && param->mTooltipIndex != -1)
    {
        // The engine computes the text: it answers in "TOOLTIP_TEXT", read when the wait ends.
        SetFloat(tooltipUpdate, static_cast<float>(param->mTooltipIndex));
        mTooltipIndex = param->mTooltipIndex;
        const int32_t tooltipText = mFrontEnd.mFindSlotParam(kTooltipText, param->mSlot);
        if (tooltipText != kNoParam)
        {
            mTooltipTextParam = tooltipText;
            mTooltipUpdateParam = tooltipUpdate;
        }
    }
    else
    {
        text = MappedText(*param, v, true);
    }
    if (!text.empty())
        mPopupValue = text;
    return true;
}

std::string OutputHWManager::FormatValueText(int32_t id, float value, bool withUnit) const
{
    const std::optional<HardwareFrontEnd::PopupParam> param =
        mFrontEnd.mPopupParam ? mFrontEnd.mPopupParam(id) : std::nullopt;
    if (!param)
        return {};
    return !param->mValueTexts.empty() ? ItemText(*param, value) : MappedText(*param, value, withUnit);
}

float OutputHWManager::GetParamFloat(int32_t id) const
{
    if (id == kNoParam || !mFrontEnd.mParamValue)
        return 0.0f;
    const ParamValue value = mFrontEnd.mParamValue(id);
    return value.IsFloat() ? value.GetFloat() : 0.0f;
}

void OutputHWManager::BuildPopup(float v)
{
    if (mBrowser != nullptr)
        StoreValuePopup(v);
    else if (IsTskm3Keyboard())
        BuildTskm3ValuePopup(v);
    else
        BuildValuePopupText(v);
}

void OutputHWManager::StoreValuePopup(float v)
{
    mPopupRecord = {!mPopupKnobMode, mPopupTitle, mPopupValue, ValueByte(v)};
    mPopupRecordValid = true;
}

void OutputHWManager::BuildTskm3ValuePopup(float v)
{
    if (mPopupValue.empty())
        return;
    const std::string title =
        mPopupTitle.size() >= kTitleLimit ? mPopupTitle.substr(0, kTitleLimit - 1) + "..." : mPopupTitle;
    mPendingPopup =
        std::string(1, mPopupKnobMode ? kCompactKnobKind : kCompactOtherKind) +
        HardwareOutput::EncodeScreenFields({{1, title}, {2, mPopupValue}}, HardwareOutput::FieldCut::kNone) +
        HardwareOutput::EncodeIconField(3, ValueByte(v)) + kCompactEnd;
}

void OutputHWManager::BuildValuePopupText(float v)
{
    if (mPopupValue.empty())
        return;
    const std::string control =
        std::string("c") + static_cast<char>(mPopupController & 0x7F) + static_cast<char>(ValueByte(v)) + ";";
    mPendingPopup =
        HardwareOutput::EncodeScreenFields({{1, mPopupTitle}, {2, mPopupValue}, {3, ""}, {4, control}});
}

void OutputHWManager::SendValuePopup()
{
    if (mBrowser == nullptr)
    {
        SendDisplayText(mPendingPopup, false);
        return;
    }
    if (!mPopupRecordValid)
        return;
    ControllerEvent event;
    event.mKind = ControllerEvent::Kind::ParameterPopup;
    event.mFlag = mPopupRecord.mKnobModeOff;
    event.mTitle = mPopupRecord.mTitle;
    event.mText = mPopupRecord.mValue;
    event.mByte = mPopupRecord.mValueByte;
    DispatchControllerEvent(event);
}

void OutputHWManager::AnnouncePopup()
{
    const auto now = std::chrono::steady_clock::now();
    const auto sinceLast =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - mLastAnnouncement).count();
    mLastAnnouncement = now;
    if (mPopupTitleChanged || sinceLast > kAnnounceTitleAfterMs)
    {
        AnnounceForAccessibility(mPopupTitle);
        mPopupTitleChanged = false;
    }
    else if (sinceLast > kAnnounceValuePauseMs && !mPopupValue.empty())
        AnnounceForAccessibility(mPopupValue);
}

void OutputHWManager::RefreshPopup(int timerId)
{
    bool again = timerId == kPopupRefresh;
    if (mTooltipTextParam != -1 && mPopupParam != -1 && mFrontEnd.mParamValue)
    {
        SetFloat(mTooltipUpdateParam, static_cast<float>(mTooltipIndex));
        const ParamValue text = mFrontEnd.mParamValue(mTooltipTextParam);
        if (!text.IsFloat())
        {
            const uint8_t* bytes = nullptr;
            size_t length = 0;
            text.GetData(bytes, length);
            const auto* begin = reinterpret_cast<const char*>(bytes);
            mPopupValue.assign(begin, std::find(begin, begin + length, '\0'));
        }
        const ParamValue value = mFrontEnd.mParamValue(mPopupParam);
        BuildPopup(value.IsFloat() ? value.GetFloat() : 0.0f);
        if (isTimerRunning(kTooltipWait))
            again = true;
    }
    if (!IsQuiet(mPopupController))
        SendValuePopup();
    if (mFrontEnd.mShowOverlay)
        mFrontEnd.mShowOverlay(mPopupTitle + " " + mPopupValue);
    if (Presets() != nullptr)
        AnnouncePopup();
    if (again)
        startTimer(kPopupRefreshAgain, kShortPeriodMs);
}

} // namespace Quenmar::WrapperLib
