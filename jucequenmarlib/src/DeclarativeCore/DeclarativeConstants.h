#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// The words of the declarative UI's XML vocabulary and its signal and slot
// names, spelled once here; every reader compares against these (exactly,
// letter case included).
namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

// ---- Named values of GUI expressions ----------------------------------------
/// The component's own width and height while its node is read (doubles).
inline constexpr std::string_view kThisWidthConstant = "THIS_W";
inline constexpr std::string_view kThisHeightConstant = "THIS_H";
/// First and last index of a "multi-param" expansion (doubles), and the current index (string).
inline constexpr std::string_view kParamMinConstant = "PARAM_MIN";
inline constexpr std::string_view kParamMaxConstant = "PARAM_MAX";
inline constexpr std::string_view kParamIdxConstant = "PARAM_IDX";

/// A colour attribute that is not given: fully transparent white. A colour
/// equal to it reads as "not set".
inline constexpr std::uint32_t kUnsetColourArgb = 0x00FFFFFF;

// ---- Component attribute words ----------------------------------------------
inline constexpr std::string_view kAttrOffsetX = "offset-x";
inline constexpr std::string_view kAttrOffsetY = "offset-y";
inline constexpr std::string_view kAttrCenterX = "center-x";
inline constexpr std::string_view kAttrCenterY = "center-y";
inline constexpr std::string_view kAttrBgImage = "bg-image";
inline constexpr std::string_view kAttrBgImageHover = "bg-image-hover";
inline constexpr std::string_view kAttrHoverBgImage = "hover-bg-image";
inline constexpr std::string_view kAttrDisableBgImage = "disable-bg-image";
inline constexpr std::string_view kAttrBgImageMarginX = "bg-image-margin-x";
inline constexpr std::string_view kAttrBgImageMarginY = "bg-image-margin-y";
inline constexpr std::string_view kAttrBgImageCorners = "bg-image-corners";
inline constexpr std::string_view kAttrRotate = "rotate";
inline constexpr std::string_view kAttrHoverColor = "hover-color";
inline constexpr std::string_view kAttrDisable = "disable";
inline constexpr std::string_view kAttrBgDisableColor = "bg-disable-color";
inline constexpr std::string_view kAttrTextDisableColor = "text-disable-color";
inline constexpr std::string_view kAttrBorderDisableColor = "border-disable-color";
inline constexpr std::string_view kAttrDisableColor = "disable-color";
inline constexpr std::string_view kAttrOpenglOverlayColor = "opengl-overlay-color";
inline constexpr std::string_view kAttrUrl = "url";
inline constexpr std::string_view kAttrTooltip = "tooltip";
inline constexpr std::string_view kAttrTooltipDelayMs = "tooltip-delay-ms";
inline constexpr std::string_view kAttrTooltipOffsetX = "tooltip-offset-x";
inline constexpr std::string_view kAttrTooltipOffsetXLeft = "tooltip-offset-x-left";
inline constexpr std::string_view kAttrTooltipOffsetY = "tooltip-offset-y";
inline constexpr std::string_view kAttrTooltipOnLeft = "tooltip-on-left";
inline constexpr std::string_view kAttrTooltipContainer = "tooltip-container";
inline constexpr std::string_view kAttrCheckBounds = "check-bounds";
inline constexpr std::string_view kAttrShouldSaveBounds = "should-save-bounds";
inline constexpr std::string_view kAttrAlphaHitTest = "alpha-hit-test";
inline constexpr std::string_view kAttrAlphaHitTestThreshold = "alpha-hit-test-threshold";
inline constexpr std::string_view kAttrReactToMouseWhenDisabled = "react-to-mouse-when-disabled";
inline constexpr std::string_view kAttrInterceptMouse = "intercept-mouse";
inline constexpr std::string_view kAttrAllowClickOnChildren = "allow-click-on-children";
inline constexpr std::string_view kAttrHide = "hide";
inline constexpr std::string_view kAttrHideIfHosted = "hide-if-hosted";
inline constexpr std::string_view kAttrDisableIfHosted = "disable-if-hosted";
inline constexpr std::string_view kAttrFitHeightToText = "fit-height-to-text";
inline constexpr std::string_view kAttrFitWidthToText = "fit-width-to-text";
inline constexpr std::string_view kAttrPaddingForFitToText = "padding-for-fit-to-text";
inline constexpr std::string_view kAttrIsResizing = "is-resizing";
inline constexpr std::string_view kAttrUsingScale = "using-scale";
inline constexpr std::string_view kAttrUsingDesktopScale = "using-desktop-scale";
inline constexpr std::string_view kAttrSaveBufferToImage = "save-buffer-to-image";
inline constexpr std::string_view kAttrIsOpaque = "is-opaque";
inline constexpr std::string_view kAttrBringToFrontOnClick = "bring-to-front-on-click";
inline constexpr std::string_view kAttrExcludedRegion = "excluded-region";
inline constexpr std::string_view kAttrExtendPaintingBoundsBy = "extend-painting-bounds-by";
inline constexpr std::string_view kAttrScale = "scale";
inline constexpr std::string_view kAttrClipChildren = "clip-children";
inline constexpr std::string_view kAttrClipInsideBorders = "clip-inside-borders";
inline constexpr std::string_view kAttrPopupPosition = "popup-position";

