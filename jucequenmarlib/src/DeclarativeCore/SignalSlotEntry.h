#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <boost/any.hpp>
#include <boost/signals2/signal.hpp>
#include <tsl/robin_map.h>

#include "DeclarativeCore/SignatureType.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The signal and slot types of one signature.
template <class Sig> struct SignalTypesOf;
template <class... Args> struct SignalTypesOf<Signature<Args...>>
{
    using Signal = boost::signals2::signal<void(Args...)>;
    using Function = std::function<void(Args...)>;
};

/// One entry of a Signals or Slots table. In a Signals table the value holds a
/// non-owning pointer to the boost::signals2::signal; in a Slots table a copy
/// of the std::function. The code says which signature the value has.
struct SignalSlotEntry
{
    std::string mName;
    SignatureType mType = e_void_void;
    boost::any mValue;
};

/// Hash and equality that let a table be searched by a string_view without
/// copying the name.
struct SignalSlotNameHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

using SignalSlotEntryMap = tsl::robin_map<std::string, SignalSlotEntry, SignalSlotNameHash, std::equal_to<>>;

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
