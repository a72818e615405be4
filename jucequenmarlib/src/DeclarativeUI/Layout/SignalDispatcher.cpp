#include "DeclarativeUI/Layout/SignalDispatcher.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kDropItem = "_";
constexpr const char* kListenerSuffix = "_Listener";
constexpr const char* kNotInput = "Not_";

// The mode words.
constexpr const char* kTransfertVoid = "TransfertVoidToChildren";
constexpr const char* kTransfertInt = "TransfertIntToChildren";
constexpr const char* kTransfertString = "TransfertStringToChildren";
constexpr const char* kVoidAddIdx = "Void_AddIdx";
constexpr const char* kStringAddIdx = "String_AddIdx";
constexpr const char* kDoubleAddIdx = "Double_AddIdx";
constexpr const char* kSignalAllVoid = "SignalAllVoid";
constexpr const char* kSignalAllInt = "SignalAllInt";
constexpr const char* kSignalAllString = "SignalAllString";
constexpr const char* kSignalAllStringInt = "SignalAllStringInt";
constexpr const char* kSignalAllDoubleDouble = "SignalAllDoubleDouble";
constexpr const char* kSignalAllDouble = "SignalAllDouble";
constexpr const char* kAnd = "And";
constexpr const char* kAndVoid = "AndVoid";
constexpr const char* kOr = "Or";
constexpr const char* kOrVoid = "OrVoid";
constexpr const char* kReindexVoid = "ReindexVoid";
constexpr const char* kReindexInt1 = "ReindexInt1";
constexpr const char* kReindexInt2 = "ReindexInt2";
constexpr const char* kReindexString = "ReindexString";
constexpr const char* kDropInt = "DropInt";
constexpr const char* kDropIntInt = "DropIntInt";
constexpr const char* kDropString = "DropString";
constexpr const char* kDropStringInt = "DropStringInt";

bool IsOneOf(const std::string& mode, std::initializer_list<const char*> words)
{
    for (const char* word : words)
    {
        if (mode == word)
            return true;
    }
    return false;
}

} // namespace

SignalDispatcher::SignalDispatcher(std::string name, std::string mode, std::int32_t generatedSlots,
                                   std::vector<std::string> arguments)
    : ISmartComponentListener(name + kListenerSuffix), mName(std::move(name)), mMode(std::move(mode)),
      mGeneratedSlots(generatedSlots), mArguments(std::move(arguments))
{
    RegisterEnable();
}

SignalDispatcher::~SignalDispatcher()
{
    // The slots use this object's members.
    EndConnections();
}

void SignalDispatcher::RegisterEnable()
{
    RegisterSlot<int>(kEnableSlot, std::function<void(int)>([this](int value) { mEnabled = value > 0; }));
}

void SignalDispatcher::AddTarget(DeclarativeUI::Slots* slots, std::string targetName, std::string slotSpec)
{
    mChildren.push_back(DispatchTarget{slots, std::move(targetName), std::move(slotSpec), nullptr});
}

void SignalDispatcher::GenerateSlots()
{
    using SetUp = void (SignalDispatcher::*)();
    const struct
    {
        std::initializer_list<const char*> mWords;
        SetUp mSetUp;
    } modes[] = {
        {{kTransfertVoid, kTransfertInt, kTransfertString}, &SignalDispatcher::SetUpTransfer},
        {{kVoidAddIdx, kStringAddIdx, kDoubleAddIdx}, &SignalDispatcher::SetUpAddIndex},
        {{kSignalAllVoid, kSignalAllInt, kSignalAllString, kSignalAllStringInt, kSignalAllDoubleDouble,
          kSignalAllDouble},
         &SignalDispatcher::SetUpSignalAll},
        {{kAnd, kAndVoid, kOr, kOrVoid}, &SignalDispatcher::SetUpLogic},
        {{kReindexVoid, kReindexInt1, kReindexInt2, kReindexString}, &SignalDispatcher::SetUpReindex},
        {{kDropInt, kDropIntInt, kDropString, kDropStringInt}, &SignalDispatcher::SetUpDrop},
    };
    for (const auto& mode : modes)
    {
        if (IsOneOf(mMode, mode.mWords))
        {
            (this->*mode.mSetUp)();
            return;
        }
    }
    QUENMAR_THROW("The SignalDispatcher " + mName + " cannot handle slot " + mMode);
}

