#pragma once

#include "Preset/PresetData.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
class PresetManager;
}

namespace Quenmar::WrapperLib
{

class IUndoParameters;
struct ParamDescriptor;

/// One recorded change of the undo history. Message thread only.
class UndoableChange
{
public:
    virtual ~UndoableChange() = default;

    /// Puts the change (back) in force; false: not finished, try again later.
    virtual bool Redo() = 0;
    /// Takes the change back; false as for Redo.
    virtual bool Undo() = 0;
    /// Absorbs a later change; the later one is then dropped.
    virtual bool TryMerge(const UndoableChange& later) { return false; }
    /// The change changes nothing.
    virtual bool IsNoOp() const { return false; }

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }

private:
    std::string mName;
};

/// A parameter edit: the value before and after it. Undo and redo replay the
/// value through the controller's edit path with the program's own change
/// source (never recorded again).
class ParameterUndoableChange : public UndoableChange
{
public:
    /// The replay goes through params; the preset manager (when there is one) marks the preset edited.
    ParameterUndoableChange(ParamId id, ParamValue oldValue, ParamValue newValue, IUndoParameters& params,
                            const std::unique_ptr<JuceQuenmarLib::PresetManager>& presetManager);

    bool Redo() override;
    bool Undo() override;
    /// Accepts a later change of the same parameter: takes its new value.
    bool TryMerge(const UndoableChange& later) override;
    bool IsNoOp() const override
    {
        return mNewValue == mOldValue && mNewValue.IsFloat() == mOldValue.IsFloat();
    }

    ParamId GetParamId() const { return mId; }
    const ParamValue& GetOldValue() const { return mOldValue; }
    const ParamValue& GetNewValue() const { return mNewValue; }
    /// "<title> : <old> > <new>" (or "<title> modified" for data); descriptor is the parameter's.
    void UpdateName();
    void UpdateName(const ParamDescriptor& descriptor);

private:
    bool Replay(const ParamValue& value);

    ParamId mId;
    ParamValue mOldValue;
    ParamValue mNewValue;
    IUndoParameters& mParams;
    const std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
};

/// A preset load: the preset in force before it and the one it loaded.
/// Undo and redo load the other preset through the preset browser.
class PresetUndoableChange : public UndoableChange
{
public:
    PresetUndoableChange(JuceQuenmarLib::PresetManager& manager, JuceQuenmarLib::PresetData before,
                         JuceQuenmarLib::PresetData after, bool beforeModified, int part);

    bool Redo() override;
    bool Undo() override;

    const JuceQuenmarLib::PresetData& GetBefore() const { return mBefore; }
    const JuceQuenmarLib::PresetData& GetAfter() const { return mAfter; }

private:
    bool Load(JuceQuenmarLib::PresetData& preset);

    JuceQuenmarLib::PresetManager& mManager;
    JuceQuenmarLib::PresetData mBefore;
    JuceQuenmarLib::PresetData mAfter;
    bool mBeforeModified;
    int mPart;
};

/// A change given as two callables.
class LambdaUndoableChange : public UndoableChange
{
public:
    LambdaUndoableChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name);

    bool Redo() override { return mRedo ? mRedo() : true; }
    bool Undo() override { return mUndo ? mUndo() : true; }

private:
    std::function<bool()> mRedo;
    std::function<bool()> mUndo;
};

/// A group of changes undone and redone as one step.
struct UndoTransaction
{
    std::vector<std::unique_ptr<UndoableChange>> changes;
    /// How many changes are in force, counted in the transaction's undo order.
    int32_t appliedCount = 0;
    std::string name;
    /// true: undone from the last change to the first; false: first to last.
    bool reverseUndoOrder = true;

    /// Offers the change to the existing ones (last first); appends it when
    /// none merges it, drops a merged change that became a no-op.
    void Add(std::unique_ptr<UndoableChange> change);
};

} // namespace Quenmar::WrapperLib
