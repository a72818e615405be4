// The screen payloads: field layout and order, the plain-text keyboard's two
// lines bounded to a screen line (and nothing else cut), and every text kept
// to 7-bit ASCII so that no byte of a text ends a field.
#include "wrapperlib/src/Midi/HardwareOutput/ScreenPayload.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quenmar::WrapperLib::HardwareOutput;
using namespace std::string_literals;

TEST(ScreenPayload, CenterTextPadsBothSidesAndCuts)
{
    struct Case
    {
        std::string mText;
        size_t mWidth;
        std::string mExpected;
    };
    const Case cases[] = {
        {"AB", 5, " AB  "}, {"AB", 4, " AB "}, {"ABCDEF", 4, "ABCD"}, {"", 3, "   "}, {"ABC", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CenterText(c.mText, c.mWidth), c.mExpected) << c.mText << " in " << c.mWidth;
}

TEST(ScreenPayload, FieldsComeInIdOrderEachEndedByOneTerminator)
{
    EXPECT_EQ(EncodeScreenFields({{3, "Pad"}, {1, "Bright"}, {2, "Warm"}}), "\x01"
                                                                            "Bright\0"s
                                                                            "\x02"
                                                                            "Warm\0"s
                                                                            "\x03"
                                                                            "Pad\0"s);
}

TEST(ScreenPayload, OnlyThePlainTextLinesAreCutAndNoTextCanEndItsFieldEarly)
{
    const std::string longText(40, 'x');
    const std::string line(kScreenLineWidth, 'x');
    struct Case
    {
        int32_t mId;
        FieldCut mCut;
        std::string mKept;
    };
    // A line is cut before the field is built, so its terminator is kept. The extra fields of a
    // plain-text keyboard and every field of the compact keyboard go whole.
    const Case cases[] = {
        {1, FieldCut::kPlainTextLines, line},     {2, FieldCut::kPlainTextLines, line},
        {3, FieldCut::kPlainTextLines, longText}, {4, FieldCut::kPlainTextLines, longText},
        {1, FieldCut::kNone, longText},           {2, FieldCut::kNone, longText},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeScreenFields({{c.mId, longText}}, c.mCut),
                  std::string(1, static_cast<char>(c.mId)) + c.mKept + "\0"s)
            << "field " << c.mId << (c.mCut == FieldCut::kNone ? " uncut" : "");

    // Masking "\xC3\xA9" (an accented letter) to seven bits would give 43 29; a byte 80 would give
    // 00 and end the field. Each character becomes one question mark instead.
    EXPECT_EQ(EncodeScreenFields({{1, "Caf\xC3\xA9 \x80!"}}), "\x01"
                                                              "Caf? ?!\0"s);
    // A NUL inside a text would end the field early.
    EXPECT_EQ(EncodeScreenFields({{1, "A\0B"s}}, FieldCut::kNone), "\x01"
                                                                   "AB\0"s);
}

TEST(ScreenPayload, ButtonsAndTitleLayout)
{
    const std::array<ScreenButton, 4> buttons{
        {{"One", 7, 1}, {"Two", 8, 2}, {"Three", 9, 3}, {"Four", 10, 0x104}}};
    EXPECT_EQ(EncodeScreenButtons(buttons), "\x03"
                                            "\x10\x01\0"s
                                            "\x11"
                                            "One\0"s
                                            "\x12\x07\0"s
                                            "\x20\x02\0"s
                                            "\x21"
                                            "Two\0"s
                                            "\x22\x08\0"s
                                            "\x30\x03\0"s
                                            "\x31"
                                            "Three\0"s
                                            "\x32\x09\0"s
                                            "\x40\x04\0"s
                                            "\x41"
                                            "Four\0"s
                                            "\x42\x0A\0"s);
    EXPECT_EQ(EncodeTitleField(0x0105, "Bass"), "\x01\x01\x05\0\x02"s
                                                "Bass\0"s);
    // The compact keyboard's header and button labels are not plain-text lines: never cut.
    EXPECT_EQ(EncodeTitleField(2, std::string(20, 'T')),
              "\x01\x01\x02\0\x02"s + std::string(20, 'T') + "\0"s);
    const std::string label(20, 'L');
    EXPECT_NE(EncodeScreenButtons({{{label, 0, 0}, {}, {}, {}}}).find("\x11"s + label + "\0"s),
              std::string::npos);
}
