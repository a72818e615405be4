#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Editor/Builder/UIBuilder.h"
#include "constants/ConstantSubstitution.h"

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;

namespace DeclarativeUI
{
class SmartComponent;
}

namespace Debug
{

/// Builds a live preview of one GUI component from its XML text and the
/// predefined styles it uses, with a fresh UI builder of the instrument,
/// inside a target component (not owned). The preview's widgets are real
/// widgets of the instrument. What cannot be shown (text that does not
/// parse, a build that fails) is said in the target instead. Message
/// thread only.
class ComponentPreviewer
{
public:
    using StyleTexts = std::vector<std::string>;

    static constexpr const char* kPrefix = R"(<components title="GUI" x="0" y="0" w="PW" h="PH">)";
    static constexpr const char* kSuffix =
        R"(<smartcomponent title="Toolbar_bottom_BG" x="0" y="0" w="PW" h="PH" hide="1"/> </components>)";
    static constexpr const char* kCheckBounds = R"( check-bounds="0")";
    static constexpr const char* kNoWidget = "No widget to show";
    static constexpr const char* kNotAvailable = "Preview not available";
    static constexpr const char* kGuiFileSuffix = "_gui.xml";
    /// The length of "<predefined-style " that opens every style text.
    static constexpr std::size_t kStyleElementStart = 18;

    ComponentPreviewer(IPresetManager* presets, DeclarativeUI::SmartComponent* target);
    ~ComponentPreviewer();

    void Preview(const std::string& componentText, const StyleTexts& styles, const StringConstants& aliases);
    /// Drops the last preview: its builder, then its components.
    void Clear();
    /// The whole preview document. Raises std::invalid_argument "No widget to
    /// show" when the component text has no tag, CException when a constant
    /// reference cannot be resolved.
    std::string ComposePreviewText(const std::string& componentText, const StyleTexts& styles,
                                   const StringConstants& aliases) const;
    /// The parsed document, or null after showing why there is none.
    std::unique_ptr<DeclarativeUI::GuiDocument>
    ParsePreview(const std::string& componentText, const StyleTexts& styles, const StringConstants& aliases);
    /// Centres the previewed component (the element's first child).
    static void CenterRoot(rapidxml::xml_node<>& components);
    /// Leaves the target where and as large as its owner laid it out: the
    /// document's root only gathers the preview's elements.
    static void KeepTargetLayout(rapidxml::xml_node<>& components);
    /// The attributes of the style called name followed by those of the
    /// styles it inherits from; a chain that comes back to a style stops there.
    static std::string ExpandStyle(const std::string& name, const StyleTexts& styles);
    /// The style element's attributes without its start, title and end.
    static std::string StripStyleElement(const std::string& style);

    const std::string& GetModuleName() const { return mModuleName; }
    /// The builder of the preview on show; null when none shows.
    DeclarativeUI::UIBuilder* GetBuilder() const { return mBuilder.get(); }

private:
    static std::string ExpandStyle(const std::string& name, const StyleTexts& styles,
                                   std::set<std::string>& chain);
    /// Clears the target and shows text in it.
    void ShowMessage(const std::string& text);

    std::string mModuleName;
    IPresetManager* mPresets;
    std::shared_ptr<DeclarativeUI::UIBuilder> mBuilder;
    DeclarativeUI::SmartComponent* mTarget;
};

} // namespace Debug
} // namespace Quenmar::JuceQuenmarLib
