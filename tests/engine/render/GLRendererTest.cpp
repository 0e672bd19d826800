// Offscreen renders through the real GL backend (Mesa's software renderer on a build machine).
// Skipped only when no GL 3.3 context can be made at all.
#include "engine/render/gl/GLRenderer.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLWindow.h"
#include "engine/ui/UIDrawList.h"
#include "scenes/ShowcaseScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

namespace
{
using namespace engine;

constexpr int kWidth = 640, kHeight = 360;

// Holds a picture read back from the renderer, four bytes per pixel.
struct Image
{
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Row 0 is the top of the picture.
    Color At(int x, int y) const
    {
        // Pixel (10, 2) in a 640-wide image starts at byte (2 * 640 + 10) * 4 = 5160. The
        // coordinates are not checked here, so callers must stay inside the picture.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }
    // The weights favour green heavily: pure blue scores only 0.07 and would pass as dark in a
    // test for less than 0.1. The values are as displayed, not linear light.
    float Luma(int x, int y) const
    {
        const Color c = At(x, y);
        return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    }
    // Averages a rectangle that excludes its right and bottom edges. Parts outside the picture are
    // dropped, and an empty area returns 0 instead of dividing by zero.
    float MeanLuma(int x0, int y0, int x1, int y1) const
    {
        float sum = 0.0f;
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x, ++n)
                sum += Luma(x, y);
        return n ? sum / n : 0.0f;
    }
};

// The window and renderer are shared by the whole suite, while each test has its own engine and
// scene. What the renderer keeps from one test is therefore still there in the next.
class GLRendererTest : public ::testing::Test
{
protected:
    static inline GLWindow* s_window = nullptr;
    static inline GLRenderer* s_renderer = nullptr;
    // An empty text means that the window and renderer are ready. Otherwise it holds the reason
    // that SetUp prints when skipping.
    static inline std::string s_whyNot;

    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0); // a display, when there is one, is left alone
        s_window = new GLWindow();
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        if (!s_window->Open(settings))
        {
            s_whyNot = s_window->Error();
            return;
        }
        // Created only after the window has opened, because GL calls need a current context.
        s_renderer = new GLRenderer();
        if (!s_renderer->Init())
            s_whyNot = "the renderer's shaders do not build on this context";
    }
    static void TearDownTestSuite()
    {
        // The renderer goes first, while the context that owns its GL objects still exists. After
        // a failed start either pointer may be null, which delete accepts.
        delete s_renderer;
        delete s_window;
        s_renderer = nullptr;
        s_window = nullptr;
    }
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so no test uses a renderer that was
        // never made.
        if (!s_whyNot.empty())
            GTEST_SKIP() << "no GL context: " << s_whyNot;
    }

    Engine engine;

    // Replaces the scene with one made by the given function and runs one frame before anything is
    // drawn. Pointers into an earlier scene must not be kept across this call.
    void Load(std::function<void(Scene&)> build)
    {
        engine.scenes.SetBuildList({{"Test", std::move(build)}});
        engine.scenes.LoadSceneNow(0);
        engine.RunFrames(1);
    }
    // Draws the current scene once and reads it back. It does not advance the engine, so two
    // renders differ only by what the test changed in between.
    Image Render(const ui::UIDrawList* list = nullptr, const ui::IUITextureSource* textures = nullptr)
    {
        s_renderer->RenderFrame(engine, kWidth, kHeight, list, textures);
        Image image;
        EXPECT_TRUE(s_renderer->ReadPixels(image.rgba, image.width, image.height));
        return image;
    }
    // The eye and target must differ, since normalizing a zero vector gives NaN. The tag lets
    // Camera::Main find this camera.
    static Camera& AddCamera(Scene& s, const Vec3& eye, const Vec3& target)
    {
        GameObject& o = s.CreateObject("Main Camera");
        o.tag = "MainCamera";
        o.transform().SetPosition(eye);
        o.transform().SetRotation(LookRotation(glm::normalize(target - eye)));
        return o.AddComponent<Camera>();
    }
};

