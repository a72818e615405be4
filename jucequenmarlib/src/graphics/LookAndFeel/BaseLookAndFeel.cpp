#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "stlutils/NumberText.h"

#include <cstdlib>

#include "error/CException.h"
#include "log/CLog.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "graphics/GraphicsLog.h"
#include "graphics/LookAndFeel/LookAndFeelTables.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr float kDefaultFontHeight = 14.0f;
constexpr float kOverGlyphDarkening = 0.3f;
constexpr float kDownGlyphDarkening = 0.6f;

/// The fixed colours of the default table (after the named ones).
struct FixedColour
{
    int mId;
    juce::uint32 mArgb;
};
const FixedColour kFixedColours[] = {
    {juce::TextButton::buttonColourId, 0xFF111111},
    {juce::TextButton::textColourOffId, 0xFFFFFFFF},
    {juce::TextButton::textColourOnId, 0xFF99B9E7},
    {juce::ComboBox::outlineColourId, 0x00000000},
    {juce::Label::textColourId, 0xFFD3D3D3},
    {juce::TextEditor::backgroundColourId, 0xFF000000},
    {juce::TextEditor::outlineColourId, 0xFF808080},
    {juce::TextEditor::focusedOutlineColourId, 0xFFD3D3D3},
    {juce::TextEditor::shadowColourId, 0xFF555555},
    {juce::TextEditor::highlightColourId, 0xFFFFFFFF},
    {juce::TextEditor::highlightedTextColourId, 0xFF000000},
    {juce::TextEditor::textColourId, 0xFFFFFFFF},
    {juce::CaretComponent::caretColourId, 0xFFFFFFFF},
    {juce::TooltipWindow::backgroundColourId, 0xFF103D6A},
    {juce::TooltipWindow::textColourId, 0xFFD3D3D3},
    {juce::TooltipWindow::outlineColourId, 0xFF9AE6FF},
    {juce::Slider::textBoxOutlineColourId, 0x00000000},
};

/// The named colours of the default table, read from the colour table.
struct NamedColour
{
    int mId;
    const char* mName;
};
const NamedColour kNamedColours[] = {
    {juce::PopupMenu::backgroundColourId, "popupmenu-bg"},
    {juce::PopupMenu::headerTextColourId, "popupmenu-header-color"},
    {juce::PopupMenu::textColourId, "popupmenu-text"},
    {juce::PopupMenu::highlightedBackgroundColourId, "popupmenu-active-bg"},
    {juce::PopupMenu::highlightedTextColourId, "popupmenu-active-text"},
    {LookAndFeelTables::kSeparatorColourId, "popupmenu-separator-color"},
    {juce::ScrollBar::backgroundColourId, "scrollbar-bg"},
    {juce::ScrollBar::thumbColourId, "scrollbar-thumb"},
};

constexpr const char* kIconFontFile = "fontawesome-webfont.ttf";
constexpr const char* kTextFontFile = "Inter-Regular.ttf";
constexpr const char* kSymbolFontFile = "Quenmar.ttf";
constexpr float kIconFallbackHeight = 15.0f;

constexpr const char* kNameAttribute = "name";
constexpr const char* kValueAttribute = "value";

/// The attribute's raw text; absent throws "Attribute (<name>) required not defined".
std::string RequiredAttribute(const rapidxml::xml_node<>& node, const char* name)
{
    const rapidxml::xml_attribute<>* attribute = node.first_attribute(name);
    if (attribute == nullptr)
        QUENMAR_THROW(std::string("Attribute (") + name + ") required not defined");
    return std::string(attribute->value(), attribute->value_size());
}

} // namespace

BaseLookAndFeel::BaseLookAndFeel(std::string name, std::shared_ptr<LookAndFeelResources> resources)
    : mName(std::move(name)),
      mResources(resources != nullptr ? std::move(resources) : LookAndFeelResources::Create())
{
    mSettings.mNumbers = LookAndFeelTables::DefaultNumericSettings();
    mSettings.mTexts = LookAndFeelTables::DefaultTextSettings();
    mSettings.mPopupMenuFont = juce::Font(kDefaultFontHeight);
    BuildCloseGlyphs();
    setUsingNativeAlertWindows(true);
    SetDefaultColours();
}

namespace
{
std::shared_ptr<LookAndFeelResources> ResourcesOf(const juce::LookAndFeel& source)
{
    if (const auto* base = dynamic_cast<const BaseLookAndFeel*>(&source))
        return base->GetSharedResources();
    return nullptr;
}
} // namespace

BaseLookAndFeel::BaseLookAndFeel(std::string name, juce::LookAndFeel& source)
    : BaseLookAndFeel(std::move(name), ResourcesOf(source))
{
    for (const int id : LookAndFeelTables::CopiedColourIds())
        setColour(id, source.findColour(id));
    if (const auto* base = dynamic_cast<const BaseLookAndFeel*>(&source))
        mSettings = base->mSettings;
}

BaseLookAndFeel::~BaseLookAndFeel() = default;

void BaseLookAndFeel::BuildCloseGlyphs()
{
    const juce::Font symbol = GetSymbolFont().withHeight(kCloseGlyphSize);
    const juce::Parallelogram<float> box(juce::Point<float>(0.0f, 0.0f),
                                         juce::Point<float>(kCloseGlyphSize, 0.0f),
                                         juce::Point<float>(0.0f, kCloseGlyphSize));
    const juce::Colour white = juce::Colours::white;
    const std::pair<juce::DrawableText*, juce::Colour> glyphs[] = {
        {&mCloseNormal, white},
        {&mCloseOver, white.darker(kOverGlyphDarkening)},
        {&mCloseDown, white.darker(kDownGlyphDarkening)},
    };
    for (const auto& [glyph, colour] : glyphs)
    {
        glyph->setText(juce::String::charToString(kCloseGlyph));
        glyph->setFont(symbol, true);
        glyph->setColour(colour);
        glyph->setBoundingBox(box);
    }
}

