// Contact and trigger callbacks: enter, stay, exit, their place in the frame, who receives them, and
// what happens when a side goes away (also from inside a callback).
#include "PhysicsFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace physics_test
{
namespace
{

using Journal = std::vector<std::string>;

// Notes the frame callbacks and every contact callback with the other side's object name.
class ContactRecorder : public engine::Behaviour
{
public:
    // The journal is held by reference so that several recorders append to one list, and the order
    // of entries across objects is the order of the calls. With frames set, the recorder also
    // notes its frame callbacks, which serve as time marks between the contact entries.
    ContactRecorder(Journal& journal, std::string name, bool frames = false)
        : m_journal(journal), m_name(std::move(name)), m_frames(frames)
    {
    }
    void FixedUpdate() override
    {
        if (m_frames)
            Note("FixedUpdate");
    }
    void Update() override
    {
        if (m_frames)
            Note("Update");
    }
    void OnCollisionEnter(const engine::Collision& c) override { Contact("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Contact("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Contact("CollisionExit", c); }
    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter:" + other.gameObject().name); }
    void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay:" + other.gameObject().name); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit:" + other.gameObject().name); }

    // Optional hook for tests that act from inside a callback; it runs for collision enters only,
    // not for stays, exits or triggers.
    std::function<void(const engine::Collision&)> onEnter;
    // Copy of the latest collision of any kind. While two objects rest on each other each stay
    // overwrites it, so a test sees the settled contact rather than the first touch.
    engine::Collision last{};

private:
    // The three collision callbacks meet here: keep the collision, write the entry, then run the
    // hook.
    void Contact(const char* what, const engine::Collision& c)
    {
        last = c;
        // The other object is null in an exit caused by its destruction, so the name may only be
        // read after this check.
        Note(std::string(what) + ":" + (c.gameObject ? c.gameObject->name : "(gone)"));
        // The hook comes last because it may destroy or deactivate objects; the entry with the
        // other side's name is already written by then.
        if (onEnter && std::string(what) == "CollisionEnter")
            onEnter(c);
    }
    // Builds entries such as "ground:CollisionEnter:Box": recorder, event, other object. The tests
    // match these strings exactly, so a change of format breaks their counts.
    void Note(const std::string& what) { m_journal.push_back(m_name + ":" + what); }
    Journal& m_journal;
    std::string m_name;
    bool m_frames;
};

// Compares whole entries, so one side's enter is never counted for the other's.
int CountOf(const Journal& j, const std::string& entry)
{
    return static_cast<int>(std::count(j.begin(), j.end(), entry));
}

// First position of the entry, or -1 if it is absent. A missing entry thus sorts before all
// others, so a plain "less than" check passes for it unless its presence is checked as well.
int IndexOf(const Journal& j, const std::string& entry)
{
    auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : static_cast<int>(it - j.begin());
}

// The journal lives as long as the test, not the scene; a test that loads several scenes has to
// clear it itself.
struct ContactTest : PhysicsFixture
{
    Journal journal;
};

// The box starts 0.1 above the ground and lands after about 7 steps, so FixedUpdate and Update
// entries exist before the first contact, and some 20 steps of resting contact follow within the
// 30.
TEST_F(ContactTest, EnterStayExitComeAfterTheStepAndBeforeUpdate)
{
    engine::Rigidbody* box = nullptr;
    ContactRecorder* boxRecorder = nullptr;
    ContactRecorder* groundRecorder = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            groundRecorder = &Ground(s).AddComponent<ContactRecorder>(journal, "ground");
            box = &DynamicBox(s, "Box", {0, 0.6f, 0}, {1, 1, 1}, 2);
            boxRecorder = &box->gameObject().AddComponent<ContactRecorder>(journal, "box", true);
        });
    Steps(30);
    // Which side hears first is left open, so the earlier of the two enters is taken. If either is
    // missing, the minimum is -1 and the ASSERT below stops the test before enter - 1 is used as
    // an index.
    const int enter = std::min(IndexOf(journal, "box:CollisionEnter:Ground"),
                               IndexOf(journal, "ground:CollisionEnter:Box"));
    ASSERT_GE(enter, 1);
    EXPECT_EQ(journal[enter - 1], "box:FixedUpdate") << "contacts follow the step they were found in";
    EXPECT_EQ(CountOf(journal, "box:CollisionEnter:Ground"), 1);
    EXPECT_EQ(CountOf(journal, "ground:CollisionEnter:Box"), 1) << "the static side hears of it too";
    // Within the frame: the box's enter, then (maybe the ground's), then Update.
    const int update =
        static_cast<int>(std::find(journal.begin() + enter, journal.end(), "box:Update") - journal.begin());
    // The search for Update began at the first enter, so this places the ground's enter in the
    // same frame, ahead of that frame's Update.
    EXPECT_LT(IndexOf(journal, "ground:CollisionEnter:Box"), update);
    EXPECT_GT(CountOf(journal, "box:CollisionStay:Ground"), 10);
    EXPECT_LT(IndexOf(journal, "box:CollisionEnter:Ground"), IndexOf(journal, "box:CollisionStay:Ground"));
    EXPECT_EQ(CountOf(journal, "box:CollisionExit:Ground"), 0);

    // What the box sees describes the ground: static, pushing up.
    EXPECT_EQ(boxRecorder->last.rigidbody, nullptr);
    EXPECT_EQ(boxRecorder->last.transform(), &groundRecorder->transform());
    EXPECT_EQ(groundRecorder->last.rigidbody, box);
    EXPECT_EQ(groundRecorder->last.transform(), &box->transform());
    EXPECT_LT(groundRecorder->last.contacts[0].normal.y, -0.9f) << "each side's normal points towards it";
    // Guards the reads of contacts[0] on the box's side.
    ASSERT_GE(boxRecorder->last.contactCount, 1);
    EXPECT_GT(boxRecorder->last.contacts[0].normal.y, 0.9f);
    EXPECT_GT(boxRecorder->last.impulse.y, 0.0f);

    // Lifts the box 4.5 m clear of the ground, so the next step finds no contact and has to report
    // the exit.
    box->transform().SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(CountOf(journal, "box:CollisionExit:Ground"), 1);
    EXPECT_EQ(CountOf(journal, "ground:CollisionExit:Box"), 1);
    // Only entries written from here on are searched: the exit must not repeat and no stay may
    // follow it. The box's frame entries are still allowed.
    const size_t before = journal.size();
    Steps(3);
    for (size_t i = before; i < journal.size(); ++i)
        EXPECT_EQ(journal[i].find("Collision"), std::string::npos) << journal[i];
}

