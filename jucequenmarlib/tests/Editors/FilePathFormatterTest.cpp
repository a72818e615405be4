// The file path formatter: the four parts of a path, from a data parameter
// or from its slot, with missing paths counted as empty unless told otherwise.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../DeclarativeBinding/FakeParameterController.h"
#include "basictools/tests/TestFolders.h"
#include "error/CException.h"
#include "widgets/editors/FilePathFormatter.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// A data parameter holding a path text (or a plain value when not data).
class PathController : public FakeParameterController
{
public:
    PathController(int id, std::string& text, bool data)
        : FakeParameterController(id, {}), mText(text), mData(data)
    {
    }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        return {reinterpret_cast<const std::uint8_t*>(mText.data()), mText.size()};
    }
    bool IsData() const override { return mData; }

private:
    std::string& mText;
    bool mData;
};

class PathModel : public FakeControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled*) override
    {
        return std::make_unique<PathController>(id, mText, mData);
    }
    std::string mText;
    bool mData = true;
};

using TextSignal = boost::signals2::signal<void(const std::string&)>;
using TextSlot = std::function<void(const std::string&)>;

void CallFormatSlot(FilePathFormatter& formatter, const std::string& path)
{
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(formatter.GetSlot("FormatFilePath", entry));
    boost::any_cast<TextSlot>(entry.mValue)(path);
}

class FilePathFormatterTest : public ::testing::Test
{
protected:
    FilePathFormatterTest()
    {
        std::filesystem::create_directories(mFolder / "Drums");
        std::ofstream(mFolder / "Drums" / "kick.old.wav") << "x";
    }

    std::vector<std::string> Run(FilePathFormatter& formatter, const std::function<void()>& action)
    {
        std::vector<std::string> seen;
        std::vector<boost::signals2::scoped_connection> connections;
        for (const char* name : {"FilePath", "FileNameWithExt", "FileName", "ParentFolderName"})
        {
            DeclarativeUI::SignalSlotEntry entry;
            EXPECT_TRUE(formatter.GetSignal(name, entry));
            auto* signal = boost::any_cast<TextSignal*>(entry.mValue);
            connections.emplace_back(
                signal->connect([&seen](const std::string& text) { seen.push_back(text); }));
        }
        action();
        return seen;
    }

    // A folder of the test's own: tests of several builds run side by side.
    Quenmar::Testing::TempFolder mTemp;
    std::filesystem::path mFolder = mTemp.Path();
    PathModel mModel;
};

TEST_F(FilePathFormatterTest, PathsAreSplitIntoTheirFourParts)
{
    const std::string existing = (mFolder / "Drums" / "kick.old.wav").string();
    std::string backslashed = existing;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const struct
    {
        const char* what;
        std::string path;
        bool check;
        std::vector<std::string> parts;
    } cases[] = {
        {"an existing file", existing, true, {existing, "kick.old.wav", "kick.old", "Drums"}},
        {"written with backslashes", backslashed, true, {existing, "kick.old.wav", "kick.old", "Drums"}},
        {"a missing file counts as empty",
         (mFolder / "none.wav").string(),
         true,
         {"", "(none)", "(none)", "(root)"}},
        {"a missing file split all the same",
         (mFolder / "Pads" / "air.wav").string(),
         false,
         {(mFolder / "Pads" / "air.wav").string(), "air.wav", "air", "Pads"}},
        {"empty", "", true, {"", "(none)", "(none)", "(root)"}},
    };
    for (const auto& c : cases)
    {
        FilePathFormatter formatter("fmt", &mModel, -1, {"(none)", "(root)", c.check});
        const auto parts = Run(formatter, [&] { CallFormatSlot(formatter, c.path); });
        EXPECT_EQ(parts, c.parts) << c.what;
    }
}

TEST_F(FilePathFormatterTest, ADataParameterIsFormattedWhenLoadedAndWhenItChanges)
{
    mModel.mText = "";
    FilePathFormatter formatter("fmt", &mModel, 7, {"-", "-", true});
    EXPECT_EQ(Run(formatter, [&] { formatter.onAllGUILoaded(); }),
              (std::vector<std::string>{"", "-", "-", "-"}));
    mModel.mText = (mFolder / "Drums" / "kick.old.wav").string() + std::string(5, '\0');
    EXPECT_EQ(Run(formatter, [&] { formatter.UpdateViewFromModel(7); })[1], "kick.old.wav");

    mModel.mData = false;
    EXPECT_THROW(FilePathFormatter("bad", &mModel, 8, {}), CException);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
