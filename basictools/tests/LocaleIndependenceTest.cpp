// Hosts may switch the process to a locale with a decimal comma and digit grouping. Numbers that
// the core utilities read from description and configuration files, and the numbers they write into
// log lines, files and texts, stay in the C form whatever the host chose.

#include "LocaleTestSupport.h"
#include "LogTestSupport.h"
#include "SingletonLogCapture.h"

#include "math/ArithmeticExpression.h"
#include "math/mapping/PotardMappingUtils.h"
#include "stlutils/NumberText.h"
#include "stlutils/utils.h"
#include "xml/XmlConstantReaders.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

using namespace Quenmar;
using namespace Quenmar::Testing;

namespace
{

TEST(LocaleIndependenceTest, TheGuardReallyChangesHowNumbersAreWritten)
{
    const ScopedCommaLocale comma;
    std::ostringstream stream;
    stream << 1.5 << ' ' << 12345;
    EXPECT_EQ("1,5 12.345", stream.str());
    if (comma.HasCSide())
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.1f", 1.5);
        EXPECT_STREQ("1,5", text);
    }
}

TEST(LocaleIndependenceTest, LogMessagesAndReportsKeepTheCForm)
{
    SingletonLogCapture log;
    const ScopedCommaLocale comma;
    CLog& library = CLog::GetInstance();
    library.Log("gui", LogLevel::Warning, 0.5, " ", 1234567.0, " ", 12345);
    EXPECT_EQ(1, log.Count("gui", "warning", "0.5 1.23457e+06 12345"));
    EXPECT_THROW(library.AssertFailed("x > 0", 12345, "/src/a/Widget.cpp"), std::logic_error);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::string::npos, lines.back().find("at file : Widget.cpp:12345\n")) << lines.back();
}

TEST(LocaleIndependenceTest, NumbersReadFromDescriptionsAndWrittenIntoTexts)
{
    const ScopedCommaLocale comma;
    EXPECT_DOUBLE_EQ(1003.0, ArithmeticExpression::Evaluate("1.5*2+1000", ExpressionConstants()));
    EXPECT_TRUE(IsFloatString("1.5"));
    EXPECT_FALSE(IsFloatString("1,5"));

    const ExpressionHashConstants numbers = {{"HALF", 0.5}, {"BIG", 1234567.0}, {"N", 12345.0}};
    EXPECT_EQ("0.5 1.23457e+06 12345", ReplaceNumericConstants("HALF BIG N", numbers, {}));
    EXPECT_EQ("1234.5", FormatGeneral(1234.5));
    EXPECT_EQ("0.25", FormatFixed(0.25, 2));

    const MappingTools::PotardMappingVariant exp = MappingTools::MakePotardMappingByName("Exp(2.5)");
    EXPECT_FLOAT_EQ(2.5f, exp.Get().GetOrder());
    const MappingTools::PotardMappingVariant centred =
        MappingTools::MakePotardMappingByName("BipolarVariableCenterInvPow(2,0.3)");
    EXPECT_FLOAT_EQ(0.3f, centred.Get().GetCenter());

    // 0.5 from a numeric constant rounds to 1, then reads as true.
    const ExpressionHashConstants loop = {{"LOOP", 0.5}};
    EXPECT_TRUE(xml_tools::ParseAttributeWithConstant<bool>("${LOOP}", "node", "on", loop));
}

TEST(LocaleIndependenceTest, TheStrtodFamilyReadsTheCFormWhateverTheLocale)
{
    const ScopedCommaLocale comma;
    if (!comma.HasCSide())
        GTEST_SKIP() << "no German locale on this machine";
    const struct
    {
        const char* text;
        double value;
        std::size_t taken;
    } cases[] = {
        {"0.5", 0.5, 3},        {"  -2.25e1 px", -22.5, 9},
        {"+1.5,7", 1.5, 4},     {"1,5", 1.0, 1},
        {"x", 0.0, 0},          {"", 0.0, 0},
        {"-inf", -HUGE_VAL, 4}, {"1e999", HUGE_VAL, 5},
        {"1e-999", 0.0, 6},
    };
    for (const auto& c : cases)
    {
        const char* end = nullptr;
        EXPECT_EQ(c.value, StrToDouble(c.text, &end)) << c.text;
        EXPECT_EQ(c.taken, static_cast<std::size_t>(end - c.text)) << c.text;
        EXPECT_EQ(static_cast<float>(c.value), StrToFloat(c.text)) << c.text;
    }
    EXPECT_EQ(HUGE_VALF, StrToFloat("1e300")) << "beyond the float range, as strtof";
    std::size_t pos = 0;
    EXPECT_FLOAT_EQ(0.75f, Stof(" 0.75s", &pos));
    EXPECT_EQ(5u, pos);
    EXPECT_DOUBLE_EQ(0.125, Stod("0.125"));
    EXPECT_THROW(Stof("abc"), std::invalid_argument);
    EXPECT_THROW(Stod(""), std::invalid_argument);
    EXPECT_THROW(Stof("1e300"), std::out_of_range);
    EXPECT_THROW(Stod("1e999"), std::out_of_range);
    EXPECT_EQ(-HUGE_VALF, Stof("-inf")) << "a written infinity is a number";
}

class LocaleLogFileTest : public CapturedLogTest
{
};

TEST_F(LocaleLogFileTest, CounterOfNumberedLogFilesIsReadAndWrittenWithoutGrouping)
{
    const std::string base = mFolder.String() + "/run.log";
    mFolder.Write("run_N.log", "1233");
    const ScopedCommaLocale comma;
    Configure("OutputFile " + base + "\nLogRotate 5000\n", false);
    EXPECT_EQ(mFolder.String() + "/run_1234.log", mLog->GetOutputFilePath());
    mLog.reset(); // closes the file and gives standard output back
    EXPECT_EQ("1234", ReadWholeFile(mFolder.String() + "/run_N.log"));
}

} // namespace
