#pragma once

#include "wrapperlib/src/Params/ParamInterface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

class ParameterNotifier;

/// When SetValue calls the listeners.
enum class NotifyMode : int
{
    Never = 0,
    Always = 1,
    IfChanged = 2,
};

/// The state shared by host-visible and internal parameter objects: value,
/// texts, id and the link to the instance's notifier. Message thread only.
class BaseParameter : public ParamInterface
{
public:
    using ValueStrings = std::vector<std::string>;

    /// valueStrings is the descriptor's item list (not owned); null means none.
    BaseParameter(ParamId id, const std::string& title, bool isDiscrete, const ValueStrings* valueStrings,
                  const std::string& units, float defaultValue, ParameterNotifier* notifier);
    BaseParameter(const BaseParameter& other) = default;
    ~BaseParameter() override = default;

    const ParamValue& GetValue() const override { return mValue; }
    const std::string& GetTitle() const override { return mTitle; }
    ParamId GetId() const override { return mId; }
    float GetDefaultValue() const override { return mDefaultValue; }
    bool IsDiscrete() const override { return mIsDiscrete != 0; }
    size_t GetNbValueStrings() const override { return mValueStrings->size(); }

    virtual void SetTitle(const std::string& title);
    virtual void SetDefaultValue(float value);
    virtual void NotifyListeners(const ParamValue& value, int origin);

    const std::string& GetUnits() const { return mUnits; }
    void SetUnits(const std::string& units) { mUnits = units; }
    const ValueStrings& GetValueStrings() const { return *mValueStrings; }
    bool HasChangedSinceNotify() const { return mChangedSinceNotify != 0; }
    /// The change mark moves with a value carried from one bank of slots to the other.
    void SetChangedSinceNotify(bool changed) { mChangedSinceNotify = changed ? 1 : 0; }

    /// The single entry for storing a value. The value is moved in (the
    /// caller's value is left as float 0). A float that is not a number is
    /// refused: it is logged and false is returned, nothing changes.
    bool SetValue(ParamValue&& value, int origin, NotifyMode mode);

protected:
    /// Called by SetValue after the value is stored.
    virtual void OnValueChanged(const ParamValue& value, int origin) = 0;

    ParamValue mValue;
    std::string mTitle;
    std::string mUnits;
    const ValueStrings* mValueStrings;
    ParameterNotifier* mNotifier;
    ParamId mId;
    float mDefaultValue;
    int32_t mReserved;
    uint8_t mIsDiscrete;
    uint8_t mChangedSinceNotify;
};

} // namespace Quenmar::WrapperLib
