#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib
{

/// A bit pattern of a "param_splitter" case, highest bit first: "0" and "1"
/// require a bit, "?" ignores it, any other character names a variable whose
/// bits must be contiguous.
struct BitPattern
{
    uint32_t mValueBits = 0;
    uint32_t mMaskBits = 0;
    /// Variable character -> bit range [low, high).
    std::map<char, std::pair<int, int>> mVariables;
};

/// One "case" of a splitter.
struct SplitCase
{
    ParamId mTargetId = kInvalidParamId;
    std::string mExpression;
    BitPattern mPattern;
    bool mMerge = false;
};

/// The "param_splitter" element: reads a discrete source parameter's value
/// index as a bit field; the first case whose pattern matches sets its target
/// from the pattern's variables (or inverts it). A "merge" case also writes
/// its target's index back into its bits of the source. Message thread only;
/// its own writes carry its own origin code and a busy flag stops the
/// write-back loop.
class ParamSplitter : public IParamAction
{
public:
    static constexpr size_t kMaxPatternLength = 32;

    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<ParamSplitter> Create(const ActionNode& node, const ParamIdResolver& resolver,
                                                 IParamManager* manager, ActionRegistry& registry);
    /// Throws CException for a pattern that is too long or not contiguous.
    static BitPattern ParseBitPattern(const std::string& text);

    ParamSplitter(ParamId source, std::vector<SplitCase> cases, IParamManager* manager);

    /// The target and value the first matching case gives for a source value;
    /// an expression error throws CException.
    std::optional<std::pair<ParamId, float>> ComputeTarget(float sourceValue) const;

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    const std::vector<SplitCase>& GetCases() const { return mCases; }
    int GetOrigin() const { return mOrigin; }

private:
    size_t ValueCount(ParamId id) const;

    ParamId mSourceId;
    std::vector<SplitCase> mCases;
    IParamManager* mManager;
    bool mBusy = false;
    int mOrigin;
};

} // namespace Quenmar::WrapperLib