// The zone spans y = 4 to 6. A ball of radius 0.3 dropped from 8 overlaps it from a centre height
// of 6.3 down to 3.7, roughly steps 30 to 47, so 100 steps cover the enter, the stays and the
// exit.
TEST_F(ContactTest, TriggersReportOverlapToBothSidesAndNeverPush)
{
    engine::Rigidbody* ball = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            engine::GameObject& zone = StaticBox(s, "Zone", {0, 5, 0}, {4, 2, 4});
            zone.GetComponent<engine::BoxCollider>()->isTrigger = true;
            zone.AddComponent<ContactRecorder>(journal, "zone");
            engine::GameObject& b = s.CreateObject("Ball");
            b.transform().SetPosition({0, 8, 0});
            b.AddComponent<engine::SphereCollider>().radius = 0.3f;
            ball = &b.AddComponent<engine::Rigidbody>();
            b.AddComponent<ContactRecorder>(journal, "ball");
        });
    Steps(100);
    EXPECT_LT(ball->transform().Position().y, 3.0f) << "fell through the trigger";
    EXPECT_EQ(CountOf(journal, "zone:TriggerEnter:Ball"), 1);
    EXPECT_EQ(CountOf(journal, "ball:TriggerEnter:Zone"), 1);
    EXPECT_GT(CountOf(journal, "zone:TriggerStay:Ball"), 0);
    EXPECT_EQ(CountOf(journal, "zone:TriggerExit:Ball"), 1);
    EXPECT_EQ(CountOf(journal, "ball:TriggerExit:Zone"), 1);
    // A trigger overlap must not show up as a collision on either side as well.
    for (const auto& line : journal)
        EXPECT_EQ(line.find("Collision"), std::string::npos) << line;
}

