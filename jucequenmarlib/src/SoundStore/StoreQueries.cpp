#include "SoundStore/StoreQueries.h"

#include "PresetBrowser/SmartFilledController.h"
#include "stlutils/AsciiCase.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
constexpr int kMinimumLeadingBlanks = 2;
constexpr double kCents = 100.0;

/// As a default stream writes the float the total is held in.
std::string FormatTotal(double total)
{
    return FormatGeneral(static_cast<float>(total));
}
} // namespace

std::string PackListCondition(PackListMode mode)
{
    switch (mode)
    {
    case PackListMode::Owned:
        return " owned=1 ";
    case PackListMode::Promotions:
        return " (is_currently_free=1 OR NOT discount=\"\" OR price != base_price)";
    case PackListMode::RegularPrice:
        return " (is_currently_free=0 AND discount=\"\" AND price == base_price)";
    case PackListMode::InCart:
        return " in_cart=1 ";
    case PackListMode::Free:
        return " is_free=1 ";
    case PackListMode::All:
        break;
    }
    return {};
}

std::string MakeStoreSearchPattern(const std::string& searchText)
{
    return "%" + stlutils::ToLowerAscii(searchText) + "%";
}

void BuildSearchRanking(const std::string& searchText, const std::string& alias, SqlStatement& rankingColumn,
                        SqlStatement& where)
{
    static const char* const kRankedColumns[] = {"name", "baseline", "sound_designer", "description",
                                                 "parents"};
    const std::string pattern = MakeStoreSearchPattern(searchText);
    rankingColumn = {", CASE", {}};
    int rank = 1;
    for (const char* column : kRankedColumns)
    {
        AppendSql(rankingColumn, SqlStatement{" WHEN LOWER(" + alias + "." + column + ") LIKE ? THEN " +
                                                  std::to_string(rank++),
                                              {pattern}});
    }
    AppendSql(rankingColumn, " END search_found ");
    where = {" WHERE search_found ", {}};
}

CartSummary SummariseCart(const std::vector<std::string>& prices)
{
    CartSummary summary;
    double sum = 0.0;
    std::string currency;
    bool currencyFirst = false;
    for (std::string price : prices)
    {
        ++summary.mCount;
        std::replace(price.begin(), price.end(), ',', '.');
        price.erase(std::remove(price.begin(), price.end(), ' '), price.end());
        const std::size_t start = price.find_first_of("0123456789");
        if (start == std::string::npos)
            continue;
        float value = 0.0f;
        const auto [end, error] = std::from_chars(price.data() + start, price.data() + price.size(), value);
        if (error == std::errc())
            sum += value;
        if (currency.empty())
        {
            currencyFirst = start != 0;
            currency = currencyFirst ? price.substr(0, start)
                                     : price.substr(static_cast<std::size_t>(end - price.data()));
        }
    }
    if (summary.mCount == 0)
        return summary;
    const std::string total = FormatTotal(std::round(sum * kCents) / kCents);
    summary.mTotalText = currencyFirst ? currency + " " + total : total + " " + currency;
    return summary;
}

int LeadingBlankCount(int oldPriceWidth, int blankWidth)
{
    if (blankWidth <= 0)
        return kMinimumLeadingBlanks;
    return std::max(0, oldPriceWidth) / blankWidth + kMinimumLeadingBlanks;
}

} // namespace Quenmar::JuceQuenmarLib
