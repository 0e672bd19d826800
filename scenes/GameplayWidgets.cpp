/*
 * Makes the rects, labels, buttons, icons and hidden modals of the gameplay screen. The look
 * functions create a styled widget at its final size, and Place then anchors it using the size
 * already stored in its rect, so the size has to be given at creation.
 */
#include "scenes/GameplayWidgets.h"

#include "engine/core/Scene.h"
#include "look/Style.h"

namespace kerbside::gameplay
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// The result is dereferenced unchecked, so the object must already carry a RectTransform.
ui::RectTransform& RectOf(GameObject& o)
{
    return *o.GetComponent<ui::RectTransform>();
}

GameObject& Node(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size)
{
    GameObject& o = parent.GetScene().CreateObject(name, &parent.transform());
    o.AddComponent<ui::RectTransform>().AnchorAt(anchor, position, size);
    return o;
}

GameObject& FullScreen(GameObject& parent, const char* name)
{
    GameObject& o = parent.GetScene().CreateObject(name, &parent.transform());
    o.AddComponent<ui::RectTransform>().Stretch();
    return o;
}

ui::Text& Label(GameObject& parent, const char* name, std::string_view text, look::TextRole role, Vec2 anchor,
                Vec2 position, Vec2 size)
{
    return Place(look::MakeLabel(parent, name, text, role, size), anchor, position);
}

look::StyledButton Button(GameObject& parent, const char* name, std::string_view label, look::ButtonKind kind,
                          Vec2 anchor, Vec2 position, Vec2 size, look::Sprite icon)
{
    // The size goes in here because Place only reads it back from sizeDelta.
    look::StyledButton b = look::MakeButton(parent, name, label, kind, size, icon);
    Place(b.button, anchor, position);
    return b;
}

ui::Image& Icon(GameObject& parent, const char* name, look::Sprite sprite, Vec2 anchor, Vec2 position,
                Vec2 size, Color color)
{
    return Place(look::MakeIcon(parent, name, sprite, size, color), anchor, position);
}

Modal MakeModal(GameObject& canvas, const char* name, Vec2 cardSize, std::string_view title, Color titleColor)
{
    GameObject& root = FullScreen(canvas, name);
    look::MakeDim(root);
    ui::Image& card = look::MakePanel(root, "Card", cardSize);
    // The ribbon takes 70% of the card's width: a card 1000 wide gets a ribbon of 700 by 130, with
    // a 700 by 120 title inside it.
    ui::Image& ribbon = look::MakePanel(card.gameObject(), "Ribbon", {cardSize.x * 0.7f, 130.0f}, titleColor);
    Place(ribbon, {0.5f, 1.0f}, {0.0f, 50.0f});
    ui::Text& heading = look::MakeLabel(ribbon.gameObject(), "Title", title, look::TextRole::Heading,
                                        {cardSize.x * 0.7f, 120.0f});
    heading.bold = true;
    // The dim and the card both sit under root, so switching root alone shows or hides the whole
    // modal. Callers put their content on the returned card.
    root.SetActive(false);
    return {&root, &card.gameObject()};
}

} // namespace kerbside::gameplay
