#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// One member of a linked group.
struct LinkedParam
{
    ParamId mParamId = kInvalidParamId;
    /// Moves opposite to the non-reversed members.
    bool mReverse = false;
    /// May drive the group in one-way mode.
    bool mMaster = false;
};

/// The "param_linked" element: when one member of the group changes, every
/// other member takes the same normalized value, or its complement where the
/// two lie on opposite sides of the link. An optional link parameter switches
/// the coupling (uncoupled until its first change); in one-way mode only
/// masters drive the group. For a reversed member of a slot other than 0 the
/// first master becomes the member's companion in its descriptor (the engine
/// then receives 1 - value of that master instead). Message thread only;
/// the id being propagated guards against the echoes of its own writes.
class ParamLinked : public IParamAction
{
public:
    /// Reads the element; none when it is marked "corvane". Throws CException on bad input.
    static std::unique_ptr<ParamLinked> Create(const ActionNode& node, const std::string& tag,
                                               const ParamIdResolver& resolver, IParamManager* manager,
                                               ActionRegistry& registry);

    ParamLinked(ParamId linkParamId, std::vector<LinkedParam> params, IParamManager* manager,
                bool unidirectional);

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    const std::vector<LinkedParam>& GetParams() const { return mParams; }
    bool IsLinked() const { return mIsLinked; }

private:
    const LinkedParam* FindMember(ParamId id) const;

    ParamId mLinkParamId;
    std::vector<LinkedParam> mParams;
    IParamManager* mParamManager;
    bool mIsLinked = false;
    ParamId mPropagatingParamId = 0;
    bool mUnidirectional;
};

} // namespace Quenmar::WrapperLib