void SignalDispatcher::CheckNoArguments() const
{
    if (!mArguments.empty())
        QUENMAR_THROW("SignalDispatcher " + mName + ": \"arguments\" are useless for slot " + mMode);
}

void SignalDispatcher::CheckAtMostOneChild() const
{
    if (mChildren.size() > 1)
        QUENMAR_THROW("The SignalDispatcher " + mName + " cannot have more than one child for slot " + mMode);
}

void SignalDispatcher::SetUpTransfer()
{
    CheckNoArguments();
    if (mMode == kTransfertVoid)
    {
        ConnectChildren<>();
        RegisterSlot<int>(mMode, std::function<void(int)>([this](int index) { DispatchToChild(index); }));
    }
    else if (mMode == kTransfertInt)
    {
        ConnectChildren<int>();
        RegisterSlot<int, int>(mMode, std::function<void(int, int)>([this](int value, int index)
                                                                    { DispatchToChild(index, value); }));
    }
    else
    {
        ConnectChildren<const std::string&>();
        RegisterSlot<const std::string&, int>(
            mMode, std::function<void(const std::string&, int)>([this](const std::string& text, int index)
                                                                { DispatchToChild(index, text); }));
    }
}

void SignalDispatcher::SetUpAddIndex()
{
    CheckNoArguments();
    CheckAtMostOneChild();
    if (mMode == kVoidAddIdx)
        ConnectChildren<int>();
    else if (mMode == kStringAddIdx)
        ConnectChildren<const std::string&, int>();
    else
        ConnectChildren<double, int>();
    for (int i = 0; i < mGeneratedSlots; ++i)
    {
        const std::string name = mMode + "_" + std::to_string(i);
        if (mMode == kVoidAddIdx)
            RegisterSlot<>(name, std::function<void()>([this, i] { DispatchToAll(i); }));
        else if (mMode == kStringAddIdx)
            RegisterSlot<const std::string&>(
                name, std::function<void(const std::string&)>([this, i](const std::string& text)
                                                              { DispatchToAll(text, i); }));
        else
            RegisterSlot<double>(
                name, std::function<void(double)>([this, i](double value) { DispatchToAll(value, i); }));
    }
}

template <class... Args> void SignalDispatcher::RegisterSignalAll(std::function<void(Args...)> store)
{
    ConnectChildren<Args...>();
    RegisterSlot<Args...>(mMode, std::move(store));
}

void SignalDispatcher::SetUpSignalAll()
{
    CheckNoArguments();
    std::function<void()> reemit;
    if (mMode == kSignalAllVoid)
    {
        RegisterSignalAll<>(std::function<void()>([this] { DispatchToAll(); }));
        return;
    }
    if (mMode == kSignalAllInt)
    {
        RegisterSignalAll<int>(std::function<void(int)>(
            [this](int value)
            {
                mLastInt = value;
                mHasLastValue = true;
                DispatchToAll(value);
            }));
        reemit = [this] { DispatchToAll(mLastInt); };
    }
    else if (mMode == kSignalAllString)
    {
        RegisterSignalAll<const std::string&>(std::function<void(const std::string&)>(
            [this](const std::string& text)
            {
                mLastString = text;
                mHasLastValue = true;
                DispatchToAll(mLastString);
            }));
        reemit = [this] { DispatchToAll(mLastString); };
    }
    else if (mMode == kSignalAllStringInt)
    {
        RegisterSignalAll<const std::string&, int>(std::function<void(const std::string&, int)>(
            [this](const std::string& text, int value)
            {
                mLastPairString = text;
                mLastPairInt = value;
                mHasLastValue = true;
                DispatchToAll(mLastPairString, mLastPairInt);
            }));
        reemit = [this] { DispatchToAll(mLastPairString, mLastPairInt); };
    }
    else if (mMode == kSignalAllDoubleDouble)
    {
        RegisterSignalAll<double, double>(std::function<void(double, double)>(
            [this](double a, double b)
            {
                mLastDoubleA = a;
                mLastDoubleB = b;
                mHasLastValue = true;
                DispatchToAll(a, b);
            }));
        reemit = [this] { DispatchToAll(mLastDoubleA, mLastDoubleB); };
    }
    else
    {
        RegisterSignalAll<double>(std::function<void(double)>(
            [this](double value)
            {
                mLastDouble = value;
                mHasLastValue = true;
                DispatchToAll(value);
            }));
        reemit = [this] { DispatchToAll(mLastDouble); };
    }
    RegisterSlot<>(kReemitSlot, std::function<void()>(
                                    [this, reemit]
                                    {
                                        if (mHasLastValue)
                                            reemit();
                                    }));
}