// ---- Background noise ---------------------------------------------------------
inline constexpr std::string_view kAttrNoise = "noise";
inline constexpr std::string_view kAttrNoiseTexture = "noise-texture";
inline constexpr std::string_view kAttrNoiseAlpha = "noise-alpha";
/// "bg-" followed by each noise word, built when the library loads.
extern const std::string kAttrBgNoise;
extern const std::string kAttrBgNoiseTexture;
extern const std::string kAttrBgNoiseAlpha;

// ---- Flex item words (integers bounded by kFlexItemMaximum) ------------------
inline constexpr int kFlexItemMaximum = 2147483647;
struct FlexItemWord
{
    std::string_view mWord;
    int mDefault;
};
inline constexpr FlexItemWord kAttrFlexOrder = {"flex-order", 0};
inline constexpr FlexItemWord kAttrFlex = {"flex", -1};
inline constexpr FlexItemWord kAttrMinWidth = {"min-width", 0};
inline constexpr FlexItemWord kAttrMaxWidth = {"max-width", -1};
inline constexpr FlexItemWord kAttrMinHeight = {"min-height", 0};
inline constexpr FlexItemWord kAttrMaxHeight = {"max-height", -1};
inline constexpr FlexItemWord kAttrFlexMarginLeft = {"flex-margin-left", 0};
inline constexpr FlexItemWord kAttrFlexMarginRight = {"flex-margin-right", 0};
inline constexpr FlexItemWord kAttrFlexMarginTop = {"flex-margin-top", 0};
inline constexpr FlexItemWord kAttrFlexMarginBottom = {"flex-margin-bottom", 0};
/// A boolean flex item word, default true.
inline constexpr std::string_view kAttrForceScaleResize = "force-scale-resize";
/// The flex item's self-alignment, a word of GetFlexAlignmentMap (default "auto-align").
inline constexpr std::string_view kAttrAlignSelf = "align-self";
inline constexpr std::string_view kAlignAuto = "auto-align";

/// "auto-align" 0, "flex-start" 1, "flex-end" 2, "center" 3, "stretch" 4: the
/// graphics library's flex-item self-alignment order.
const std::map<std::string, int>& GetFlexAlignmentMap();

// ---- Standard signals of every component -----------------------------------
inline constexpr std::string_view kSignalComponentChanged = "ComponentChanged";
inline constexpr std::string_view kSignalMouseDown = "MouseDown";
inline constexpr std::string_view kSignalMouseDownVoid = "MouseDownVoid";
inline constexpr std::string_view kSignalMouseUpVoid = "MouseUpVoid";
inline constexpr std::string_view kSignalMouseClick = "MouseClick";
inline constexpr std::string_view kSignalMouseDoubleClickVoid = "MouseDoubleClickVoid";
inline constexpr std::string_view kSignalMouseHover = "MouseHover";
inline constexpr std::string_view kSignalIsVisible = "IsVisible";
inline constexpr std::string_view kSignalIsNotVisible = "IsNotVisible";
inline constexpr std::string_view kSignalVisibilityChanged = "VisibilityChanged";
inline constexpr std::string_view kSignalIsShown = "IsShown";
inline constexpr std::string_view kSignalEnablementChanged = "EnablementChanged";
inline constexpr std::string_view kSignalSwitchToVisible = "SwitchToVisible";
inline constexpr std::string_view kSignalSwitchToNotVisible = "SwitchToNotVisible";
inline constexpr std::string_view kSignalHeightChanged = "HeightChanged";
inline constexpr std::string_view kSignalWidthChanged = "WidthChanged";
inline constexpr std::string_view kSignalComponentDraggedY = "ComponentDraggedY";
inline constexpr std::string_view kSignalTextChanged = "TextChanged";
inline constexpr std::string_view kSignalTextChangedVoid = "TextChangedVoid";
inline constexpr std::string_view kSignalNewTooltipMessage = "NewTooltipMessage";
inline constexpr std::array<std::string_view, 20> kStandardSignalNames = {
    kSignalComponentChanged,  kSignalMouseDown,
    kSignalMouseDownVoid,     kSignalMouseUpVoid,
    kSignalMouseClick,        kSignalMouseDoubleClickVoid,
    kSignalMouseHover,        kSignalIsVisible,
    kSignalIsNotVisible,      kSignalVisibilityChanged,
    kSignalIsShown,           kSignalEnablementChanged,
    kSignalSwitchToVisible,   kSignalSwitchToNotVisible,
    kSignalHeightChanged,     kSignalWidthChanged,
    kSignalComponentDraggedY, kSignalTextChanged,
    kSignalTextChangedVoid,   kSignalNewTooltipMessage};

