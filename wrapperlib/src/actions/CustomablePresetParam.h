#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <memory>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The "customablepresetparam" element: a discrete preset parameter of N
/// values whose first N - 1 values each apply a stored set of values to the
/// affected parameters and whose last value stands for the user's own
/// ("custom") values. Editing an affected parameter by hand moves the preset
/// parameter to its last value; selecting the last value brings the
/// remembered custom values back. A lock parameter (on from 0.5) freezes the
/// affected parameters against preset-parameter changes. Message thread only.
class CustomablePresetParam : public IParamAction
{
public:
    struct Settings
    {
        ParamId mPresetParamId = kInvalidParamId;
        std::vector<ParamId> mAffectedIds;
        std::vector<std::vector<float>> mStoredSets;
        bool mNoRecall = false;
        ParamId mLockParamId = kInvalidParamId;
        bool mClearRecallOnPresetLoading = false;
    };

    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<CustomablePresetParam> Create(const ActionNode& node,
                                                         const ParamIdResolver& resolver,
                                                         IParamManager* manager, ActionRegistry& registry);

    CustomablePresetParam(Settings settings, IParamManager* manager);
    ~CustomablePresetParam() override;

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    const std::vector<float>& GetRecallValues() const { return mRecallValues; }
    bool IsLocked() const { return mLocked; }

private:
    size_t PresetIndex() const;
    void RefreshRecallValues();

    Settings mSettings;
    IParamManager* mManager;
    size_t mValueCount = 0;
    std::vector<float> mRecallValues;
    bool mLocked = false;
    bool mApplying = false;
};

} // namespace Quenmar::WrapperLib
