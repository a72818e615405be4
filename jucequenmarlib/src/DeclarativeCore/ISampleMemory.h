#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class Signals;

/// A non-visual holder of sample slots made from "sharedcomponents"; the
/// builder owns it and finds it for the sample viewers by its memory index.
/// Message thread only.
class ISampleMemory
{
public:
    virtual ~ISampleMemory() = default;
    virtual std::int64_t GetMemoryIndex() const = 0;
    virtual const std::string& GetTitle() const = 0;
    /// Its signals, for the connections of the GUI description.
    virtual Signals& GetSignals() = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
