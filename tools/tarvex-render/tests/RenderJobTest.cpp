// The renderer's command line, note and parameter lists.

#include "RenderJob.h"

#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

namespace Quenmar::Render
{
namespace
{

TEST(RenderJob, NotesInBothForms)
{
    NoteEvent note;
    std::string error;
    ASSERT_TRUE(ParseNote("0.5:60:100:2", note, error)) << error;
    EXPECT_EQ(note.mStart, 0.5);
    EXPECT_EQ(note.mNote, 60);
    EXPECT_EQ(note.mVelocity, 100);
    EXPECT_EQ(note.mDuration, 2.0);
    ASSERT_TRUE(ParseNote("1 64 90 0.25", note, error)) << error;
    EXPECT_EQ(note.mNote, 64);
    for (const char* bad : {"", "1:60:100", "x:60:100:1", "0:128:100:1", "0:60:0:1", "0:60:100:0",
                            "-1:60:100:1", "0:60:100:1:5", "0:60.5:100:1"})
        EXPECT_FALSE(ParseNote(bad, note, error)) << bad;
}

TEST(RenderJob, ParametersAndArguments)
{
    std::pair<std::string, float> parameter;
    std::string error;
    ASSERT_TRUE(ParseParameter(" VOLUME_GENERAL = 0.7 ", parameter, error));
    EXPECT_EQ(parameter.first, "VOLUME_GENERAL");
    EXPECT_FLOAT_EQ(parameter.second, 0.7f);
    EXPECT_FALSE(ParseParameter("=1", parameter, error));
    EXPECT_FALSE(ParseParameter("A=", parameter, error));
    EXPECT_FALSE(ParseParameter("A=nan", parameter, error));

    RenderJob job;
    ASSERT_TRUE(ParseRenderArguments({"--output", "x.wav", "--a440", "--note", "0:60:100:1", "--param",
                                      "116=0.5", "--length", "2.5", "--rate", "48000", "--tempo", "90"},
                                     job, error))
        << error;
    EXPECT_EQ(job.mOutputPath, "x.wav");
    ASSERT_EQ(job.mParameters.size(), 2u);
    EXPECT_EQ(job.mParameters[0].first, "SELECT_A440");
    EXPECT_EQ(job.mParameters[1].first, "116");
    EXPECT_EQ(job.mNotes.size(), 1u);
    EXPECT_EQ(*job.mLength, 2.5);
    EXPECT_EQ(job.mSampleRate, 48000.0f);
    EXPECT_EQ(job.mTempo, 90.0f);

    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--a440"},
                                               {"--output"},
                                               {"--output", "x", "--bogus"},
                                               {"--output", "x", "--length", "0"},
                                               {"--output", "x", "--rate", "10"}})
    {
        RenderJob other;
        EXPECT_FALSE(ParseRenderArguments(bad, other, error));
        EXPECT_FALSE(error.empty());
    }
    RenderJob help;
    EXPECT_FALSE(ParseRenderArguments({"--help"}, help, error));
    EXPECT_TRUE(error.empty());
}

TEST(RenderJob, ListFilesSkipCommentsAndReportTheLine)
{
    const Testing::TempFolder folder;
    const std::string path = folder.Write("notes.txt", "# a phrase\n0 60 100 1\n\n0.5 64 90 1\n");
    RenderJob job;
    std::string error;
    ASSERT_TRUE(ParseRenderArguments({"--output", "x.wav", "--notes", path}, job, error)) << error;
    EXPECT_EQ(job.mNotes.size(), 2u);
    folder.Write("notes.txt", "0 60 100 1\nbroken\n");
    RenderJob broken;
    EXPECT_FALSE(ParseRenderArguments({"--output", "x.wav", "--notes", path}, broken, error));
    EXPECT_NE(error.find(":2:"), std::string::npos) << error;
}

} // namespace
} // namespace Quenmar::Render
