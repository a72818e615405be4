// The nesting check that runs before every parse: it reads texts as the
// parser does, so that nothing the parser would recurse into hides from it.

#include "error/CException.h"
#include "xml/XmlNesting.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Quenmar::xml_tools::kFullParseFlags;
using Quenmar::xml_tools::kMaxXmlNesting;
using Quenmar::xml_tools::kStandardParseFlags;
using Quenmar::xml_tools::NestingScan;
using Quenmar::xml_tools::ScanNesting;
using Outcome = NestingScan::Outcome;

constexpr int kHugeDepth = 200000;

std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

/// levels elements nested in one another, closed.
std::string Nested(int levels)
{
    return Repeat("<a>", levels) + Repeat("</a>", levels);
}

const char* Name(Outcome outcome)
{
    switch (outcome)
    {
    case Outcome::Within:
        return "Within";
    case Outcome::TooDeep:
        return "TooDeep";
    case Outcome::Malformed:
        return "Malformed";
    }
    return "?";
}

TEST(XmlNesting, TextsAreReadAsTheParserReadsThem)
{
    struct Case
    {
        const char* mWhat;
        std::string mText;
        int mFlags;
        Outcome mOutcome;
        int mDeepest; // checked for Within only
    };
    const std::string deep = Nested(kHugeDepth);
    const std::string hugeSubset = "<!DOCTYPE r [ " + Repeat("<a>", kHugeDepth) + " ]>";
    const int standard = kStandardParseFlags;
    const int full = kFullParseFlags;
    const std::vector<Case> cases = {
        {"flat", "<r a=\"1\"><b/><c></c>text</r>", standard, Outcome::Within, 2},
        {"200,000 levels", deep, standard, Outcome::TooDeep, 0},
        {"200,000 levels, full parse", deep, full, Outcome::TooDeep, 0},
        {"at the limit", Nested(kMaxXmlNesting), standard, Outcome::Within, kMaxXmlNesting},
        {"one beyond", Nested(kMaxXmlNesting + 1), standard, Outcome::TooDeep, 0},
        {"an empty element one beyond",
         Repeat("<a>", kMaxXmlNesting) + "<b/>" + Repeat("</a>", kMaxXmlNesting), standard, Outcome::TooDeep,
         0},
        {"200,000 siblings", "<r>" + Repeat("<a/><b></b>", kHugeDepth) + "</r>", standard, Outcome::Within,
         2},
        // A declaration ends at "?>", not at a ">" inside it; the "<" and quote
        // after that ">" must not start a tag that swallows the rest.
        {"behind a declaration with > in it", "<?xml version=\"1.0\" note=\"a>b <c '\"?>" + deep, standard,
         Outcome::TooDeep, 0},
        {"behind a declaration with > in it, full parse", "<?xml version=\"1.0\" note=\"a>b <c '\"?>" + deep,
         full, Outcome::TooDeep, 0},
        {"behind a processing instruction with > in it", "<?style a>b <c '?>" + deep, standard,
         Outcome::TooDeep, 0},
        // A DOCTYPE ends at the ">" after its bracketed internal subset.
        {"behind a DOCTYPE internal subset with > in it",
         "<!DOCTYPE r [ <!ENTITY e \"a>b <c '\"> <!ELEMENT r ANY> ]>" + deep, standard, Outcome::TooDeep, 0},
        {"inside a DOCTYPE internal subset (not elements)", hugeSubset + "<r/>", standard, Outcome::Within,
         1},
        {"inside a DOCTYPE internal subset, full parse", hugeSubset + "<r/>", full, Outcome::Within, 1},
        {"inside a comment", "<r><!--" + deep + "--></r>", standard, Outcome::Within, 1},
        {"inside a comment, full parse", "<r><!--" + deep + "--></r>", full, Outcome::Within, 1},
        {"inside CDATA", "<r><![CDATA[" + deep + "]]></r>", standard, Outcome::Within, 1},
        {"inside a processing instruction", "<r><?pi " + deep + "?></r>", standard, Outcome::Within, 1},
        {"inside an attribute value", "<r a=\"" + Repeat("<a>", kHugeDepth) + "\" b='>'/>", standard,
         Outcome::Within, 1},
        {"after an attribute value with > and <", "<r a=\">\" b='<x'>" + deep + "</r>", standard,
         Outcome::TooDeep, 0},
        // Quotes inside a name are part of it: they open no attribute value.
        {"behind a quote in an element name", "<r\"><b>" + Repeat("<a>", kHugeDepth) + "\"", standard,
         Outcome::TooDeep, 0},
        // Kept as a node, the declaration is read as attributes: a quoted
        // "?>" does not end it, and the comment that seemed to follow does
        // not hide what comes after.
        {"a quoted ?> in a kept declaration", "<?xml v=\"?><!--\" ?>" + deep + "-->", full, Outcome::TooDeep,
         0},
        {"a quoted ?> in a skipped declaration", "<r><?xml v=\"?><!--\" ?>" + deep + "--></r>", standard,
         Outcome::Within, 1},
        {"after the first NUL", std::string("<r/>") + '\0' + deep, standard, Outcome::Within, 1},
        {"behind a byte order mark", "\xEF\xBB\xBF" + deep, standard, Outcome::TooDeep, 0},
        // Unterminated constructs stop the scan.
        {"200,000 <", std::string(kHugeDepth, '<'), standard, Outcome::Malformed, 0},
        {"unterminated comment", "<r><!--" + deep, standard, Outcome::Malformed, 0},
        {"unterminated CDATA", "<r><![CDATA[" + deep, standard, Outcome::Malformed, 0},
        {"unterminated declaration", "<?xml version=\"1.0\"" + Repeat("<a>", 1000), standard,
         Outcome::Malformed, 0},
        {"unterminated DOCTYPE subset", "<!DOCTYPE r [ [ ]>" + Repeat("<a>", 1000), standard,
         Outcome::Malformed, 0},
        {"unterminated attribute value", "<r a=\"" + deep, standard, Outcome::Malformed, 0},
        {"unterminated element", Repeat("<a>", 100), standard, Outcome::Malformed, 0},
        {"unquoted attribute", "<r a=1>" + deep, standard, Outcome::Malformed, 0},
        {"text at the top", "text<r/>", standard, Outcome::Malformed, 0},
        {"empty", "", standard, Outcome::Within, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        const NestingScan scan = ScanNesting(test.mText, kMaxXmlNesting, test.mFlags);
        EXPECT_STREQ(Name(scan.mOutcome), Name(test.mOutcome));
        if (test.mOutcome == Outcome::Within)
        {
            EXPECT_EQ(scan.mDeepest, test.mDeepest);
        }
        if (test.mOutcome == Outcome::TooDeep)
        {
            EXPECT_EQ(scan.mDeepest, kMaxXmlNesting);
        }
        EXPECT_LE(scan.mStop, test.mText.size());
    }
}

TEST(XmlNesting, TheParseRefusesDeepTextsWithAMessageAndAcceptsTheLimit)
{
    for (const bool full : {false, true})
    {
        SCOPED_TRACE(full ? "full" : "standard");
        std::string deep = "<?xml version=\"1.0\" note=\"a>b <c '\"?>\n" + Nested(kHugeDepth);
        Quenmar::xml_tools::Document document;
        try
        {
            Quenmar::xml_tools::ParseText(document, deep, full, "deep.xml");
            ADD_FAILURE() << "a text nested 200,000 levels deep was parsed";
        }
        catch (const Quenmar::CException& error)
        {
            const std::string message = error.what();
            EXPECT_EQ(
                message.rfind("Failed to parse file: deep.xml\nwith message: \"elements nested too deep "
                              "(more than " +
                                  std::to_string(kMaxXmlNesting) + " levels)\"\nat location: <a>",
                              0),
                0u)
                << message.substr(0, 200);
        }

        auto limit = Quenmar::xml_tools::TextDocument::FromString(Nested(kMaxXmlNesting), full);
        int depth = 0;
        for (const Quenmar::xml_tools::Node* node = limit->GetRoot(); node != nullptr;
             node = node->first_node())
            ++depth;
        EXPECT_EQ(depth, kMaxXmlNesting);
    }
}

/// Runs work on a thread of its own with a stack of that size.
void RunOnSmallStack(std::size_t stackBytes, void (*work)())
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackBytes), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* argument) -> void*
                  {
                      reinterpret_cast<void (*)()>(argument)();
                      return nullptr;
                  },
                  reinterpret_cast<void*>(work)),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Hosts load states on threads of their own, some with small stacks: the
