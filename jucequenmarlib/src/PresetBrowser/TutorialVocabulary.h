#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quenmar::JuceQuenmarLib
{

/// The names that the tutorial action, the tutorial files and the tutorial
/// focus highlight share.
namespace TutorialVocabulary
{

// Signals and slots of the tutorial action ("tuto_action").
inline constexpr std::string_view kSignalLaunched = "TutoLaunched";
inline constexpr std::string_view kSignalLaunchedVoid = "TutoLaunchedVoid";
inline constexpr std::string_view kSignalHelpLaunched = "TutoHelpLaunched";
inline constexpr std::string_view kSignalClosedVoid = "TutoClosedVoid";
inline constexpr std::string_view kSlotLoadHelp = "LoadTutoHelp";
inline constexpr std::string_view kSlotCloseHelp = "CloseTutoHelp";
inline constexpr std::string_view kSlotClose = "CloseTuto";
inline constexpr std::string_view kAttrLaunchFirstTime = "launch-first-time";

// Preference keys.
inline constexpr std::string_view kPrefStartOnLaunch = "StartTutoOnLaunch";
inline constexpr std::string_view kPrefStartNews = "StartNewsTuto";

// Names of the tutorial description files.
inline constexpr std::string_view kCategory = "category";
inline constexpr std::string_view kSet = "set";
inline constexpr std::string_view kScreen = "screen";
inline constexpr std::string_view kZone = "zone";
inline constexpr std::string_view kTooltip = "tooltip";
inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kX = "x";
inline constexpr std::string_view kY = "y";
inline constexpr std::string_view kW = "w";
inline constexpr std::string_view kH = "h";
inline constexpr std::string_view kParent = "parent";
inline constexpr std::string_view kOffsetY = "offset-y";
inline constexpr std::string_view kHide = "hide";
inline constexpr std::string_view kHideScreen = "hide"; ///< the same text, read by the screen reader
inline constexpr std::string_view kBody = "body";
inline constexpr std::string_view kImage = "image";
inline constexpr std::string_view kPath = "path";
inline constexpr std::string_view kPreset = "preset";
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kSkip = "skip";
inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kStyle = "style";
inline constexpr std::string_view kCond = "cond";
inline constexpr std::string_view kComponents = "components";
inline constexpr std::string_view kActionParam = "param";
inline constexpr std::string_view kActionSignal = "signal";
inline constexpr std::string_view kActionDest = "dest";
inline constexpr std::string_view kActionSlot = "slot";
inline constexpr std::string_view kActionValue = "value";

/// Screen condition kinds.
enum ScreenCondition : int
{
    eConditionNext = 0,
    eConditionNone = 1,
};
/// "next" gives 0, the empty text 1, any other text none.
std::optional<ScreenCondition> GetScreenCondition(std::string_view text);

inline constexpr std::string_view kPreActionSignalPrefix = "__Internal_PreAction";
inline constexpr std::string_view kAttrFocusColor = "focus-color";
inline constexpr std::string_view kAttrViewport = "viewport";
inline constexpr std::string_view kSignalViewportScrolled = "ViewportScrolled";

inline constexpr std::string_view kHostDependentTutorial = "Routing Help";
inline constexpr std::string_view kUnknownHostVariant = "Unknown Host";
/// The variant of a tutorial for a host: "Unknown Host" for the host
/// dependent tutorial when the host has no variant of its own.
std::string GetTutorialVariant(std::string_view tutorial, std::string_view host, bool hostHasVariant);

} // namespace TutorialVocabulary

} // namespace Quenmar::JuceQuenmarLib
