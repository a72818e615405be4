#include "ActionTestSupport.h"

#include "resources/Resources.h"
#include "wrapperlib/src/actions/LocalPresetReseter.h"
#include "wrapperlib/tests/Params/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::StartsWith;

namespace
{

class LocalPresetReseterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The resource folder is process-wide: a case that sets it must not
        // turn the absolute paths of the cases after it into relative ones.
        mSavedResources = Resources::GetInstance().GetResourcesFolderIfSet();
        for (const char* name : {"Attack", "Decay", "Sustain", "Release"})
            mIds.push_back(MakeParamId(0, mInstrument.AddFloat(name, 0.9f)));
        mEnable = MakeParamId(0, mInstrument.AddFloat("ResetEnable", 1.0f));
        mInstrument.AddData("Blob", 4);
        mFrontEnd.SetSlotInstrument(0, mInstrument);
        mFrontEnd.mState.initialised = true;
    }
    void TearDown() override { Resources::GetInstance().SetResourcesFolder(mSavedResources); }

    std::unique_ptr<LocalPresetReseter> Create(const std::string& path, const std::string& extra = "")
    {
        XmlFixture fixture("<local_preset_reseter path='" + path + "' reset-enable-param='ResetEnable' " +
                           extra +
                           "><param name='Attack'/><param name='Decay'/><param name='Sustain'/>"
                           "<param name='Release'/></local_preset_reseter>");
        ActionRegistry registry = MakeRegistry();
        return LocalPresetReseter::Create(fixture.Root(), "local_preset_reseter", ResolverOf(mFrontEnd),
                                          &mFrontEnd, registry);
    }

    std::vector<float> Values() const
    {
        std::vector<float> values;
        for (ParamId id : mIds)
            values.push_back(mFrontEnd.Value(id));
        return values;
    }

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    TempFolder mFolder;
    std::vector<ParamId> mIds;
    ParamId mEnable;
    LogCapture mLog;
    std::string mSavedResources;
};

const std::vector<float> kUntouched = {0.9f, 0.9f, 0.9f, 0.9f};

TEST_F(LocalPresetReseterTest, WritesTheFilesValuesAtEveryPresetChange)
{
    const std::string file =
        mFolder.Write("env.xml", "<rootnode><param value='0.1'/><skip/><param value='0.2'/>"
                                 "<param value='0.3'/><param value='0.4'/></rootnode>");
    auto reseter = Create(file);
    EXPECT_EQ(reseter->GetPresetPath(), file);
    mFrontEnd.Edit(mEnable, 0.5f);
    mFrontEnd.LoadPreset({});
    EXPECT_EQ(Values(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(mFrontEnd.WritesTo(mIds[0]).back().origin, 2);

    for (ParamId id : mIds)
        mFrontEnd.Edit(id, 0.9f);
    mFrontEnd.Edit(mEnable, 0.4f);
    mFrontEnd.LoadPreset({});
    EXPECT_EQ(Values(), kUntouched);
}

TEST_F(LocalPresetReseterTest, StateRestoresLoadOnlyBeforeInitializeEnds)
{
    const std::string file = mFolder.Write("env.xml", "<rootnode><param value='0.1'/><param value='0.2'/>"
                                                      "<param value='0.3'/><param value='0.4'/></rootnode>");
    auto reseter = Create(file);
    mFrontEnd.Edit(mEnable, 0.0f);
    mFrontEnd.mState.restoringState = true;
    mFrontEnd.LoadPreset({});
    EXPECT_EQ(Values(), kUntouched);
    mFrontEnd.mState.initialised = false;
    mFrontEnd.LoadPreset({});
    EXPECT_EQ(Values(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(LocalPresetReseterTest, BadFilesWriteNothing)
{
    struct Case
    {
        std::string content;
        std::string log;
    };
    const std::vector<Case> cases = {
        {"<rootnode><param value='0.1'/><param value='0.2'/><param value='0.3'/></rootnode>",
         "Error, the number of params declared does not correspond to the number of parameters in the preset "
         "file"},
        {"<rootnode><param value='0.1'/><param/><param value='0.3'/><param value='0.4'/></rootnode>", ""},
        {"<other/>", " Error on opening XML file ("},
    };
    for (const Case& c : cases)
    {
        mLog.Clear();
        const std::string file = mFolder.Write("bad.xml", c.content);
        auto reseter = Create(file);
        reseter->LoadLocalPreset();
        EXPECT_EQ(Values(), kUntouched) << c.content;
        if (c.log.empty())
            EXPECT_TRUE(mLog.Lines().empty()) << mLog.All();
        else
            EXPECT_TRUE(mLog.Contains(c.log)) << mLog.All();
    }
    mLog.Clear();
    auto missing = Create(mFolder.String() + "/none.xml");
    missing->LoadLocalPreset();
    EXPECT_TRUE(mLog.Contains(" Error on opening XML file (" + mFolder.String() + "/none.xml)"))
        << mLog.All();
}

TEST_F(LocalPresetReseterTest, RelativePathsStartAtTheFolderHoldingTheResourceFolder)
{
    Resources::GetInstance().SetResourcesFolder(mFolder.String() + "/Resources/");
    auto reseter = Create("presets\\env.xml");
    EXPECT_EQ(reseter->GetPresetPath(), mFolder.String() + "/presets/env.xml");
}

TEST_F(LocalPresetReseterTest, CreationErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<local_preset_reseter path='x' reset-enable-param='E'><param name='Nope'/></local_preset_reseter>",
         "[LocalPresetReseter] preset parameter not found: Nope"},
        {"<local_preset_reseter path='x' reset-enable-param='E'><param name='Blob'/></local_preset_reseter>",
         "[LocalPresetReseter] preset parameters must be floats: Blob"},
        {"<local_preset_reseter reset-enable-param='E'/>", "Attribute (path) required not defined"},
        {"<local_preset_reseter path='/x'/>", "Attribute (reset-enable-param) required not defined"},
    };
    for (const auto& [xml, error] : cases)
    {
        XmlFixture fixture(xml);
        ActionRegistry registry = MakeRegistry();
        EXPECT_THAT(ThrownText(
                        [&] {
                            LocalPresetReseter::Create(fixture.Root(), "t", ResolverOf(mFrontEnd), &mFrontEnd,
                                                       registry);
                        }),
                    StartsWith(error))
            << xml;
    }
}

} // namespace