// deepest text allowed is parsed and printed again (both recursive) well
// within one, also in the sanitizer build, whose frames are larger.
TEST(XmlNesting, TheDeepestTextAllowedFitsASmallThreadStack)
{
    constexpr std::size_t kSmallStack = 256 * 1024;
    static bool done = false;
    RunOnSmallStack(kSmallStack,
                    []
                    {
                        for (const bool full : {false, true})
                        {
                            auto document =
                                Quenmar::xml_tools::TextDocument::FromString(Nested(kMaxXmlNesting), full);
                            const std::string printed =
                                Quenmar::xml_tools::PrintToString(document->GetRoot());
                            done = printed.find("<a/>") != std::string::npos;
                        }
                    });
    EXPECT_TRUE(done);
}

// ---- The parser's reading, compared
// ------------------------------------------------------------------------

/// The deepest element level of a parsed tree.
int TreeDepth(const Quenmar::xml_tools::Node* parent)
{
    int deepest = 0;
    std::vector<std::pair<const Quenmar::xml_tools::Node*, int>> pending{{parent, 0}};
    while (!pending.empty())
    {
        const auto [node, level] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, level);
        for (const Quenmar::xml_tools::Node* child = node->first_node(); child != nullptr;
             child = child->next_sibling())
        {
            if (child->type() == rapidxml::node_element)
                pending.emplace_back(child, level + 1);
        }
    }
    return deepest;
}