void BaseLookAndFeel::SetDefaultColours()
{
    const AColour& colours = mResources->GetColours();
    for (const NamedColour& named : kNamedColours)
        setColour(named.mId, colours.GetColour(named.mName));
    for (const FixedColour& fixed : kFixedColours)
        setColour(fixed.mId, juce::Colour(fixed.mArgb));
}

float BaseLookAndFeel::GetNumber(std::string_view key) const
{
    const auto found = mSettings.mNumbers.find(key);
    return found != mSettings.mNumbers.end() ? found->second : 0.0f;
}

const std::string& BaseLookAndFeel::GetText(std::string_view key) const
{
    static const std::string empty;
    const auto found = mSettings.mTexts.find(key);
    return found != mSettings.mTexts.end() ? found->second : empty;
}

// ---- The "lookandfeel" node --------------------------------------------------------------

bool BaseLookAndFeel::InitFromXML(const Node* node, const DeclarativeUI::SShared& shared)
{
    return InitFromXML(node, shared,
                       [this](const std::string& name, juce::Colour colour)
                       {
                           const std::vector<int>* ids = LookAndFeelTables::FindCustomisableColour(name);
                           if (ids == nullptr)
                               throw CException("Colour " + name +
                                                    " is not a part of the colors available for look'n'feel "
                                                    "customization.",
                                                "Quenmar::JuceQuenmarLib::BaseLookAndFeel::InitFromXML",
                                                __LINE__);
                           for (const int id : *ids)
                               setColour(id, colour);
                       });
}

bool BaseLookAndFeel::InitFromXML(const Node* node, const DeclarativeUI::SShared& shared,
                                  const ColourSetter& setter)
{
    if (node == nullptr)
        return true;
    for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            ApplyChild(*child, shared, setter);
    return true;
}

void BaseLookAndFeel::ApplyChild(const Node& child, const DeclarativeUI::SShared& shared,
                                 const ColourSetter& setter)
{
    const std::string tag(child.name(), child.name_size());
    if (tag == "xmlfile")
    {
        LoadXmlFileComponent(child, shared, setter);
    }
    else if (tag == "user_togglebutton")
    {
        mSettings.mStandardToggleDrawing = false;
    }
    else if (tag == "colour")
    {
        const std::string name = RequiredAttribute(child, kNameAttribute);
        RequiredAttribute(child, kValueAttribute);
        const juce::Colour colour =
            AColour::ColourFromXmlAttribute(child.first_attribute(kValueAttribute), shared);
        setter(name, colour);
    }
    else if (tag == "constants")
    {
        const std::string name = RequiredAttribute(child, kNameAttribute);
        const std::string value = RequiredAttribute(child, kValueAttribute);
        const auto found = mSettings.mNumbers.find(name);
        if (found == mSettings.mNumbers.end())
            throw CException("Attribute " + name + " not initialized on lookandfeel CTOR",
                             "Quenmar::JuceQuenmarLib::BaseLookAndFeel::InitFromXML", __LINE__);
        found->second = StrToFloat(value.c_str());
    }
    else if (tag == "string")
    {
        const std::string name = RequiredAttribute(child, kNameAttribute);
        const std::string value = RequiredAttribute(child, kValueAttribute);
        const auto found = mSettings.mTexts.find(name);
        if (found == mSettings.mTexts.end())
            throw CException("Attribute " + name + " not initialized on lookandfeel " + tag,
                             "Quenmar::JuceQuenmarLib::BaseLookAndFeel::InitFromXML", __LINE__);
        found->second = value;
    }
    else
    {
        QUENMAR_THROW("[XML] Invalid Node in LookAndFeel: " + tag);
    }
}

// ---- Fonts ------------------------------------------------------------------------------------

juce::Font BaseLookAndFeel::GetFontOr(const char* fileName, juce::Font fallback)
{
    // A font file that is missing is reported once: the fonts are asked for
    // at every paint and layout, and the files do not come back meanwhile.
    if (mMissingFonts.count(fileName) != 0)
        return fallback;
    try
    {
        return mResources->GetFonts().GetFont(fileName);
    }
    catch (const CException& error)
    {
        CLog::GetInstance().Log("description", LogLevel::Error, error.what());
        mMissingFonts.insert(fileName);
        return fallback;
    }
}

juce::Font BaseLookAndFeel::GetIconFont()
{
    return GetFontOr(kIconFontFile, juce::Font(kIconFallbackHeight));
}

juce::Font BaseLookAndFeel::GetTextFont()
{
    const float pointHeight = GetNumber(LookAndFeelTables::kPopupMenuItemHeight);
    return GetFontOr(kTextFontFile, juce::Font()).withPointHeight(pointHeight);
}

juce::Font BaseLookAndFeel::GetSymbolFont()
{
    return GetFontOr(kSymbolFontFile, juce::Font());
}

void BaseLookAndFeel::SetPopupMenuFont(const juce::Font& font)
{
    mSettings.mPopupMenuFont = font;
}

void BaseLookAndFeel::ScalePopupMenuFont(float scale)
{
    juce::Font font = GetTextFont();
    font.setHeight(font.getHeight() * scale);
    SetPopupMenuFont(font);
}

} // namespace Quenmar::JuceQuenmarLib
