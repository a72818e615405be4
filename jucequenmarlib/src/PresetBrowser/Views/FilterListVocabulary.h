#pragma once

#include <array>

// The GUI description's words for the browser's filter lists: the
// attributes the lists read, the keywords of "not-matching", and the
// signals and slots a list makes when the builder asks for them by name.
namespace Quenmar::JuceQuenmarLib::FilterListVocabulary
{

inline constexpr const char* kElemByRow = "elem-by-row";
inline constexpr const char* kPadding = "padding";
inline constexpr const char* kTextColorActive = "text-color-active";
inline constexpr const char* kBorderColorActive = "border-color-active";
inline constexpr const char* kNotMatching = "not-matching";
inline constexpr const char* kItemActiveColor = "item-active-color";
inline constexpr const char* kItemBgColor = "item-bg-color";
inline constexpr const char* kItemHoverColor = "item-hover-color";
inline constexpr const char* kItemDisableColor = "item-disable-color";
inline constexpr const char* kItemHeight = "item-h";
inline constexpr const char* kTitleTextColor = "title-text-color";
inline constexpr const char* kImagePath = "image-path";
inline constexpr const char* kCloseOnClick = "close-on-click";
inline constexpr const char* kMaxRows = "max-rows";
inline constexpr const char* kBottomPadding = "bottom-padding";
inline constexpr const char* kTextColorHover = "text-color-hover";
inline constexpr const char* kLastElement = "last-element";
inline constexpr const char* kLastElementName = "last-element-name";
inline constexpr const char* kNbCharBeforeEllipsize = "nb-char-before-ellipsize";
inline constexpr const char* kSeparator = "separator";
inline constexpr const char* kSeparatorColor = "separator-color";
inline constexpr const char* kItemBgDisableColor = "item-bg-disable-color";
inline constexpr const char* kItemBorderDisableColor = "item-border-disable-color";
inline constexpr const char* kImageType = "image-type";
inline constexpr const char* kMultipleSelectionUsingCommand = "multiple-selection-using-command";
inline constexpr const char* kPreviewPanel = "preview-panel";
inline constexpr const char* kElementResize = "element-resize";
inline constexpr const char* kCross = "cross";
inline constexpr const char* kItemRoundedCornersSize = "item-rounded-corners-size";
inline constexpr const char* kItemBorderThickness = "item-border-thickness";
inline constexpr const char* kBorderHoverColor = "border-hover-color";
inline constexpr const char* kHoverActiveColor = "hover-active-color";
inline constexpr const char* kTitleTextSelectedColor = "title-text-selected-color";
inline constexpr const char* kItemBgImgOn = "item-bg-img-on";
inline constexpr const char* kItemBgImgOff = "item-bg-img-off";
inline constexpr const char* kItemBgImgOnHover = "item-bg-img-on-hover";
inline constexpr const char* kItemBgImgOffHover = "item-bg-img-off-hover";
inline constexpr const char* kItemBgImgDisable = "item-bg-img-disable";
inline constexpr const char* kDefaultSelected = "default-selected";
inline constexpr const char* kDynamicWidth = "dynamic-width";
inline constexpr const char* kDisplayTitleOutOfElement = "display-title-out-of-element";
inline constexpr const char* kTitleBounds = "title-bounds";
inline constexpr const char* kTitleFontsizeRatio = "title-fontsize-ratio";
inline constexpr const char* kTitleJustification = "title-justification";
inline constexpr const char* kElementBounds = "element-bounds";
inline constexpr const char* kHighlightAlpha = "highlight-alpha";
inline constexpr const char* kIsTitleButton = "is-title-button";
inline constexpr const char* kAdaptToChildrenWidth = "adapt-to-children-width";

/// Every attribute of a filter list, as the description may give them.
inline constexpr std::array<const char*, 46> kAttributes = {"elem-by-row",
                                                            "max-rows",
                                                            "padding",
                                                            "bottom-padding",
                                                            "text-color-hover",
                                                            "text-color-active",
                                                            "border-color-active",
                                                            "not-matching",
                                                            "item-active-color",
                                                            "item-bg-color",
                                                            "item-hover-color",
                                                            "item-disable-color",
                                                            "item-bg-disable-color",
                                                            "item-border-disable-color",
                                                            "item-h",
                                                            "multiple-selection",
                                                            "multiple-selection-using-command",
                                                            "enable-icon",
                                                            "nb-char-before-ellipsize",
                                                            "item-bg-img-on",
                                                            "item-bg-img-off",
                                                            "item-bg-img-on-hover",
                                                            "item-bg-img-off-hover",
                                                            "item-bg-img-disable",
                                                            "title-text-color",
                                                            "title-text-selected-color",
                                                            "default-selected",
                                                            "last-element",
                                                            "last-element-name",
                                                            "dynamic-width",
                                                            "display-title-out-of-element",
                                                            "title-bounds",
                                                            "title-fontsize-ratio",
                                                            "title-justification",
                                                            "element-resize",
                                                            "element-bounds",
                                                            "image-path",
                                                            "image-type",
                                                            "separator",
                                                            "separator-color",
                                                            "cross",
                                                            "highlight-alpha",
                                                            "preview-panel",
                                                            "close-on-click",
                                                            "is-title-button",
                                                            "adapt-to-children-width"};

// The editable list's own attributes: the add item's width while the user types, and the text's colour.
inline constexpr const char* kEditWidth = "edit-width";
inline constexpr const char* kEditTextColor = "edit-text-color";

// The image lists' own attributes (integers).
inline constexpr const char* kImageHorizontalPadding = "image-horizontal-padding";
inline constexpr const char* kImageTopPadding = "image-top-padding";
inline constexpr const char* kImageCorner = "image-corner";

/// The values of "not-matching": how names that find no preset are shown.
inline constexpr const char* kNotMatchingShow = "show";
inline constexpr const char* kNotMatchingObscure = "obscure";
inline constexpr const char* kNotMatchingHide = "hide";

// Signals a list makes on request.
inline constexpr const char* kAddOrRemoveNamesSignal = "AddOrRemoveNames";
inline constexpr const char* kSelectedNamesSignal = "SelectedNames";
inline constexpr const char* kElementClickedSignal = "ElementClicked";
inline constexpr const char* kElementClickedStringSignal = "ElementClickedString";
inline constexpr const char* kLastAdditionalElementClickedSignal = "LastAdditionalElementClicked";
inline constexpr const char* kUpdateListenersColorSignal = "UpdateListenersColor";
inline constexpr const char* kIsEmptySignal = "IsEmpty";
inline constexpr const char* kReorganizedSignal = "Reorganized";
inline constexpr const char* kComponentChangedSignal = "ComponentChanged";
inline constexpr const char* kDisablePreviousSignal = "DisablePrevious";
inline constexpr const char* kDisableNextSignal = "DisableNext";
inline constexpr const char* kHideSeeAllSignal = "HideSeeAll";

// Slots a list makes on request.
inline constexpr const char* kFillWithNamesSlot = "FillWithNames";
inline constexpr const char* kSelectedNamesSlot = "SelectedNames";
inline constexpr const char* kClearSelectionSlot = "ClearSelection";
inline constexpr const char* kClearSelectionAndRefilterSlot = "ClearSelectionAndRefilter";
inline constexpr const char* kSetTextColorActiveSlot = "SetTextColorActive";
inline constexpr const char* kScrollPreviousSlot = "ScrollPrevious";
inline constexpr const char* kScrollNextSlot = "ScrollNext";
inline constexpr const char* kShowAllSlot = "ShowAll";
inline constexpr const char* kFocusFirstButtonSlot = "FocusFirstButton";
inline constexpr const char* kGrabKeyboardFocusSlot = "GrabKeyboardFocus";

} // namespace Quenmar::JuceQuenmarLib::FilterListVocabulary
