// The samples managers a part's actions file makes, as the editor and the
// bank exchange see them: the GUI's sample-missing pop-up follows every
// manager (those there when the GUI loads, those made later), and a part
// exchanged for the same instrument keeps the listeners of its manager.
// Over an instrument of the test's own whose part plays one sample.

#include "tests/VST3/FakeEngineHost.h"
#include "wrapperlib/tests/VST3State/OwnInstrumentFixture.h"

#include "basictools/tests/TestFolders.h"
#include "dialogs/SampleMissingPopup.h"
#include "Samples/ISamplesManager.h"
#include "Samples/SamplesManager.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "Preset/PresetManager.h"
#include "Preset/Loader/PresetLoadRequest.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/SlotSamplesManager.h"
#include "wrapperlib/tests/VST3/UserFolders.h"
#include "xml/xml_tools.h"
#include "FixtureDescription.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::ISamplesManager;
using JuceQuenmarLib::SampleMissingPopup;

/// The part's instrument: a catalogue instrument that plays samples.
constexpr uint32_t kPart = 22;
constexpr uint32_t kPartSlot = 1;
/// The catalogue's id of the front end the test's instrument stands for.
constexpr std::int32_t kMainInstrument = 60;

/// The main GUI: a panel and the sample-missing pop-up.
constexpr const char* kGui = R"(<gui syntax_version="1">
  <sharedcomponents><messagemanager/></sharedcomponents>
  <components x="0" y="0" w="800" h="600">
    <smartcomponent title="Main" x="0" y="0" w="800" h="600" bg-color="0xFF202020">
      <sample-missing-popup title="SampleMissingPopup" x="100" y="100" w="600" h="150" bg-color="0xFF383840"
          sample-bg-color="0xFF202830" sample-text-color="0xFFE0E0E0" sample-textbox-fontsize="14"
          sample-button-fontsize="16">
        <smartcomponent title="SampleMissingPopup Top" x="0" y="0" w="600" h="60"/>
        <smartcomponent title="SampleMissingPopup Bottom" x="0" y="60" w="600" h="90">
          <button title="SampleMissingPopup Ok Button" x="10" y="10" w="80" h="30" text="Ok"/>
        </smartcomponent>
      </sample-missing-popup>
    </smartcomponent>
  </components>
</gui>)";

const std::string& Resources()
{
    static Quenmar::Testing::TempFolder folder;
    static Quenmar::Testing::TempFolder user;
    static const std::string path = []
    {
        UseUserFolders(user);
        folder.Write("Fixture.xml",
                     Description("Fixture",
                                 "<param name=\"VST3_CtrlAllSoundsOff\"/>"
                                 "<param name=\"VST3_CtrlAllNotesOff\"/><param name=\"Cutoff\"/>",
                                 ""));
        folder.Write("Fixture_gui.xml", kGui);
        // The part plays one sample, whose file is nowhere.
        folder.Write("Lumeris.xml",
                     Description("Lumeris", "<param name=\"ArpSeq_Pitch1\"/>",
                                 "<param name=\"Kit_Sample\" is_audio_sample_object=\"1\" "
                                 "transmittedtoprocessor=\"0\" default_sample_path=\"kicks/gone.wav\"/>"
                                 "<param name=\"Kit_Path\" is_audio_sample_path=\"1\"/>"));
        folder.Write("Lumeris_actions.xml",
                     "<?xml version=\"1.0\"?>\n<rootnode><samplesmanager extension=\".wav\">"
                     "<sample param=\"Kit_Sample\" processor_param=\"Kit_Path\"/>"
                     "</samplesmanager></rootnode>\n");
        return folder.String();
    }();
    return path;
}

class FixtureController : public BaseController
{
public:
    FixtureController() : BaseController("Fixture") {}
    uint32_t GetLoadTargetBank() const override
    {
        return mLoadBank != 0 ? mLoadBank : BaseController::GetLoadTargetBank();
    }
    uint32_t mLoadBank = 0;

protected:
    std::unique_ptr<IEngineHost> CreateEngineHost() override { return std::make_unique<FakeEngineHost>(3); }
};

