#include "xml/XmlNesting.h"

#include "stlutils/AsciiCase.h"

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::xml_tools
{

namespace
{

using Outcome = NestingScan::Outcome;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDeclarationEnd = "?>";
constexpr std::string_view kCommentStart = "!--";
constexpr std::string_view kCommentEnd = "-->";
constexpr std::string_view kCDataStart = "![CDATA[";
constexpr std::string_view kCDataEnd = "]]>";
constexpr std::string_view kDoctypeStart = "!DOCTYPE";
constexpr std::string_view kXml = "xml";

// The parser's character classes.
bool IsSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

/// Anything but white space, "/", ">", "?" and NUL.
bool IsNameChar(char c)
{
    return c != '\0' && !IsSpace(c) && c != '/' && c != '>' && c != '?';
}

/// Anything but white space, "/", "<", ">", "=", "?", "!" and NUL (quotes
/// included).
bool IsAttributeNameChar(char c)
{
    return IsNameChar(c) && c != '<' && c != '=' && c != '!';
}

bool EqualsIgnoringCase(char c, char lower)
{
    return stlutils::ToLowerAscii(c) == lower;
}

/// One pass over the text; mPosition only moves forward.
class Scanner
{
public:
    Scanner(std::string_view text, int maxDepth, int parseFlags)
        : mText(text.substr(0, text.find('\0'))), mMaxDepth(maxDepth), mFlags(parseFlags)
    {
    }

    NestingScan Run()
    {
        if (mText.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            mPosition = kByteOrderMark.size();
        while (mOutcome == Outcome::Within)
        {
            SkipSpaces();
            const char c = At(mPosition);
            if (mDepth == 0)
            {
                if (c == '\0')
                    break;
                if (c != '<')
                    return Stop(Outcome::Malformed);
                ++mPosition;
                ScanNode();
            }
            else
            {
                ScanContent(c);
            }
        }
        return Finish();
    }

private:
    char At(std::size_t position) const { return position < mText.size() ? mText[position] : '\0'; }

    bool StartsWith(std::string_view prefix) const
    {
        return mText.compare(mPosition, prefix.size(), prefix) == 0;
    }

    void SkipSpaces()
    {
        while (IsSpace(At(mPosition)))
            ++mPosition;
    }

    void SkipNameChars()
    {
        while (IsNameChar(At(mPosition)))
            ++mPosition;
    }

    NestingScan Stop(Outcome outcome)
    {
        mOutcome = outcome;
        return Finish();
    }

    NestingScan Finish() const
    {
        NestingScan scan;
        scan.mOutcome = mOutcome;
        scan.mDeepest = mDeepest;
        scan.mStop = mOutcome == Outcome::Within ? mText.size() : mPosition;
        return scan;
    }

    void Fail() { mOutcome = Outcome::Malformed; }

    /// Fail, for the readers that answer whether they may go on.
    bool Failed()
    {
        Fail();
        return false;
    }

    /// Inside an element: its end tag, a child node or text.
    void ScanContent(char c)
    {
        if (c == '\0')
            return Fail();
        if (c != '<')
        {
            // Text runs to the next "<" (character references never reach past it).
            const std::size_t next = mText.find('<', mPosition);
            mPosition = next == std::string_view::npos ? mText.size() : next;
            return;
        }
        if (At(mPosition + 1) == '/')
        {
            mPosition += 2;
            SkipNameChars();
            SkipSpaces();
            if (At(mPosition) != '>')
                return Fail();
            ++mPosition;
            --mDepth;
            return;
        }
        ++mPosition;
        ScanNode();
    }

    /// After a "<" that does not start an end tag.
    void ScanNode()
    {
        const char c = At(mPosition);
        if (c == '?')
        {
            ++mPosition;
            return ScanQuestionMarkNode();
        }
        if (c == '!')
            return ScanExclamationMarkNode();
        ScanElement();
    }

    /// "<?xml " declarations and other processing instructions.
    void ScanQuestionMarkNode()
    {
        const bool declaration = EqualsIgnoringCase(At(mPosition), kXml[0]) &&
                                 EqualsIgnoringCase(At(mPosition + 1), kXml[1]) &&
                                 EqualsIgnoringCase(At(mPosition + 2), kXml[2]) && IsSpace(At(mPosition + 3));
        if (declaration)
        {
            mPosition += kXml.size() + 1;
            if ((mFlags & rapidxml::parse_declaration_node) == 0)
                return SkipPast(kDeclarationEnd);
            // Kept as a node, the declaration is read as attributes.
            SkipSpaces();
            if (!ScanAttributes())
                return;
            if (!StartsWith(kDeclarationEnd))
                return Fail();
            mPosition += kDeclarationEnd.size();
            return;
        }
        if ((mFlags & rapidxml::parse_pi_nodes) != 0)
        {
            const std::size_t target = mPosition;
            SkipNameChars();
            if (mPosition == target)
                return Fail();
        }
        SkipPast(kDeclarationEnd);
    }

    /// Comments, CDATA, DOCTYPE, and any other "<!" node (skipped to its ">").
    void ScanExclamationMarkNode()
    {
        if (StartsWith(kCommentStart))
        {
            mPosition += kCommentStart.size();
            return SkipPast(kCommentEnd);
        }
        if (StartsWith(kCDataStart))
        {
            mPosition += kCDataStart.size();
            return SkipPast(kCDataEnd);
        }
        if (StartsWith(kDoctypeStart) && IsSpace(At(mPosition + kDoctypeStart.size())))
        {
            mPosition += kDoctypeStart.size() + 1;
            return ScanDoctype();
        }
        ++mPosition;
        SkipPast(">");
    }

    /// To the ">" of the DOCTYPE, stepping over bracketed parts as whole
    /// (brackets counted, quotes not: as the parser does).
    void ScanDoctype()
    {
        while (At(mPosition) != '>')
        {
            const char c = At(mPosition);
            if (c == '\0')
                return Fail();
            ++mPosition;
            if (c != '[')
                continue;
            int brackets = 1;
            while (brackets > 0)
            {
                const char inner = At(mPosition);
                if (inner == '\0')
                    return Fail();
                if (inner == '[')
                    ++brackets;
                else if (inner == ']')
                    --brackets;
                ++mPosition;
            }
        }
        ++mPosition;
    }

    void SkipPast(std::string_view end)
    {
        const std::size_t found = mText.find(end, mPosition);
        if (found == std::string_view::npos)
        {
            mPosition = mText.size();
            return Fail();
        }
        mPosition = found + end.size();
    }

    /// An element's tag: its name, attributes, then ">" (one level deeper)
    /// or "/>".
    void ScanElement()
    {
        const std::size_t name = mPosition;
        SkipNameChars();
        if (mPosition == name)
            return Fail();
        SkipSpaces();
        if (!ScanAttributes())
            return;
        if (At(mPosition) == '>')
        {
            if (mDepth == mMaxDepth)
            {
                // Where the element that goes too deep starts.
                mPosition = name - 1;
                mOutcome = Outcome::TooDeep;
                return;
            }
            ++mPosition;
            ++mDepth;
            if (mDepth > mDeepest)
                mDeepest = mDepth;
            return;
        }
        if (At(mPosition) == '/')
        {
            ++mPosition;
            if (At(mPosition) != '>')
                return Fail();
            ++mPosition;
            // An empty element reaches one level without staying there.
            if (mDepth == mMaxDepth)
            {
                mPosition = name - 1;
                mOutcome = Outcome::TooDeep;
            }
            else if (mDepth + 1 > mDeepest)
            {
                mDeepest = mDepth + 1;
            }
            return;
        }
        Fail();
    }

    /// name = "value" pairs; false (and Malformed) when one is incomplete.
    bool ScanAttributes()
    {
        while (IsAttributeNameChar(At(mPosition)))
        {
            while (IsAttributeNameChar(At(mPosition)))
                ++mPosition;
            SkipSpaces();
            if (At(mPosition) != '=')
                return Failed();
            ++mPosition;
            SkipSpaces();
            const char quote = At(mPosition);
            if (quote != '"' && quote != '\'')
                return Failed();
            const std::size_t end = mText.find(quote, mPosition + 1);
            if (end == std::string_view::npos)
            {
                mPosition = mText.size();
                return Failed();
            }
            mPosition = end + 1;
            SkipSpaces();
        }
        return true;
    }

    const std::string_view mText;
    const int mMaxDepth;
    const int mFlags;
    std::size_t mPosition = 0;
    int mDepth = 0;
    int mDeepest = 0;
    Outcome mOutcome = Outcome::Within;
};

} // namespace

NestingScan ScanNesting(std::string_view text, int maxDepth, int parseFlags)
{
    return Scanner(text, maxDepth, parseFlags).Run();
}

} // namespace Quenmar::xml_tools