/// Builds small documents from the pieces that change how a text is read
/// (quotes, brackets, declarations, comments, CDATA, DOCTYPE), well-formed or
/// slightly damaged.
class TextMaker
{
public:
    explicit TextMaker(unsigned seed) : mRandom(seed) {}

    std::string Make()
    {
        std::string text;
        if (Chance(3))
            text += Pick({"<?xml version=\"1.0\"?>", "<?xml v='?>' ?>", "<?xml a=\"x>y\"?>", "<?pi a>b?>"});
        if (Chance(4))
            text += Pick({"<!DOCTYPE r>", "<!DOCTYPE r [ <!ENTITY e \"]>\"> ]>", "<!DOCTYPE r [ [<a>] ]>"});
        AppendElement(text, 0);
        for (int damage = static_cast<int>(mRandom() % 3); damage > 0; --damage)
            Damage(text);
        return text;
    }

private:
    bool Chance(unsigned outOf) { return mRandom() % outOf == 0; }

    std::string Pick(std::initializer_list<const char*> choices)
    {
        return *(choices.begin() + mRandom() % choices.size());
    }

    void AppendElement(std::string& text, int level)
    {
        const std::string name = Pick({"a", "b", "a\"", "r'"});
        text += "<" + name;
        if (Chance(2))
            text += Pick({" x=\"1\"", " x='>'", " x=\"<a>\" y='\"'", " x = \"?>\"", " x=\"-->\""});
        if (level > 6 || Chance(4))
        {
            text += "/>";
            return;
        }
        text += ">";
        for (int child = static_cast<int>(mRandom() % 4); child > 0; --child)
        {
            switch (mRandom() % 6)
            {
            case 0:
                text += Pick({"text", " ", "a > b", "&amp;", "]]>"});
                break;
            case 1:
                text += Pick({"<!-- <a> -->", "<!---->", "<!-- x -- y -->", "<!--->-->"});
                break;
            case 2:
                text += Pick({"<![CDATA[<a>]]>", "<![CDATA[]]]]>", "<![CDATA[ <!-- ]]>"});
                break;
            case 3:
                text += Pick({"<?pi <a> ?>", "<?xml a='1'?>", "<!DOCTYPE d [<a>]>", "<!other <a>"});
                break;
            default:
                AppendElement(text, level + 1);
                break;
            }
        }
        text += "</" + name + ">";
    }

