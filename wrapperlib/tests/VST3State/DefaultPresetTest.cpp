// Which default preset an instance starts with: the user's own, the maker's
// featured list, the pack's factory folder; and reading it, never from the
// host's working folder.

#include "tests/VST3State/StateTestSupport.h"

#include "wrapperlib/src/VST3/DefaultPreset.h"

#include <unistd.h>

#include <filesystem>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using DefaultPreset::FindInitPresetPath;
using DefaultPreset::LoadDefaultPreset;

std::string Featured(const std::vector<std::string>& paths)
{
    std::string xml = "<featured>";
    for (const std::string& path : paths)
        xml += "<item path=\"" + path + "\"/>";
    return xml + "</featured>";
}

TEST(DefaultPreset, TheChoiceFollowsUserDefaultFeaturedListAndFactoryFolder)
{
    struct Case
    {
        const char* label;
        bool userDefault;
        std::optional<std::vector<std::string>> featured; // none: no featured list
        std::vector<std::string> factoryFiles;            // in Tarvex3/Factory/<pack>/
        std::string pack;
        std::string expected; // "USER" for the user's file
    };
    const std::vector<Case> cases = {
        {"user default wins", true, std::vector<std::string>{"Tarvex3/Mono/Lead"}, {"A"}, "Mono", "USER"},
        {"featured item of the pack",
         false,
         std::vector<std::string>{"Tarvex3", "Tarvex3/Stereo/Pad", "Tarvex3/Mono/Lead"},
         {},
         "Mono",
         "Tarvex3/Mono/Lead"},
        {"no pack: first item of the product",
         false,
         std::vector<std::string>{"Other/Mono/X", "Tarvex3", "Tarvex3/Stereo/Pad"},
         {},
         "",
         "Tarvex3/Stereo/Pad"},
        {"items of other packs: factory folder",
         false,
         std::vector<std::string>{"Tarvex3/Stereo/Pad"},
         {".hidden", "b-second", "a-first"},
         "Mono",
         "Tarvex3/Factory/Mono/a-first"},
        {"no pack: the Factory pack's folder",
         false,
         std::vector<std::string>{},
         {"x"},
         "",
         "Tarvex3/Factory/Factory/x"},
        {"no featured list: nothing", false, std::nullopt, {"a-first"}, "Mono", ""},
        {"empty factory folder", false, std::vector<std::string>{}, {".only-hidden"}, "Mono", ""},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.label);
        Quenmar::Testing::TempFolder presets;
        Quenmar::Testing::TempFolder working;
        const std::string user = working.String() + "/tmp/defaultpreset.pref";
        if (each.userDefault)
            working.Write("tmp/defaultpreset.pref", "x");
        if (each.featured)
            presets.Write("Tarvex3/presets.featured.xml", Featured(*each.featured));
        const std::string pack = each.pack.empty() ? "Factory" : each.pack;
        for (const std::string& name : each.factoryFiles)
            presets.Write("Tarvex3/Factory/" + pack + "/" + name, "x");
        const std::string found = FindInitPresetPath("Tarvex3", presets.String(),
                                                     DefaultPreset::kFeaturedFileName, each.pack, user);
        EXPECT_EQ(found, each.expected == "USER" ? user : each.expected);
    }
    EXPECT_EQ(FindInitPresetPath("", "/nowhere", DefaultPreset::kFeaturedFileName, "", ""), "");
}

TEST(DefaultPreset, AFeaturedListThatCannotBeReadCountsAsNoneAndIsLogged)
{
    std::string deep =
        "<?xml version=\"1.0\" note=\"a>b <c '\"?><featured><item path=\"Tarvex3/Mono/Lead\"/>";
    for (int level = 0; level < 200000; ++level)
        deep += "<item>";
    const std::pair<const char*, std::string> cases[] = {
        {"nested without end", deep},
        {"malformed", "<featured><item path=\"Tarvex3/Mono/Lead\"></featured"},
    };
    for (const auto& [what, featured] : cases)
    {
        SCOPED_TRACE(what);
        Quenmar::Testing::TempFolder presets;
        presets.Write("Tarvex3/presets.featured.xml", featured);
        presets.Write("Tarvex3/Factory/Mono/a-first", "x");
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nstate error\n");
        EXPECT_EQ(
            FindInitPresetPath("Tarvex3", presets.String(), DefaultPreset::kFeaturedFileName, "Mono", ""),
            "");
        EXPECT_EQ(log.LinesWith("The featured preset list could not be read: Failed to parse file: " +
                                presets.String() + "/Tarvex3/presets.featured.xml"),
                  1);
    }
}

TEST(DefaultPreset, APresetIsReadBelowThePresetsFolderAndNeverFromTheWorkingFolder)
{
    Quenmar::Testing::TempFolder presets;
    Quenmar::Testing::TempFolder elsewhere;
    presets.Write("Tarvex3/Mono/Lead", ArchiveOf("Lead"));
    elsewhere.Write("Tarvex3/Mono/Lead", ArchiveOf("Planted"));
    elsewhere.Write("Tarvex3/Mono/Only", ArchiveOf("Planted"));
    presets.Write("Tarvex3/Mono/Damaged", ArchiveOf("Damaged").substr(0, 60));
    // A whole preset with 300 MB behind it (sparse: the disk holds nothing of
    // it) is no preset, and is refused before its bytes are held.
    presets.Write("Tarvex3/Mono/Padded", ArchiveOf("Padded"));
    const std::filesystem::path padded = presets.Path() / "Tarvex3/Mono/Padded";
    std::filesystem::resize_file(padded, std::filesystem::file_size(padded) + (std::uintmax_t{300} << 20));

    const std::string saved = std::filesystem::current_path().string();
    std::filesystem::current_path(elsewhere.Path());
    struct Case
    {
        std::string path;
        bool ok;
        const char* name;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"Tarvex3/Mono/Lead", true, "Lead", ""},
        {presets.String() + "/Tarvex3/Mono/Lead", true, "Lead", ""},
        {"Tarvex3/Mono/Only", false, "", "Load preset failed [File not found] "},
        {"", false, "", "Load default preset failed - init preset path empty"},
        {"Tarvex3/Mono/Damaged", false, "", "Read preset failed : "},
        {"Tarvex3/Mono/Padded", false, "", "Read preset failed : "},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.path);
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ninit info\n");
        JuceQuenmarLib::PresetData preset;
        EXPECT_EQ(LoadDefaultPreset(each.path, presets.String(), preset), each.ok);
        if (each.ok)
            EXPECT_EQ(preset.mId.mName, each.name);
        if (*each.message != '\0')
        {
            const auto messages = log.Messages();
            EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                    [&](const std::string& message)
                                    { return message.rfind(each.message, 0) == 0; }))
                << each.message;
        }
    }
    std::filesystem::current_path(saved);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
