// A routine that ends during play takes nothing from the heap: the scheduler drops finished
// routines in place (the coroutine frame itself was allocated when the routine started).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include "CountingAllocator.h"

namespace
{

class Waiter : public engine::Behaviour
{
public:
    int finished = 0;
    engine::Routine WaitThenCount(float seconds)
    {
        co_await engine::WaitForSeconds(seconds);
        ++finished;
    }
    void Start() override
    {
        // Several, so that the one that ends has others before and after it in the list.
        StartCoroutine(WaitThenCount(10.0f));
        StartCoroutine(WaitThenCount(0.5f));
        StartCoroutine(WaitThenCount(20.0f));
    }
};

TEST(RoutineEnd, ARoutineEndingMidPlayAllocatesNothingAndKeepsTheOthersInOrder)
{
    engine::Engine e;
    Waiter* waiter = nullptr;
    e.scenes.SetBuildList(
        {{"Test", [&waiter](engine::Scene& s) { waiter = &s.CreateObject("W").AddComponent<Waiter>(); }}});
    e.scenes.LoadSceneNow(0);
    e.RunFrames(5, 0.02f);
    const long long before = kerbside::testing::AllocationCount();
    e.RunFrames(40, 0.02f); // the 0.5 s routine ends in here
    const long long allocations = kerbside::testing::AllocationCount() - before;
    EXPECT_EQ(waiter->finished, 1);
    EXPECT_EQ(allocations, 0);
    e.RunFrames(500, 0.02f);
    EXPECT_EQ(waiter->finished, 2);
    e.RunFrames(500, 0.02f);
    EXPECT_EQ(waiter->finished, 3);
}

} // namespace
