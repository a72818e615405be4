// Hosts may switch the process to a locale with a decimal comma and digit grouping. Numbers that
// the core utilities read from description and configuration files, and the numbers they write into
// log lines, files and texts, stay in the C form whatever the host chose.

#include "LocaleTestSupport.h"
#include "LogTestSupport.h"
#include "SingletonLogCapture.h"

#include "math/ArithmeticExpression.h"
#include "math/mapping/PotardMappingUtils.h"
#include "stlutils/utils.h"
#include "xml/XmlConstantReaders.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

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

    const MappingTools::PotardMappingVariant exp = MappingTools::MakePotardMappingByName("Exp(2.5)");
    EXPECT_FLOAT_EQ(2.5f, exp.Get().GetOrder());
    const MappingTools::PotardMappingVariant centred =
        MappingTools::MakePotardMappingByName("BipolarVariableCenterInvPow(2,0.3)");
    EXPECT_FLOAT_EQ(0.3f, centred.Get().GetCenter());

    // 0.5 from a numeric constant rounds to 1, then reads as true.
    const ExpressionHashConstants loop = {{"LOOP", 0.5}};
    EXPECT_TRUE(xml_tools::ParseAttributeWithConstant<bool>("${LOOP}", "node", "on", loop));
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