/// What a sample view hears from the manager it follows.
class HeardManager : public ISamplesManager::IListener
{
public:
    void SampleStatusChanged(std::int32_t paramId, std::int32_t, const std::string&) override
    {
        mStatuses.push_back(paramId);
    }
    void SamplesManagerDestroyed(ISamplesManager* manager) override
    {
        if (manager == mManager)
            mManager = nullptr;
    }
    void SamplesManagerReplaced(ISamplesManager* oldManager, ISamplesManager* newManager) override
    {
        if (oldManager == mManager)
            mManager = newManager;
    }

    ISamplesManager* mManager = nullptr;
    std::vector<std::int32_t> mStatuses;
};

/// Writes the GUI's picture to pictures/ beside the test (to look at).
void Screenshot(juce::Component& root, const std::string& name)
{
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile("pictures");
    folder.createDirectory();
    const juce::File file = folder.getChildFile(juce::String(name));
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    juce::PNGImageFormat png;
    ASSERT_TRUE(png.writeImageToStream(root.createComponentSnapshot(root.getLocalBounds()), out));
}

class SamplesManagers : public OwnInstrumentFixture<FixtureController, Resources>
{
protected:
    static constexpr int kWaitRounds = 5000;
    Quenmar::Testing::TempFolder mPresets;

    void TearDown() override
    {
        RunOnMessageThread(
            [this]
            {
                mController->GetEditor().ResetSlotUIBuilder(kPartSlot);
                mController->GetEditor().ResetSlotUIBuilder(0);
            });
        OwnInstrumentFixture::TearDown();
    }

    void LoadPart(uint32_t bank)
    {
        RunOnMessageThread(
            [&]
            {
                mController->mLoadBank = bank;
                mController->GetSlotLoader().LoadInstrumentInSlot(kPartSlot, kPart);
                mController->mLoadBank = 0;
            });
    }
    JuceQuenmarLib::SamplesManager* PartManager(uint32_t bank = 0)
    {
        const auto* samples = dynamic_cast<const SlotSamplesManager*>(
            mController->GetSlot(kPartSlot, bank).mActionSet.mSamplesManager.get());
        return samples != nullptr ? samples->GetManager() : nullptr;
    }
    void LoadGui()
    {
        bool loaded = false;
        RunOnMessageThread([&] { loaded = mController->GetEditor().LoadGUI(false); });
        ASSERT_TRUE(loaded);
    }
    /// A preset whose part plays the part's instrument, loaded as a queued load is:
    /// the preset loader's thread fills the loading bank, the message thread
    /// exchanges it.
    void LoadPartPresetQueued()
    {
        JuceQuenmarLib::PresetData preset;
        preset.mId.mName = "Kit";
        preset.mId.mPack = "Factory";
        preset.mId.mInstrumentId = kMainInstrument;
        preset.mId.mMode = JuceQuenmarLib::PresetDataId::eMode_Multi;
        JuceQuenmarLib::PresetDataId part;
        part.mName = "Kit Part";
        part.mPack = "Factory";
        part.mInstrumentId = static_cast<std::int32_t>(kPart);
        preset.mChildren.push_back(part);
        const std::string path = mPresets.String() + "/Kit";
        ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(path, preset));
        JuceQuenmarLib::PresetManager* manager = mController->GetPresetManager();
        ASSERT_NE(manager, nullptr);
        {
            ScopedMessageThreadAccess access;
            JuceQuenmarLib::PresetLoadRequest request;
            request.mPath = path;
            request.mAsync = 1;
            ASSERT_TRUE(manager->LoadPresetAsync(request));
        }
        for (int round = 0; round < kWaitRounds && mController->GetPresetLoader().IsLoading(); ++round)
        {
            PluginMessageThread::WaitForPostedWork();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        PluginMessageThread::WaitForPostedWork();
        ASSERT_EQ(mController->GetPresetLoader().GetLastResult(), JuceQuenmarLib::ePresetLoaded);
        ASSERT_EQ(mController->GetSlot(kPartSlot, 0).mInstrumentId, kPart);
    }
    JuceQuenmarLib::ISamplesManager* BuilderManager(uint32_t slot)
    {
        JuceQuenmarLib::ISamplesManager* manager = nullptr;
        RunOnMessageThread(
            [&]
            {
                if (JucedUIBuilder* builder = mController->GetEditor().FindSlotUIBuilder(slot))
                    manager = builder->GetShared().RequireSamplesManager();
            });
        return manager;
    }
    SampleMissingPopup* Popup()
    {
        JucedUIBuilder* builder = mController->GetEditor().FindSlotUIBuilder(0);
        return builder == nullptr ? nullptr
                                  : dynamic_cast<SampleMissingPopup*>(
                                        builder->GetShared().FindComponent(SampleMissingPopup::kTitle));
    }
    /// The preset manager's pass after a load: every sample is resolved and reported.
    void Refresh(JuceQuenmarLib::SamplesManager& manager)
    {
        RunOnMessageThread([&] { manager.RefreshSamples(); });
    }
    std::int32_t SampleId() const
    {
        const auto id = GetSlotParamIdFromName(kPart, kPartSlot, "Kit_Sample");
        EXPECT_TRUE(id.has_value());
        return id ? static_cast<std::int32_t>(*id) : -1;
    }
};