    void Damage(std::string& text)
    {
        if (text.empty())
            return;
        const std::size_t at = mRandom() % text.size();
        switch (mRandom() % 4)
        {
        case 0:
            text.erase(at, 1 + mRandom() % 3);
            break;
        case 1:
            text.insert(at, Pick({"<",  ">",   "\"",   "'",   "/",         "?",          "!", "-", "[",
                                  "]",  "<a>", "<!--", "<?",  "<![CDATA[", "<!DOCTYPE ", " ", "=", "</",
                                  "/>", "?>",  "-->",  "]]>", "<?xml ",    "&#",         "\t"}));
            break;
        case 2:
            text.insert(at, 1, '\0');
            break;
        default:
            text.resize(at);
            break;
        }
    }

    std::mt19937 mRandom;
};

/// Whatever the parser does with a text, the scan saw it coming: a parsed
/// text is Within at the tree's depth, and where the parser stops with a
/// structural error, the scan stops Malformed at the same place. Both parse
/// modes; no character references, whose errors the scan leaves to the parser.
TEST(XmlNesting, TheScanFollowsTheParserOnThousandsOfTexts)
{
    constexpr int kTexts = 20000;
    TextMaker maker(20240601u);
    int parsed = 0;
    int refused = 0;
    for (int index = 0; index < kTexts; ++index)
    {
        const std::string original = maker.Make();
        for (const bool full : {false, true})
        {
            const int flags = full ? kFullParseFlags : kStandardParseFlags;
            const NestingScan scan = ScanNesting(original, kHugeDepth, flags);
            std::string buffer = original;
            Quenmar::xml_tools::Document document;
            try
            {
                if (full)
                    document.parse<kFullParseFlags>(buffer.data());
                else
                    document.parse<kStandardParseFlags>(buffer.data());
                ++parsed;
                ASSERT_EQ(scan.mOutcome, Outcome::Within) << (full ? "full: " : "standard: ") << original;
                ASSERT_EQ(scan.mDeepest, TreeDepth(&document)) << original;
                // A limit below the tree's depth is noticed.
                if (scan.mDeepest > 0)
                {
                    const NestingScan tight = ScanNesting(original, scan.mDeepest - 1, flags);
                    ASSERT_EQ(tight.mOutcome, Outcome::TooDeep) << original;
                }
            }
            catch (const rapidxml::parse_error& error)
            {
                ++refused;
                const std::size_t where = static_cast<std::size_t>(error.where<char>() - buffer.data());
                if (std::string(error.what()) == "invalid closing tag name" ||
                    std::string(error.what()) == "expected ;")
                {
                    // Not structural: the scan goes on past it (or stops later).
                    ASSERT_GE(scan.mStop, where) << original;
                    continue;
                }
                ASSERT_EQ(scan.mOutcome, Outcome::Malformed)
                    << (full ? "full: " : "standard: ") << error.what() << " at " << where << ": "
                    << original;
                ASSERT_EQ(scan.mStop, where) << error.what() << ": " << original;
            }
        }
    }
    // Both kinds of texts were met in numbers.
    EXPECT_GT(parsed, kTexts / 4);
    EXPECT_GT(refused, kTexts / 4);
}

} // namespace
