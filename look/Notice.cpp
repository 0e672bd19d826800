#include "look/Notice.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "look/Style.h"

#include <algorithm>
#include <cmath>

namespace kerbside::look
{

using namespace engine::ui;
using namespace engine;

namespace
{
constexpr const char* kNoticeName = "Notice";
constexpr float kFade = 0.25f; ///< seconds in and out
} // namespace

void ShowNotice(Engine& engine, std::string_view text, float seconds)
{
    Scene* scene = engine.scenes.ActiveScene();
    if (!scene)
        return;
    if (!std::isfinite(seconds) || seconds < 0.0f)
        seconds = 2.0f;
    // One notice at a time: the newest replaces what is showing.
    for (const auto& object : scene->Objects())
    {
        if (object->name == kNoticeName && !object->IsDestroyed())
        {
            engine.tweens.KillTarget(object.get());
            scene->Destroy(*object);
        }
    }
    Canvas& canvas = CreateCanvas(*scene, kNoticeName, 10000);
    GameObject& root = canvas.gameObject();
    CanvasGroup& group = root.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    group.blocksRaycasts = false; // a notice never eats a touch meant for the game

    // DejaVu's average advance is a little over half the font size; the label shrinks to fit anyway.
    float width =
        std::clamp(120.0f + static_cast<float>(text.size()) * style::kBody * 0.56f, 360.0f, 1500.0f);
    Image& pill = MakePanel(root, "Panel", {width, 110.0f}, style::kPanel);
    pill.cornerRadius = 55.0f;
    pill.rectTransform().AnchorAt({0.5f, 1.0f}, {0.0f, -style::kSpaceL}, {width, 110.0f});
    Text& label = MakeLabel(pill.gameObject(), "Label", text, TextRole::Body, {0.0f, 0.0f});
    label.rectTransform().Stretch();
    label.rectTransform().sizeDelta = {-2.0f * style::kSpaceM, 0.0f};
    label.bestFit = true;
    label.minSize = style::kCaption * 0.75f;
    label.maxSize = style::kBody;

    GameObject* object = &root;
    Sequence& seq = engine.tweens.CreateSequence();
    seq.Append(TweenAlpha(group, 1.0f, kFade).SetUpdate(true));
    seq.AppendInterval(seconds);
    seq.Append(TweenAlpha(group, 0.0f, kFade).SetUpdate(true));
    seq.AppendCallback([scene, object] { scene->Destroy(*object); });
    seq.SetUpdate(true);
    seq.SetTarget(object);
}

} // namespace kerbside::look