// A manager there when the GUI loads and one the part's actions make later:
// the pop-up of the loaded GUI follows both and shows the sample neither finds.
TEST_F(SamplesManagers, ThePopupOfTheLoadedGuiShowsWhatEveryPartsManagerMisses)
{
    struct Case
    {
        const char* name;
        bool guiFirst;
    };
    for (const Case& c :
         {Case{"manager made after the GUI", true}, Case{"GUI loaded after the manager", false}})
    {
        SCOPED_TRACE(c.name);
        if (c.guiFirst)
            LoadGui();
        LoadPart(0);
        if (!c.guiFirst)
            LoadGui();
        JuceQuenmarLib::SamplesManager* manager = PartManager();
        ASSERT_NE(manager, nullptr);
        SampleMissingPopup* popup = Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->isVisible());

        Refresh(*manager);
        ASSERT_EQ(popup->GetEntries().size(), 1u);
        EXPECT_EQ(popup->GetEntries()[0].paramId, SampleId());
        EXPECT_NE(popup->GetEntries()[0].expectedPath.find("gone.wav"), std::string::npos)
            << popup->GetEntries()[0].expectedPath;
        EXPECT_TRUE(popup->isVisible());
        if (c.guiFirst)
            RunOnMessageThread(
                [&] { Screenshot(*mController->GetEditor().GetRootView(), "sample-missing.png"); });
        // The part emptied: its manager goes, and so do its row and the pop-up.
        RunOnMessageThread([&] { mController->GetSlotLoader().LoadInstrumentInSlot(kPartSlot, 0); });
        EXPECT_TRUE(popup->GetEntries().empty());
        EXPECT_FALSE(popup->isVisible());
    }
}

// The same instrument prepared in the loading bank and exchanged: the views of
// the part stay, and what followed the live manager follows its successor.
TEST_F(SamplesManagers, AnExchangeForTheSameInstrumentHandsTheListenersToTheNewManager)
{
    LoadPart(0);
    RunOnMessageThread([&] { mController->ExchangeBanks(kPartSlot, false); });
    JuceQuenmarLib::SamplesManager* live = PartManager();
    ASSERT_NE(live, nullptr);
    HeardManager view;
    view.mManager = live;
    live->AddListener(&view);

    LoadPart(1);
    JuceQuenmarLib::SamplesManager* loading = PartManager(1);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading, live);
    RunOnMessageThread([&] { mController->ExchangeBanks(kPartSlot, true); });
    ASSERT_EQ(PartManager(), loading);
    EXPECT_EQ(view.mManager, loading);
    Refresh(*loading);
    EXPECT_EQ(view.mStatuses, std::vector<std::int32_t>{SampleId()});
    if (view.mManager != nullptr)
        view.mManager->RemoveListener(&view);
}

