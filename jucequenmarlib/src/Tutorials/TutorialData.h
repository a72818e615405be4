#pragma once

#include "constants/FrameworkConstants.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The rich-text styles of a tutorial step, by ordinal.
enum class TutorialTextStyle
{
    kTitle = 0,
    kHeader,
    kBody,
    kHeader2,
    kBody2,
    kHeader3,
    kBody3,
    kTips,
    kImage,
    kMainTitle,
    kAboveHeader,
};

/// The style names as tutorial files write them, in ordinal order.
inline constexpr const auto& kTutorialTextStyleNames = ::Quenmar::kTutorialStyleNameTexts;

/// The style of a name, nullopt for a name outside the table.
std::optional<TutorialTextStyle> FindTutorialTextStyle(std::string_view name);

struct TutorialRect
{
    int mX = 0;
    int mY = 0;
    int mW = 0;
    int mH = 0;
    bool operator==(const TutorialRect& other) const
    {
        return mX == other.mX && mY == other.mY && mW == other.mW && mH == other.mH;
    }
};

/// A highlight rectangle in design coordinates.
struct TutorialZone
{
    std::string mId;
    TutorialRect mRect;
    TutorialRect mScaledRect; ///< computed when the step is entered
    TutorialRect mWorkRect;   ///< the focus overlay's own coordinates
    int mOffsetY = 0;
    std::string mParent;
    const void* mParentComponent = nullptr; ///< `mParent` resolved when the step is entered; not owned
};

/// One placement of a tooltip; only id, x, y, w come from the file (height 1).
struct TutorialTooltip : TutorialZone
{
    std::string mText;
    bool mUnplaced = false;
};

struct TutorialTextItem
{
    int mStyle = static_cast<int>(TutorialTextStyle::kBody);
    std::string mText; ///< the text, or the picture's file name for an image
};

enum class TutorialCondition
{
    kNone,
    kNext,
};

struct TutorialScreen
{
    std::string mTitle;
    std::vector<TutorialTextItem> mItems;
    TutorialCondition mCondition = TutorialCondition::kNone;
    std::string mComponents; ///< names separated by ";"
    std::vector<TutorialZone> mZones;
    std::map<std::string, std::vector<TutorialTooltip>> mTooltips;
};

struct TutorialParamSetting
{
    int mParamId = -1;
    float mValue = 0.0f;
    bool mToMapped = false; ///< value in the parameter's own units, else normalized
};

/// A slot call a step makes when it is entered.
struct PreSignal
{
    std::string mDest;
    std::string mSlot;
    std::string mValue;
};

struct TutorialStep
{
    std::string mPreset;
    std::vector<TutorialParamSetting> mSettings;
    std::vector<PreSignal> mSignals;
    TutorialScreen mScreen;
};

struct TutorialData
{
    std::string mName;
    std::string mCategory;
    std::string mPath;
    std::vector<TutorialStep> mSteps;
};

} // namespace Quenmar::JuceQuenmarLib