// ---- Standard slots of every component -------------------------------------
inline constexpr std::string_view kSlotSetImage = "SetImage";
inline constexpr std::string_view kSlotSetBackgroundImage = "SetBackgroundImage";
inline constexpr std::string_view kSlotSetBackgroundImageHover = "SetBackgroundImageHover";
inline constexpr std::string_view kSlotSetBackgroundAndHoverImages = "SetBackgroundAndHoverImages";
inline constexpr std::string_view kSlotUpdateOnColorChanged = "UpdateOnColorChanged";
inline constexpr std::string_view kSlotSetText = "SetText";
inline constexpr std::string_view kSlotSetTextUpperCase = "SetTextUpperCase";
inline constexpr std::string_view kSlotSetTextColor = "SetTextColor";
inline constexpr std::string_view kSlotSetTextDisableColor = "SetTextDisableColor";
inline constexpr std::string_view kSlotSetBackgroundColor = "SetBackgroundColor";
inline constexpr std::string_view kSlotSetForegroundColor = "SetForegroundColor";
inline constexpr std::string_view kSlotSetBorderColor = "SetBorderColor";
inline constexpr std::string_view kSlotDisplayBorder = "DisplayBorder";
inline constexpr std::string_view kSlotOpenComponent = "OpenComponent";
inline constexpr std::string_view kSlotCloseComponent = "CloseComponent";
inline constexpr std::string_view kSlotOpenComponentVoid = "OpenComponentVoid";
inline constexpr std::string_view kSlotCloseComponentVoid = "CloseComponentVoid";
inline constexpr std::string_view kSlotOpenOrCloseVoid = "OpenOrCloseVoid";
inline constexpr std::string_view kSlotOpenOrClose = "OpenOrClose";
inline constexpr std::string_view kSlotCloseOrOpen = "CloseOrOpen";
inline constexpr std::string_view kSlotSetHeight = "SetHeight";
inline constexpr std::string_view kSlotSetWidth = "SetWidth";
inline constexpr std::string_view kSlotSimulateMouseDown = "SimulateMouseDown";
inline constexpr std::string_view kSlotSimulateMouseUp = "SimulateMouseUp";
inline constexpr std::string_view kSlotSimulateMouseClick = "SimulateMouseClick";
inline constexpr std::string_view kSlotSimulateMouseHover = "SimulateMouseHover";
inline constexpr std::string_view kSlotSetEnabled = "SetEnabled";
inline constexpr std::string_view kSlotSetDisabled = "SetDisabled";
inline constexpr std::string_view kSlotSetEnabledVoid = "SetEnabledVoid";
inline constexpr std::string_view kSlotSetDisabledVoid = "SetDisabledVoid";
inline constexpr std::string_view kSlotSetAlpha = "SetAlpha";
inline constexpr std::string_view kSlotSetInterceptMouseClick = "SetInterceptMouseClick";
inline constexpr std::string_view kSlotSetInterceptMouseClickAllowClickOnChildren =
    "SetInterceptMouseClickAllowClickOnChildren";
inline constexpr std::string_view kSlotSetNotInterceptMouseClickAllowClickOnChildren =
    "SetNotInterceptMouseClickAllowClickOnChildren";
