#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// One child of a dispatcher: the target's slot table (not owned; null for a
/// placeholder that only holds an index position), its name, the slot
/// text it calls (a slot name, bare or with an adapter argument list), and
/// the dispatcher's own signal for it (null until connected, and after a
/// failed connection).
struct DispatchTarget
{
    DeclarativeUI::Slots* mSlots = nullptr;
    std::string mTargetName;
    std::string mSlotSpec;
    std::shared_ptr<void> mSignal;
};

/// A non-visual action that receives calls on slots of its own and forwards
/// them as signals to the slots of its children. Its mode (the transferred
/// slot) fixes the signature of the children's signals and the slots it
/// installs: transfer to one child by index, signal to all children (with
/// "Reemit" of the last value), add the index of a generated slot, combine
/// logic inputs, re-index through an argument list, or drop the arguments.
/// Every dispatcher has "Enable" (int): while it is off nothing is emitted,
/// though received values are still stored. Message thread only.
class SignalDispatcher : public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::Slots,
                         public DeclarativeUI::Signals
{
public:
    /// The integer minimum: a logic output not evaluated yet.
    static constexpr std::int32_t kNotEvaluated = INT32_MIN;
    static constexpr const char* kReemitSlot = "Reemit";
    static constexpr const char* kEnableSlot = "Enable";

    SignalDispatcher(std::string name, std::string mode, std::int32_t generatedSlots,
                     std::vector<std::string> arguments);
    ~SignalDispatcher() override;

    /// Builds a dispatcher from its "signal_dispatcher" element: the mode from
    /// "slot_transfered" (an adapter argument list after it is kept for the
    /// source connection only), "nb-generated-slots", "arguments",
    /// "always-evaluate-and-signal", one "target" child per target (a child
    /// without attributes holds an index position), then the slots, then the
    /// optional source connection from "src" and "signal". Every fault of the
    /// description raises CException.
    static std::unique_ptr<SignalDispatcher>
    Create(const rapidxml::xml_node<>& element, const std::string& title, DeclarativeUI::SShared& registry);

    /// In a re-index mode with at most one child (more fail the set-up
    /// first): a described list must not be empty and each item must be plain
    /// decimal digits or "_". (Built in code, an item is read as atoi reads it.)
    void CheckDescribedReindexArguments() const;

    /// Appends a child; a null table makes a placeholder. Before GenerateSlots only.
    void AddTarget(DeclarativeUI::Slots* slots, std::string targetName, std::string slotSpec);
    /// Checks the mode, connects the children and registers the mode's slots.
    /// Throws CException for an unknown mode, a mode that takes no argument
    /// list given one, too many children, or a child that cannot be connected.
    void GenerateSlots();

    /// Gives every child that names a target a new signal of void(Args...),
    /// registered as "__" + k (k counting those children from 1) and connected
    /// to its slot text. Throws after trying all when any failed.
    template <class... Args> void ConnectChildren();
    /// Emits the signal of child index; logs a bad index.
    template <class... Args> void DispatchToChild(int index, const Args&... args);
    /// Emits every child's signal, in child order.
    template <class... Args> void DispatchToAll(const Args&... args);
    /// The re-index forms: (value) for "ReindexVoid", (value, other) and
    /// (other, value) for "ReindexInt1"/"ReindexInt2", (text, value) for
    /// "ReindexString".
    void Reindex(std::uint64_t index);
    void Reindex(std::uint64_t index, int other);
    void Reindex(std::uint64_t index, const std::string& text);

    const std::string& GetName() const { return mName; }
    const std::string& GetMode() const { return mMode; }
    bool IsEnabled() const { return mEnabled; }
    const std::vector<DispatchTarget>& GetChildren() const { return mChildren; }

private:
    template <class... Args> using Signal = boost::signals2::signal<void(Args...)>;
    /// How a value type travels in a signal: text by constant reference.
    template <class T>
    using SignalArg = std::conditional_t<std::is_same_v<T, std::string>, const std::string&, T>;
    template <class... Args> void Emit(DispatchTarget& target, const Args&... args);
    /// Emits on the first child, with the re-index message when there is none.
    template <class... Args> void EmitFirstOrLogIndex(std::uint64_t index, const Args&... args);
    /// The entry at index as a number, or none for "_" or an index out of range (logged).
    bool ReindexValue(std::uint64_t index, int& value);
    void LogReindexOutOfRange(std::uint64_t index) const;
    void LogConnectionFailure(const DispatchTarget& target) const;
    void RegisterEnable();
    void SetUpTransfer();
    void SetUpAddIndex();
    void SetUpSignalAll();
    void SetUpLogic();
    void SetUpReindex();
    void SetUpDrop();
    void CheckNoArguments() const;
    void CheckAtMostOneChild() const;
    void LogicInput(std::size_t input, int value);
    template <class... Args> void RegisterSignalAll(std::function<void(Args...)> store);

    std::string mName;
    std::string mMode;
    std::int32_t mGeneratedSlots = 0;
    std::vector<std::string> mArguments;
    std::vector<DispatchTarget> mChildren;
    bool mEnabled = true;
    /// Logic modes: the inputs, then the last output.
    std::vector<std::int32_t> mLogicValues;
    bool mAlwaysEvaluate = false;
    bool mHasLastValue = false;
    std::int32_t mLastInt = 0;
    std::string mLastString;
    std::string mLastPairString;
    std::int32_t mLastPairInt = 0;
    double mLastDoubleA = 0.0;
    double mLastDoubleB = 0.0;
    double mLastDouble = 0.0;

public:
    void SetAlwaysEvaluate(bool always) { mAlwaysEvaluate = always; }
};

} // namespace Quenmar::JuceQuenmarLib

#include "DeclarativeUI/Layout/SignalDispatcherTemplates.h"
