#pragma once

// A folder tree of sounds and the description of a file browser over it,
// built by the node builder into a window on the screen.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include "../Actions/ActionTestSupport.h"
#include "../DeclarativeNodes/NodeTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "widgets/mcb/MCBBrowserListContainer.h"
#include "widgets/mcb/MCBBrowserItem.h"
#include "widgets/mcb/MCBFileBrowser.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

namespace fs = std::filesystem;
using NameSignal = boost::signals2::signal<void(const std::string&)>;

constexpr int kPathParam = 30;
constexpr int kNameParam = 31;
constexpr int kPreSelectedPathParam = 32;

/// The inner parts of a browser's description: columns scrolled by a
/// zoomable component, a list template and a row template.
inline std::string BrowserChildren(int width, int height, const std::string& prefix = {})
{
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    return R"(<zoomablecomponent title=")" + prefix + R"(zoom" x="0" y="0" w=")" + w + R"(" h=")" + h +
           R"(" attached_comp=")" + prefix + R"(lists" zooming="false" scroll-x-on-drag="false">
             <smartcomponent title=")" +
           prefix + R"(lists" x="0" y="0" w=")" + w + R"(" h=")" + h +
           R"(" bg-color="0xFF1C1E22"/>
           </zoomablecomponent>
           <MCBBrowserlistcontainer title=")" +
           prefix + R"(listTemplate" x="0" y="0" w="160" h=")" + h +
           R"(" bg-color="0xFF24272D"/>
           <MCBBrowsertextitem title=")" +
           prefix + R"(row" x="0" y="0" w="160" h="20" text-color="0xFFD0D4DA"
             bg-color="0xFF2A2E35" bg-active-color="0xFF3A6EA5" text-color-active="0xFFFFFFFF"/>)";
}

/// The attributes that name a browser's parts made by BrowserChildren.
inline std::string PartAttributes(const std::string& prefix = {})
{
    return "zoomable-component=\"" + prefix + "zoom\" list-container=\"" + prefix +
           "lists\" list-template=\"" + prefix + "listTemplate\" item-template=\"" + prefix +
           "row\" animation-duration-ms=\"0\" ";
}

/// A left-button event at a point of the widget.
inline juce::MouseEvent At(juce::Component& target, float x, float y)
{
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = x;
    spec.mY = y;
    spec.mMouseDownX = x;
    spec.mMouseDownY = y;
    spec.mEventComponent = &target;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
    return DeclarativeUI::MakeMouseEvent(spec);
}

/// The GUI's shared pop-ups a browser asks with: the message pop-up and,
/// with `withPrompt`, the text prompt.
inline std::string Popups(bool withPrompt = true)
{
    std::string popups;
    for (const auto& [tag, name] : {std::pair<std::string, std::string>{"message-popup", "MessagePopup"},
                                    {"text-input-popup", "TextInputPopup"}})
    {
        if (name == "TextInputPopup" && !withPrompt)
            continue;
        popups += "<" + tag + " title=\"" + name + "\" x=\"0\" y=\"0\" w=\"300\" h=\"160\">";
        popups += "<smartcomponent title=\"" + name + " Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\"/>";
        popups += "<smartcomponent title=\"" + name + " Message\" x=\"10\" y=\"34\" w=\"280\" h=\"30\"/>";
        for (const char* button : {" Buttons 1", " Buttons 2"})
            popups += "<button title=\"" + name + button + "\" x=\"20\" y=\"120\" w=\"80\" h=\"26\"/>";
        if (name == "TextInputPopup")
            popups +=
                R"(<textbox title="TextInputPopup Text Entry" x="10" y="70" w="280" h="30" editable="1"/>)";
        popups += "</" + tag + ">";
    }
    return popups;
}

