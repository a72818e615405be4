#pragma once

#include <string_view>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// What one GUI build may walk in all: every loop round, array copy and
/// template instance, and every element handed on to be built, spends one
/// unit, wherever it nests and whichever file of the build it comes from. The
/// cap of one loop or array alone does not bound loops inside loops (a
/// thousand rounds inside a thousand rounds), and building grows faster than
/// the count of widgets: such a file would keep the build busy for minutes or
/// hours. Without Start nothing is counted. One thread at a time, the
/// registry's.
class ExpansionBudget
{
public:
    /// Units one build may spend: the plug-in's own GUI spends about 1,300,
    /// so this leaves it room many times over, while a build that reaches it
    /// still ends within a second or so.
    static constexpr long long kMaxBuildExpansion = 25000;

    /// Counts from zero up to limit from now on.
    void Start(long long limit);
    /// Counts no more.
    void Stop();
    /// Spends one unit for the directive or element named; past the limit
    /// raises CException "[XML] The GUI expands more than <limit> loop rounds,
    /// array copies, template instances and elements (at <name>): not built."
    void Spend(std::string_view directive);
    long long GetSpent() const { return mSpent; }

private:
    long long mLimit = -1;
    long long mSpent = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
