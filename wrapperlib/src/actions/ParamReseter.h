#pragma once

#include "Preset/IPresetManager.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

struct ParamDescriptor;

struct FloatReset
{
    ParamId mParamId;
    float mValue;
};

struct DataReset
{
    ParamId mParamId;
    std::vector<uint8_t> mBytes;
};

/// The resets of one item of the source parameter.
struct ItemResets
{
    std::string mItemName;
    std::vector<FloatReset> mFloatResets;
    std::vector<DataReset> mDataResets;
};

/// The "param_reseter" element: whenever a discrete source parameter changes
/// outside preset loads and state restores, writes the reset values of the
/// source's new item, then those of every item ("all"). A bypass parameter
/// and the undo system's replay can suspend it. Message thread only.
class ParamReseter : public IParamAction
{
public:
    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<ParamReseter> Create(const ActionNode& node, const std::string& tag,
                                                const ParamIdResolver& resolver, IParamManager* manager,
                                                ActionRegistry& registry);

    /// The reset value of a float parameter entry ("defaultvalnorm",
    /// "defaultvalmapped", "default_item", else the descriptor's reset value).
    static float ReadFloatResetValue(const ParamDescriptor& descriptor, const ActionNode& entry,
                                     ActionRegistry& registry);
    /// The reset bytes of a data parameter entry ("datainitval", "datainitype").
    static std::vector<uint8_t> ReadDataResetValue(const ParamDescriptor& descriptor,
                                                   const ActionNode& entry);

    ParamReseter(ParamId source, ParamId bypass, std::vector<ItemResets> items,
                 std::vector<FloatReset> floats, std::vector<DataReset> data, IParamManager* manager);

    void SetBypassOnUndoRedo(bool bypass) { mBypassOnUndoRedo = bypass; }

    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override;

    const std::vector<ItemResets>& GetItemResets() const { return mItemResets; }
    const std::vector<FloatReset>& GetFloatResets() const { return mFloatResets; }
    const std::vector<DataReset>& GetDataResets() const { return mDataResets; }

private:
    void Write(const std::vector<FloatReset>& floats, const std::vector<DataReset>& data, int origin);

    std::vector<FloatReset> mFloatResets;
    std::vector<DataReset> mDataResets;
    ParamId mSrcParamId;
    float mLastSrcValue = -1.0f;
    std::vector<ItemResets> mItemResets;
    IParamManager* mParamManager;
    ParamId mBypassParamId;
    bool mBypassed = false;
    bool mBypassOnUndoRedo = false;
};

/// The "param_reseter_onload" element: whenever a preset is applied, writes
/// one parameter's reset value. Listens to the preset manager only.
class ParamReseterOnLoad : public IParamAction, public JuceQuenmarLib::IPresetManager::IListener
{
public:
    /// Reads the element; throws CException on bad input.
    static std::unique_ptr<ParamReseterOnLoad> Create(const ActionNode& node, const std::string& tag,
                                                      const ParamIdResolver& resolver, IParamManager* manager,
                                                      ActionRegistry& registry);

    ParamReseterOnLoad(ParamId id, IParamManager* manager);
    ~ParamReseterOnLoad() override;

    void ParamChangedNotification(ParamId, const ParamValue&, int) override {}
    void CurrentPresetChanged() override;
    void PresetManagerChanged() override {}

private:
    ParamId mParamId;
    IParamManager* mParamManager;
};

} // namespace Quenmar::WrapperLib
