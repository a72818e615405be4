#include "singleton/CRefCountedSingleton.h"
#include "singleton/CSingleton.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

using namespace Quenmar;

int gCreated = 0;
int gDestroyed = 0;

class Counted : public CSingleton<Counted>
{
public:
    Counted() { ++gCreated; }
    ~Counted() override { ++gDestroyed; }
};

class Shared : public CRefCountedSingleton<Shared>
{
public:
    Shared() { ++gCreated; }
    ~Shared() override { ++gDestroyed; }
    int mValue = 0;
};

TEST(SingletonTest, OneInstanceAcrossThreadsUntilDestroyed)
{
    gCreated = gDestroyed = 0;
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        threads.emplace_back([&seen, i] { seen[i] = &Counted::GetInstance(); });
    }
    for (std::thread& t : threads)
    {
        t.join();
    }
    EXPECT_EQ(1, gCreated);
    for (Counted* p : seen)
    {
        EXPECT_EQ(seen[0], p);
    }
    EXPECT_TRUE(Counted::Exists());
    Counted::Destroy();
    EXPECT_FALSE(Counted::Exists());
    EXPECT_EQ(1, gDestroyed);
    Counted::Instance();
    EXPECT_EQ(2, gCreated);
    Counted::Destroy();
}

TEST(SingletonTest, RefCountedLivesWhileReferenced)
{
    gCreated = gDestroyed = 0;
    {
        Shared::Ref first;
        first->mValue = 5;
        {
            Shared::Ref second = first;
            EXPECT_EQ(2, Shared::GetRefCount());
            EXPECT_EQ(5, second->mValue);
        }
        EXPECT_EQ(0, gDestroyed);
    }
    EXPECT_EQ(1, gDestroyed);
    EXPECT_FALSE(Shared::Exists());
    Shared::Ref again;
    EXPECT_EQ(0, again->mValue);
    EXPECT_EQ(2, gCreated);
}

} // namespace
