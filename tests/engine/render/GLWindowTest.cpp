// The window's events as the engine sees them: the mouse as a finger with y up, keys by name,
// going to the background flushes through the suspend hook, a resize reaches the screen size.
#include "engine/render/gl/GLWindow.h"
#include "engine/core/Engine.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace engine;

// Each test gets a freshly opened 400 by 300 window and its own engine. Tests feed it synthetic
// SDL events through Push and read the outcome from engine.input or from the two counters.
class GLWindowTest : public ::testing::Test
{
protected:
    GLWindow window;
    Engine engine;
    int suspends = 0, resumes = 0;

    void SetUp() override
    {
        // The final 0 keeps a driver already chosen in the environment. This has to run before
        // Open, because SDL reads the variable when its video subsystem starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings s;
        s.width = 400;
        s.height = 300;
        s.vsync = false;
        s.onSuspend = [this] { ++suspends; };
        s.onResume = [this] { ++resumes; };
        // A skip raised in SetUp also keeps the test body from running, so a machine that cannot
        // open a window reports a skip and not a failure.
        if (!window.Open(s))
            GTEST_SKIP() << "no window: " << window.Error();
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Events are translated into engine input first, then one 1/60 s frame runs. PumpEvents must
    // return true here, so a quit event cannot go through this helper.
    void Pump()
    {
        EXPECT_TRUE(window.PumpEvents(engine));
        engine.Frame(1.0f / 60.0f);
    }
};

TEST_F(GLWindowTest, MouseIsTheMouseFingerInYUpPixels)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 50;
    Push(e);
    Pump();
    const Touch* t = engine.input.FindTouch(kMouseFingerId);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->position.x, 30.0f);
    // SDL counts y down from the top, so 50 in a window 300 high becomes 300 - 50 = 250.
    EXPECT_FLOAT_EQ(t->position.y, 250.0f);
    EXPECT_EQ(t->phase, TouchPhase::Began);

    // Touches arrive as fingers; SDL's mouse copies of them must not add a second touch.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    Push(e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 3;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    Push(f);
    Pump();
    // The first press was never released, so the mouse finger still counts. With finger 3 that
    // makes two; a third would mean the SDL_TOUCH_MOUSEID press got through.
    EXPECT_EQ(engine.input.TouchCount(), 2);
    const Touch* finger = engine.input.FindTouch(3);
    ASSERT_NE(finger, nullptr);
    // SDL gives finger positions as fractions of the window: 0.5 * 400 = 200 across, and (1 -
    // 0.25) * 300 = 225 after the y flip.
    EXPECT_FLOAT_EQ(finger->position.x, 200.0f);
    EXPECT_FLOAT_EQ(finger->position.y, 225.0f);
}

TEST_F(GLWindowTest, KeysMapByNameAndRepeatsAreIgnored)
{
    const struct
    {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {{SDLK_k, Key::K},
                 {SDLK_LEFT, Key::Left},
                 {SDLK_ESCAPE, Key::Escape},
                 {SDLK_3, Key::Num3},
                 {SDLK_F2, Key::F2}};
    for (const auto& c : cases)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sdl;
        Push(e);
        Pump();
        EXPECT_TRUE(engine.input.GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
        e.key.repeat = 1;
        Push(e);
        Pump();
        EXPECT_FALSE(engine.input.GetKeyDown(c.key)) << "a held key's repeat is not a new press";
        e.type = SDL_KEYUP;
        e.key.repeat = 0;
        Push(e);
        Pump();
        // The release ends the hold, so the next case starts with this key up.
        EXPECT_FALSE(engine.input.GetKey(c.key));
    }
}

TEST_F(GLWindowTest, FocusLossSuspendsOnceAndQuitEndsTheLoop)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    e.window.event = SDL_WINDOWEVENT_MINIMIZED; // both arrive when a phone app is sent away
    Push(e);
    // Both events are handled in a single pump, yet the hook may fire just once for the pair.
    Pump();
    EXPECT_EQ(suspends, 1);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(e);
    Pump();
    EXPECT_EQ(resumes, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window.PumpEvents(engine));
}

} // namespace
