// Edge cases a game hits in play: callbacks that change the state the engine is walking.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using engine::Behaviour;
using engine::Engine;
using engine::GameObject;
using engine::Scene;

// Writes each lifecycle callback into a shared journal as "name:Callback"; optional hooks let a
// test act from inside a callback.
class Journal : public Behaviour
{
public:
    Journal(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name))
    {
    }
    void Awake() override
    {
        Note("Awake");
        if (onAwake)
            onAwake(*this);
    }
    void OnEnable() override
    {
        Note("OnEnable");
        if (onEnable)
            onEnable(*this);
    }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    std::function<void(Journal&)> onAwake;
    std::function<void(Journal&)> onEnable;

private:
    void Note(const char* what) { m_journal.push_back(m_name + ":" + what); }
    std::vector<std::string>& m_journal;
    std::string m_name;
};

int Count(const std::vector<std::string>& journal, const std::string& entry)
{
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

// A pooled object whose first behaviour sends it back to the pool as it comes out: the behaviours
// after it must not be enabled (or woken) on an object that is inactive again.
TEST(EdgeCases, ObjectDeactivatedInsideOnEnableOrAwakeLeavesLaterBehavioursAlone)
{
    std::vector<std::string> journal;
    Engine engine;
    GameObject* pooled = nullptr;
    GameObject* fresh = nullptr;
    Journal* guard = nullptr;
    engine.scenes.SetBuildList({{"Pool", [&](Scene& s)
                                 {
                                     pooled = &s.CreateObject("pooled");
                                     guard = &pooled->AddComponent<Journal>(journal, "guard");
                                     pooled->AddComponent<Journal>(journal, "late");
                                     fresh = &s.CreateObject("fresh");
                                     fresh->AddComponent<Journal>(journal, "freshGuard").onAwake =
                                         [](Journal& j) { j.gameObject().SetActive(false); };
                                     fresh->AddComponent<Journal>(journal, "freshLate");
                                     fresh->SetActive(false);
                                 }}});
    engine.scenes.LoadSceneNow(0);
    engine.Frame(0.02f);
    pooled->SetActive(false);
    journal.clear();

    guard->onEnable = [](Journal& j) { j.gameObject().SetActive(false); };
    pooled->SetActive(true);
    EXPECT_FALSE(pooled->activeInHierarchy());
    EXPECT_EQ(Count(journal, "late:OnEnable"), 0);

    // Once it really comes out, the later behaviour is enabled again.
    guard->onEnable = nullptr;
    journal.clear();
    pooled->SetActive(true);
    EXPECT_EQ(Count(journal, "late:OnEnable"), 1);

    // First activation: the first Awake deactivates the object, so the second waits for the next one.
    journal.clear();
    fresh->SetActive(true);
    EXPECT_FALSE(fresh->activeInHierarchy());
    EXPECT_EQ(Count(journal, "freshLate:Awake"), 0);
    EXPECT_EQ(Count(journal, "freshLate:OnEnable"), 0);
}

// A behaviour that keeps its object across loads from its Awake, as a music player or a manager
// does; its neighbours and the children of its root must still run.
class KeepAcrossLoads : public Behaviour
{
public:
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};

TEST(EdgeCases, ObjectsKeptAcrossLoadsStillWakeStartAndUpdate)
{
    enum class Keep
    {
        FromRootAwake,
        FromChildAwake,
        FromBuilder
    };
    for (Keep keep : {Keep::FromRootAwake, Keep::FromChildAwake, Keep::FromBuilder})
    {
        SCOPED_TRACE(static_cast<int>(keep));
        std::vector<std::string> journal;
        Engine engine;
        engine.scenes.SetBuildList({{"Boot",
                                     [&](Scene& s)
                                     {
                                         GameObject& root = s.CreateObject("root");
                                         GameObject& child = s.CreateObject("child", &root.transform());
                                         if (keep == Keep::FromRootAwake)
                                             root.AddComponent<KeepAcrossLoads>();
                                         if (keep == Keep::FromChildAwake)
                                             child.AddComponent<KeepAcrossLoads>();
                                         root.AddComponent<Journal>(journal, "root");
                                         child.AddComponent<Journal>(journal, "child");
                                         if (keep == Keep::FromBuilder)
                                             s.GetEngine().scenes.DontDestroyOnLoad(child);
                                     }},
                                    {"Next", nullptr}});
        engine.scenes.LoadSceneNow(0);
        engine.Frame(0.02f);
        engine.scenes.LoadScene(1);
        engine.Frame(0.02f);
        for (const char* name : {"root", "child"})
        {
            for (const char* what : {"Awake", "OnEnable", "Start"})
                EXPECT_EQ(Count(journal, std::string(name) + ":" + what), 1) << name << ":" << what;
            EXPECT_EQ(Count(journal, std::string(name) + ":Update"), 2) << name;
        }
    }
}

// Watches a completion action's own closure: if the tween holding it goes while it runs, the
// token it captured is released mid-call.
std::weak_ptr<int> g_actionToken;
bool g_freedDuringAction = false;
engine::TweenHandle g_other;
engine::TweenManager* g_tweens = nullptr;

TEST(EdgeCases, SkippingATweenWhoseCompletionKillsAnotherKeepsTheActionAlive)
{
    // A "skip" button completes an intro at once, and the intro's completion stops a pulse.
    for (bool asSequence : {false, true})
    {
        SCOPED_TRACE(asSequence);
        engine::TweenManager tweens;
        g_tweens = &tweens;
        g_freedDuringAction = false;
        float pulse = 0.0f;
        float intro = 0.0f;
        g_other = tweens.To<float>([&] { return pulse; }, [&](const float& v) { pulse = v; }, 1.0f, 1.0f)
                      .SetLoops(-1)
                      .Handle();
        auto token = std::make_shared<int>(0);
        g_actionToken = token;
        auto action = [token]
        {
            g_tweens->Kill(g_other);
            g_freedDuringAction = g_actionToken.expired();
        };
        engine::TweenHandle skipped;
        if (asSequence)
        {
            engine::Sequence& seq = tweens.CreateSequence();
            seq.Append(
                tweens.To<float>([&] { return intro; }, [&](const float& v) { intro = v; }, 1.0f, 2.0f));
            seq.OnComplete(std::move(action));
            skipped = seq.Handle();
        }
        else
        {
            skipped = tweens.To<float>([&] { return intro; }, [&](const float& v) { intro = v; }, 1.0f, 2.0f)
                          .OnComplete(std::move(action))
                          .Handle();
        }
        token.reset();
        tweens.Update(0.1f, 0.1f);
        tweens.Kill(skipped, true);
        EXPECT_FALSE(g_freedDuringAction);
        EXPECT_FLOAT_EQ(intro, 1.0f);
        EXPECT_FALSE(tweens.IsActive(g_other));
        EXPECT_FALSE(tweens.IsActive(skipped));
        EXPECT_EQ(tweens.ActiveCount(), 0);
        // Everything that finished is let go.
        EXPECT_TRUE(g_actionToken.expired());
        g_tweens = nullptr;
    }
}

// Taps faster than the frame: each touch of a finger is seen whole, in order, one phase a frame.
TEST(EdgeCases, FingerReusedWithinAFrameKeepsEveryTouch)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> frames; ///< events before each frame: d down, m move, u up
        std::vector<std::string> phases; ///< finger 0's phase after each frame; '-' for none
    };
    const std::vector<Case> cases = {
        {"lift and touch again in one frame", {"d", "ud", "", "", "u"}, {"B", "E", "B", "S", "E"}},
        {"tap, then a press next frame", {"du", "d", "", ""}, {"B", "E", "B", "S"}},
        {"two taps in one frame", {"dudu", "", "", "", ""}, {"B", "E", "B", "E", "-"}},
        {"lift, tap and press in one frame", {"d", "udmud", "", "", "u"}, {"B", "E", "B", "E", "B", "E"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::Input input;
        std::string seen;
        for (size_t f = 0; f < c.phases.size(); ++f)
        {
            if (f < c.frames.size())
            {
                for (char e : c.frames[f])
                {
                    if (e == 'd')
                        input.TouchDown(0, {10, 10});
                    else if (e == 'm')
                        input.TouchMove(0, {20, 10});
                    else
                        input.TouchUp(0, {20, 10});
                }
            }
            input.BeginFrame(1.0f / 60.0f);
            const engine::Touch* t = input.FindTouch(0);
            seen += !t ? '-' : "BMSEC"[static_cast<int>(t->phase)];
        }
        std::string expected;
        for (const std::string& p : c.phases)
            expected += p;
        EXPECT_EQ(seen, expected);
    }
}

} // namespace

