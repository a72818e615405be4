#include "ActionTestSupport.h"

#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/actions/EngineCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::StartsWith;

namespace
{

class EngineCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& processors = ProcessorDescriptors::GetInstance();
        if (!processors.Contains("CacheEngineA"))
            processors.AddDescriptor("libA", "CacheEngineA", true);
        if (!processors.Contains("CacheEngineB"))
            processors.AddDescriptor("libB", "CacheEngineB", false);
        mIdA = processors.GetProcessor("CacheEngineA").mProcessorId;
        mIdB = processors.GetProcessor("CacheEngineB").mProcessorId;
    }

    std::unique_ptr<EngineCache> Create(const std::string& xml)
    {
        XmlFixture fixture(xml);
        ActionRegistry registry = MakeRegistry();
        registry.AddDoubleConstant("N", 3, false);
        return EngineCache::Create(fixture.Root(), nullptr, registry);
    }

    int mIdA = -1;
    int mIdB = -1;
};

TEST_F(EngineCacheTest, ReadsCountsPerProcessor)
{
    auto cache = Create("<engine_cache max_count='N * 2'>"
                        "<instrument name='CacheEngineA'/>"
                        "<instrument name='CacheEngineB' min_count='2'/>"
                        "<instrument name='CacheEngineB' max_count='3'/>"
                        "</engine_cache>");
    EXPECT_EQ(cache->GetMaxEngines(), 6u);
    EXPECT_EQ(cache->GetCacheSettings().at(mIdA), std::make_pair(0, 4));
    EXPECT_EQ(cache->GetCacheSettings().at(mIdB), std::make_pair(2, 3));
    EXPECT_EQ(cache->GetTransitionKind(), EngineCache::kNoTransition);
    EXPECT_FALSE(cache->GetWaitForAsyncLoad());
}

TEST_F(EngineCacheTest, ForLoopsExpandInstruments)
{
    auto cache = Create("<engine_cache max_count='4294967295'><for src='E' in='CacheEngineA,CacheEngineB'>"
                        "<instrument name='E' min_count='1'/></for></engine_cache>");
    EXPECT_EQ(cache->GetMaxEngines(), 4294967295u);
    EXPECT_EQ(cache->GetCacheSettings().size(), 2u);
    EXPECT_EQ(cache->GetCacheSettings().at(mIdB).first, 1);
}

TEST_F(EngineCacheTest, TransitionKinds)
{
    struct Case
    {
        const char* attributes;
        int kind;
        bool wait;
    };
    const std::vector<Case> cases = {
        {"transition_kind='play_both'", EngineCache::kNoTransition, false},
        {"smooth_transition='1' transition_kind='play_both'", EngineCache::kPlayBoth, false},
        {"smooth_transition='true'", EngineCache::kAuto, false},
        {"smooth_transition='1' transition_kind='switch_at_first_note' wait_for_async_load='1'",
         EngineCache::kSwitchAtFirstNote, true},
        {"smooth_transition='0' transition_kind='nonsense'", EngineCache::kNoTransition, false},
    };
    for (const Case& c : cases)
    {
        auto cache = Create(std::string("<engine_cache max_count='1' ") + c.attributes + "/>");
        EXPECT_EQ(cache->GetTransitionKind(), c.kind) << c.attributes;
        EXPECT_EQ(cache->GetWaitForAsyncLoad(), c.wait) << c.attributes;
    }
}

TEST_F(EngineCacheTest, Errors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<engine_cache/>", "engine_cache: Attribute (max_count) required not defined"},
        {"<engine_cache max_count='1'><instrument/></engine_cache>", "Attribute (name) required not defined"},
        {"<engine_cache max_count='1'><instrument name='Nope'/></engine_cache>",
         "Instrument name 'Nope' not linked to an audio processor."},
        {"<engine_cache max_count='1' smooth_transition='1' transition_kind='Auto'/>",
         "EngineCache: unknown preset transition kind: \"Auto\""},
        {"<engine_cache max_count='1' smooth_transition='yes'/>", "Invalid argument for attribute"},
    };
    for (const auto& [xml, error] : cases)
        EXPECT_THAT(ThrownText([&] { Create(xml); }), StartsWith(error)) << xml;
}

} // namespace