// Changing isTrigger during contact ends the collision and begins an overlap, so the floor hears
// both a collision exit and a trigger enter.
TEST_F(ContactTest, AFloorTurnedIntoATriggerLetsTheBodyFallThrough)
{
    engine::Rigidbody* box = nullptr;
    engine::GameObject* floor = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            floor = &StaticBox(s, "Floor", {0, -0.5f, 0}, {10, 1, 10});
            floor->AddComponent<ContactRecorder>(journal, "floor");
            box = &DynamicBox(s, "Box", {0, 0.5f, 0}, {1, 1, 1});
        });
    Steps(10);
    // Shows that the floor was carrying the box before the change; otherwise the fall below would
    // prove nothing.
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f);
    floor->GetComponent<engine::BoxCollider>()->isTrigger = true;
    Steps(40);
    EXPECT_LT(box->transform().Position().y, -1.0f);
    EXPECT_EQ(CountOf(journal, "floor:CollisionExit:Box"), 1);
    EXPECT_EQ(CountOf(journal, "floor:TriggerEnter:Box"), 1);
}

// The trigger collider sits on a child while the body is on the parent, and the overlap must reach
// recorders on both objects. It also needs reporting between a kinematic body and a static post.
TEST_F(ContactTest, TriggerOnAChildOfABodyReportsToTheBodysObject)
{
    engine::Rigidbody* cart = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            StaticBox(s, "Post", {3, 0.5f, 0}, {0.5f, 1, 0.5f});
            engine::GameObject& c = s.CreateObject("Cart");
            c.transform().SetPosition({0, 0.5f, 0});
            cart = &c.AddComponent<engine::Rigidbody>();
            cart->isKinematic = true;
            c.AddComponent<ContactRecorder>(journal, "cart");
            engine::GameObject& sensor = s.CreateObject("Sensor", &c.transform());
            auto& sphere = sensor.AddComponent<engine::SphereCollider>();
            sphere.radius = 0.5f;
            sphere.isTrigger = true;
            sensor.AddComponent<ContactRecorder>(journal, "sensor");
        });
    Steps(2);
    EXPECT_TRUE(journal.empty());
    // The post's near face is at x = 2.75 and the sensor's radius is 0.5, so they meet near x =
    // 2.25, after about 45 moves of 0.05. The limit of 50 ends the loop if no enter ever comes.
    for (int i = 0; i < 50 && CountOf(journal, "cart:TriggerEnter:Post") == 0; ++i)
    {
        cart->transform().Translate({0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(CountOf(journal, "cart:TriggerEnter:Post"), 1);
    EXPECT_EQ(CountOf(journal, "sensor:TriggerEnter:Post"), 1);
}

TEST_F(ContactTest, ExitIsReportedWhenTheOtherSideIsDisabledOrDestroyed)
{
    for (bool destroy : {false, true})
    {
        // Both runs share one journal, and the first run's enter would otherwise be counted in the
        // second.
        journal.clear();
        engine::Rigidbody* box = nullptr;
        ContactRecorder* ground = nullptr;
        Load(
            [&](engine::Scene& s)
            {
                ground = &Ground(s).AddComponent<ContactRecorder>(journal, "ground");
                box = &DynamicBox(s, "Box", {0, 0.5f, 0}, {1, 1, 1});
            });
        Steps(5);
        // An exit is only owed for a contact that was reported, so the enter is required first.
        ASSERT_EQ(CountOf(journal, "ground:CollisionEnter:Box"), 1);
        if (destroy)
            box->gameObject().GetScene().Destroy(box->gameObject());
        else
            box->gameObject().SetActive(false);
        // After a Destroy, box must not be used any more; from here on the test reads only the
        // journal.
        Steps(3);
        if (destroy)
            EXPECT_EQ(CountOf(journal, "ground:CollisionExit:(gone)"), 1)
                << "a destroyed side is reported as gone";
        else
            EXPECT_EQ(CountOf(journal, "ground:CollisionExit:Box"), 1);
        // The exit closes the contact: no stay may be written after it for a side that has gone.
        EXPECT_EQ(journal.back().find("ground:CollisionStay"), std::string::npos);
    }
}

// Changes the scene while contact events are still being handed out, so the remaining events
// concern objects that were just destroyed or deactivated.
TEST_F(ContactTest, CallbacksMayDestroyAndDeactivateObjects)
{
    engine::Rigidbody* first = nullptr;
    engine::Rigidbody* second = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            engine::GameObject& ground = Ground(s);
            auto& recorder = ground.AddComponent<ContactRecorder>(journal, "ground");
            first = &DynamicBox(s, "First", {-2, 0.5f, 0}, {1, 1, 1});
            second = &DynamicBox(s, "Second", {2, 0.5f, 0}, {1, 1, 1});
            // The hook runs during Steps, long after the builder has returned. It refers to first
            // and second in the test body, which are still alive then, while done is stored in the
            // hook itself and keeps its value between calls.
            recorder.onEnter = [&, done = false](const engine::Collision& c) mutable
            {
                // The first contact destroys its box and hides the other one, mid-dispatch.
                if (done)
                    return;
                done = true;
                c.gameObject->GetScene().Destroy(*c.gameObject);
                // Either box may be reported first, so the one to hide is picked by comparing with
                // the box that was just hit.
                engine::GameObject& other =
                    c.gameObject == &first->gameObject() ? second->gameObject() : first->gameObject();
                other.SetActive(false);
            };
        });
    Steps(5);
    // Both boxes touched in the same step: both enters arrive, and each is closed by an exit, the
    // destroyed box's as gone.
    EXPECT_EQ(CountOf(journal, "ground:CollisionEnter:First"), 1);
    EXPECT_EQ(CountOf(journal, "ground:CollisionEnter:Second"), 1);
    // Which box survives depends on the order of the events, so the two named exits are added up:
    // exactly one of them is expected.
    EXPECT_EQ(
        CountOf(journal, "ground:CollisionExit:First") + CountOf(journal, "ground:CollisionExit:Second"), 1);
    EXPECT_EQ(CountOf(journal, "ground:CollisionExit:(gone)"), 1);
    // Both contacts end before the following step, so neither may reach a stay.
    for (const auto& line : journal)
        EXPECT_EQ(line.find("Stay"), std::string::npos) << line;
}