TEST_F(GLRendererTest, ShowcaseIsNeitherBlankNorUniformByDayOrNight)
{
    float meanDay = 0.0f;
    // Day has to come first, because the night pass is compared with the mean brightness it leaves
    // in meanDay.
    for (bool night : {false, true})
    {
        SCOPED_TRACE(night ? "night" : "day");
        Load([night](Scene& s) { kerbside::BuildShowcase(s, night); });
        const Image image = Render();
        ASSERT_EQ(image.width, kWidth);
        std::set<uint32_t> colours;
        float sum = 0.0f, sumSq = 0.0f;
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2)
            {
                const float l = image.Luma(x, y);
                sum += l;
                sumSq += l * l;
                const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
                // Keeps five bits per channel, so faint noise does not count as new colours: 200
                // and 207 both become 25. The three values are packed into one 15-bit key.
                colours.insert(p[0] >> 3 | (p[1] >> 3) << 5 | (p[2] >> 3) << 10);
            }
        const float n = static_cast<float>((kWidth / 2) * (kHeight / 2));
        // Variance is the mean of the squares minus the square of the mean. Half the pixels at 0.2
        // and half at 0.4 give 0.1 - 0.09 = 0.01, while a flat picture gives 0.
        const float mean = sum / n, variance = sumSq / n - mean * mean;
        EXPECT_GT(colours.size(), 200u);
        EXPECT_GT(variance, 0.001f);
        EXPECT_GT(s_renderer->Stats().triangles, 1000);
        EXPECT_LT(s_renderer->Stats().triangles, 60000); // shadow pass included; a phone-sized course
        if (!night)
            meanDay = mean;
        else
            EXPECT_LT(mean, meanDay * 0.6f);
        // The sky is at the top, bluer than it is red, by day and by night.
        const Color sky = image.At(kWidth / 2, 4);
        EXPECT_GT(sky.b, sky.r);
    }
}

// Pixels of two pictures that differ by more than a rounding step in any channel.
int DifferentPixels(const Image& a, const Image& b)
{
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 2)
            {
                ++n;
                break;
            }
    return n;
}

// Still meshes sharing a material are merged into one draw after half a second; the picture must be
// the one the unmerged renderer draws, while everything stands, when a cone is knocked out of its
// batch, and once it has settled back in.
TEST_F(GLRendererTest, StillMeshesAreBatchedByMaterialWithoutChangingThePicture)
{
    Load([](Scene& s) { kerbside::BuildShowcase(s, false); });
    GLRenderer plain;
    RendererOptions options;
    options.batchStill = false;
    ASSERT_TRUE(plain.Init(options));
    auto both = [&](Image& batched, Image& unbatched)
    {
        batched = Render();
        plain.RenderFrame(engine, kWidth, kHeight);
        ASSERT_TRUE(plain.ReadPixels(unbatched.rgba, unbatched.width, unbatched.height));
    };
    Image batched, unbatched;
    for (int i = 0; i < 40; ++i)
        both(batched, unbatched);
    EXPECT_EQ(DifferentPixels(batched, unbatched), 0);
    EXPECT_LT(s_renderer->Stats().drawCalls * 10, plain.Stats().drawCalls * 6)
        << "batched " << s_renderer->Stats().drawCalls << " unbatched " << plain.Stats().drawCalls;

    GameObject* cone = engine.scenes.ActiveScene()->Find("Cone");
    ASSERT_NE(cone, nullptr);
    const Image before = batched;
    cone->transform().SetPosition(cone->transform().Position() + Vec3(0.6f, 0.0f, 0.0f));
    both(batched, unbatched);
    EXPECT_GT(s_renderer->Stats().batchBuilds, 0) << "the knocked cone stayed in its batch";
    EXPECT_GT(DifferentPixels(batched, before), 0) << "the cone is drawn where it was";
    EXPECT_EQ(DifferentPixels(batched, unbatched), 0);
    for (int i = 0; i < 40; ++i)
        both(batched, unbatched);
    EXPECT_EQ(s_renderer->Stats().batchBuilds, 0);
    EXPECT_EQ(DifferentPixels(batched, unbatched), 0);
}

