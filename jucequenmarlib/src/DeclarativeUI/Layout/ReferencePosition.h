#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SmartComponent;
class SShared;
} // namespace DeclarativeUI

/// The placement of a floating component (a top-level panel, a combo box's
/// pop-up) relative to a reference component found by name anywhere in the
/// GUI: centred or aligned inside or outside one of its sides, with a
/// padding, or free at a position given in XML. Kept as fractions of the
/// parent's size, so the placement follows the parent. Failures are
/// CExceptions. Message thread only.
class ReferencePosition
{
public:
    using Node = rapidxml::xml_node<>;

    /// No alignment: free placement (and, when computed, centred on both axes).
    static constexpr std::int32_t kNoAlignment = 128;
    static constexpr float kUnset = -1.0f;
    // Vertical items (bits 0-2) and horizontal items (bits 3-5).
    static constexpr std::int32_t kCentred = 0;
    static constexpr std::int32_t kTopOutside = 1;
    static constexpr std::int32_t kTopInside = 2;
    static constexpr std::int32_t kBottomOutside = 3;
    static constexpr std::int32_t kBottomInside = 4;
    static constexpr std::int32_t kLeftOutside = 8;
    static constexpr std::int32_t kLeftInside = 16;
    static constexpr std::int32_t kRightInside = 24;
    static constexpr std::int32_t kRightOutside = 32;
    static constexpr std::int32_t kVerticalMask = 7;
    static constexpr std::int32_t kHorizontalMask = 56;

    virtual ~ReferencePosition() = default;

    /// Reads the "rf-" attributes (or their older names, each use warned) from
    /// the element, then its predefined style.
    void ReadReferenceAttributes(const Node* element, const Node* style, const std::string& ownerName,
                                 const DeclarativeUI::SShared& shared);
    /// Finds every name of mReferenceNames in the root's subtree; the last
    /// becomes the reference. A missing name throws.
    void ResolveReferences(DeclarativeUI::SmartComponent& root);
    /// Checks the placement once and turns mX, mY into fractions of the parent.
    void InitRefPosition(DeclarativeUI::SmartComponent& component);
    /// mX, mY in pixels of the parent from the alignment, clamped into it.
    void ComputePositionFromAlignment(DeclarativeUI::SmartComponent& component);
    /// The per-layout step of an owner: recompute (unless explicit) and,
    /// when asked, move the component keeping its size. Nothing without a
    /// reference or a parent.
    void ApplyOnLayout(DeclarativeUI::SmartComponent& component);

    static std::int32_t ParseAlignment(const std::string& text);
    static std::int32_t ParseAlignmentItem(char side, char second);

    bool mChangeComponentPosition = true;
    std::unordered_map<std::string, DeclarativeUI::SmartComponent*> mReferences;
    std::string mReferenceName;
    std::int32_t mAlignment = kNoAlignment;
    std::int32_t mPaddingX = 0;
    std::int32_t mPaddingY = 0;
    float mX = kUnset;
    float mY = kUnset;
    std::vector<std::string> mReferenceNames;
    bool mExplicitPosition = false;

private:
    DeclarativeUI::SmartComponent* FindReference() const;
};

/// The base of every owner placed by a reference position.
class ReferencePositionHandler
{
public:
    virtual ~ReferencePositionHandler() = default;

    ReferencePosition mReferencePosition;
};

} // namespace Quenmar::JuceQuenmarLib