namespace
{
// Spins a routine for as long as it lives.
class Spinner : public Behaviour
{
public:
    void Awake() override { StartCoroutine(Spin()); }

private:
    engine::Routine Spin()
    {
        for (;;)
        {
            ++turns;
            co_await engine::NextFrame{};
        }
    }
    int turns = 0;
};

// Leaves a wreck behind when it goes, as an enemy or a crate might.
class LeavesWreck : public Behaviour
{
public:
    void OnDestroy() override { GetScene().CreateObject("wreck").AddComponent<Spinner>(); }
};

TEST(EdgeCases, ObjectsSpawnedWhileTheirSceneUnloadsLeaveNoRoutinesBehind)
{
    Engine engine;
    engine.scenes.SetBuildList(
        {{"Yard", [](Scene& s) { s.CreateObject("crate").AddComponent<LeavesWreck>(); }}, {"Next", nullptr}});
    engine.scenes.LoadSceneNow(0);
    engine.Frame(0.02f);
    engine.scenes.LoadScene(1);
    engine.Frame(0.02f);
    // The wreck went with its scene; a routine still running would resume on a deleted behaviour.
    EXPECT_EQ(engine.routines.RunningCount(), 0);
    engine.RunFrames(2);
}
} // namespace

namespace
{
engine::TweenHandle g_victim;

// A tween killed while it takes its last step is stopped, not completed: its action must not run.
TEST(EdgeCases, TweenKilledDuringItsLastStepDoesNotComplete)
{
    for (bool fromSequenceItem : {false, true})
    {
        SCOPED_TRACE(fromSequenceItem);
        engine::TweenManager tweens;
        float value = 0.0f;
        bool completed = false;
        auto makeValue = [&]() -> engine::Tween&
        { return tweens.To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f); };
        if (fromSequenceItem)
        {
            engine::Sequence& seq = tweens.CreateSequence();
            seq.Append(makeValue().OnComplete([&] { tweens.Kill(g_victim); }));
            seq.OnComplete([&] { completed = true; });
            g_victim = seq.Handle();
        }
        else
        {
            engine::Tween& tween = makeValue();
            tween.OnUpdate(
                [&]
                {
                    if (value >= 1.0f)
                        tweens.Kill(g_victim);
                });
            tween.OnComplete([&] { completed = true; });
            g_victim = tween.Handle();
        }
        tweens.Update(1.0f, 1.0f);
        EXPECT_FALSE(completed);
        EXPECT_FALSE(tweens.IsActive(g_victim));
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}
} // namespace

namespace
{
// A duplicate that destroys itself yet still asks to be kept, as a careless singleton does.
class DestroyThenKeep : public Behaviour
{
public:
    explicit DestroyThenKeep(int& destroyed) : m_destroyed(destroyed) {}
    void Awake() override
    {
        Destroy(gameObject());
        DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

TEST(EdgeCases, ObjectDestroyedThenKeptAcrossLoadsStillGoesOnce)
{
    int destroyed = 0;
    {
        Engine engine;
        engine.scenes.SetBuildList(
            {{"Dup", [&](Scene& s) { s.CreateObject("dup").AddComponent<DestroyThenKeep>(destroyed); }}});
        engine.scenes.LoadSceneNow(0);
        engine.Frame(0.02f);
        EXPECT_EQ(destroyed, 1);
        EXPECT_TRUE(engine.scenes.SurvivingScene().Objects().empty());
    }
    EXPECT_EQ(destroyed, 1);
}
} // namespace