// The loading bank is the preset loader's: the pop-up never hears its manager
// there (its rows are components of the message thread) and follows it once
// the exchange makes it live, on the message thread.
TEST_F(SamplesManagers, ThePopupJoinsALoadingBankManagerWhenTheExchangeMakesItLive)
{
    LoadGui();
    SampleMissingPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    LoadPartPresetQueued();
    // The values applied, the live manager reported its sample.
    ASSERT_NE(PartManager(), nullptr);
    RunOnMessageThread(
        [&]
        {
            ASSERT_EQ(popup->GetEntries().size(), 1u);
            EXPECT_EQ(popup->GetEntries()[0].paramId, SampleId());
            EXPECT_TRUE(popup->isVisible());
        });
}

// The part's GUI builder outlives an exchange for the same instrument: the
// widgets it makes afterwards work through the manager now live, never
// through the one the exchange destroyed.
TEST_F(SamplesManagers, AnExchangeForTheSameInstrumentPointsThePartsBuilderAtTheNewManager)
{
    LoadGui();
    LoadPart(0);
    RunOnMessageThread(
        [&]
        {
            if (mController->GetEditor().FindSlotUIBuilder(kPartSlot) == nullptr)
                mController->GetEditor().CreateSlotUIBuilder(kPartSlot, "Lumeris", nullptr);
        });
    ASSERT_EQ(BuilderManager(kPartSlot), PartManager());

    JuceQuenmarLib::SamplesManager* former = PartManager();
    LoadPartPresetQueued();
    JuceQuenmarLib::SamplesManager* live = PartManager();
    ASSERT_NE(live, nullptr);
    ASSERT_NE(live, former);
    JuceQuenmarLib::ISamplesManager* built = BuilderManager(kPartSlot);
    EXPECT_EQ(built, live);
    // What a widget made now reads of it (the destroyed one would be freed memory).
    ASSERT_NE(built, nullptr);
    RunOnMessageThread([&] { EXPECT_EQ(built->GetSampleParamIds(), std::vector<std::int32_t>{SampleId()}); });
    // The pop-up followed the live manager to its successor too.
    RunOnMessageThread([&] { EXPECT_EQ(Popup()->GetEntries().size(), 1u); });
}

// The sample entries of a "samplesmanager" element are walked as every
// action's children are: those a loop of the actions file makes count as
// those written out, both for the manager and for the parameters it hears.
TEST_F(SamplesManagers, SampleEntriesMadeByTheActionFilesLoopsAreTiedLikeWrittenOnes)
{
    const struct
    {
        const char* name;
        const char* element;
    } cases[] = {
        {"written",
         "<samplesmanager><sample param='Kit_Sample' processor_param='Kit_Path'/></samplesmanager>"},
        {"looped", "<samplesmanager><for src='PAD' in='Kit'>"
                   "<sample param='PAD_Sample' processor_param='PAD_Path'/></for></samplesmanager>"},
    };
    LoadPart(0);
    const auto path = GetSlotParamIdFromName(kPart, kPartSlot, "Kit_Path");
    ASSERT_TRUE(path.has_value());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunOnMessageThread(
            [&]
            {
                std::string text = c.element;
                xml_tools::Document document;
                xml_tools::ParseText(document, text, false, "<test>");
                ActionRegistry registry;
                registry.SetSlotIndex(kPartSlot);
                std::unique_ptr<SlotSamplesManager> samples;
                ASSERT_NO_THROW(samples = SlotSamplesManager::Create(
                                    *document.first_node(), registry, kPartSlot, *mController,
                                    mController->GetFrontEndServices(), false));
                ASSERT_NE(samples->GetManager(), nullptr);
                EXPECT_EQ(samples->GetManager()->GetSampleParamIds(), std::vector<std::int32_t>{SampleId()});
                EXPECT_EQ(samples->GetManager()->GetProcessorParamIds(),
                          std::vector<std::int32_t>{static_cast<std::int32_t>(*path)});
                EXPECT_TRUE(samples->IsRegisteredOn(static_cast<ParamId>(SampleId())));
                EXPECT_TRUE(samples->IsRegisteredOn(*path));
            });
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
