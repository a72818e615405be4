#pragma once

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

#include "math/ExpressionConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// One shadow: colour, blur radius and offset in unscaled GUI units (scaled
/// when drawn, so a change of GUI scale needs no re-reading), cast outside
/// the shape or, for an inner shadow, inside it.
struct ShadowSettings
{
    bool mEnabled = true;
    juce::Colour mColour{0xFF000000};
    float mRadius = 0.0f;
    std::int32_t mOffsetX = 0;
    std::int32_t mOffsetY = 0;
    bool mInner = false;

    /// Reads prefix + "shadow" (bool; absent: disabled), "shadow-color",
    /// "shadow-radius" (expression) and "shadow-offset" ("x,y", each an
    /// expression truncated toward zero) from the node, then its style node.
    /// Absent colour, radius and offset stay as they are. A malformed offset
    /// throws CException "[ShadowEffect] wrong offset declaration, ...".
    /// Sets the offset from its text "x,y": each part an expression over the
    /// given constants, truncated toward zero; anything but two parts throws
    /// CException "[ShadowEffect] wrong offset declaration, ...".
    static void ParseOffset(ShadowSettings& settings, const std::string& text,
                            const ExpressionHashConstants& constants);
    static void ReadAttributes(ShadowSettings& settings, const rapidxml::xml_node<>* node,
                               const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                               const std::string& prefix);
    static void ReadDropAttributes(ShadowSettings& settings, const rapidxml::xml_node<>* node,
                                   const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                                   const std::string& prefix);
    static void ReadInnerAttributes(ShadowSettings& settings, const rapidxml::xml_node<>* node,
                                    const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                                    const std::string& prefix);

    /// The blurred shadow of any path: a single-channel mask blurred as
    /// juce::DropShadow does, drawn in the colour. An outer shadow never
    /// covers the shape; an inner one stays inside it. Nothing when disabled,
    /// transparent, the scaled radius is below 1 or the path is empty.
    static void DrawForPath(const ShadowSettings& settings, juce::Graphics& g, const juce::Path& path,
                            float scale);

    /// Gradient approximations for rectangles and rounded rectangles: no
    /// mask is rendered or blurred. The same conditions as DrawForPath, and
    /// nothing for a rectangle without area.
    static void DrawForRectangle(const ShadowSettings& settings, juce::Graphics& g, float x, float y,
                                 float width, float height, float scale);
    static void DrawForRoundedRectangle(const ShadowSettings& settings, juce::Graphics& g, float x, float y,
                                        float width, float height, float cornerSize, float scale);
};

} // namespace Quenmar::JuceQuenmarLib
