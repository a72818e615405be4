#include "DeclarativeCore/SignalConnector.h"

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/SignalAdapters/SignalAdapter.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kDescriptionCategory = "description";
constexpr const char* kInternalCategory = "internal";
constexpr const char* kGuiCategory = "gui";
constexpr char kBlank = ' ';
constexpr char kComma = ',';
constexpr char kSingleQuote = '\'';
constexpr char kBackQuote = '`';

bool EndsWithClosingParenthesis(const std::string& text)
{
    return !text.empty() && text.back() == ')';
}

} // namespace

bool SignalConnector::Connect(const std::string& signalName, const std::string& slotText)
{
    if (EndsWithClosingParenthesis(slotText))
    {
        const std::size_t open = slotText.find('(');
        if (open == std::string::npos)
        {
            QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, " Bad slot name '", slotText,
                        "' : Missing parenthesis.");
            return false;
        }
        const std::string_view text(slotText);
        return ConnectWithAdapter(signalName, slotText.substr(0, open),
                                  text.substr(open + 1, text.size() - open - 2));
    }
    SignalSlotEntry signal;
    SignalSlotEntry slot;
    if (!CheckConnection(signalName, slotText, signal, slot))
        return false;
    return CallWithSignature(signal, slot);
}

bool SignalConnector::FindSignalAndSlot(const std::string& signalName, const std::string& slotName,
                                        SignalSlotEntry& signal, SignalSlotEntry& slot, const char* caller)
{
    if (!mSignals.GetSignal(signalName, signal))
    {
        QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, LocatedPrefix{__FILE__, __LINE__, caller},
                    "The signal ", signalName, " does not exist in this component");
        return false;
    }
    if (!mSlots.GetSlot(slotName, slot))
    {
        QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, LocatedPrefix{__FILE__, __LINE__, caller},
                    "The slot ", slotName, " does not exist in this component");
        return false;
    }
    return true;
}

bool SignalConnector::CheckConnection(const std::string& signalName, const std::string& slotName,
                                      SignalSlotEntry& signal, SignalSlotEntry& slot)
{
    if (!FindSignalAndSlot(signalName, slotName, signal, slot, "CheckConnection"))
        return false;
    if (signal.mType == slot.mType)
        return true;
    QUENMAR_LOG_LOCATED(kDescriptionCategory, LogLevel::Error, "The signal type ",
                        SignatureDisplayName(signal.mType), " is not compatible with the slot type ",
                        SignatureDisplayName(slot.mType));
    return false;
}

bool SignalConnector::ConnectWithAdapter(const std::string& signalName, const std::string& slotName,
                                         std::string_view arguments)
{
    SignalSlotEntry signal;
    SignalSlotEntry slot;
    if (!FindSignalAndSlot(signalName, slotName, signal, slot, "ConnectWithAdapter"))
        return false;
    return CallWithSignature(signal, slot, arguments);
}

template <int Code>
bool SignalConnector::ConnectDirect(const SignalSlotEntry& signal, const SignalSlotEntry& slot)
{
    using Function = typename SignalTypesOf<SignatureOfCode<Code>>::Function;
    const Function* function = boost::any_cast<Function>(&slot.mValue);
    if (function == nullptr || !*function)
    {
        LogNullSlot();
        return false;
    }
    return ConnectTyped<Code>(mSignals, mSlots, signal, slot, *function);
}

bool SignalConnector::CallWithSignature(const SignalSlotEntry& signal, const SignalSlotEntry& slot)
{
    bool connected = false;
    const bool known = VisitSignatureCode(
        signal.mType, [&](auto code) { return ConnectDirect<decltype(code)::value>(signal, slot); },
        connected);
    if (!known)
        QUENMAR_LOG_LOCATED(kDescriptionCategory, LogLevel::Error, "This signal type does not exist");
    return connected;
}

bool SignalConnector::CallWithSignature(const SignalSlotEntry& signal, const SignalSlotEntry& slot,
                                        std::string_view arguments)
{
    bool connected = false;
    bool slotKnown = true;
    const bool signalKnown = VisitSignatureCode(
        signal.mType,
        [&](auto signalCode)
        {
            bool result = false;
            slotKnown = VisitSignatureCode(
                slot.mType,
                [&](auto slotCode)
                {
                    return SignalAdapters::ParseAdapterArgsForCodes<decltype(slotCode)::value,
                                                                    decltype(signalCode)::value>(
                        mSignals, mSlots, signal, slot, arguments);
                },
                result);
            return result;
        },
        connected);
    if (!signalKnown || !slotKnown)
        QUENMAR_LOG_LOCATED(kDescriptionCategory, LogLevel::Error, "This signal type does not exist");
    return connected;
}

