#include "Preset/PresetNameValidity.h"
#include "PresetBrowser/PresetNameOnDisk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace Quenmar::JuceQuenmarLib;

// Names become folder and file names: besides the device names and the
// blanks and dots at the ends, anything that splits or ends a path element
// is refused.
TEST(PresetBrowserNames, RefusedAndAcceptedNames)
{
    struct Case
    {
        std::string mName;
        NameValidity mCode;
    };
    const Case cases[] = {
        {"Deep Bass", eNameValid},
        {"Rock'n'Roll (2)", eNameValid},
        {"a..b", eNameValid},
        {"Caf\xC3\xA9", eNameValid},
        {"", eNameEmpty},
        {"nUl", eNameReserved},
        {"NUL ", eNameSpaceAtEnds},
        {" ", eNameSpaceAtEnds},
        {".", eNameDotAtEnds},
        {"..", eNameDotAtEnds},
        {". a", eNameDotAtEnds},
        {" a.", eNameSpaceAtEnds},
        {"../Bank", eNameDotAtEnds},
        {"Bank/..", eNameDotAtEnds},
        {"Bank/Preset", eNameNotAllowed},
        {"Bank\\Preset", eNameNotAllowed},
        {std::string("Bank\0Preset", 11), eNameNotAllowed},
        {"Tab\there", eNameNotAllowed},
        {"Line\nbreak", eNameNotAllowed},
        {"Del\x7f", eNameNotAllowed},
        {"COM1.txt", eNameValid},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ValidateName(c.mName), c.mCode) << '"' << c.mName << '"';
    }
    EXPECT_EQ(GetNameValidityMessage("bank", eNameNotAllowed), "This bank name is not allowed.");
    EXPECT_EQ(GetNameValidityMessage("playlist", eNameExists), "This playlist already exists.");
    EXPECT_EQ(GetNameValidityMessage("tag", -1), "This tag name is not allowed.");
}

// A name is taken when the disk answers to it, and is the same file only
// when an entry carries exactly that name: on this case-sensitive disk a
// name that differs in letter case is free.
TEST(PresetBrowserNames, NamesMeetTheFolderAsTheDiskDoes)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("names-on-disk-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Deep Pad") << "x";
    const struct
    {
        const char* mName;
        NameOnDisk mExpected;
    } cases[] = {
        {"Deep Pad", NameOnDisk::eSameName},
        {"deep pad", NameOnDisk::eFree},
        {"DEEP PAD", NameOnDisk::eFree},
        {"Deep Pad2", NameOnDisk::eFree},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNameOnDisk(folder, c.mName), c.mExpected) << c.mName;
    EXPECT_EQ(CheckNameOnDisk(folder / "missing", "Deep Pad"), NameOnDisk::eFree);
    std::filesystem::remove_all(folder);
}
