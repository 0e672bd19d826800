/*
 * Builds the game's styled UI parts by creating child objects, adding engine components and
 * setting them from the shared style constants. The small makers for panels, labels and icons are
 * also the building blocks of the buttons, sliders, toggles, bars and scroll views, which then
 * override what does not suit them, such as shadow, radius or touch handling. The composite makers
 * return references or pointers to the parts they made, so callers can adjust them afterwards.
 * Optional parts come back as null when they were not asked for.
 */
#include "look/Style.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace kerbside::look
{

using namespace engine::ui;

namespace
{
// Creates the object in the parent's own scene. The makers rely on it having a RectTransform from
// the start, as they use that component without a check.
GameObject& Child(GameObject& parent, std::string name)
{
    return CreateUIObject(parent.GetScene(), std::move(name), parent);
}

void Shadowed(Image& img, float offset = style::kShadowOffset, float softness = style::kShadowSoftness)
{
    img.shadow.enabled = true;
    img.shadow.color = style::kShadow;
    // The offset is given as a positive distance downwards and negated here because y points up.
    img.shadow.offset = {0.0f, -offset};
    img.shadow.softness = softness;
}

float SizeFor(TextRole role)
{
    switch (role)
    {
    case TextRole::Title:
        return style::kTitle;
    case TextRole::Heading:
        return style::kHeading;
    case TextRole::Body:
        return style::kBody;
    case TextRole::Caption:
        return style::kCaption;
    }
    // Reached only by a value outside the enum, which is then treated as body text.
    return style::kBody;
}

// Secondary and Icon buttons share the teal; they differ in shape, which MakeButton decides.
Color ButtonColor(ButtonKind kind)
{
    switch (kind)
    {
    case ButtonKind::Primary:
        return style::kPrimary;
    case ButtonKind::Secondary:
        return style::kTeal;
    case ButtonKind::Success:
        return style::kSuccess;
    case ButtonKind::Danger:
        return style::kDanger;
    case ButtonKind::Icon:
        return style::kTeal;
    }
    return style::kPrimary;
}
} // namespace

// Other makers start from this and switch off the shadow or change the radius afterwards, so a new
// default set here reaches sliders, toggles, progress bars and scroll views too.
Image& MakePanel(GameObject& parent, std::string name, Vec2 size, Color color)
{
    GameObject& object = Child(parent, std::move(name));
    object.GetComponent<RectTransform>()->sizeDelta = size;
    Image& img = object.AddComponent<Image>();
    img.color = color;
    img.cornerRadius = style::kCornerRadius;
    Shadowed(img);
    return img;
}

// Stretches over the whole parent, so it needs no size. It has neither the shadow nor the rounded
// corners of a panel.
Image& MakeDim(GameObject& parent, std::string name)
{
    GameObject& object = Child(parent, std::move(name));
    object.GetComponent<RectTransform>()->Stretch();
    Image& img = object.AddComponent<Image>();
    img.color = style::kDim;
    return img;
}

// The text is copied into the label, so the view only has to last for the call. Callers that
// stretch the label afterwards replace the size given here.
Text& MakeLabel(GameObject& parent, std::string name, std::string_view text, TextRole role, Vec2 size)
{
    GameObject& object = Child(parent, std::move(name));
    object.GetComponent<RectTransform>()->sizeDelta = size;
    Text& label = object.AddComponent<Text>();
    label.text = std::string(text);
    label.fontSize = SizeFor(role);
    label.bold = role == TextRole::Title || role == TextRole::Heading;
    label.color = style::kText;
    label.shadowColor = style::kTextShadow;
    label.shadowOffset = {0.0f, role == TextRole::Title ? -4.0f : -2.0f};
    return label;
}

// The size is a frame to fit into rather than an exact size, because the aspect ratio is
// preserved.
Image& MakeIcon(GameObject& parent, std::string name, Sprite sprite, Vec2 size, Color color)
{
    GameObject& object = Child(parent, std::move(name));
    object.GetComponent<RectTransform>()->sizeDelta = size;
    Image& img = object.AddComponent<Image>();
    img.sprite = sprite;
    img.color = color;
    img.preserveAspect = true;
    // Touches pass through to whatever is behind, so an icon on a button does not block the
    // button.
    img.raycastTarget = false;
    return img;
}

// Builds the background, then the optional icon and label on top of it. Without a label the icon
// keeps its default placement; with one it moves to the left edge and the label takes the
// remaining width.
StyledButton MakeButton(GameObject& parent, std::string name, std::string_view label, ButtonKind kind,
                        Vec2 size, Sprite icon)
{
    GameObject& object = Child(parent, std::move(name));
    object.GetComponent<RectTransform>()->sizeDelta = size;
    Image& bg = object.AddComponent<Image>();
    bg.color = ButtonColor(kind);
    // Half the shorter side turns a square icon button into a full circle.
    bg.cornerRadius = kind == ButtonKind::Icon ? 0.5f * std::min(size.x, size.y) : style::kButtonRadius;
    Shadowed(bg, 6.0f, 14.0f);
    Button& button = object.AddComponent<Button>();
    button.targetGraphic = &bg;
    // Icon and label stay null unless they are built below, so callers must check them before use.
    StyledButton out{button, bg, nullptr, nullptr};
    float pad = style::kSpaceS;
    float iconSize = size.y - 2.0f * pad;
    if (icon != Sprite::None)
    {
        // Primary buttons have dark content, so the icon matches the label colour set further
        // down.
        out.icon = &MakeIcon(object, "Icon", icon, {iconSize, iconSize},
                             kind == ButtonKind::Primary ? style::kTextDark : Color::White());
        if (!label.empty())
            out.icon->rectTransform().AnchorAt({0.0f, 0.5f}, {pad * 1.5f, 0.0f}, {iconSize, iconSize});
    }
    if (!label.empty())
    {
        Text& t = MakeLabel(object, "Label", label, TextRole::Body, size);
        RectTransform& rt = t.rectTransform();
        rt.Stretch();
        // With an icon this works out to exactly size.y, since iconSize is size.y less two pads.
        float left = icon != Sprite::None ? iconSize + pad * 2.0f : pad;
        // The label is stretched, so this is a change to the parent's width rather than a width.
        // Taking off left + pad and moving the centre by half their difference puts the text's
        // edges at left and at pad from the two sides. Both lines have to change together.
        rt.sizeDelta = {-(left + pad), 0.0f};
        rt.anchoredPosition = {(left - pad) * 0.5f, 0.0f};
        t.bold = true;
        t.bestFit = true;
        t.maxSize = style::kBody;
        t.minSize = style::kCaption * 0.75f;
        if (kind == ButtonKind::Primary)
        {
            t.color = style::kTextDark;
            // The shadow is made for light text and is removed under dark text.
            t.shadowColor = Color::Clear();
        }
        out.label = &t;
        button.contentGraphics.push_back(&t);
    }
    // Only the parts that exist are added, so the list never holds a null pointer.
    if (out.icon)
        button.contentGraphics.push_back(out.icon);
    return out;
}

StyledSlider MakeSlider(GameObject& parent, std::string name, Vec2 size, float minValue, float maxValue,
                        float value)
{
    GameObject& object = Child(parent, std::move(name));
    object.GetComponent<RectTransform>()->sizeDelta = size;
    Image& hit = object.AddComponent<Image>(); // the whole height takes the finger, not just the thin track
    // Invisible, but still there to receive touches.
    hit.color = Color::Clear();
    float bar = size.y * 0.3f;

    Image& track = MakePanel(object, "Track", {0.0f, 0.0f}, Color{0.0f, 0.0f, 0.0f, 0.35f});
    track.rectTransform().Stretch();
    // On a stretched rect the height is the parent's plus this delta, so the track ends up exactly
    // bar high. For a height of 60 the bar is 18 and the delta is -42.
    track.rectTransform().sizeDelta = {0.0f, bar - size.y};
    track.cornerRadius = bar * 0.5f;
    track.shadow.enabled = false;
    track.raycastTarget = false;

    // Uses the same height delta as the track, so the two are equally thick once the fill's
    // anchors span the full height.
    Image& fill = MakePanel(object, "Fill", {0.0f, bar - size.y}, style::kPrimary);
    fill.cornerRadius = bar * 0.5f;
    fill.shadow.enabled = false;
    fill.raycastTarget = false;

    Image& handle = MakeIcon(object, "Handle", Sprite::Circle, {size.y, 0.0f}, Color::White());
    handle.preserveAspect = true;
    Shadowed(handle, 4.0f, 10.0f);

    Slider& slider = object.AddComponent<Slider>();
    slider.targetGraphic = &handle;
    slider.fillRect = &fill.rectTransform();
    slider.handleRect = &handle.rectTransform();
    slider.contentGraphics = {&fill};
    // The range comes before the value, so that the value is set against the caller's limits and
    // not the default ones.
    slider.SetRange(minValue, maxValue);
    slider.SetValueWithoutNotify(value);
    return {slider, track, fill, handle};
}

StyledToggle MakeToggle(GameObject& parent, std::string name, std::string_view label, bool isOn)
{
    const float box = 72.0f;
    GameObject& object = Child(parent, std::move(name));
    object.GetComponent<RectTransform>()->sizeDelta = {420.0f, box + 16.0f};
    // The clear image covers the label as well as the box, so the whole row can be tapped.
    Image& hit = object.AddComponent<Image>();
    hit.color = Color::Clear();

    Image& frame = MakePanel(object, "Box", {box, box}, Color::White());
    frame.rectTransform().AnchorAt({0.0f, 0.5f}, {0.0f, 0.0f}, {box, box});
    frame.cornerRadius = style::kSmallRadius;
    frame.raycastTarget = false;
    // A child of the box, so it moves with it. At 0.8 of 72 it is 57.6 wide and leaves a margin
    // all round.
    Image& check =
        MakeIcon(frame.gameObject(), "Checkmark", Sprite::Check, {box * 0.8f, box * 0.8f}, style::kSuccess);

    Text* text = nullptr;
    if (!label.empty())
    {
        text = &MakeLabel(object, "Label", label, TextRole::Body, {0.0f, 0.0f});
        RectTransform& rt = text->rectTransform();
        rt.Stretch();
        // The label starts a small space after the box and runs to the right edge. The width
        // shrinks by box plus space, and moving the centre by half of that keeps the right edge in
        // place.
        rt.sizeDelta = {-(box + style::kSpaceS), 0.0f};
        rt.anchoredPosition = {(box + style::kSpaceS) * 0.5f, 0.0f};
        text->alignment = TextAnchor::MiddleLeft;
    }
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.targetGraphic = &frame;
    toggle.graphic = &check;
    if (text)
        toggle.contentGraphics.push_back(text);
    // Comes last, when the checkmark that shows the state is already attached.
    toggle.SetIsOnWithoutNotify(isOn);
    return {toggle, frame, check, text};
}

StyledProgressBar MakeProgressBar(GameObject& parent, std::string name, Vec2 size, Color fillColor)
{
    Image& back = MakePanel(parent, std::move(name), size, Color{0.0f, 0.0f, 0.0f, 0.35f});
    back.cornerRadius = size.y * 0.5f;
    back.shadow.enabled = false;
    back.raycastTarget = false;
    Image& fill = MakePanel(back.gameObject(), "Fill", {0.0f, 0.0f}, fillColor);
    // The fill covers the whole bar and progress is shown by how much of the image is drawn, not
    // by resizing it. No starting amount is set here, so that is left to the caller.
    fill.rectTransform().Stretch();
    fill.cornerRadius = size.y * 0.5f;
    fill.shadow.enabled = false;
    fill.raycastTarget = false;
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    return {back, fill};
}

StyledScrollView MakeScrollView(GameObject& parent, std::string name, Vec2 size, Vec2 contentSize,
                                bool vertical, bool withScrollbar)
{
    Image& frame = MakePanel(parent, std::move(name), size, Color{0.0f, 0.0f, 0.0f, 0.2f});
    frame.shadow.enabled = false;
    frame.cornerRadius = style::kSmallRadius;
    GameObject& object = frame.gameObject();

    const float barWidth = 16.0f;
    GameObject& viewport = Child(object, "Viewport");
    RectTransform& vrt = *viewport.GetComponent<RectTransform>();
    vrt.Stretch();
    if (withScrollbar)
    {
        float room = barWidth + style::kSpaceS;
        // Frees a strip for the scrollbar on the right or at the bottom. If room were 30 in a view
        // 400 wide, the viewport would be 370 wide and shifted 15 to the left, so its left edge
        // stays where it was.
        vrt.sizeDelta = vertical ? Vec2(-room, 0.0f) : Vec2(0.0f, -room);
        vrt.anchoredPosition = vertical ? Vec2(-room * 0.5f, 0.0f) : Vec2(0.0f, room * 0.5f);
    }
    // Clips the content to the viewport. The scrollbar hangs on the frame instead, so it is not
    // clipped.
    viewport.AddComponent<RectMask>();

    GameObject& content = Child(viewport, "Content");
    RectTransform& crt = *content.GetComponent<RectTransform>();
    if (vertical)
    {
        // Fixes the content to the top edge with its pivot there, so a longer list grows downwards
        // and its width follows the viewport.
        crt.anchorMin = {0.0f, 1.0f};
        crt.anchorMax = {1.0f, 1.0f};
        crt.pivot = {0.5f, 1.0f};
        crt.sizeDelta = {0.0f, contentSize.y};
    }
    else
    {
        // The same idea turned sideways: fixed to the left edge, growing to the right, with the
        // height following the viewport.
        crt.anchorMin = {0.0f, 0.0f};
        crt.anchorMax = {0.0f, 1.0f};
        crt.pivot = {0.0f, 0.5f};
        crt.sizeDelta = {contentSize.x, 0.0f};
    }
    crt.anchoredPosition = {0.0f, 0.0f};

    ScrollRect& scroll = object.AddComponent<ScrollRect>();
    scroll.content = &crt;
    scroll.viewport = &vrt;
    scroll.vertical = vertical;
    scroll.horizontal = !vertical;

    Scrollbar* bar = nullptr;
    if (withScrollbar)
    {
        Image& track = MakePanel(object, "Scrollbar", {0.0f, 0.0f}, Color{1.0f, 1.0f, 1.0f, 0.12f});
        track.shadow.enabled = false;
        track.cornerRadius = barWidth * 0.5f;
        RectTransform& trt = track.rectTransform();
        if (vertical)
        {
            trt.anchorMin = {1.0f, 0.0f};
            trt.anchorMax = {1.0f, 1.0f};
            trt.pivot = {1.0f, 0.5f};
            // The length is the frame's less a small space, which leaves half of that space free
            // at each end.
            trt.sizeDelta = {barWidth, -style::kSpaceS};
            trt.anchoredPosition = {-style::kSpaceXS, 0.0f};
        }
        else
        {
            trt.anchorMin = {0.0f, 0.0f};
            trt.anchorMax = {1.0f, 0.0f};
            trt.pivot = {0.5f, 0.0f};
            trt.sizeDelta = {-style::kSpaceS, barWidth};
            trt.anchoredPosition = {0.0f, style::kSpaceXS};
        }
        Image& handle = MakePanel(track.gameObject(), "Handle", {0.0f, 0.0f}, Color{1.0f, 1.0f, 1.0f, 0.7f});
        handle.shadow.enabled = false;
        handle.cornerRadius = barWidth * 0.5f;
        // Touches on the handle go through to the track, which carries the Scrollbar.
        handle.raycastTarget = false;
        bar = &track.gameObject().AddComponent<Scrollbar>();
        bar->handleRect = &handle.rectTransform();
        // Running from bottom to top makes 1 the upper end, which the starting value below depends
        // on.
        bar->direction = vertical ? SliderDirection::BottomToTop : SliderDirection::LeftToRight;
        bar->targetGraphic = &handle;
        // A vertical list starts at its top.
        bar->SetValueWithoutNotify(vertical ? 1.0f : 0.0f);
        if (vertical)
            scroll.verticalScrollbar = bar;
        else
            scroll.horizontalScrollbar = bar;
    }
    return {scroll, vrt, crt, bar};
}

} // namespace kerbside::look
