#include "stlutils/HashCombine.h"
#include "stlutils/Fnv1a.h"
#include "stlutils/NumberText.h"
#include "stlutils/PathUtils.h"
#include "stlutils/Version.h"
#include "stlutils/utils.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <locale>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace
{

using namespace Quenmar;
using Strings = std::vector<std::string>;

TEST(PathUtilsTest, FolderFromPath)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/a/b/file.so", "/a/b"},
        {"/a/b/", "/a"},
        {"/a/b//", "/a"},
        {"file.so", ""},
        {"///", ""},
        {"", ""},
        {"C:/a/b/file.dll", "C:/a/b"},
        {"C:\\a\\b\\", "C:/a"},
        {"x\\y/z.txt", "x/y"},
        {"/file", ""},
    };
    for (const auto& [path, folder] : cases)
    {
        EXPECT_EQ(folder, GetFolderFromPath(path)) << path;
    }
}

TEST(PathUtilsTest, FileNameExtensionAndStem)
{
    struct Case
    {
        std::string path, name, stem, extension;
    };
    const std::vector<Case> cases = {
        {"/a/b.txt", "b.txt", "/a/b", ".txt"},
        {"/a.b/file", "file", "/a.b/file", "/a.b/file"},
        {"C:\\a.b\\file", "file", "C:\\a.b\\file", "C:\\a.b\\file"},
        {"/a/file.tar.gz", "file.tar.gz", "/a/file.tar", ".gz"},
        {"noext", "noext", "noext", "noext"},
        {"/a/", "", "/a/", "/a/"},
        {".hidden", ".hidden", "", ".hidden"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.name, GetFileNameFromPath(c.path)) << c.path;
        EXPECT_EQ(c.stem, RemoveExtension(c.path)) << c.path;
        EXPECT_EQ(c.extension, GetExtension(c.path)) << c.path;
    }
}

TEST(PathUtilsTest, StripDirectoryAndDriveLetter)
{
    EXPECT_STREQ("x.cpp", StripDirectoryFromPath("C:\\src\\dir/x.cpp"));
    EXPECT_STREQ("x.cpp", StripDirectoryFromPath("x.cpp"));
    EXPECT_STREQ("", StripDirectoryFromPath("/src/"));
    EXPECT_STREQ("b\\c", StripDirectoryFromPath("a/b\\c", "/"));

    std::string path = "c:/x";
    UpperCaseDriveLetter(path);
    EXPECT_EQ("C:/x", path);
    path = "c:";
    UpperCaseDriveLetter(path);
    EXPECT_EQ("c:", path);
}

TEST(PathUtilsTest, OwnLibraryAndHostPathsAreAbsolute)
{
    // The tests are linked into a program: both name this executable.
    const std::string library = GetDyLibFullPath();
    const std::string host = GetHostFullPath();
    ASSERT_FALSE(host.empty());
    EXPECT_EQ('/', host.front());
    EXPECT_EQ('/', library.front());
    EXPECT_EQ(GetFileNameFromPath(host), GetFileNameFromPath(library));
}

TEST(PathUtilsTest, ExistingFilesOnly)
{
    const Quenmar::Testing::TempFolder folder;
    const std::string file = folder.Write("inner/file.txt", "x");
    EXPECT_TRUE(IsExistingFile(file));
    EXPECT_FALSE(IsExistingFile(folder.String() + "/inner"));
    EXPECT_FALSE(IsExistingFile(folder.String() + "/missing.txt"));
    EXPECT_FALSE(IsExistingFile(""));
}