class MCBBrowserFixture : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    MCBBrowserFixture()
    {
        mFolder =
            fs::temp_directory_path() / ("mcb-browsers-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        mRegistry.SetResourceFolder(mFolder.generic_string());
        mModel.Data(kPathParam, "FilePath", {});
        mModel.Data(kNameParam, "FileName", {});
        mModel.Data(kPreSelectedPathParam, "PreSelectedPath", {});
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mRoot->setSize(kWindowWidth, kWindowHeight);
    }
    ~MCBBrowserFixture() override
    {
        mRoot->removeFromDesktop();
        // The browsers' parameter bindings point into the model: they go first.
        mRoot->DeleteAllSmartChildren();
        fs::remove_all(mFolder);
    }

    std::string Touch(const std::string& relative)
    {
        fs::create_directories((mFolder / relative).parent_path());
        std::ofstream(mFolder / relative) << "x";
        return (mFolder / relative).generic_string();
    }
    std::string PathOf(const std::string& relative) const { return (mFolder / relative).generic_string(); }

    /// Builds the widget into the window and finishes the build as the editor would.
    /// `before`: components built ahead of it; the GUI's pop-ups (`mPopups`) come first.
    DeclarativeUI::SmartComponent& Build(const std::string& tag, const std::string& attributes,
                                         const std::string& children, const std::string& before = {})
    {
        const std::string text = "<" + tag + " " + attributes + ">" + children + "</" + tag + ">";
        BuildComponents("<root>" + mPopups + before + text + "</root>");
        DeclarativeUI::SmartComponent* built = nullptr;
        for (juce::Component* child : mRoot->getChildren())
            built = dynamic_cast<DeclarativeUI::SmartComponent*>(child);
        if (built == nullptr)
            throw std::runtime_error("nothing built");
        ShowWindow();
        built->InitAfterAllGUILoaded();
        return *built;
    }

    MCBFileBrowser& BuildFileBrowser(const std::string& attributes, const std::string& extraChildren = {},
                                     const std::string& before = {})
    {
        auto& browser = dynamic_cast<MCBFileBrowser&>(Build(
            "MCBFileBrowser", R"(title="files" x="0" y="0" w="480" h="200" )" + PartAttributes() + attributes,
            BrowserChildren(480, 200) + extraChildren, before));
        Listen(browser);
        return browser;
    }

    void ShowWindow()
    {
        if (!mRoot->isOnDesktop())
        {
            mRoot->setOpaque(true);
            mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
            mRoot->setVisible(true);
        }
    }

    void Listen(DeclarativeUI::SmartComponent& widget, const std::string& prefix = {})
    {
        for (const char* name :
             {"ItemNameChanged", "ParentItemNameChanged", "FirstColumnItemNameChanged", "ItemPathChanged"})
        {
            DeclarativeUI::SignalSlotEntry entry;
            if (!widget.GetSignal(name, entry))
                throw std::runtime_error("no signal");
            boost::any_cast<NameSignal*>(entry.mValue)
                ->connect([this, name = prefix + name](const std::string& text)
                          { mHeard.push_back(name + "=" + text); });
        }
    }

    std::string Param(int id) const
    {
        const std::vector<std::uint8_t>& data = mModel.mParams.at(id).data;
        return std::string(data.begin(), data.end()).c_str();
    }

    /// The texts of the rows made in a list, in row order.
    static std::vector<std::string> Rows(const MCBBrowserListContainer& list)
    {
        std::vector<std::string> texts;
        for (long row = 0; row < list.GetRowCount(); ++row)
            if (const auto* item = dynamic_cast<const MCBBrowserItem*>(list.GetRow(row)))
                texts.push_back(item->GetItemText());
        return texts;
    }

    /// A press and release on the row, as the mouse gives them.
    static void Click(IMCBBrowserItem& row)
    {
        const juce::MouseEvent event = At(row, 5.0f, 5.0f);
        row.mouseDown(event);
        row.mouseUp(event);
    }
    static void Click(MCBBrowserListContainer& list, long row)
    {
        IMCBBrowserItem* item = list.GetRow(row);
        ASSERT_NE(item, nullptr) << "row " << row << " of " << list.getName();
        Click(*item);
    }

    void Picture(const std::string& name)
    {
        SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), name);
    }

    static constexpr int kWindowWidth = 500;
    static constexpr int kWindowHeight = 220;

    fs::path mFolder;
    std::string mPopups = Popups();
    ParamModel mModel;
    std::vector<std::string> mHeard;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
