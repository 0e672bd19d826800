// The garage's show car through the real scene: the car on the turning platform sweeps the main
// screen's dashboard card with its lamps (needles, read-outs, rev bar), the cars parked at the back
// and the hidden store cars leave the card alone, the card follows the car put on show, sits clear
// of every button and of the platform on a 16:9 and a 20:9 screen and only on the main screen, and
// O opens the shown car's door and shuts it again.
#include "GarageFixture.h"

#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/DisplayCar.h"
#include "vehicle/CarComponents.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace kerbside;
using engine::Vec2;
using engine::Vec3;

struct ShowroomDashTest : GarageSceneTest
{
    std::vector<CarComponents*> Cars(bool includeInactive = true) const
    {
        std::vector<CarComponents*> cars;
        engine->scenes.ActiveScene()->FindObjectsOfType(cars, includeInactive);
        return cars;
    }
    /// The one car writing the card; fails when none or several do.
    CarComponents* Driver() const
    {
        CarComponents* driver = nullptr;
        int writers = 0;
        for (CarComponents* car : Cars())
        {
            const bool writes =
                car->SpeedNeedle || car->RpmNeedle || car->txtSpeed || car->txtRPM || car->sliderRPM;
            if (writes)
            {
                ++writers;
                driver = car;
            }
        }
        EXPECT_EQ(writers, 1) << "cars writing the dashboard";
        return writers == 1 ? driver : nullptr;
    }
    /// Whether the car sits on the turning platform (not in a bay at the back).
    static bool OnPlatform(const CarComponents& car)
    {
        const engine::Transform* spot = car.transform().Parent();
        return spot && spot->gameObject().name == "CarSpot";
    }
    void Seconds(float s) { engine->RunFrames(static_cast<int>(std::lround(s / kFrame)), kFrame); }
    void Press(engine::Key key)
    {
        engine->input.KeyDown(key);
        engine->Frame(kFrame);
        engine->input.KeyUp(key);
        engine->Frame(kFrame);
    }
    static float Yaw(const engine::Transform& t)
    {
        const float yaw = t.LocalEulerAngles().y;
        return yaw > 180.0f ? yaw - 360.0f : yaw;
    }
};

TEST_F(ShowroomDashTest, TheCarOnThePlatformSweepsTheNeedlesTheReadOutsAndTheRevBarWithItsLamps)
{
    OpenGarage();
    CarComponents* car = Driver();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(OnPlatform(*car));
    ASSERT_TRUE(car->SpeedNeedle && car->RpmNeedle && car->txtSpeed && car->txtRPM && car->sliderRPM);

    struct Reading
    {
        float speedAngle, rpmAngle;
        int speed, rpm;
        float bar;
        bool lit;
    };
    auto read = [&]
    {
        return Reading{car->SpeedNeedle->LocalEulerAngles().z,
                       car->RpmNeedle->LocalEulerAngles().z,
                       std::stoi(car->txtSpeed->text),
                       std::stoi(car->txtRPM->text),
                       car->sliderRPM->value(),
                       car->frontLightEffects->activeSelf()};
    };
    // The needles turn clockwise (their angle falls) from the lower left over the top, never
    // through 0 degrees, and stay on their scale.
    auto onScale = [](const Reading& r)
    {
        EXPECT_LE(r.speedAngle, kNeedleRest + 0.01f);
        EXPECT_GE(r.speedAngle, kSpeedNeedleTop - 0.01f);
        EXPECT_LE(r.rpmAngle, kNeedleRest + 0.01f);
        EXPECT_GE(r.rpmAngle, kRpmNeedleTop - 0.01f);
    };
    const Reading start = read();
    onScale(start);
    Seconds(1.9f); // near the end of the lit half: numbers near their top
    const Reading top = read();
    onScale(top);
    EXPECT_TRUE(top.lit);
    // The gauge climbs a unit a second from the first frame, a few frames before this count began.
    EXPECT_NEAR(top.speed, 193, 5);
    EXPECT_NEAR(top.rpm, 1930, 50);
    EXPECT_NEAR(top.bar, top.rpm, 20.0f);
    EXPECT_LT(top.speedAngle, start.speedAngle - 150.0f) << "the speedometer climbs well up its dial";
    EXPECT_LT(top.rpmAngle, start.rpmAngle - 150.0f);
    Seconds(2.0f); // near the end of the dark half: back down
    const Reading bottom = read();
    onScale(bottom);
    EXPECT_FALSE(bottom.lit);
    EXPECT_LT(bottom.speed, 15);
    EXPECT_LT(bottom.rpm, 150);
    EXPECT_LT(bottom.bar, 150.0f);
    EXPECT_GT(bottom.speedAngle, top.speedAngle + 100.0f) << "the needle falls back with the lamps";
    EXPECT_GT(bottom.rpmAngle, top.rpmAngle + 100.0f);
}