void SignalDispatcher::SetUpLogic()
{
    CheckNoArguments();
    const bool voidOutput = mMode == kAndVoid || mMode == kOrVoid;
    if (voidOutput)
        ConnectChildren<>();
    else
        ConnectChildren<int>();
    if (mGeneratedSlots < 1)
        QUENMAR_THROW("SignalDispatcher " + mName + ": slot " + mMode +
                      " requires a 'nb-generated-slots' attribute");
    if (mChildren.empty())
        QUENMAR_THROW("The SignalDispatcher " + mName + " must have at least one child for slot " + mMode);
    const std::string base = (mMode == kAnd || mMode == kAndVoid) ? kAnd : kOr;
    const std::size_t inputs = mGeneratedSlots > 0 ? static_cast<std::size_t>(mGeneratedSlots) : 0;
    mLogicValues.assign(inputs, 0);
    mLogicValues.push_back(kNotEvaluated);
    for (std::size_t i = 0; i < inputs; ++i)
    {
        RegisterSlot<int>(base + "_" + std::to_string(i),
                          std::function<void(int)>([this, i](int value) { LogicInput(i, value); }));
        RegisterSlot<int>(
            base + kNotInput + std::to_string(i),
            std::function<void(int)>([this, i](int value) { LogicInput(i, value == 0 ? 1 : 0); }));
    }
}

void SignalDispatcher::LogicInput(std::size_t input, int value)
{
    const std::size_t inputs = mLogicValues.size() - 1;
    mLogicValues[input] = value;
    const bool isAnd = mMode == kAnd || mMode == kAndVoid;
    bool result = isAnd;
    for (std::size_t i = 0; i < inputs; ++i)
        result = isAnd ? (result && mLogicValues[i] > 0) : (result || mLogicValues[i] > 0);
    std::int32_t& output = mLogicValues.back();
    if (output != kNotEvaluated && (output > 0) == result && !mAlwaysEvaluate)
        return;
    output = result ? 1 : 0;
    if (mMode == kAnd || mMode == kOr)
        DispatchToAll(static_cast<int>(output));
    else if (result)
        DispatchToAll();
}

void SignalDispatcher::CheckDescribedReindexArguments() const
{
    if (!IsOneOf(mMode, {kReindexVoid, kReindexInt1, kReindexInt2, kReindexString}) || mChildren.size() > 1)
        return;
    if (mArguments.empty())
        QUENMAR_THROW("SignalDispatcher " + mName + ": must have an \"arguments\" attribute for slot " +
                      mMode);
    for (const std::string& item : mArguments)
    {
        const bool digits = !item.empty() && std::all_of(item.begin(), item.end(),
                                                         [](char c) { return c >= '0' && c <= '9'; });
        if (!digits && item != kDropItem)
            QUENMAR_THROW("SignalDispatcher " + mName + ": bad argument \"" + item + "\"  for " + mMode +
                          ". Expected integer or \"_\".");
    }
}