// The box is on layer 8 and the ground on 9. The pair is given in both orders to show that order
// does not matter, and ignoring 8 with 10 must leave the ground solid.
TEST_F(ContactTest, IgnoredLayersPassThroughEachOther)
{
    struct Case
    {
        int ignoreA, ignoreB;
        bool fallsThrough;
    };
    for (Case c : {Case{8, 9, true}, Case{9, 8, true}, Case{8, 10, false}})
    {
        engine::Rigidbody* box = nullptr;
        engine::Scene& scene = Load(
            [&](engine::Scene& s)
            {
                Ground(s).layer = 9;
                box = &DynamicBox(s, "Box", {0, 1, 0}, {1, 1, 1});
                box->gameObject().layer = 8;
            });
        // The setting belongs to the scene. The engine is shared by all three cases, so the last
        // one would fall through if the pair ignored earlier carried over to the newly loaded
        // scene.
        engine::physics::IgnoreLayerCollision(scene, c.ignoreA, c.ignoreB);
        // Asked with the layers swapped, so the answer has to be symmetric too.
        EXPECT_TRUE(engine::physics::GetIgnoreLayerCollision(scene, c.ignoreB, c.ignoreA));
        Steps(60);
        // In 1.2 s a box that is not stopped falls about 7 m; one that is stopped rests at 0.5.
        // The limit of -1 separates the two clearly.
        EXPECT_EQ(box->transform().Position().y < -1.0f, c.fallsThrough) << c.ignoreA << "," << c.ignoreB;
    }
}

// The ground keeps its default layer 0. Ignoring the pair must end a contact that already exists,
// with a single exit, and not just prevent new ones; the box then falls well past -0.5 in 0.6 s.
TEST_F(ContactTest, IgnoringALayerPairAfterContactEndsIt)
{
    engine::Rigidbody* box = nullptr;
    engine::Scene& scene = Load(
        [&](engine::Scene& s)
        {
            Ground(s).AddComponent<ContactRecorder>(journal, "ground");
            box = &DynamicBox(s, "Box", {0, 0.5f, 0}, {1, 1, 1});
            box->gameObject().layer = 3;
        });
    Steps(5);
    engine::physics::IgnoreLayerCollision(scene, 0, 3);
    Steps(30);
    EXPECT_EQ(CountOf(journal, "ground:CollisionExit:Box"), 1);
    EXPECT_LT(box->transform().Position().y, -0.5f);
}

} // namespace
} // namespace physics_test
