#include "error/CException.h"

#include <gtest/gtest.h>

namespace
{

TEST(CExceptionTest, TextIsMessageThenPlaceWithNothingBetween)
{
    Quenmar::CException e("Attribute (x) required not defined", "/src/a/b.cpp", 12);
    EXPECT_STREQ("Attribute (x) required not defined(/src/a/b.cpp:12)", e.what());
}

TEST(CExceptionTest, ThrowMacroCarriesThisFile)
{
    try
    {
        QUENMAR_THROW("boom");
        FAIL();
    }
    catch (const std::exception& e)
    {
        const std::string text = e.what();
        EXPECT_EQ(0u, text.rfind("boom(", 0));
        EXPECT_NE(std::string::npos, text.find("CExceptionTest.cpp:"));
    }
}

} // namespace
