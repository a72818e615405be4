#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "math/mapping/RangedPotardMapping.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// Where the pointer reappears after an unbounded drag.
enum class DragReleasePos : int
{
    click = 0,
    middle = 1,
    value = 2,
    clipToBounds = 3,
};

/// Which parameters a slider snaps to its mapping's display precision.
enum class SnapToPrecision : int
{
    all = 0,
    none = 1,
    main = 2,
    features = 3,
};

/// Mouse modifier flags as events and modifier lists carry them.
namespace SliderModifiers
{
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
constexpr int kLeft = 16;
constexpr int kRight = 32;
constexpr int kMiddle = 64;
} // namespace SliderModifiers

/// The settings every slider reads from its XML element: how drags, wheel
/// turns, double clicks and releases change the value, the mapping it shows
/// and its tooltip template. Copied whole into every slider.
struct ISliderAttribute
{
    static constexpr float kDefaultSensitivity = 0.004f;
    /// The fine sensitivity is this fraction of the coarse one unless given.
    static constexpr float kFineSensitivityFactor = 0.0625f;

    ISliderAttribute() = default;
    virtual ~ISliderAttribute() = default;
    ISliderAttribute(const ISliderAttribute&) = default;
    ISliderAttribute& operator=(const ISliderAttribute&) = default;

    /// Fills the record from a slider's element (each attribute looked up on
    /// the element, then on its predefined style). Throws CException on a
    /// malformed attribute; the record may then be partly filled.
    void ReadFromXml(const rapidxml::xml_node<>& element, const DeclarativeUI::SShared& shared);

    static DragReleasePos ParseDragReleasePos(const std::string& text, const std::string& tagName);
    static SnapToPrecision ParseSnapToPrecision(const std::string& text);

    int mHorizontal = 0;
    MappingTools::RangedPotardMapping mMapping;
    int mMappingPrecision = -1;
    int mMappingPrecisionFineTune = -1;
    int mAutomaticResetMs = -1;
    int mDiscreteValueOffset = 0;
    bool mHoverAnimation = false;
    bool mHasOwnMapping = false;
    bool mFineTune = true;
    float mSensitivity = kDefaultSensitivity;
    float mFineSensitivity = kDefaultSensitivity * kFineSensitivityFactor;
    bool mDiscreteAutoSensitivity = true;
    bool mFollowMouse = false;
    bool mReverse = false;
    bool mValueWrap = false;
    bool mUseWheel = false;
    int mWheelNbItemsOffset = 1;
    bool mDiscreteWheel = false;
    float mDiscreteWheelStepMapped = 0.1f;
    bool mUnboundedDrag = true;
    bool mMoveInParent = false;
    bool mSliderTooltip = true;
    std::optional<float> mCustomResetValue;
    std::string mTooltipText;
    DragReleasePos mDragReleasePos = DragReleasePos::click;
    SnapToPrecision mSnapToPrecision = SnapToPrecision::all;
};

/// A modifier list ("shift+ctrl", "any+alt"...) as a set of modifier flags.
/// An unknown word throws CException "unknown mouse modifier '<word>'".
int ParseMouseModifiers(const std::string& text);

/// The modifier set of an attribute (element, then style); the default when
/// the attribute is absent or empty.
int GetMouseModifiersAttribute(const std::string& name, const rapidxml::xml_node<>& element,
                               const rapidxml::xml_node<>* style, int defaultSet,
                               const DeclarativeUI::SShared& shared);

} // namespace Quenmar::JuceQuenmarLib
