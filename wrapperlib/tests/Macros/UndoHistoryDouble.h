#pragma once

// An undo history of the mapping tests: it keeps the changes' lambdas and
// replays them, flagged as an undo or redo while it does.

#include "Undo/IUndoSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::MacrosTest
{

/// An undo history of lambdas only.
class LambdaHistory : public JuceQuenmarLib::IUndoSystem
{
public:
    struct Change
    {
        std::function<bool()> mRedo;
        std::function<bool()> mUndo;
        std::string mName;
    };
    void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo,
                         const std::string& name) override
    {
        mChanges.resize(mIndex);
        mChanges.push_back({std::move(redo), std::move(undo), name});
        ++mIndex;
    }
    void Undo() override
    {
        mPerforming = true;
        mChanges[--mIndex].mUndo();
        mPerforming = false;
    }
    void Redo() override
    {
        mPerforming = true;
        mChanges[mIndex++].mRedo();
        mPerforming = false;
    }
    bool CanUndo() const override { return mIndex > 0; }
    bool CanRedo() const override { return mIndex < mChanges.size(); }
    bool IsPerformingUndoRedo() const override { return mPerforming; }
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    int GetCurrentIndex() const override { return static_cast<int>(mIndex); }
    int GetNumTransactions() const override { return static_cast<int>(mChanges.size()); }
    std::string GetTransactionName(int index) const override { return mChanges[index - 1].mName; }
    void Clear() override { mChanges.clear(); }
    void GoTo(int) override {}
    void BeginTransaction(const std::string&, bool) override {}
    void EndTransaction(bool) override {}
    void SetNextTransactionName(const std::string&) override {}
    void ResumeTransaction() override {}
    void MarkChangeTime() override {}
    bool IsTransactionOpen() const override { return false; }
    bool HasPendingTransactionName() const override { return false; }
    bool WillStartNewTransaction() const override { return true; }
    void SetTransactionUndoOrder(bool) override {}

    std::vector<Change> mChanges;
    size_t mIndex = 0;
    bool mPerforming = false;
};

} // namespace Quenmar::WrapperLib::MacrosTest