TEST(SplitTest, CharacterSetAndWholeDelimiterModes)
{
    struct Case
    {
        std::string text, delimiter;
        bool whole;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {",a,,b,", ",", false, {"a", "b"}},
        {",a,,b,", ",", true, {"a", "", "b", ""}},
        {"", ",", false, {}},
        {"", ",", true, {""}},
        {"a b", "", false, {"a b"}},
        {"a, b;c", ", ;", false, {"a", "b", "c"}},
        {"::a::b", "::", true, {"a", "b"}},
        {"a::", "::", true, {"a", ""}},
        {"abc", "", true, {"abc"}},
    };
    for (const Case& c : cases)
    {
        Strings out = {"kept"};
        stlutils::Split(c.text, out, c.delimiter, c.whole);
        Strings expected = {"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(expected, out) << "'" << c.text << "' on '" << c.delimiter << "' whole=" << c.whole;
    }
}

TEST(SplitTest, ReturnedPiecesDropEmptyOnes)
{
    struct Case
    {
        std::string text;
        char separator;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {"", ',', {}},         {",,,", ',', {}}, {"a", ',', {"a"}}, {"/a//b/", '/', {"a", "b"}},
        {"a b", ',', {"a b"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, stlutils::Split(c.text, c.separator)) << "'" << c.text << "'";
        EXPECT_EQ(c.expected, stlutils::Split(c.text, std::string(1, c.separator))) << "'" << c.text << "'";
    }
    EXPECT_EQ((Strings{"a", "b", "c"}), stlutils::Split("a, b;;c", ", ;"));
}

TEST(SplitTest, ViewsPointIntoTheText)
{
    const std::string text = "1..2.3";
    std::vector<std::string_view> views;
    stlutils::SplitToViews(text, views, ".");
    ASSERT_EQ(3u, views.size());
    EXPECT_EQ("2", views[1]);
    EXPECT_EQ(text.data() + 3, views[1].data());
}

TEST(JoinTest, SequencesSetsAndConverters)
{
    const Strings abc = {"a", "b", "c"};
    EXPECT_EQ("a-b-c", stlutils::join("-", abc.begin(), abc.end()));
    EXPECT_EQ("a", stlutils::join("-", abc.begin(), abc.begin() + 1));
    EXPECT_EQ("", stlutils::join("-", abc.begin(), abc.begin()));
    const std::set<std::string> ordered = {"z", "x", "y"};
    EXPECT_EQ("x, y, z", stlutils::join(", ", ordered.begin(), ordered.end()));
    const std::vector<int> numbers = {1, 2, 3};
    EXPECT_EQ("1+2+3",
              stlutils::join("+", numbers.begin(), numbers.end(), [](int n) { return std::to_string(n); }));
    try
    {
        stlutils::join("-", abc.end(), abc.begin());
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ("stlutils::join : end must be reachable from begin", e.what());
    }
}

TEST(ReplaceTest, InsertedTextIsNeverSearchedAgain)
{
    EXPECT_EQ("aaaaaa", stlutils::ReplaceAll("aaa", "a", "aa"));
    EXPECT_EQ("x-y-z", stlutils::ReplaceAll("x, y, z", ", ", "-"));
    EXPECT_EQ("abc", stlutils::ReplaceAll("abc", "", "zz"));
    std::string text = "abab";
    EXPECT_TRUE(stlutils::ReplaceAllInPlace(text, "b", ""));
    EXPECT_EQ("aa", text);
    EXPECT_FALSE(stlutils::ReplaceAllInPlace(text, "q", "r"));
}

TEST(ReplaceTest, NumericConstantsUseDefaultDoubleFormatting)
{
    const ExpressionHashConstants constants = {
        {"HALF", 0.5}, {"BIG", 1234567.0}, {"PW", 100.0}, {"X", 100.0}};
    EXPECT_EQ("0.5*1.23457e+06+PW+100", ReplaceNumericConstants("HALF*BIG+PW+X", constants, {"PW", "PH"}));
}

TEST(ConvertersTest, HexPlaceholdersAndHexBytes)
{
    const std::string randomized = RandomizeHexPlaceholders("id-%%%%-x");
    ASSERT_EQ(9u, randomized.size());
    EXPECT_EQ("id-", randomized.substr(0, 3));
    EXPECT_TRUE(std::all_of(randomized.begin() + 3, randomized.begin() + 7,
                            [](char c)
                            { return std::string("0123456789abcdef").find(c) != std::string::npos; }));

    EXPECT_EQ("AB", HexToBytes("4142"));
    EXPECT_EQ("", HexToBytes("414"));
    EXPECT_EQ(std::string("\xff\0", 2), HexToBytes("ffzz"));
    EXPECT_EQ(std::string(1, '\x04'), HexToBytes("4g"));
}

TEST(ConvertersTest, FloatStrings)
{
    for (const char* yes : {"1.5", "-3e2", "0", ".5"})
    {
        EXPECT_TRUE(IsFloatString(yes)) << yes;
    }
    for (const char* no : {"", " 1.5", "1.5 ", "abc", "1.5x", "1e99"})
    {
        EXPECT_FALSE(IsFloatString(no)) << no;
    }
}

TEST(ConvertersTest, LeadingIntegersReadLikeAtoi)
{
    EXPECT_EQ(3, ParseLeadingInt("3b"));
    EXPECT_EQ(-12, ParseLeadingInt("  -12"));
    EXPECT_EQ(0, ParseLeadingInt("x1"));
    EXPECT_EQ(INT_MAX, ParseLeadingInt("99999999999"));
    EXPECT_EQ(INT_MIN, ParseLeadingInt("-2147483648"));
    EXPECT_EQ(7L, ParseLeadingLong("7z").value_or(-1));
    EXPECT_FALSE(ParseLeadingLong("99999999999999999999").has_value());
    EXPECT_FALSE(ParseLeadingLong("z").has_value());
}

TEST(ConvertersTest, StoiReadsLikeTheStandardOne)
{
    const std::pair<const char*, int> read[] = {
        {"12", 12},
        {"  -7x", -7},
        {"+5", 5},
        {"\t\n42 tail", 42},
        {"-0", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"0012", 12},
        {"3.9", 3},
    };
    for (const auto& [text, value] : read)
    {
        EXPECT_EQ(value, Stoi(text)) << text;
        EXPECT_EQ(std::stoi(text), Stoi(text)) << text;
    }
    for (const char* text : {"", " ", "x1", "+", "-", "+-5", "- 5", "\v"})
    {
        EXPECT_THROW(Stoi(text), std::invalid_argument) << text;
    }
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"})
    {
        EXPECT_THROW(Stoi(text), std::out_of_range) << text;
    }
}

TEST(ConvertersTest, FixedNumbersAreWrittenLikePrintfInTheCLocale)
{
    const double values[] = {0.0, -0.0, 0.5, -1.25, 2.675, 1e-7, 123456789.987654321, -1e300, 1.0 / 3.0};
    for (const double value : values)
    {
        for (const int decimals : {0, 1, 4, 6, 12})
        {
            char expected[512];
            std::snprintf(expected, sizeof(expected), "%.*f", decimals, value);
            EXPECT_EQ(expected, FormatFixed(value, decimals)) << value << " " << decimals;
        }
    }
    EXPECT_EQ("0.250000", FormatFixed(0.25, -1));
    EXPECT_EQ("nan", FormatFixed(std::nan(""), 2));
    EXPECT_EQ("-nan", FormatFixed(-std::nan(""), 2));
    EXPECT_EQ("inf", FormatFixed(HUGE_VAL, 2));
    EXPECT_EQ("-inf", FormatFixed(-HUGE_VAL, 2));
}

TEST(ConvertersTest, GeneralNumbersAreWrittenLikeADefaultStreamInTheCLocale)
{
    const double values[] = {0.0,    -0.0,  0.5,       -1.25, 100.0,   1234567.0, 123456.5, 1e-5,     0.0001,
                             1e-300, 1e300, 1.0 / 3.0, 0.1f,  -2.5e-7, 999999.5,  HUGE_VAL, -HUGE_VAL};
    for (const double value : values)
    {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        stream << value;
        EXPECT_EQ(stream.str(), FormatGeneral(value)) << value;
    }
    EXPECT_EQ("nan", FormatGeneral(std::nan("")));
    EXPECT_EQ("-nan", FormatGeneral(-std::nan("")));
}

TEST(NaturalLessTest, Order)
{
    struct Case
    {
        std::string a, b;
        bool less;
    };
    const std::vector<Case> cases = {
        {"file2", "file10", true}, {"file10", "file2", false}, {"FILE1", "file1", false},
        {"file1", "FILE1", false}, {"a12", "a1000", false},    {"", "a", true},
        {"a", "", false},          {"ab", "abc", true},        {"a01", "a1", true},
        {"B", "a", false},         {"a", "B", true},           {"x99999999999999999999", "x1", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.less, NaturalLess(c.a, c.b)) << c.a << " < " << c.b;
    }
}

TEST(VersionTest, ParseAndCompare)
{
    struct Case
    {
        std::string text;
        Version expected;
    };
    const std::vector<Case> cases = {
        {"2.5", {2, 5, 0}},  {"1.2.3", {1, 2, 3}}, {".1.2", {1, 2, 0}},      {"1..2", {1, 2, 0}},
        {"3b.1", {3, 1, 0}}, {"", {0, 0, 0}},      {"0.90.0.B", {0, 90, 0}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, ParseVersion(c.text)) << c.text;
    }
    const Version v{2, 5, 0};
    EXPECT_TRUE(VersionLessOrEqual(v, "2.5.1"));
    EXPECT_FALSE(VersionLessOrEqual(v, "2.4.9"));
    EXPECT_TRUE(VersionLessOrEqual(v, "2.5.0"));
    EXPECT_TRUE(VersionLessOrEqual(v, "10"));
}

TEST(Fnv1aTest, PublishedValuesAndHighBytesReadUnsigned)
{
    // The published FNV-1a 64 test vectors, and a byte above 0x7F read unsigned.
    EXPECT_EQ(Fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(Fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(Fnv1a64("foobar"), 0x85944171f73967e8ull);
    EXPECT_EQ(Fnv1a64("\xE9"), (0xcbf29ce484222325ull ^ 0xE9u) * 1099511628211ull);
    EXPECT_EQ(Fnv1aHash{}(std::string_view("foobar")), static_cast<std::size_t>(0x85944171f73967e8ull));
}

TEST(HashCombineTest, StepsByKind)
{
    std::uint64_t hash = 0;
    HashCombine(hash, std::string("ab"));
    EXPECT_EQ(3299u, hash);

    hash = 0;
    HashCombine(hash, std::string("\xE9"));
    EXPECT_EQ(static_cast<std::uint64_t>(-23), hash);

    hash = 5;
    HashCombine(hash, true, static_cast<unsigned char>(200), std::int32_t{-1}, "");
    std::uint64_t expected = 5;
    expected = expected * 33 + 1;
    expected = expected * 33 + 200;
    expected = expected * 33 + static_cast<std::uint64_t>(-1);
    EXPECT_EQ(expected, hash);
}

} // namespace