inline constexpr std::string_view kSlotSetUnderlined = "SetUnderlined";
inline constexpr std::string_view kSlotActivateComponentFX = "ActivateComponentFX";
inline constexpr std::string_view kSlotTooltipDisplayOnlyParamName = "TooltipDisplayOnlyParamName";
inline constexpr std::array<std::string_view, 37> kStandardSlotNames = {
    kSlotSetImage,
    kSlotSetBackgroundImage,
    kSlotSetBackgroundImageHover,
    kSlotSetBackgroundAndHoverImages,
    kSlotUpdateOnColorChanged,
    kSlotSetText,
    kSlotSetTextUpperCase,
    kSlotSetTextColor,
    kSlotSetTextDisableColor,
    kSlotSetBackgroundColor,
    kSlotSetForegroundColor,
    kSlotSetBorderColor,
    kSlotDisplayBorder,
    kSlotOpenComponent,
    kSlotCloseComponent,
    kSlotOpenComponentVoid,
    kSlotCloseComponentVoid,
    kSlotOpenOrCloseVoid,
    kSlotOpenOrClose,
    kSlotCloseOrOpen,
    kSlotSetHeight,
    kSlotSetWidth,
    kSlotSimulateMouseDown,
    kSlotSimulateMouseUp,
    kSlotSimulateMouseClick,
    kSlotSimulateMouseHover,
    kSlotSetEnabled,
    kSlotSetDisabled,
    kSlotSetEnabledVoid,
    kSlotSetDisabledVoid,
    kSlotSetAlpha,
    kSlotSetInterceptMouseClick,
    kSlotSetInterceptMouseClickAllowClickOnChildren,
    kSlotSetNotInterceptMouseClickAllowClickOnChildren,
    kSlotSetUnderlined,
    kSlotActivateComponentFX,
    kSlotTooltipDisplayOnlyParamName};

// ---- Signals of a view bound to parameters ---------------------------------
inline constexpr std::string_view kSignalParameterValueChanged = "ParameterValueChanged";
inline constexpr std::string_view kSignalParameterValueChangedWithParamId =
    "ParameterValueChangedWithParamId";
inline constexpr std::string_view kSignalDiscreteParameterValueChanged = "DiscreteParameterValueChanged";
inline constexpr std::array<std::string_view, 3> kViewBindingSignalNames = {
    kSignalParameterValueChanged, kSignalParameterValueChangedWithParamId,
    kSignalDiscreteParameterValueChanged};

// ---- Slots of a view bound to parameters -----------------------------------
inline constexpr std::string_view kSlotSwitchParam = "SwitchParam";
inline constexpr std::string_view kSlotParameterNotifyAll = "Parameter_NotifyAll";
inline constexpr std::string_view kSlotParameterNotifyFirst = "Parameter_NotifyFirst";
inline constexpr std::string_view kSlotParameterNotifyIdx = "Parameter_NotifyIdx";
inline constexpr std::string_view kSlotResetParam = "ResetParam";
inline constexpr std::string_view kSlotSetParamValue = "SetParamValue";
inline constexpr std::string_view kSlotSetParamIdForIndex = "SetParamIdForIndex";
inline constexpr std::array<std::string_view, 7> kViewBindingSlotNames = {
    kSlotSwitchParam, kSlotParameterNotifyAll, kSlotParameterNotifyFirst, kSlotParameterNotifyIdx,
    kSlotResetParam,  kSlotSetParamValue,      kSlotSetParamIdForIndex};

// ---- Mouse groups ----------------------------------------------------------
inline constexpr std::string_view kSignalMouseEnterVoid = "MouseEnterVoid";
inline constexpr std::string_view kSignalMouseExitVoid = "MouseExitVoid";
inline constexpr std::string_view kSignalMouseIsOverGroup = "MouseIsOverGroup";
inline constexpr std::array<std::string_view, 3> kMouseGroupSignalNames = {
    kSignalMouseEnterVoid, kSignalMouseExitVoid, kSignalMouseIsOverGroup};

inline constexpr std::string_view kSlotDisableMouseEvents = "DisableMouseEvents";
// ---- Drop groups -----------------------------------------------------------
inline constexpr std::string_view kSignalItemDragEnterVoid = "ItemDragEnterVoid";
inline constexpr std::string_view kSignalItemDragExitVoid = "ItemDragExitVoid";
inline constexpr std::string_view kSignalItemDragIsOverGroup = "ItemDragIsOverGroup";
inline constexpr std::array<std::string_view, 3> kDropGroupSignalNames = {
    kSignalItemDragEnterVoid, kSignalItemDragExitVoid, kSignalItemDragIsOverGroup};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
