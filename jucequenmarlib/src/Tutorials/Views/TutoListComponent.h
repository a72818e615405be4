#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Tutorials/Views/TutorialTextFormats.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class Button;
class ITutorialListOwner;

/// The list of tutorials: a title, then one group per category (a header and
/// a button per tutorial), stacked in the "maintitle", "header" and "body"
/// styles of its GUI description. A tutorial button launches its tutorial;
/// the Close, Next and Prev buttons of the tutorial text box drive the
/// running one. The list's height follows its content. Message thread only.
class TutoListComponent : public DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kTextBox = "tuto_TextBox";
    static constexpr const char* kGuiFile = "gui-tuto.xml";
    static constexpr const char* kSteps = "tuto_TextBox_Steps";
    static constexpr const char* kClose = "tuto_TextBox_Close";
    static constexpr const char* kNext = "tuto_TextBox_Next";
    static constexpr const char* kPrev = "tuto_TextBox_Prev";
    /// The category whose tutorials differ by host: only the host's is listed.
    static constexpr const char* kRoutingHelp = "Routing Help";
    static constexpr const char* kUnknownHost = "Unknown Host";

    struct Group
    {
        std::unique_ptr<DeclarativeUI::SmartComponent> mHeader;
        std::vector<std::unique_ptr<Button>> mButtons;
    };

    TutoListComponent(const std::string& name, TutorialTextFormats formats, DeclarativeUI::SShared& registry);
    ~TutoListComponent() override;

    /// The creator of "tuto-list": its children are the tags' styles, with "text-x".
    static std::unique_ptr<SmartComponent> Create(const rapidxml::xml_node<>& element,
                                                  const std::string& name, DeclarativeUI::SShared& registry);

    /// Finds the action and the text box with its buttons. A missing text box
    /// or button raises CException.
    void InitAfterAllGUILoaded() override;
    /// Creates or refills the group of the category (keeping its place).
    void SetCategory(const std::string& category, const std::vector<std::string>& names);
    void LayoutList();
    void LayoutChildren() override { LayoutList(); }
    /// The height of the text wrapped in width, left-justified.
    static float MeasureTextHeight(const std::string& text, const juce::Font& font, float width);

    const std::vector<Group>& GetGroups() const { return mGroups; }
    SmartComponent* GetTitleComponent() const { return mTitle.get(); }
    SmartComponent* GetTextBox() const { return mTextBox; }
    SmartComponent* GetStepsLabel() const { return mStepsLabel; }
    SmartComponent* GetCloseButton() const { return mCloseButton; }
    SmartComponent* GetNextButton() const { return mNextButton; }
    SmartComponent* GetPrevButton() const { return mPrevButton; }
    /// The Next button's text as found at set-up.
    const std::string& GetNextLabel() const { return mNextLabel; }
    bool HasOwner() const { return mOwner != nullptr; }

private:
    class Listener : public DeclarativeUI::ISmartComponentListener
    {
    public:
        Listener(const std::string& name, TutoListComponent& list)
            : ISmartComponentListener(name), mList(list)
        {
        }
        void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
        void onSmartComponentDeleted(SmartComponent* component) override;

    private:
        TutoListComponent& mList;
    };

    void OnClicked(SmartComponent* component);
    void Forget(SmartComponent* component);
    void AddTutoButton(Group& group, const std::string& name);
    /// The text box's child; missing: CException with that message.
    SmartComponent* FindTextBoxChild(const char* name, const std::string& message, bool listen);
    /// Places one text at (indent, y) in a style; its height.
    int PlaceText(SmartComponent& text, const TutorialTextFormat& format, int y, float scale);
    /// withCase: the style's uppercase flag too (the title and the headers).
    void ApplyStyle(SmartComponent& text, const TutorialTextFormat& format, float scale,
                    bool withCase = true);
    void DeleteGroup(std::size_t index);

    TutorialTextFormats mFormats;
    DeclarativeUI::SShared& mRegistry;
    Listener mListener;
    ITutorialListOwner* mOwner = nullptr;
    std::vector<Group> mGroups;
    std::unique_ptr<SmartComponent> mTitle;
    SmartComponent* mTextBox = nullptr;
    SmartComponent* mStepsLabel = nullptr;
    SmartComponent* mCloseButton = nullptr;
    SmartComponent* mNextButton = nullptr;
    SmartComponent* mPrevButton = nullptr;
    std::string mNextLabel;
    /// Set while the list lays itself out: its own height change lays out nothing more.
    bool mInLayout = false;
};

} // namespace Quenmar::JuceQuenmarLib
