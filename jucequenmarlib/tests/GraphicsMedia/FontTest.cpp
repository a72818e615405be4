// The font cache: system typefaces, files of the "fonts/" folder, the icon
// font built from its glyph table, and the names it refuses.

#include "GraphicsTestSupport.h"

#include "error/CException.h"
#include "graphics/AFont.h"
#include "graphics/ResourceLimits.h"

#include <regex>
#include <sstream>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class FontTest : public ResourceFolderTest
{
protected:
    FontTest()
    {
        const std::filesystem::path fonts = mResources / "fonts";
        std::filesystem::create_directories(fonts);
        for (const char* name :
             {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "Quenmar.ttf"})
        {
            std::filesystem::copy_file(std::filesystem::path(TARVEX_GENERATED_FONTS_DIR) / name,
                                       fonts / name);
        }
    }

    std::string LoadError(AFont& fonts, const std::string& name)
    {
        try
        {
            fonts.GetFont(name);
        }
        catch (const CException& e)
        {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(FontTest, SystemNamesAreServedWithoutTouchingTheFontFolder)
{
    AFont fonts;
    const juce::Font font = fonts.GetFont("<Sans-Serif>");
    EXPECT_EQ(font.getTypefaceName(), "<Sans-Serif>");
    EXPECT_EQ(fonts.GetLoadedFileCount(), 0);
    EXPECT_EQ(fonts.GetFontName(font), "<Sans-Serif>");
    EXPECT_FALSE(mLog.Contains("not available on the system"));
}

TEST_F(FontTest, AFontFileIsLoadedOnceAndNamedByTheNameItWasAskedFor)
{
    AFont fonts;
    const juce::Font first = fonts.GetFont("DejaVuSans.ttf");
    const juce::Font second = fonts.GetFont("DejaVuSans.ttf");
    EXPECT_EQ(fonts.GetLoadedFileCount(), 1);
    EXPECT_EQ(first.getTypefacePtr().get(), second.getTypefacePtr().get());
    EXPECT_EQ(first.getTypefaceName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(first.getHeight(), 14.0f);
    EXPECT_EQ(fonts.GetFontName(first), "DejaVuSans.ttf");
    EXPECT_EQ(mLog.Count("Font DejaVuSans.ttf not available on the system"), 1u);

    // A font never asked for through the cache answers with its typeface name.
    EXPECT_EQ(fonts.GetFontName(juce::Font("Some Typeface", 12.0f, 0)), "Some Typeface");
    // The file's glyphs are really there.
    EXPECT_GT(first.getStringWidthFloat("Tarvex"), 10.0f);
}

// The regular and the bold file of one family share the typeface name: each
// font still gives back the file it came from, whichever was asked for first.
TEST_F(FontTest, FilesOfOneFamilyAreEachNamedByTheirOwnFile)
{
    const std::vector<std::vector<std::string>> orders = {{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
                                                          {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}};
    for (const std::vector<std::string>& order : orders)
    {
        SCOPED_TRACE(order.front() + " first");
        AFont fonts;
        std::vector<juce::Font> served;
        for (const std::string& name : order)
            served.push_back(fonts.GetFont(name));
        ASSERT_EQ(served[0].getTypefaceName(), served[1].getTypefaceName());
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(fonts.GetFontName(served[i]), order[i]);
    }
}

// The text font of the menus and the default icon font of the buttons come
// from Debian's packages; the GUI asks for them by these names.
TEST_F(FontTest, TheShippedTextAndIconFontsLoadAsTheirOwnTypefaces)
{
    for (const char* name : {"Inter-Regular.ttf", "fontawesome-webfont.ttf"})
    {
        const std::filesystem::path shipped = std::filesystem::path(TARVEX_GENERATED_FONTS_DIR) / name;
        ASSERT_TRUE(std::filesystem::is_regular_file(shipped)) << shipped;
        std::filesystem::copy_file(shipped, mResources / "fonts" / name);
    }
    AFont fonts;
    const juce::Font text = fonts.GetFont("Inter-Regular.ttf");
    EXPECT_EQ(text.getTypefaceName(), "Inter");
    EXPECT_EQ(fonts.GetFontName(text), "Inter-Regular.ttf");
    const juce::Font dejaVu = fonts.GetFont("DejaVuSans.ttf");
    EXPECT_GT(text.getStringWidthFloat("Tarvex"), 10.0f);
    EXPECT_NE(text.getStringWidthFloat("Tarvex"), dejaVu.getStringWidthFloat("Tarvex"))
        << "Inter's own glyphs, not the fallback's";

    const juce::Font icons = fonts.GetFont("fontawesome-webfont.ttf");
    EXPECT_EQ(icons.getTypefaceName(), "FontAwesome");
    EXPECT_EQ(fonts.GetFontName(icons), "fontawesome-webfont.ttf");
    const juce::juce_wchar heart = 0xF004;
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    icons.getTypefacePtr()->getGlyphPositions(juce::String::charToString(heart), glyphs, offsets);
    ASSERT_EQ(glyphs.size(), 1);
    juce::Path outline;
    EXPECT_TRUE(icons.getTypefacePtr()->getOutlineForGlyph(glyphs[0], outline));
    EXPECT_FALSE(outline.isEmpty()) << "the heart is drawn";
    EXPECT_EQ(fonts.GetLoadedFileCount(), 3);
    EXPECT_FALSE(mLog.Contains("could not be loaded")) << mLog.All();
}

TEST_F(FontTest, TheIconFontDrawsEveryCodePointOfItsTable)
{
    std::ifstream table(TARVEX_ICON_TABLE);
    std::stringstream text;
    text << table.rdbuf();
    const std::string json = text.str();
    std::vector<juce::juce_wchar> codes;
    const std::regex code("\"code\": \"([0-9A-F]{4})\"");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), code); it != std::sregex_iterator(); ++it)
    {
        codes.push_back(static_cast<juce::juce_wchar>(std::stoul((*it)[1].str(), nullptr, 16)));
    }
    // The glyphs the GUI names: the drop-down arrow, close cross, hearts, folders...
    ASSERT_GE(codes.size(), 20u);
    for (const juce::juce_wchar expected : {0xE900, 0xE905, 0xE908, 0xEA0A, 0xEA4A, 0xEAAD, 0xEB2B})
    {
        EXPECT_NE(std::find(codes.begin(), codes.end(), expected), codes.end()) << std::hex << expected;
    }

    AFont fonts;
    const juce::Font icons = fonts.GetFont("Quenmar.ttf");
    ASSERT_EQ(icons.getTypefaceName(), "Quenmar Icons");
    EXPECT_EQ(fonts.GetFontName(icons), "Quenmar.ttf");
    juce::Typeface::Ptr typeface = icons.getTypefacePtr();
    for (const juce::juce_wchar c : codes)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions(juce::String::charToString(c), glyphs, offsets);
        ASSERT_EQ(glyphs.size(), 1) << std::hex << c;
        juce::Path outline;
        EXPECT_TRUE(typeface->getOutlineForGlyph(glyphs[0], outline)) << std::hex << c;
        EXPECT_FALSE(outline.isEmpty()) << std::hex << c;
    }

    // Drawn, the drop-down arrow is a filled triangle pointing down.
    juce::Image picture(juce::Image::ARGB, 64, 64, true);
    {
        juce::Graphics g(picture);
        g.setColour(juce::Colours::black);
        g.setFont(icons.withHeight(64.0f));
        g.drawText(juce::String::charToString(0xE908), picture.getBounds(), juce::Justification::centred,
                   false);
    }
    SavePng(picture, "icon-dropdown.png");
    const int top = 20;
    const int bottom = 40;
    auto inkWidth = [&picture](int y)
    {
        int count = 0;
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            count += picture.getPixelAt(x, y).getAlpha() > 128 ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(inkWidth(top), inkWidth(bottom));
    EXPECT_GT(inkWidth(bottom), 0);
}

TEST_F(FontTest, MissingAndRefusedNamesGiveClearErrors)
{
    std::filesystem::create_directories(mFolder.Path() / "outside");
    std::filesystem::copy_file(mResources / "fonts" / "DejaVuSans.ttf",
                               mFolder.Path() / "outside" / "Evil.ttf");
    const std::string absolute = (mFolder.Path() / "outside" / "Evil.ttf").string();

    struct Case
    {
        std::string mName;
        std::string mThrown;
        std::string mLogged;
    };
    const std::vector<Case> cases = {
        {"Missing.ttf", "Font Missing.ttf not existing on folder fonts/", ""},
        // Differs from a system name only in case: looked for as a file.
        {"<sans-serif>", "Font <sans-serif> not existing on folder fonts/", ""},
        {"../outside/Evil.ttf", "",
         "Font name refused (name leaves its folder with \"..\"): ../outside/Evil.ttf"},
        {"sub/../../outside/Evil.ttf", "", "Font name refused (name leaves its folder"},
        {absolute, "", "Font name refused (absolute name): " + absolute},
        {"", "", "Font name refused (empty name)"},
    };
    for (const Case& c : cases)
    {
        AFont fonts;
        mLog.Clear();
        const std::string thrown = LoadError(fonts, c.mName);
        if (!c.mThrown.empty())
        {
            EXPECT_EQ(thrown.substr(0, c.mThrown.size()), c.mThrown) << c.mName;
        }
        else
        {
            EXPECT_EQ(thrown, "no error") << c.mName;
            EXPECT_TRUE(mLog.Contains(c.mLogged)) << c.mName << "\n" << mLog.All();
            EXPECT_TRUE(mLog.Contains("Font " + c.mName + " could not be loaded.")) << c.mName;
            EXPECT_EQ(fonts.GetFont(c.mName).getTypefaceName(), juce::Font().getTypefaceName());
            EXPECT_EQ(mLog.Count("Font " + c.mName + " could not be loaded."), 1u)
                << c.mName << ": told once, asked for twice";
        }
        EXPECT_EQ(fonts.GetLoadedFileCount(), 0) << c.mName;
    }
}

TEST_F(FontTest, DamagedOversizedAndWronglyCasedFilesAreNotLoaded)
{
    WriteBytes(mResources / "fonts" / "Broken.ttf", std::string(2000, 'x'));
    {
        // Sparse: only its length matters.
        std::ofstream big(mResources / "fonts" / "Huge.ttf", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(ResourceLimits::kMaxFontFileBytes));
        big.put('\0');
    }
    AFont fonts;
    EXPECT_EQ(fonts.GetFont("Broken.ttf").getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_TRUE(mLog.Contains("holds no font")) << mLog.All();
    EXPECT_EQ(fonts.GetFont("Huge.ttf").getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_TRUE(mLog.Contains("Huge.ttf is too large")) << mLog.All();
    // Asked for again, as at every paint: neither read nor told again.
    fonts.GetFont("Broken.ttf");
    fonts.GetFont("Huge.ttf");
    EXPECT_EQ(mLog.Count("holds no font"), 1u) << mLog.All();
    EXPECT_EQ(mLog.Count("Huge.ttf is too large"), 1u) << mLog.All();
    EXPECT_EQ(fonts.GetLoadedFileCount(), 1) << "the oversized file is never read, the broken one once";

    // A name that differs in case from the file is reported as such.
    EXPECT_THROW(fonts.GetFont("dejavusans.ttf"), CException);
    EXPECT_TRUE(mLog.Contains("fonts/dejavusans.ttf doesn't have the right case: expected " +
                              InResources("fonts/DejaVuSans.ttf")))
        << mLog.All();
    fonts.SetCheckingOn(true);
    try
    {
        fonts.GetFont("dejavusans.ttf");
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("doesn't have the right case"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
