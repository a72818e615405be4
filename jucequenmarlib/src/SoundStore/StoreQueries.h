#pragma once

#include "PresetBrowser/Database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Which packs a store pack list shows.
enum class PackListMode : int
{
    All = 0,
    Owned = 1,
    Promotions = 2,
    RegularPrice = 3,
    InCart = 4,
    Free = 5,
};

/// The condition a mode adds to its list query (empty for All).
std::string PackListCondition(PackListMode mode);

/// The search rank of a pack: 1 when its name holds the text, else 2 for the
/// baseline, 3 the sound designer, 4 the description, 5 the parents; packs
/// that match nothing drop out through `where` (" WHERE search_found ").
/// The lower-cased text is bound, never written into the statement.
void BuildSearchRanking(const std::string& searchText, const std::string& alias, SqlStatement& rankingColumn,
                        SqlStatement& where);

/// The LIKE pattern of a search text: the text lower-cased between "%".
std::string MakeStoreSearchPattern(const std::string& searchText);

/// The cart's count and total as the store panel shows them.
struct CartSummary
{
    int mCount = 0;
    std::string mTotalText = "----";
};

/// Sums display prices such as "$ 9.99", "9,99 €" or "US$10": the number
/// starts at the first digit ("," read as "."), the currency is the text
/// before it (or after it) of the first price that has one. A price without
/// a digit counts but adds nothing.
CartSummary SummariseCart(const std::vector<std::string>& prices);

/// How many blanks put a discounted price after the struck-through old one:
/// floor(oldPriceWidth / blankWidth) + 2. A blank that measures no width
/// (an empty or broken font) would need endless blanks: two are used then.
int LeadingBlankCount(int oldPriceWidth, int blankWidth);

} // namespace Quenmar::JuceQuenmarLib
