#pragma once

#include <string>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Layout/MouseEnterGroup.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

class Button;

/// What every row of both sample browsers' lists is: a label (the file or
/// folder name, with or without its extension), and a remove button at the
/// right shown while the pointer is over the row, which asks the row's
/// container for the removal. The component name is the bank name or the
/// full path the row stands for. The look is the subclass's.
class SampleBrowserRow : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::MouseEnterGroup
{
public:
    static constexpr const char* kRemoveSuffix = "_Remove";
    static constexpr const char* kLogoSuffix = "_Logo";
    static constexpr const char* kRemoveGlyph = "\xEE\xA8\x8A"; // U+EA0A

    /// Where a row asks for its removal.
    class Container
    {
    public:
        virtual ~Container() = default;
        virtual void RequestRemove(SampleBrowserRow& row) = 0;
    };

    /// `logPrefix` names the row in the log when the removal request throws.
    SampleBrowserRow(const std::string& name, bool showExtension, bool withRemoveButton,
                     const char* logPrefix);
    ~SampleBrowserRow() override;

    void LayoutChildren() override;
    void OnMouseEnterGroup(const juce::MouseEvent& event) override;
    void OnMouseExitGroup(const juce::MouseEvent& event) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::string& GetLabel() const { return mLabel; }
    std::string GetFullName() const { return getName().toStdString(); }
    bool IsHovered() const { return mHovered; }
    Button* GetRemoveButton() const { return mRemoveButton; }
    /// The glyph at the row's left (a square as high as the row), when it has one.
    SmartComponent* GetLogo() const { return mLogo; }
    void SetContainer(Container* container) { mContainer = container; }

protected:
    /// A glyph child named name + `suffix`, shown; `clickThrough` lets clicks reach the row.
    SmartComponent* AddGlyph(const std::string& suffix, const std::string& glyph, bool clickThrough);
    /// Gives the row its logo glyph.
    void AddLogo(const std::string& glyph, bool clickThrough);

private:
    std::string mLabel;
    Button* mRemoveButton = nullptr; // children, owned through the children
    SmartComponent* mLogo = nullptr;
    Container* mContainer = nullptr;
    const char* mLogPrefix;
    bool mHovered = false;
};

} // namespace Quenmar::JuceQuenmarLib
