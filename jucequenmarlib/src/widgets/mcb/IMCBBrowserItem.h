#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

/// A row of a multi-column browser list: a button copied from a template
/// declared in the GUI description, one copy per visible row. It keeps its
/// list and row, its visual state (normal, pre-selected, selected), the
/// pre-selection colours and two optional icons (a sub-menu arrow on
/// folders, a delete icon on removable rows), lays itself out from its row
/// index and turns mouse events into browser actions. Message thread only.
class IMCBBrowserItem : public Button, public DeclarativeUI::ISmartComponentListener
{
public:
    /// The list side of a row: where its clicks go and how the list lays
    /// its rows out. The list outlives its rows.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual std::size_t GetListIndex() const = 0;
        virtual int GetItemsPerLine() const { return 1; }
        virtual bool IsSoundDesignMode() const { return false; }
        virtual void OnItemClicked(std::size_t listIndex, long row) = 0;
        virtual void OnItemDoubleClicked(bool close) = 0;
        virtual void RequestRemove(std::size_t listIndex, long row) = 0;
        virtual void OnRowMouseEnter(const juce::MouseEvent& event) {}
    };

    enum State
    {
        kNormal = 0,
        kPreSelected = 1,
        kSelected = 2,
        kSelectedAndPreSelected = 3
    };

    struct PreSelectedColours
    {
        bool mSet = false;
        juce::Colour mText = kButtonUnsetColour;
        juce::Colour mBackground = kButtonUnsetColour;
        juce::Colour mBorder = kButtonUnsetColour;
    };

    static constexpr const char* kSubMenuIconSuffix = "_SubMenuIcon";
    static constexpr const char* kDeleteIconSuffix = "_DeleteIcon";

    explicit IMCBBrowserItem(const std::string& name);
    ~IMCBBrowserItem() override;

    virtual void SetSelected(bool on);
    virtual std::unique_ptr<IMCBBrowserItem> Clone(const std::string& text) const = 0;
    virtual void ApplyState(const IMCBBrowserItem& rowTemplate, int state, long row);
    virtual void SetItemText(const std::string& text) = 0;
    virtual void CreateIcons(const IMCBBrowserItem& rowTemplate, bool isLeaf, bool removable);
    virtual void OnPreSelected() {}
    virtual void ReadItemAttributes(const Node& node, const DeclarativeUI::SShared& shared);

    /// The background colour while on, also for the rows copied and the states
    /// applied from this item later.
    void SetOnBackgroundColour(juce::Colour colour);
    void CopyFromTemplate(const IMCBBrowserItem& rowTemplate);
    void InitFromTemplate(const IMCBBrowserItem& rowTemplate, long row, juce::Point<float> separatorSize);
    void LayoutFromTemplate(const IMCBBrowserItem& rowTemplate, juce::Point<float> separatorSize);

    void SetOwner(Owner* owner, long row)
    {
        mOwner = owner;
        mRow = row;
    }
    long GetRow() const { return mRow; }
    bool IsSelected() const { return mIsSelected; }
    bool IsFactory() const { return mIsFactory; }
    void SetFactory(bool factory) { mIsFactory = factory; }
    const std::vector<std::string>& GetListNames() const { return mListNames; }
    PreSelectedColours& GetPreSelectedColours() { return mPreSelectedColours; }
    const PreSelectedColours& GetPreSelectedColours() const { return mPreSelectedColours; }
    DeclarativeUI::SmartComponent* GetSubMenuIcon() const { return mSubMenuIcon; }
    DeclarativeUI::SmartComponent* GetDeleteIcon() const { return mDeleteIcon; }

    /// The button's rows and the three pre-selection colours.
    static const AttributeTable& GetItemBaseTable();
    const AttributeTable& GetAttributeTable() const override { return GetItemBaseTable(); }

    void UpdateAfterChildrenLoading() override;
    /// The pre-selected look of a row that is not selected keeps the off-state image.
    juce::Image GetStateImage(bool on) const override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                    const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;

protected:
    /// A plain component named after the item with the suffix, placed and
    /// looking like the icon template, added as a child.
    DeclarativeUI::SmartComponent* CreateIcon(const std::string& suffix,
                                              const DeclarativeUI::SmartComponent& iconTemplate);
    /// The icon where its template's declared bounds fall at that GUI scale.
    static void PlaceIcon(DeclarativeUI::SmartComponent& icon,
                          const DeclarativeUI::SmartComponent& iconTemplate, float scale);
    /// Copies what a clone shares with its template: icon templates and
    /// pre-selection colours.
    void CopyItemBaseFrom(const IMCBBrowserItem& other);

private:
    void ApplySelectedColours(const IMCBBrowserItem& rowTemplate);
    void ApplyPreSelectedColours(const IMCBBrowserItem& rowTemplate);

    long mRow = -1;
    Owner* mOwner = nullptr;
    bool mIsSelected = false;
    bool mIsFactory = true;
    const DeclarativeUI::SmartComponent* mSubMenuIconTemplate = nullptr;
    const DeclarativeUI::SmartComponent* mDeleteIconTemplate = nullptr;
    DeclarativeUI::SmartComponent* mSubMenuIcon = nullptr;
    DeclarativeUI::SmartComponent* mDeleteIcon = nullptr;
    ToggleAttributes mToggle;
    PreSelectedColours mPreSelectedColours;
    std::vector<std::string> mListNames;
    juce::Colour mOnText = kButtonUnsetColour;
    juce::Colour mOnBackground = kButtonUnsetColour;
};

} // namespace Quenmar::JuceQuenmarLib
