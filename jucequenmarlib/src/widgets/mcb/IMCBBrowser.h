#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "MultiColumnBrowser/MCBBrowserModel.h"
#include "widgets/mcb/MCBTextSignals.h"

namespace Quenmar::JuceQuenmarLib
{

class IMCBBrowserItem;
class IMessagePopup;
class MCBBrowserListContainer;
class MCBSeparator;
class ZoomableComponent;

/// The base of the multi-column browser widgets: a panel that shows a tree
/// column by column, one list per column, from templates declared among its
/// children. The behaviour (tree, selection, keys, clicks, rule files) is the
/// concrete browser's model; this widget mirrors the model's columns in its
/// lists after every call, scrolls the columns so the active one stays in
/// view, writes the bound text parameters and emits the name signals.
/// Message thread only.
class IMCBBrowser : public DeclarativeUI::SmartComponent,
                    public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::SmartViewOwner,
                    public DeclarativeUI::IViewControlledWithParamList,
                    protected MultiColumnBrowser::MCBBrowserModel::Output,
                    private juce::Timer
{
public:
    using Node = rapidxml::xml_node<>;
    using TreeNode = MultiColumnBrowser::MCBTreeNode;
    using Model = MultiColumnBrowser::MCBBrowserModel;

    /// What a row shows and offers.
    struct ItemInfo
    {
        bool mFactory = true;
        bool mLeaf = true;
        bool mRemovable = true;
        std::string mName;
    };

    /// Observes a browser (the dispatcher); not owned.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnBrowserSignal(IMCBBrowser& browser, const std::string& signal,
                                     const std::string& text) = 0;
        virtual void OnBrowserActivated(IMCBBrowser& browser) = 0;
        virtual void OnBrowserClosing(IMCBBrowser& browser) = 0;
    };

    /// The bound parameters, in this order ahead of the concrete browser's.
    enum Role : std::size_t
    {
        kSelectedItem = 0,
        kPreSelectedItem = 1,
        kSelectedItemName = 2,
        kPreSelectedItemName = 3,
        kLegacyActivated = 4,
        kRoleCount = 5
    };

    /// The attribute values the base reads.
    struct Settings
    {
        Model::Options mOptions;
        Model::TreeRules mRules;
        std::string mDefaultItem;
        bool mUsesFactoryUserPath = true;
        bool mDefaultIsFactory = true;
        std::string mZoomable;
        std::string mListContainer;
        std::string mListTemplate;
        std::string mItemTemplate;
        std::string mSeparatorTemplate;
        std::uint64_t mAnimationMs = kDefaultAnimationMs;
        int mEasing = 1;
        std::string mLeafIconText;
        std::string mLeafIconTextActive;
        std::string mNodeIconText;
        std::string mNodeIconTextActive;
    };

    static constexpr std::uint64_t kDefaultAnimationMs = 250;
    static constexpr int kAnimationPeriodMs = 20;
    static constexpr const char* kListPrefix = "List #";

    /// The parameter roles bound by the node's parameter binding and its attributes named
    /// like the roles.
    static ParamListArgs BindParams(const Node& node, const std::string& name, DeclarativeUI::SShared& shared,
                                    const std::vector<std::string>& extraRoles);
    static Settings ReadSettings(const Node& node, DeclarativeUI::SShared& shared);

    IMCBBrowser(const std::string& name, Settings settings, const ParamListArgs& args);
    ~IMCBBrowser() override;

    // ---- What the lists and rows ask --------------------------------------------------------
    virtual ItemInfo GetItemInfo(std::size_t listIndex, long row) const;
    void OnItemClicked(std::size_t listIndex, long row);
    void OnItemDoubleClicked(bool close);
    void RequestRemoveAt(std::size_t listIndex, long row);
    /// Asks the user before the node's data is removed.
    virtual void RequestRemove(TreeNode* node);
    /// Whether factory content may be removed (the internal sound-design mode).
    virtual bool IsSoundDesignMode() const { return false; }
    void SetKeyboardEnabled(bool enabled);

    // ---- Columns ------------------------------------------------------------------------------
    MCBBrowserListContainer* GetOrCreateList(std::size_t index);
    const std::vector<MCBBrowserListContainer*>& GetLists() const { return mLists; }
    void TruncateLists(std::size_t count);
    void FlushRemovedLists();
    void ScrollToList(std::size_t index);
    /// The lists follow the model's columns.
    void SyncLists();

    // ---- Actions --------------------------------------------------------------------------------
    void RefreshData();
    void Validate();
    void SelectRandom();
    bool Navigate(long step, bool preSelect, bool wrap, bool leafOnly);
    bool GoBack();
    void EmitBrowserSignal(const std::string& name, const std::string& text);
    /// Runs the action of the slot of that name (false for another name).
    bool RunAction(const std::string& name);
    void SetListener(Listener* listener) { mListener = listener; }
    Listener* GetListener() const { return mListener; }
    Model& GetModel() const { return *mModel; }
    const Settings& GetSettings() const { return mSettings; }
    bool IsBrowserShowing() const;

    // ---- Overrides ------------------------------------------------------------------------------
    void mouseEnter(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void Show() override;
    void Hide() override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void UpdateViewFromModel(int paramId) override;
    bool CreateSignal(const std::string& name) override;
    bool CreateSlot(const std::string& name) override;

protected:
    /// The concrete browser's behaviour; set once by its constructor.
    void SetModel(std::unique_ptr<Model> model) { mModel = std::move(model); }
    int ParamId(std::size_t role) const;
    /// The parameter's value as text (up to its first zero byte).
    std::string ParamText(int paramId) const;
    /// Writes the text to a data parameter (padded to its size), with notification unless told not to.
    void WriteText(int paramId, const std::string& text, bool notify = true);
    /// Emits the text signal (when a connection made it) without telling the listener.
    void EmitOwnSignal(const std::string& name, const std::string& text) const { mSignals.Emit(name, text); }
    IMessagePopup* GetMessagePopup() const { return mMessagePopup; }
    /// Asks with the title and question; Ok removes the node (DeleteNode) and,
    /// with refreshAfter, rebuilds the tree from disk.
    void AskToRemove(TreeNode* node, const std::string& title, const std::string& question,
                     bool refreshAfter);
    DeclarativeUI::SShared* GetShared() const { return mShared; }
    void SetShared(DeclarativeUI::SShared* shared) { mShared = shared; }
    bool IsWritingParams() const { return mWritingParams; }
    /// Runs before every rebuild (the concrete browser passes the bound texts on).
    virtual void BeforeRefresh() {}

    // ---- Model output ---------------------------------------------------------------------------
    void EmitSignal(const std::string& name, const std::string& text) override;
    void WriteParam(Param param, const std::string& text) override;
    void Close() override;
    void LeaveList(std::size_t list, long row) override;
    void EnterList(std::size_t list) override;

private:
    void timerCallback() override;
    std::function<void()> ActionFor(const std::string& name);
    void TakeTemplates();
    void CollectLists(juce::Component& parent);
    void AssignRowTemplates();
    void AssignSeparators();
    std::unique_ptr<IMCBBrowserItem> CopyItemTemplate(const IMCBBrowserItem& source) const;
    const TreeNode* ShownFolder(std::size_t column) const;
    /// How a list brings its pre-selected row into view after an action.
    enum class RowScroll
    {
        Centre, ///< a path laid out again, a step into a folder
        Up,     ///< a step up the column
        Down,   ///< a step down the column
        Reveal, ///< a row chosen where it is (a click, a step back)
        Along   ///< a step along the columns: each list up or down as the model's step moved its rows
    };
    void KeepPreSelectedInView(MCBBrowserListContainer& list) const;
    /// The lists follow the model, scrolling their pre-selected rows as given.
    void SyncLists(RowScroll scroll);
    void SetViewX(int x);
    void PlaceBeside(MCBBrowserListContainer& list, std::size_t index);

    Settings mSettings;
    std::unique_ptr<Model> mModel;
    DeclarativeUI::SShared* mShared = nullptr;
    std::vector<MCBBrowserListContainer*> mLists;
    /// Lists taken off the end, still children until FlushRemovedLists.
    std::vector<juce::Component::SafePointer<MCBBrowserListContainer>> mListsToRemove;
    std::vector<const TreeNode*> mShownFolders;
    const TreeNode* mShownRoot = nullptr;
    std::shared_ptr<MCBBrowserListContainer> mListTemplate;
    std::shared_ptr<IMCBBrowserItem> mItemTemplate;
    std::shared_ptr<MCBSeparator> mSeparatorTemplate;
    /// Declared rows taken out of the tree, kept for what their copies share.
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mDeclaredTemplates;
    DeclarativeUI::SmartComponent* mListContainer = nullptr;
    ZoomableComponent* mZoomable = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    Listener* mListener = nullptr;
    RowScroll mRowScroll = RowScroll::Centre;
    /// The list a step back left: its chosen rows take their looks again once the lists follow.
    juce::Component::SafePointer<MCBBrowserListContainer> mListLeft;
    bool mWritingParams = false;
    bool mAnimating = false;
    int mAnimationStart = 0;
    int mAnimationTarget = 0;
    std::int64_t mAnimationStartNs = 0;
    std::int64_t mAnimationEndNs = 0;
    MCBTextSignals mSignals;
};

} // namespace Quenmar::JuceQuenmarLib