boost::signals2::connection* SignalConnector::ReserveConnection(Signals& signals,
                                                                const std::string& signalName, Slots& slots,
                                                                const std::string& slotName)
{
    if (!slots.AcceptsConnections())
    {
        QUENMAR_LOG(kInternalCategory, LogLevel::Error, "[SignalConnector::Connect] destination has ended ",
                    signalName);
        return nullptr;
    }
    boost::signals2::connection& record =
        signals.GetConnections()[ConnectionKey{&signals, signalName, &slots, slotName}];
    if (record.connected())
    {
        QUENMAR_LOG(kInternalCategory, LogLevel::Error,
                    "[SignalConnector::Connect] connection already exists ", signalName);
        return nullptr;
    }
    return &record;
}

void SignalConnector::LogNullSignal()
{
    QUENMAR_LOG(kInternalCategory, LogLevel::Error,
                "[SignalConnector::Connect] any_cast<boost::signals2::signal<??? *> failed ");
}

void SignalConnector::LogNullSlot()
{
    QUENMAR_LOG(kInternalCategory, LogLevel::Error,
                "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed ");
}

int& PassOnSlotExceptions::Depth()
{
    thread_local int depth = 0;
    return depth;
}

void SignalConnector::LogSlotFailure(const std::string& slotName, const char* what)
{
    QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Slot ", slotName, " raised an exception: ", what);
}

bool SignalConnector::Disconnect(const std::string& signalName, const std::string& slotText)
{
    std::string slotName = slotText;
    if (EndsWithClosingParenthesis(slotText))
        slotName = slotText.substr(0, slotText.find('('));
    SignalSlotEntry signal;
    SignalSlotEntry slot;
    if (!FindSignalAndSlot(signalName, slotName, signal, slot, "Disconnect"))
        return false;
    auto& connections = mSignals.GetConnections();
    const auto found = connections.find(ConnectionKey{&mSignals, signal.mName, &mSlots, slot.mName});
    if (found == connections.end())
    {
        QUENMAR_LOG(kInternalCategory, LogLevel::Error,
                    "[SignalConnector::Disconnect] connection does not exist ", signalName);
        return false;
    }
    found->second.disconnect();
    connections.erase(found);
    return true;
}

bool SignalConnector::TokenizeAdapterArgs(std::string_view& arguments, std::vector<std::string_view>& tokens,
                                          std::string_view slotName)
{
    const std::size_t last = arguments.find_last_not_of(kBlank);
    if (last == std::string_view::npos)
        return true;
    arguments = arguments.substr(0, last + 1);
    const std::string_view list = arguments;
    auto fail = [&](const char* what, std::string_view detail)
    {
        QUENMAR_LOG(kDescriptionCategory, LogLevel::Error,
                    LocatedPrefix{__FILE__, __LINE__, "TokenizeAdapterArgs"}, "Bad argument list: ", slotName,
                    "(", list, ")", what, detail);
        return false;
    };
    if (list.back() == kComma)
        return fail(": missing argument after last comma", {});

    std::size_t position = 0;
    auto skipBlanks = [&]
    {
        while (position < list.size() && list[position] == kBlank)
            ++position;
    };
    for (;;)
    {
        skipBlanks();
        if (position == list.size())
            return true;
        const char first = list[position];
        if (first == kComma)
            return fail(": missing argument before comma.", {});
        std::size_t end;
        if (first == kSingleQuote || first == kBackQuote)
        {
            const std::size_t closing = list.find(first, position + 1);
            if (closing == std::string_view::npos)
                return fail(": mismatched ", std::string(1, first) + " quote.");
            end = closing + 1;
        }
        else
        {
            end = list.find_first_of(" ,", position);
            if (end == std::string_view::npos)
                end = list.size();
        }
        const std::string_view token = list.substr(position, end - position);
        tokens.push_back(token);
        position = end;
        skipBlanks();
        if (position == list.size())
            return true;
        if (list[position] != kComma)
            return fail(": missing comma after ", token);
        ++position;
    }
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