void SignalDispatcher::SetUpReindex()
{
    CheckAtMostOneChild();
    if (mMode == kReindexVoid)
    {
        ConnectChildren<int>();
        RegisterSlot<int>(mMode, std::function<void(int)>([this](int index)
                                                          { Reindex(static_cast<std::uint64_t>(index)); }));
    }
    else if (mMode == kReindexInt1)
    {
        ConnectChildren<int, int>();
        RegisterSlot<int, int>(
            mMode, std::function<void(int, int)>([this](int index, int other)
                                                 { Reindex(static_cast<std::uint64_t>(index), other); }));
    }
    else if (mMode == kReindexInt2)
    {
        ConnectChildren<int, int>();
        RegisterSlot<int, int>(
            mMode, std::function<void(int, int)>([this](int other, int index)
                                                 { Reindex(static_cast<std::uint64_t>(index), other); }));
    }
    else
    {
        ConnectChildren<const std::string&, int>();
        RegisterSlot<const std::string&, int>(mMode, std::function<void(const std::string&, int)>(
                                                         [this](const std::string& text, int index) {
                                                             Reindex(static_cast<std::uint64_t>(index), text);
                                                         }));
    }
}

void SignalDispatcher::SetUpDrop()
{
    if (mMode != kDropStringInt)
    {
        CheckNoArguments();
        if (mChildren.size() != 1)
            QUENMAR_THROW("The SignalDispatcher " + mName + " must have exactly one child for slot " + mMode);
    }
    ConnectChildren<>();
    if (mGeneratedSlots != 0)
        QUENMAR_THROW("SignalDispatcher " + mName + ": slot " + mMode +
                      " doesn't use 'nb-generated-slots' attribute.");
    auto drop = [this] { EmitFirstOrLogIndex(0); };
    if (mMode == kDropInt)
        RegisterSlot<int>(mMode, std::function<void(int)>([drop](int) { drop(); }));
    else if (mMode == kDropIntInt)
        RegisterSlot<int, int>(mMode, std::function<void(int, int)>([drop](int, int) { drop(); }));
    else if (mMode == kDropString)
        RegisterSlot<const std::string&>(
            mMode, std::function<void(const std::string&)>([drop](const std::string&) { drop(); }));
    else
        RegisterSlot<const std::string&, int>(
            mMode, std::function<void(const std::string&, int)>([drop](const std::string&, int) { drop(); }));
}

bool SignalDispatcher::ReindexValue(std::uint64_t index, int& value)
{
    if (index >= mArguments.size())
    {
        LogReindexOutOfRange(index);
        return false;
    }
    const std::string& entry = mArguments[static_cast<std::size_t>(index)];
    if (entry == kDropItem)
        return false;
    value = std::atoi(entry.c_str());
    return true;
}

void SignalDispatcher::Reindex(std::uint64_t index)
{
    int value = 0;
    if (ReindexValue(index, value))
        EmitFirstOrLogIndex(index, value);
}

void SignalDispatcher::Reindex(std::uint64_t index, int other)
{
    int value = 0;
    if (!ReindexValue(index, value))
        return;
    if (mMode == kReindexInt1)
        EmitFirstOrLogIndex(index, value, other);
    else
        EmitFirstOrLogIndex(index, other, value);
}

void SignalDispatcher::Reindex(std::uint64_t index, const std::string& text)
{
    int value = 0;
    if (ReindexValue(index, value))
        EmitFirstOrLogIndex(index, text, value);
}

void SignalDispatcher::LogReindexOutOfRange(std::uint64_t index) const
{
    const char* where = mMode == kReindexInt1 ? " in Reindex_IdxFirst mode." : " in Reindex mode.";
    QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Index ", index, " out of range for SignalDispatcher ", mName,
                where);
}

void SignalDispatcher::LogConnectionFailure(const DispatchTarget& target) const
{
    QUENMAR_LOG(kGuiCategory, LogLevel::Error, "SignalDispatcher ", mName, ": Can't connect ", mMode,
                " to slot ", target.mSlotSpec, " of component ", target.mTargetName);
}

} // namespace Quenmar::JuceQuenmarLib
