/*
 * Checks when the engine calls behaviour callbacks and when scene changes take effect. The fixture
 * tests build a scene whose behaviours append to one shared journal, drive frames by hand, then
 * compare the journal with an exact list, so an extra or misplaced call fails as surely as a lost
 * one. Clearing the journal between steps limits a comparison to what the next step causes. The
 * scene loading tests make their own engine and look at the active scene, a static instance
 * pointer or the load's progress instead.
 */
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using engine::Behaviour;
using engine::Engine;
using engine::GameObject;
using engine::Scene;

// Writes each callback it receives into a shared journal, as "name:Callback".
class Recorder : public Behaviour
{
public:
    // Keeps a reference to the journal, not a copy, so the vector must live until the last
    // OnDestroy has been noted.
    Recorder(std::vector<std::string>& journal, std::string name)
        : m_journal(journal), m_name(std::move(name))
    {
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override
    {
        Note("Update");
        // The hook runs after the note, so whatever it triggers is journalled behind this Update.
        // An empty std::function throws when called, hence the test.
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void()> onUpdate;

private:
    void Note(const char* what) { m_journal.push_back(m_name + ":" + what); }
    std::vector<std::string>& m_journal;
    std::string m_name;
};

struct LifecycleFixture : ::testing::Test
{
    std::vector<std::string> journal; // outlives the engine, whose unload still writes to it
    Engine engine;

    // The builder has run by the time this returns, so pointers it hands out to a test are set.
    // Scene B holds an object with no recorder, so entering B adds nothing to the journal.
    void Load(std::function<void(Scene&)> build)
    {
        engine.scenes.SetBuildList({{"A", build}, {"B", [](Scene& s) { s.CreateObject("InB"); }}});
        engine.scenes.LoadSceneNow(0);
    }
};

TEST_F(LifecycleFixture, FirstFrameRunsInTheDocumentedOrder)
{
    Load(
        [this](Scene& s)
        {
            s.CreateObject("a").AddComponent<Recorder>(journal, "a");
            s.CreateObject("b").AddComponent<Recorder>(journal, "b");
        });
    // Waking happens at load, before any frame, in creation order.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    journal.clear();
    engine.Frame(0.02f); // exactly one physics step
    // Two objects are needed to show that a phase finishes for all before the next begins: b:Start
    // comes ahead of a:FixedUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Start", "b:Start", "a:FixedUpdate", "b:FixedUpdate",
                                                 "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleFixture, InactiveObjectWakesAndStartsWhenFirstActivated)
{
    GameObject* late = nullptr;
    Load(
        [&](Scene& s)
        {
            late = &s.CreateObject("late");
            late->AddComponent<Recorder>(journal, "late");
            // Switched off while the scene is still being built, before the load wakes its
            // objects, so not even Awake is noted.
            late->SetActive(false);
        });
    engine.RunFrames(3);
    EXPECT_TRUE(journal.empty());
    late->SetActive(true);
    // Activation wakes and enables within the SetActive call itself; Start waits for the next
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    journal.clear();
    engine.Frame(0.0f); // no physics step at zero time
    EXPECT_EQ(journal, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleFixture, ChildrenFollowTheirParentsActivation)
{
    GameObject* parent = nullptr;
    Load(
        [&](Scene& s)
        {
            parent = &s.CreateObject("parent");
            GameObject& child = s.CreateObject("child", &parent->transform());
            child.AddComponent<Recorder>(journal, "child");
            // The child's own active flag is never touched; turning the parent off is enough to
            // hold its callbacks back.
            parent->SetActive(false);
        });
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
    journal.clear();
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:OnDisable"}));
}

TEST_F(LifecycleFixture, SceneLoadAskedInsideAHandlerTakesEffectAfterTheFrame)
{
    Recorder* rec = nullptr;
    Load(
        [&](Scene& s)
        {
            rec = &s.CreateObject("a").AddComponent<Recorder>(journal, "a");
            s.CreateObject("b").AddComponent<Recorder>(journal, "b");
        });
    rec->onUpdate = [this] { engine.scenes.LoadScene("B"); };
    engine.Frame(0.0f);
    // The rest of the frame still ran in the old scene.
    EXPECT_EQ(engine.scenes.ActiveScene()->Name(), "A");
    // b comes last in the last phase, so this entry shows the frame ran to its end after the
    // request.
    EXPECT_EQ(journal.back(), "b:LateUpdate");
    journal.clear();
    engine.Frame(0.0f);
    EXPECT_EQ(engine.scenes.ActiveScene()->Name(), "B");
    // The switch comes before any Start or Update of the second frame, so a's hook does not ask
    // again. Teardown goes object by object: a is disabled and destroyed before b is disabled.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
}

TEST_F(LifecycleFixture, DestroyWaitsForTheEndOfTheFrame)
{
    Recorder* a = nullptr;
    GameObject* victim = nullptr;
    Load(
        [&](Scene& s)
        {
            a = &s.CreateObject("a").AddComponent<Recorder>(journal, "a");
            victim = &s.CreateObject("victim");
            victim->AddComponent<Recorder>(journal, "v");
        });
    // Uses up the Start calls, so the next frame's journal holds none.
    engine.Frame(0.0f);
    journal.clear();
    // a updates before the victim, so a later v:Update proves the request did not remove it at
    // once.
    a->onUpdate = [&] { a->Destroy(*victim); };
    engine.Frame(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Update", "v:Update", "a:LateUpdate", "v:LateUpdate",
                                                 "v:OnDisable", "v:OnDestroy"}));
    // The object is gone by now, so the victim pointer must not be used from here on.
    EXPECT_EQ(engine.scenes.ActiveScene()->Find("victim"), nullptr);
}

TEST_F(LifecycleFixture, DisabledBehaviourStartsOnlyWhenEnabled)
{
    Recorder* r = nullptr;
    Load(
        [&](Scene& s)
        {
            r = &s.CreateObject("a").AddComponent<Recorder>(journal, "a");
            r->SetEnabled(false);
        });
    // Drops whatever the load recorded, so this test does not settle whether a disabled behaviour
    // is woken at load.
    journal.clear();
    engine.RunFrames(2, 0.0f);
    EXPECT_TRUE(journal.empty());
    r->SetEnabled(true);
    engine.Frame(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

// A singleton-style controller that keeps the first instance and lets later duplicates go.
class Survivor : public Behaviour
{
public:
    // Shared by every engine in the process, so it must be back to null before another test relies
    // on it.
    static inline Survivor* instance = nullptr;
    void Awake() override
    {
        if (instance && instance != this)
        {
            // Destroy only queues the removal and execution carries on, so the return is what
            // stops a duplicate from taking over the instance and being kept.
            Destroy(gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override
    {
        // A duplicate is destroyed while the first still lives; without this check it would clear
        // the first one's pointer.
        if (instance == this)
            instance = nullptr;
    }
};

TEST(SceneLoading, SurvivorsOutliveLoadsAndLaterDuplicatesDestroyThemselves)
{
    {
        Engine engine;
        auto build = [](Scene& s) { s.CreateObject("Ads").AddComponent<Survivor>(); };
        engine.scenes.SetBuildList({{"One", build}, {"Two", build}});
        engine.scenes.LoadSceneNow("One");
        Survivor* first = Survivor::instance;
        ASSERT_NE(first, nullptr);
        engine.scenes.LoadScene(1);
        engine.RunFrames(2);
        EXPECT_EQ(engine.scenes.ActiveScene()->Name(), "Two");
        EXPECT_EQ(Survivor::instance, first);
        // A kept object is no longer in the active scene, so both scenes are searched into one
        // list; a leftover duplicate would make the total two.
        std::vector<Survivor*> all;
        engine.scenes.ActiveScene()->FindObjectsOfType(all, true);
        engine.scenes.SurvivingScene().FindObjectsOfType(all, true);
        EXPECT_EQ(all.size(), 1u);
        EXPECT_EQ(engine.scenes.FindObjectOfType<Survivor>(), first);
    }
    EXPECT_EQ(Survivor::instance, nullptr);
}

TEST(SceneLoading, ByIndexAndNameAndUnknownOnesAreRefused)
{
    Engine engine;
    engine.scenes.SetBuildList({{"Splash", [](Scene& s) { s.CreateObject("s"); }},
                                {"MainMenu", [](Scene& s) { s.CreateObject("m"); }}});
    engine::LogCapture log;
    // The list has two entries, so index 7 is out of range.
    EXPECT_FALSE(engine.scenes.LoadScene(7));
    EXPECT_FALSE(engine.scenes.LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_TRUE(engine.scenes.LoadSceneNow(1));
    EXPECT_NE(engine.scenes.ActiveScene()->Find("m"), nullptr);
    EXPECT_TRUE(engine.scenes.LoadScene("Splash"));
    // A true result from LoadScene means only that the request was accepted; this frame makes the
    // switch, whereas LoadSceneNow has switched on return.
    engine.Frame(0.0f);
    EXPECT_EQ(engine.scenes.ActiveScene()->BuildIndex(), 0);
}

TEST(SceneLoading, BackgroundLoadReportsProgressThenSwitches)
{
    Engine engine;
    engine.scenes.SetBuildList({{"Splash", nullptr}, {"MainMenu", nullptr}});
    engine.scenes.LoadSceneNow(0);
    auto op = engine.scenes.LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Set before any frame runs, so the load cannot switch scenes as soon as it is ready.
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i)
    {
        engine.Frame(1.0f / 60.0f);
        seen.push_back(op->progress);
    }
    // Held at 0.9 while activation is not allowed.
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_LE(seen.front(), 0.9f);
    // Equal neighbours count as sorted, so the wait at 0.9 passes while any drop in progress
    // fails.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.scenes.ActiveScene()->BuildIndex(), 0);
    op->allowSceneActivation = true;
    engine.RunFrames(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine.scenes.ActiveScene()->BuildIndex(), 1);
}

} // namespace
