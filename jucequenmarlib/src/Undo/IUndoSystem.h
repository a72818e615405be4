#pragma once

#include <functional>
#include <set>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The undo history of one plug-in instance as widgets, shortcuts, actions and
/// the controller keyboard's lights see it: recorded changes grouped into
/// named transactions, and moves through them. Message thread only.
class IUndoSystem
{
public:
    /// Told after every change of the history (recorded change, undo or redo
    /// completed, clear, empty transactions removed).
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void UndoSystemChanged() = 0;
    };

    virtual ~IUndoSystem() = default;

    /// Records a change made of two callables (neither runs now).
    virtual void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo,
                                 const std::string& name) = 0;
    virtual bool IsEnabled() const = 0;
    /// No notification.
    virtual void SetEnabled(bool enabled) = 0;
    virtual int GetCurrentIndex() const = 0;
    virtual int GetNumTransactions() const = 0;
    /// 0 is "Initial State"; i names transaction i - 1.
    virtual std::string GetTransactionName(int index) const = 0;
    virtual void Undo() = 0;
    virtual bool CanUndo() const = 0;
    virtual void Redo() = 0;
    virtual bool CanRedo() const = 0;
    virtual bool IsPerformingUndoRedo() const = 0;
    virtual void Clear() = 0;
    /// Moves to the index (0 .. number of transactions); ignored while performing.
    virtual void GoTo(int index) = 0;
    virtual void BeginTransaction(const std::string& name, bool reverseUndoOrder) = 0;
    virtual void EndTransaction(bool allowMerge) = 0;
    /// Names the transaction that the next change (within 120 ms) starts.
    virtual void SetNextTransactionName(const std::string& name) = 0;
    /// The following changes join the last transaction.
    virtual void ResumeTransaction() = 0;
    virtual void MarkChangeTime() = 0;
    virtual bool IsTransactionOpen() const = 0;
    virtual bool HasPendingTransactionName() const = 0;
    /// A change recorded now would be kept and would start a transaction.
    virtual bool WillStartNewTransaction() const = 0;
    virtual void SetTransactionUndoOrder(bool reverse) = 0;

    void AddListener(Listener* listener) { mListeners.insert(listener); }
    void RemoveListener(Listener* listener) { mListeners.erase(listener); }
    const std::set<Listener*>& GetListeners() const { return mListeners; }

protected:
    void NotifyListeners()
    {
        // A listener may remove itself while it is told.
        const std::set<Listener*> listeners = mListeners;
        for (Listener* listener : listeners)
            if (mListeners.count(listener) != 0)
                listener->UndoSystemChanged();
    }

private:
    std::set<Listener*> mListeners;
};

} // namespace Quenmar::JuceQuenmarLib
