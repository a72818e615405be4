#include "constants/ConstantSubstitution.h"

#include "error/CException.h"
#include "stlutils/utils.h"

namespace Quenmar
{

namespace
{

constexpr char kOpening[] = "${";

/// The start of a text a message quotes: the text itself may be the huge one.
constexpr std::size_t kQuotedLength = 80;

void CheckSubstitutedLength(std::size_t length, const std::string& original)
{
    if (length > kMaxSubstitutedLength)
        QUENMAR_THROW("Constants expand past " + std::to_string(kMaxSubstitutedLength) +
                      " bytes in string: " + original.substr(0, kQuotedLength));
}

std::size_t Occurrences(const std::string& text, const std::string& name)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size()))
        ++count;
    return count;
}

/// Replaces the braced references of one text. Works in a single buffer and
/// keeps the caller's text untouched so that error messages quote it as given.
class BracedSubstitution
{
public:
    BracedSubstitution(const std::string& text, const StringConstants& constants, bool requireAll)
        : mOriginal(text), mConstants(constants), mRequireAll(requireAll)
    {
    }

    std::string Run()
    {
        if (mOriginal.find(kOpening) == std::string::npos)
            return mOriginal;
        mWork.reserve(mOriginal.size() * 2);
        mWork = mOriginal;
        std::size_t resume = 0;
        for (;;)
        {
            const std::size_t opening = mWork.find(kOpening, resume);
            if (opening == std::string::npos)
                return std::move(mWork);
            resume = Resolve(opening + 1, 1);
        }
    }

private:
    /// Resolves the reference whose "{" is at index open; returns the index
    /// just past what now stands in its place.
    std::size_t Resolve(std::size_t open, int depth)
    {
        if (depth > kMaxConstantNesting)
            QUENMAR_THROW("Constants nested more than " + std::to_string(kMaxConstantNesting) +
                          " levels deep in string: " + mOriginal);
        std::size_t scan = open + 1;
        for (;;)
        {
            const std::size_t close = mWork.find('}', scan);
            const std::size_t inner = mWork.find(kOpening, scan);
            if (close == std::string::npos && inner == std::string::npos)
                QUENMAR_THROW("Brackets mismatch in string: " + mOriginal);
            if (close != std::string::npos && (inner == std::string::npos || close < inner))
                return Substitute(open, close);
            scan = Resolve(inner + 1, depth + 1);
        }
    }

    std::size_t Substitute(std::size_t open, std::size_t close)
    {
        const std::string name = mWork.substr(open + 1, close - open - 1);
        const auto it = mConstants.find(name);
        if (it == mConstants.end())
        {
            if (mRequireAll)
                QUENMAR_THROW("In string \"" + mOriginal + "\", constant not found: " + name);
            return close + 1;
        }
        const std::size_t dollar = open - 1;
        CheckSubstitutedLength(mWork.size() - (close - dollar + 1) + it->second.size(), mOriginal);
        mWork.replace(dollar, close - dollar + 1, it->second);
        return dollar + it->second.size();
    }

    const std::string& mOriginal;
    const StringConstants& mConstants;
    const bool mRequireAll;
    std::string mWork;
};

} // namespace

std::string ExpandVariables(const std::string& text, const StringConstants& constants)
{
    return BracedSubstitution(text, constants, false).Run();
}

namespace stlutils
{

std::string ReplaceBracedConstants(const std::string& text, const StringConstants& constants)
{
    return BracedSubstitution(text, constants, true).Run();
}

std::string ReplaceConstants(const std::string& text, const StringConstants& constants)
{
    const auto exact = constants.find(text);
    if (exact != constants.end())
        return exact->second;
    std::string result = text;
    bool replaced = false;
    for (const auto& [name, value] : constants)
    {
        // An empty name would match everywhere; such an entry is ignored.
        if (name.empty())
            continue;
        if (value.size() > name.size())
        {
            const std::size_t growth = Occurrences(result, name) * (value.size() - name.size());
            CheckSubstitutedLength(result.size() + growth, text);
        }
        replaced = stlutils::ReplaceAllInPlace(result, name, value) || replaced;
    }
    if (replaced)
    {
        const auto named = constants.find(result);
        if (named != constants.end())
            return named->second;
    }
    return result;
}

} // namespace stlutils

} // namespace Quenmar
