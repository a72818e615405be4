#pragma once

#include <map>
#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class Signals;
}

/// The text signals of a multi-column browser (the names of the item, its
/// parent, the first column's item and the item's path), made when a GUI
/// connects to them. The dispatcher offers the same signals, relayed from
/// its active browser. Message thread only.
class MCBTextSignals
{
public:
    /// Whether name is one of the browser's text signals.
    static bool IsTextSignal(const std::string& name);
    /// Makes the named signal and registers it with the owner, once; false
    /// for a name that is not a text signal.
    bool Create(DeclarativeUI::Signals& owner, const std::string& name);
    /// Emits the text on the named signal when one was made.
    void Emit(const std::string& name, const std::string& text) const;

private:
    using TextSignal = boost::signals2::signal<void(const std::string&)>;

    std::map<std::string, std::unique_ptr<TextSignal>> mSignals;
};

} // namespace Quenmar::JuceQuenmarLib