TEST_F(ShowroomDashTest, OnlyTheCarOnShowWritesTheCardAndItFollowsTheCarPutOnShow)
{
    OpenGarage();
    CarComponents* first = Driver();
    ASSERT_NE(first, nullptr);
    // Parked cars blink too, but write nothing; the store's cars are hidden on this screen.
    int parked = 0, hidden = 0;
    for (CarComponents* car : Cars())
    {
        if (car == first)
            continue;
        car->gameObject().activeInHierarchy() ? ++parked : ++hidden;
    }
    EXPECT_EQ(parked, 3);
    EXPECT_GT(hidden, 0);
    const engine::ui::Text* speed = first->txtSpeed;

    // Another car equipped in the store goes on the platform when the main screen comes back; the
    // card is its from then on, and the car that went to the back stops writing it.
    Tap("Garage");
    EXPECT_FALSE(Active("ShowDash")) << "the card belongs to the main screen only";
    Set(keys::CarEquiped, 2);
    Tap("Back");
    ASSERT_TRUE(Active("ShowDash"));
    CarComponents* second = Driver();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(OnPlatform(*second));
    EXPECT_EQ(second->txtSpeed, speed);
    // The car at the back given a gauge of its own: were it still writing, the card would show it.
    first->rotateNeedles = 50.0f;
    second->rotateNeedles = 0.5f;
    for (int frame = 0; frame < 30; ++frame)
    {
        engine->Frame(kFrame);
        ASSERT_EQ(speed->text, std::to_string(static_cast<int>(second->rotateNeedles * 100.0f)));
    }
}

TEST_F(ShowroomDashTest, TheCardSitsClearOfEveryButtonAndOfThePlatformOnWideAndWiderScreens)
{
    for (const Vec2 screen : {Vec2{1920.0f, 1080.0f}, Vec2{2400.0f, 1080.0f}, Vec2{1280.0f, 720.0f}})
    {
        engine->screen.width = static_cast<int>(screen.x);
        engine->screen.height = static_cast<int>(screen.y);
        OpenGarage();
        engine::GameObject* card = Active("ShowDash");
        ASSERT_NE(card, nullptr);
        const engine::ui::Rect r = card->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        auto overlaps = [&r](const engine::ui::Rect& o)
        { return r.min.x < o.Max().x && o.min.x < r.Max().x && r.min.y < o.Max().y && o.min.y < r.Max().y; };
        EXPECT_GE(r.min.x, 0.0f);
        EXPECT_LE(r.Max().x, screen.x);
        for (const auto& object : engine->scenes.ActiveScene()->Objects())
        {
            if (!object->activeInHierarchy() || !object->GetComponent<engine::ui::Button>())
                continue;
            EXPECT_FALSE(overlaps(object->GetComponent<engine::ui::RectTransform>()->ScreenRect()))
                << object->name << " at " << screen.x << " x " << screen.y;
        }
        // The platform the car turns on, and the room above it the car can take, seen by the camera.
        const engine::Camera* camera = Menu().MainCamera->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        const engine::GameObject* platform = Active("TurningPlatform");
        ASSERT_NE(platform, nullptr);
        const Vec3 centre = platform->transform().Position();
        Vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
        for (int k = 0; k < 64; ++k)
        {
            const float a = static_cast<float>(k) / 64.0f * 6.2831853f;
            for (const float y : {0.0f, 2.2f})
            {
                const Vec3 p = camera->WorldToScreenPoint(
                    centre + Vec3(3.2f * std::cos(a), y, 3.2f * std::sin(a)), screen.x, screen.y);
                lo = glm::min(lo, Vec2(p));
                hi = glm::max(hi, Vec2(p));
            }
        }
        EXPECT_FALSE(overlaps({lo, hi - lo}))
            << "the card covers the platform at " << screen.x << " x " << screen.y;
        engine->scenes.UnloadAll();
    }
}

TEST_F(ShowroomDashTest, OOpensTheShownCarsDoorAndASecondPressShutsIt)
{
    OpenGarage();
    std::vector<OpenElement*> doors;
    engine->scenes.ActiveScene()->FindObjectsOfType(doors);
    OpenElement* shown = nullptr;
    for (OpenElement* door : doors)
    {
        if (door->IsEnabled())
        {
            EXPECT_EQ(shown, nullptr) << "one door answers the key on the main screen";
            shown = door;
        }
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->Opening, nullptr);
    const engine::Transform& hinge = shown->transform();
    EXPECT_EQ(shown->Opening->GetInteger(OpenElement::kParameter), 0);
    Seconds(1.0f);
    EXPECT_NEAR(Yaw(hinge), 0.0f, 0.5f) << "shut until the key";

    Press(engine::Key::O);
    EXPECT_EQ(shown->Opening->GetInteger(OpenElement::kParameter), OpenElement::kOpen);
    Seconds(0.3f);
    const float swinging = Yaw(hinge);
    EXPECT_GT(swinging, 5.0f);
    EXPECT_LT(swinging, kDoorOpenYaw - 5.0f) << "it swings, it does not jump";
    Seconds(1.0f);
    EXPECT_NEAR(Yaw(hinge), kDoorOpenYaw, 0.5f);
    // The cars at the back keep their doors shut.
    for (OpenElement* door : doors)
    {
        if (door != shown)
        {
            EXPECT_NEAR(Yaw(door->transform()), 0.0f, 0.5f);
        }
    }

    Press(engine::Key::O);
    EXPECT_EQ(shown->Opening->GetInteger(OpenElement::kParameter), OpenElement::kClosed);
    Seconds(1.0f);
    EXPECT_NEAR(Yaw(hinge), 0.0f, 0.5f);
}

} // namespace