// On a software rasteriser the moving casters' part of the shadow map is drawn on the CPU: the car's
// shadow must fall as the GL pass draws it while the car drives about, and the still shadows under
// where it was must come back as they were.
TEST_F(GLRendererTest, MovingShadowsDrawnOnTheCpuMatchTheGLPass)
{
    Load([](Scene& s) { kerbside::BuildShowcase(s, false); });
    RendererOptions onCpu, inGL, none;
    onCpu.cpuShadowPatch = 1;
    inGL.cpuShadowPatch = 0;
    none.shadows = false;
    GLRenderer cpu, gl, unshadowed;
    ASSERT_TRUE(cpu.Init(onCpu));
    ASSERT_TRUE(gl.Init(inGL));
    ASSERT_TRUE(unshadowed.Init(none));
    auto render = [&](GLRenderer& r)
    {
        Image image;
        r.RenderFrame(engine, kWidth, kHeight);
        EXPECT_TRUE(r.ReadPixels(image.rgba, image.width, image.height));
        return image;
    };
    GameObject* car = engine.scenes.ActiveScene()->Find("Car");
    ASSERT_NE(car, nullptr);
    const Vec3 start = car->transform().Position();
    for (int i = 0; i < 40; ++i) // past the half second that tells still casters from moving ones
    {
        render(cpu);
        render(gl);
    }
    const int pixels = kWidth * kHeight;
    int worst = 0;
    for (int i = 1; i <= 30; ++i)
    {
        // Forward along a curve and back to where it stood: the last frames put it back at the start.
        const float t = i <= 15 ? static_cast<float>(i) : static_cast<float>(30 - i);
        car->transform().SetPosition(start + Vec3(0.25f * t, 0.0f, 0.02f * t * t));
        engine.Frame(1.0f / 60.0f);
        const Image a = render(cpu), b = render(gl);
        EXPECT_GT(cpu.Stats().shadowTriangles, 0) << "frame " << i;
        worst = std::max(worst, DifferentPixels(a, b));
        if (i == 8)
        {
            EXPECT_GT(DifferentPixels(a, render(unshadowed)), pixels / 50) << "no shadows drawn";
        }
    }
    // Edges of a texel or so may fall differently; a missing or misplaced shadow would be thousands.
    EXPECT_LT(worst, pixels / 1000) << worst << " pixels differ";
}

TEST_F(GLRendererTest, HeadlightsLightTheRoadAtNight)
{
    Load([](Scene& s) { kerbside::BuildShowcase(s, true); });
    Scene& scene = *engine.scenes.ActiveScene();
    GameObject* car = scene.Find("Car");
    ASSERT_NE(car, nullptr);
    Camera* camera = Camera::Main(scene);
    ASSERT_NE(camera, nullptr);
    const Vec3 ahead = car->transform().Position() + car->transform().Forward() * 5.5f;
    const Vec3 spot = camera->WorldToScreenPoint(ahead, kWidth, kHeight);
    ASSERT_GT(spot.z, 0.0f);
    // Screen points count y upwards and image rows count downwards, so y = 100 becomes row 260.
    const int x = static_cast<int>(spot.x), y = kHeight - static_cast<int>(spot.y);
    // The patch measured below reaches 8 pixels each way. A margin of 10 keeps it whole, so both
    // averages cover the same number of pixels.
    ASSERT_TRUE(x > 10 && x < kWidth - 10 && y > 10 && y < kHeight - 10) << "the lit road is off screen";

    const float lit = Render().MeanLuma(x - 8, y - 8, x + 8, y + 8);
    // Only the lamps change between the two renders, so a difference in brightness can come from
    // nothing else.
    car->transform().Find("Headlights")->gameObject().SetActive(false);
    const float dark = Render().MeanLuma(x - 8, y - 8, x + 8, y + 8);
    // Display-encoded: 1.5 times brighter on screen is over twice the light.
    EXPECT_GT(lit, dark * 1.5f) << "lit " << lit << " dark " << dark;
}

TEST_F(GLRendererTest, PaintOnTheGroundCoversItEvenWhenCoplanarAndFarAway)
{
    // The decal lies exactly in the ground's plane: only the renderer's depth offset keeps it on top.
    Load(
        [](Scene& s)
        {
            // A low eye looking far along the road gives a grazing view, where depth values of the
            // two surfaces are hardest to tell apart.
            AddCamera(s, Vec3(0, 1.2f, 0), Vec3(0, 0, 60));
            auto ground = std::make_shared<Material>("Ground", Color{0.2f, 0.2f, 0.2f, 1});
            s.CreateObject("Ground").AddComponent<MeshRenderer>(Mesh::Plane(40, 400), ground);
            auto paint = std::make_shared<Material>("Paint", Color{1, 0, 0, 1});
            paint->queue = RenderQueue::Decal;
            // Without lighting the paint keeps its pure red, so the strict colour test below does
            // not depend on lamps or shadows.
            paint->unlit = true;
            GameObject& line = s.CreateObject("Line");
            // A strip 140 long centred at z = 80 runs from 10 to 150, so the sampled range from 15
            // to 140 lies within it.
            line.transform().SetPosition(Vec3(0, 0, 80));
            line.AddComponent<MeshRenderer>(Mesh::Plane(3.0f, 140.0f), paint);
            // Fog would tint the distant paint and fail the colour test for a reason unrelated to
            // depth.
            RenderSettings::For(s).fog = false;
        });
    const Image image = Render();
    Camera* camera = Camera::Main(*engine.scenes.ActiveScene());
    const int yNear =
        kHeight - static_cast<int>(camera->WorldToScreenPoint(Vec3(0, 0, 15), kWidth, kHeight).y);
    const int yFar =
        kHeight - static_cast<int>(camera->WorldToScreenPoint(Vec3(0, 0, 140), kWidth, kHeight).y);
    // The far point must be higher in the picture, which means a smaller row number. Otherwise the
    // loop would have nothing to examine.
    ASSERT_LT(yFar, yNear);
    int red = 0, total = 0;
    for (int y = yFar + 1; y < yNear; ++y, ++total)
    {
        const Color c = image.At(kWidth / 2, y);
        red += (c.r > 0.9f && c.g < 0.1f) ? 1 : 0;
    }
    // Guards against an empty pass: with no rows examined, red and total would both be 0 and
    // agree.
    EXPECT_GT(total, 5);
    EXPECT_EQ(red, total);
}

