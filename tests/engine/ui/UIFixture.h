#pragma once
// A live scene with an event system and one canvas, on a screen of a chosen size, with helpers to
// place widgets and to drive fingers frame by frame.
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "look/Notice.h"
#include "look/Style.h"

#include <gtest/gtest.h>

namespace uitest
{

using namespace engine;
using namespace engine::ui;
// The controls under test are built with the game's styled factories, as every screen builds them.
using kerbside::look::ButtonKind;
using kerbside::look::MakeButton;
using kerbside::look::MakeDim;
using kerbside::look::MakeIcon;
using kerbside::look::MakeLabel;
using kerbside::look::MakePanel;
using kerbside::look::MakeProgressBar;
using kerbside::look::MakeScrollView;
using kerbside::look::MakeSlider;
using kerbside::look::MakeToggle;
using kerbside::look::ShowNotice;
using kerbside::look::Sprite;
using kerbside::look::StyledButton;
using kerbside::look::StyledProgressBar;
using kerbside::look::StyledScrollView;
using kerbside::look::StyledSlider;
using kerbside::look::StyledToggle;
using kerbside::look::TextRole;
namespace style = kerbside::look::style;

class UIFixture
{
public:
    explicit UIFixture(int width = 1920, int height = 1080)
    {
        e.screen.width = width;
        e.screen.height = height;
        e.scenes.SetBuildList({{"UI", [this](Scene& s)
                                {
                                    events = &s.CreateObject("EventSystem").AddComponent<EventSystem>();
                                    canvas = &CreateCanvas(s, "Canvas");
                                }}});
        e.scenes.LoadSceneNow(0);
        scene = e.scenes.ActiveScene();
    }

    /// A UI object under parent (the canvas when null), anchored and pivoted at anchor.
    GameObject& Widget(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                       GameObject* parent = nullptr)
    {
        GameObject& object = CreateUIObject(*scene, name, parent ? *parent : canvas->gameObject());
        object.GetComponent<RectTransform>()->AnchorAt(anchor, position, size);
        return object;
    }

    /// A widget with a raycast-target image, centred at a canvas point from the bottom left.
    template <typename Control>
    Control& Make(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr)
    {
        GameObject& object = Widget(name, {0.0f, 0.0f}, centre, size, parent);
        object.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        object.AddComponent<Image>();
        return object.AddComponent<Control>();
    }

    void Frame() { e.Frame(1.0f / 60.0f); }
    void Frames(int n) { e.RunFrames(n, 1.0f / 60.0f); }
    void Down(int finger, Vec2 p)
    {
        e.input.TouchDown(finger, p);
        Frame();
    }
    void Move(int finger, Vec2 p)
    {
        e.input.TouchMove(finger, p);
        Frame();
    }
    void Up(int finger, Vec2 p)
    {
        e.input.TouchUp(finger, p);
        Frame();
    }

    Engine e;
    Scene* scene = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

inline void ExpectRect(const Rect& r, Vec2 min, Vec2 size, float tol = 1e-3f)
{
    EXPECT_NEAR(r.min.x, min.x, tol);
    EXPECT_NEAR(r.min.y, min.y, tol);
    EXPECT_NEAR(r.size.x, size.x, tol);
    EXPECT_NEAR(r.size.y, size.y, tol);
}

} // namespace uitest
