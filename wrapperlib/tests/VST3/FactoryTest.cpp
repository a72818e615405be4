// The module's factory: its classes, their records, the factory's life and the
// module user count.
#include "wrapperlib/src/VST3/IPluginCompatibility.h"
#include "wrapperlib/src/VST3/PluginFactory.h"
#include "wrapperlib/src/VST3/PluginModule.h"

#include "pluginterfaces/base/funknown.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Quenmar::WrapperLib;
using namespace Steinberg;

namespace
{
std::string Text(const char8* field, size_t width)
{
    return std::string(field, strnlen(field, width));
}

std::u16string Text16(const char16* field, size_t width)
{
    std::u16string text;
    for (size_t i = 0; i < width && field[i] != 0; ++i)
        text.push_back(static_cast<char16_t>(field[i]));
    return text;
}

/// The factory as a host holds it: released at the end of the scope.
struct FactoryRef
{
    FactoryRef() : factory(PluginModule::GetPluginFactory()) {}
    ~FactoryRef()
    {
        if (factory != nullptr)
            factory->release();
    }
    IPluginFactory* factory;
};

struct ClassRow
{
    int index;
    std::string classId; // printed as hosts compare it
    std::string category;
};
} // namespace

TEST(PluginFactory, OffersTheAudioModuleAndTheCompatibilityClass)
{
    FactoryRef ref;
    ASSERT_NE(ref.factory, nullptr);
    ASSERT_EQ(ref.factory->countClasses(), 2);

    char printedCompatibility[64] = {};
    IPluginCompatibility::iid.toString(printedCompatibility);
    const ClassRow rows[] = {
        {0, std::string("QnmrTrv3ProcVst3"), "Audio Module Class"},
        {1, printedCompatibility, "Plugin Compatibility Class"},
    };

    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ(ref.factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)),
              kResultOk);
    for (const ClassRow& row : rows)
    {
        SCOPED_TRACE(row.category);
        PClassInfo2 info;
        ASSERT_EQ(factory2->getClassInfo2(row.index, &info), kResultOk);
        if (row.index == 0)
        {
            EXPECT_EQ(std::string(info.cid, 16), row.classId);
        }
        else
        {
            char printed[64] = {};
            FUID(info.cid).toString(printed);
            EXPECT_STREQ(printed, row.classId.c_str());
        }
        EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
        EXPECT_EQ(Text(info.category, sizeof info.category), row.category);
        EXPECT_EQ(Text(info.name, sizeof info.name), "Tarvex3");
        EXPECT_EQ(info.classFlags, 0u);
        EXPECT_EQ(Text(info.subCategories, sizeof info.subCategories), "Instrument|Synth");
        EXPECT_EQ(Text(info.vendor, sizeof info.vendor), "");
        EXPECT_EQ(Text(info.sdkVersion, sizeof info.sdkVersion), "VST 3.7.5");
        const std::string version = Text(info.version, sizeof info.version);
        EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3) << version;
    }
    factory2->release();
}

TEST(PluginFactory, AnswersUnicodeClassInformationAndItsFactoryInformation)
{
    FactoryRef ref;
    PFactoryInfo info;
    ASSERT_EQ(ref.factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Quenmar");
    EXPECT_EQ(info.flags, 16);
    EXPECT_EQ(std::string(info.email).rfind("mailto:", 0), 0u);

    IPluginFactory3* factory3 = nullptr;
    ASSERT_EQ(ref.factory->queryInterface(IPluginFactory3::iid, reinterpret_cast<void**>(&factory3)),
              kResultOk);
    PClassInfoW wide;
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), kResultOk);
    EXPECT_EQ(Text16(wide.name, PClassInfo::kNameSize), u"Tarvex3");
    EXPECT_EQ(Text16(wide.sdkVersion, PClassInfo2::kVersionSize), u"VST 3.7.5");
    EXPECT_STREQ(wide.subCategories, "Instrument|Synth");
    EXPECT_EQ(factory3->getClassInfoUnicode(2, &wide), kInvalidArgument);
    factory3->release();
}

TEST(PluginFactory, IsSharedWhileReferencedAndRebuiltAfterTheLastRelease)
{
    IPluginFactory* first = PluginModule::GetPluginFactory();
    IPluginFactory* second = PluginModule::GetPluginFactory();
    EXPECT_EQ(first, second);
    second->release();
    first->release();

    FactoryRef again;
    ASSERT_NE(again.factory, nullptr);
    EXPECT_EQ(again.factory->countClasses(), 2);
    PClassInfo info;
    ASSERT_EQ(again.factory->getClassInfo(0, &info), kResultOk);
    EXPECT_STREQ(info.category, "Audio Module Class");
}

TEST(PluginFactory, ThreadsAskingAtOnceShareOneFactory)
{
    constexpr int kThreads = 8;
    std::vector<IPluginFactory*> seen(kThreads, nullptr);
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&seen, i]
                                 { seen[static_cast<size_t>(i)] = PluginModule::GetPluginFactory(); });
        for (std::thread& thread : threads)
            thread.join();
    }
    EXPECT_EQ(std::set<IPluginFactory*>(seen.begin(), seen.end()).size(), 1u);
    for (IPluginFactory* factory : seen)
        factory->release();
}

TEST(PluginFactory, RefusesUnknownClassesAndInterfaces)
{
    FactoryRef ref;
    void* object = reinterpret_cast<void*>(0x1);
    const TUID unknown = INLINE_UID(1, 2, 3, 4);
    EXPECT_EQ(ref.factory->createInstance(unknown, FUnknown::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);

    // The compatibility class answers only its own interface.
    PClassInfo info;
    ASSERT_EQ(ref.factory->getClassInfo(1, &info), kResultOk);
    object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(ref.factory->createInstance(info.cid, IPluginFactory::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(ref.factory->createInstance(info.cid, IPluginCompatibility::iid, &object), kResultOk);
    ASSERT_NE(object, nullptr);
    static_cast<IPluginCompatibility*>(object)->release();
}

TEST(ClassInfoFields, TextsAreCutAtTheFieldWidthWithoutATerminatingZero)
{
    const std::string longName(100, 'n');
    const std::string exactCategory(PClassInfo::kCategorySize, 'c');
    const TUID id = INLINE_UID(1, 2, 3, 4);
    PClassInfo2 info;
    std::memset(&info, 0x7F, sizeof info);
    FillClassInfo(info, id, 1, exactCategory.c_str(), longName.c_str(), 0, "Fx", nullptr, "1.0", "VST 3.7.5");

    EXPECT_EQ(std::string(info.name, sizeof info.name), std::string(sizeof info.name, 'n'));
    EXPECT_EQ(std::string(info.category, sizeof info.category), exactCategory);
    EXPECT_EQ(std::string(info.subCategories, 2), "Fx");
    for (size_t i = 2; i < sizeof info.subCategories; ++i)
        ASSERT_EQ(info.subCategories[i], 0) << i;
    EXPECT_EQ(info.vendor[0], 0);
    EXPECT_EQ(std::memcmp(info.cid, id, sizeof(TUID)), 0);
}

TEST(ModuleEntry, CountsItsUsers)
{
    const int before = PluginModule::GetUserCount();
    EXPECT_TRUE(PluginModule::InitDll());
    EXPECT_TRUE(PluginModule::ExitDll());
    EXPECT_EQ(PluginModule::GetUserCount(), before);
    // One more exit than entries: the count goes negative and the call says so.
    while (PluginModule::GetUserCount() > 0)
        PluginModule::ExitDll();
    EXPECT_FALSE(PluginModule::ExitDll());
    EXPECT_TRUE(PluginModule::InitDll());
}