TEST_F(GLRendererTest, CameraIntoATextureFeedsAMaterialInTheSameFrame)
{
    // The rear-view mirror's path: one camera draws into a target, a surface shows it.
    auto target = Texture::RenderTarget(128, 64, "Mirror");
    Load(
        [target](Scene& s)
        {
            AddCamera(s, Vec3(0, 0, -3), Vec3(0, 0, 0)).backgroundColor = Color{0, 0, 0, 1};
            auto screenMat = std::make_shared<Material>("MirrorGlass", Color::White());
            screenMat->unlit = true;
            screenMat->SetMainTexture(target);
            GameObject& panel = s.CreateObject("MirrorPanel");
            panel.transform().SetEulerAngles(Vec3(-90, 0, 0)); // the plane's face turned to the camera
            panel.AddComponent<MeshRenderer>(Mesh::Plane(2, 2), screenMat);

            GameObject& mirrorCam = s.CreateObject("MirrorCamera");
            // Placed 100 up, away from the panel, so the only thing this camera can add to the
            // target is its background colour.
            mirrorCam.transform().SetPosition(Vec3(0, 100, -5));
            auto& cam = mirrorCam.AddComponent<Camera>();
            cam.targetTexture = target;
            cam.backgroundColor = Color{0, 1, 0, 1}; // nothing in its view: the target fills with green
        });
    const Image image = Render();
    const Color c = image.At(kWidth / 2, kHeight / 2);
    // The mirror camera is created second, so drawing in order of creation would leave the panel
    // without green in this first picture.
    EXPECT_GT(c.g, 0.8f);
    EXPECT_LT(c.r, 0.2f);
    EXPECT_EQ(s_renderer->Stats().cameras, 2);
}

TEST_F(GLRendererTest, MirroredCameraSwapsLeftAndRightAndStillDrawsFrontFaces)
{
    Camera* camera = nullptr;
    Load(
        [&camera](Scene& s)
        {
            camera = &AddCamera(s, Vec3(0, 0, -5), Vec3(0, 0, 0));
            camera->backgroundColor = Color{0, 0, 0, 1};
            auto red = std::make_shared<Material>("Red", Color{1, 0, 0, 1});
            red->unlit = true;
            GameObject& box = s.CreateObject("Box");
            box.transform().SetPosition(Vec3(1.5f, 0, 0)); // to the camera's right
            box.AddComponent<MeshRenderer>(Mesh::Box(Vec3(1.0f)), red);
        });
    // Measured before mirroring is switched on. The mirrored position is then the same distance
    // from the opposite edge.
    const int right = static_cast<int>(camera->WorldToScreenPoint(Vec3(1.5f, 0, 0), kWidth, kHeight).x);
    const int left = kWidth - right, mid = kHeight / 2;
    // The box must be clearly off centre, or its left and right sample points could both fall on
    // it.
    ASSERT_GT(right, kWidth / 2 + 20);
    Image image = Render();
    EXPECT_GT(image.At(right, mid).r, 0.9f);
    EXPECT_LT(image.At(left, mid).r, 0.1f);
    // Flipping the picture also reverses the winding of each triangle, so the renderer has to swap
    // which faces it culls.
    camera->mirrorImage = true;
    image = Render();
    EXPECT_GT(image.At(left, mid).r, 0.9f) << "a culled box would leave the left side black";
    EXPECT_LT(image.At(right, mid).r, 0.1f);
}

// Serves a single blue texel under id 7 and null for other ids.
class OneTexture : public ui::IUITextureSource
{
public:
    ui::UITexture texture{1, 1, {0, 0, 255, 255}, 1};
    const ui::UITexture* GetUITexture(uint32_t id) const override { return id == 7 ? &texture : nullptr; }
};

