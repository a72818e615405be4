#pragma once

// The destinations of the mapping configuration: which parameter a mapping
// control drives by default, with its texts, its response envelope, the
// conditions that redirect it to another parameter and its control on each
// hardware controller; and, per catalogue instrument, the links, display
// texts and bipolar parameters read with them. Read once while the plug-in
// initializes, read-only afterwards.

#include "wrapperlib/src/Params/ParamId.h"

#include "xml/xml_tools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

class IParamManager;

/// The envelope texts of a destination, as written; interpreted when a
/// default mapping is created.
struct MappingEnvelope
{
    /// More steps than this (32 points) cannot be stored in a mapping entry.
    static constexpr size_t kMaxSteps = 31;
    std::string mMin;
    std::string mMax;
    std::string mYMin;
    std::string mXMid;
    std::string mYMid;
    std::string mYMax;
    std::vector<std::string> mSteps;
};

/// One way to redirect a destination; -1 marks a test as unset.
struct MappingCondition
{
    std::string mIfParam;
    float mValue = -1.0f;
    float mGreaterThan = -1.0f;
    float mLessThan = -1.0f;
    float mDiscreteValue = -1.0f;
    float mNotDiscreteValue = -1.0f;
    bool mSampleActive = false;
    std::string mParam;
    std::string mDisplayName;
    std::string mAndIfParam;
    float mAndDiscreteValue = -1.0f;
    float mAndNotDiscreteValue = -1.0f;
    float mAndValue = -1.0f;
    float mAndNotValue = -1.0f;
    float mAndGreaterThan = -1.0f;
    float mAndLessThan = -1.0f;
    std::string mAnd2IfParam;
    float mAnd2Value = -1.0f;
    float mAnd2NotValue = -1.0f;
    float mAnd2DiscreteValue = -1.0f;
    float mAnd2NotDiscreteValue = -1.0f;
    std::string mElseParam;
    std::string mElseDisplayName;
    MappingEnvelope mEnvelope;
};

/// The control of a destination on one hardware controller.
struct LayoutParam
{
    std::string mControllerName;
    std::string mParam;
};

/// A destination: the parameter a mapping control drives by default.
struct DefaultParam
{
    std::string mName;
    std::string mDisplayName;
    std::string mDisplayParamName;
    bool mSelectable = true;
    MappingEnvelope mEnvelope;
    std::vector<MappingCondition> mConditions;
    std::vector<LayoutParam> mLayouts;

    /// Discrete destinations step through values; continuous ones sweep.
    bool IsDiscrete() const { return !mEnvelope.mSteps.empty(); }
};

struct ParamLink
{
    std::string mName;
    std::string mLinkedParam;
    float mLinkedValue = 1.0f;
    float mLinkedIfValue = -1.0f;
    std::string mLinkedParam2;
    float mLinkedValue2 = 1.0f;
    float mLinkedIfValue2 = -1.0f;
};

struct ParamDisplayName
{
    std::string mName;
    std::string mDisplayParamName;
};

struct ParamDisplay
{
    std::string mParam;
    std::string mDisplayName;
    std::string mCondParam;
    int mCondDiscreteValue = 0;
};

/// The parameter a destination drives now, with the envelope that goes with it.
struct ResolvedMapping
{
    std::string mParamName;
    MappingEnvelope mEnvelope;
};

/// A default macro of an instrument.
struct DefaultMappingMacro
{
    std::vector<DefaultParam> mDestinations;
    std::string mName;
    std::string mDisplayParamName;
};

/// Display and linking data of one catalogue instrument.
class ParamMappingInstrumentData
{
public:
    using Node = xml_tools::Node;

    /// Replaces the destinations with the element's "dest" children and the
    /// four lists with its "link", "names", "display", "bipolar" and "for"
    /// children plus what the destinations add. True when a destination was read.
    /// Malformed content throws CException.
    static bool LoadDefaultParams(const Node* element, std::vector<DefaultParam>& destinations,
                                  ParamMappingInstrumentData& data);
    /// Reads the envelope attributes of one element, appending steps.
    static void ReadEnvelopeAttributes(const Node* element, MappingEnvelope& envelope);
    /// Reads the condition attributes of one element; index and secondIndex
    /// replace "IDX" and "IDX2" (-1 outside a loop). False when the element
    /// holds no condition.
    static bool ParseCondition(const Node* element, MappingCondition& condition, int index, int secondIndex);

    /// Entries of the tables indexed by catalogue id (entry 0, no instrument, unused).
    static constexpr size_t kInstrumentIds = 105;
    /// Catalogue id 1..104 named by an "instrument" element's "name"; 0 when
    /// unknown (logged). A missing name throws CException.
    static int ResolveInstrumentName(const Node* element);
    /// The "instrument" children of a mapped parameter's element: each one's
    /// destinations into pages (resized to one per catalogue id), its rules into
    /// rules, its own default macros into macros. False when one cannot be read
    /// (logged).
    static bool ReadInstrumentSections(const Node* param, std::vector<std::vector<DefaultParam>>& pages,
                                       std::vector<std::vector<DefaultMappingMacro>>& macros,
                                       std::vector<ParamMappingInstrumentData>& rules);
    /// Replaces the default macros of an instrument with the "macro" children of
    /// a "defaultmappingmacro" element (an absent element only clears them).
    static bool ReadDefaultMacros(const Node* element, std::vector<std::vector<DefaultMappingMacro>>& macros,
                                  std::vector<ParamMappingInstrumentData>& rules, int instrument);

    std::vector<ParamLink> mLinks;
    std::vector<ParamDisplayName> mNames;
    std::vector<ParamDisplay> mDisplays;
    std::vector<std::string> mBipolar;
};

/// Chooses the parameter a destination drives now from the current values of
/// the parameters its conditions test (instrument's names, ids of slot).
ResolvedMapping ResolveDefaultParam(const DefaultParam& destination, uint32_t instrument, uint32_t slot,
                                    const IParamManager& parameters);

} // namespace Quenmar::WrapperLib