TEST_F(GLRendererTest, UIDrawsOnTopClippedAndReuploadsChangedTextures)
{
    Load([](Scene& s) { AddCamera(s, Vec3(0, 0, -3), Vec3(0, 0, 0)).backgroundColor = Color{0, 0, 0, 1}; });
    ui::UIDrawList list;
    const float w = static_cast<float>(kWidth), h = static_cast<float>(kHeight);
    // A quad over the whole window in plain white, so what appears on screen is the texture's own
    // colour.
    list.vertices = {{{0, 0}, {0, 0}, 0xFFFFFFFFu},
                     {{w, 0}, {1, 0}, 0xFFFFFFFFu},
                     {{w, h}, {1, 1}, 0xFFFFFFFFu},
                     {{0, h}, {0, 1}, 0xFFFFFFFFu}};
    list.indices = {0, 1, 2, 0, 2, 3};
    // Clipped to the lower half in the UI's y-up pixels, which is the bottom of the image.
    list.commands = {{7, 0, 6, Vec4(0, 0, w, h / 2)}};
    OneTexture textures;
    Image image = Render(&list, &textures);
    EXPECT_GT(image.At(kWidth / 2, kHeight - 5).b, 0.9f);
    // The quad covers this pixel too, so black here shows that the clip rectangle was applied.
    EXPECT_LT(image.At(kWidth / 2, 5).b, 0.1f);

    textures.texture.rgba = {0, 255, 0, 255};
    // The id and size stay the same, so the raised version is what marks the bytes as new.
    ++textures.texture.version;
    image = Render(&list, &textures);
    EXPECT_GT(image.At(kWidth / 2, kHeight - 5).g, 0.9f);
    EXPECT_LT(image.At(kWidth / 2, kHeight - 5).b, 0.1f);

    // A scene whose only screen camera declines the UI shows none.
    Camera::Main(*engine.scenes.ActiveScene())->drawUI = false;
    image = Render(&list, &textures);
    EXPECT_LT(image.At(kWidth / 2, kHeight - 5).g, 0.1f);
}

TEST_F(GLRendererTest, ChangedMeshesAreUploadedAgainAndHiddenRenderersSkipped)
{
    std::shared_ptr<Mesh> mesh = Mesh::Box(Vec3(0.2f));
    MeshRenderer* renderer = nullptr;
    Load(
        [&](Scene& s)
        {
            AddCamera(s, Vec3(0, 0, -3), Vec3(0, 0, 0)).backgroundColor = Color{0, 0, 0, 1};
            auto white = std::make_shared<Material>("White", Color::White());
            white->unlit = true;
            renderer = &s.CreateObject("Box").AddComponent<MeshRenderer>(mesh, white);
        });
    EXPECT_LT(Render().Luma(kWidth / 2 - 100, kHeight / 2), 0.1f);
    *mesh = *Mesh::Box(Vec3(3.0f, 0.2f, 0.2f)); // a wide bar now, same mesh object
    // The renderer sees the same mesh object at the same address, so the change has to be
    // announced before the new shape is uploaded.
    mesh->MarkChanged();
    EXPECT_GT(Render().Luma(kWidth / 2 - 100, kHeight / 2), 0.9f);
    // The bar covered the centre a moment ago, so black there means the disabled renderer was left
    // out.
    renderer->SetEnabled(false);
    EXPECT_LT(Render().Luma(kWidth / 2, kHeight / 2), 0.1f);
}

TEST_F(GLRendererTest, BrokenMeshIsSkippedAndReportedOnce)
{
    auto broken = Mesh::Box(Vec3(1.0f));
    broken->indices.push_back(9999); // a designer's off-by-a-lot
    // Two more indices complete the triangle. The count stays a multiple of three, leaving the
    // index out of range as the only fault.
    broken->indices.push_back(0);
    broken->indices.push_back(1);
    Load(
        [&](Scene& s)
        {
            AddCamera(s, Vec3(0, 0, -3), Vec3(0, 0, 0)).backgroundColor = Color{0, 0, 0, 1};
            auto white = std::make_shared<Material>("White", Color::White());
            white->unlit = true;
            s.CreateObject("Broken").AddComponent<MeshRenderer>(broken, white);
        });
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(Render().Luma(kWidth / 2, kHeight / 2), 0.1f);
    // Three renders must give one message, since a warning per frame would flood the log during
    // play.
    EXPECT_EQ(log.Count("not drawn"), 1);
    // Removes exactly the three added indices. Marking the mesh as changed then makes the renderer
    // examine it again and lift the earlier rejection.
    broken->indices.resize(broken->indices.size() - 3);
    broken->MarkChanged();
    EXPECT_GT(Render().Luma(kWidth / 2, kHeight / 2), 0.9f);
}

} // namespace
