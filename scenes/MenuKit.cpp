/*
 * Builds menu widgets in two steps: an object or styled widget is created under a parent, then its
 * RectTransform is anchored there. The empty-object helpers Node, FullScreen and Slot set the
 * rectangle themselves, while the widget helpers let the look functions fix the size and then call
 * Place, which changes the anchor and position but keeps that size. MakeModal combines both kinds
 * into a dimmed card with a ribbon. The functions keep no state between calls, and the references
 * and pointers they hand back point at objects living in the parent's scene.
 */
#include "scenes/MenuKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "look/Style.h"

#include <algorithm>
#include <array>

namespace kerbside::menukit
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace style = kerbside::look::style;

// The object must already carry a RectTransform: the result is dereferenced unchecked, and Place
// relies on it too.
ui::RectTransform& RectOf(GameObject& o)
{
    return *o.GetComponent<ui::RectTransform>();
}

GameObject& Node(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size)
{
    GameObject& o = parent.GetScene().CreateObject(std::move(name), &parent.transform());
    o.AddComponent<ui::RectTransform>().AnchorAt(anchor, position, size);
    return o;
}

GameObject& FullScreen(GameObject& parent, std::string name)
{
    GameObject& o = parent.GetScene().CreateObject(std::move(name), &parent.transform());
    o.AddComponent<ui::RectTransform>().Stretch();
    return o;
}

GameObject& Slot(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size)
{
    // The concatenation makes a new string, so name is still intact to be moved into the child
    // afterwards.
    GameObject& holder = Node(parent, name + " Slot", anchor, position, size);
    return FullScreen(holder, std::move(name));
}

ui::Text& Label(GameObject& parent, std::string name, std::string_view text, look::TextRole role, Vec2 anchor,
                Vec2 position, Vec2 size)
{
    return Place(look::MakeLabel(parent, std::move(name), text, role, size), anchor, position);
}

look::StyledButton Button(GameObject& parent, std::string name, std::string_view label, look::ButtonKind kind,
                          Vec2 anchor, Vec2 position, Vec2 size, look::Sprite icon)
{
    look::StyledButton b = look::MakeButton(parent, std::move(name), label, kind, size, icon);
    Place(b.button, anchor, position);
    return b;
}

void CompactIcon(look::StyledButton& b, float iconSize)
{
    // A button lacking either part keeps the layout it was made with.
    if (!b.icon || !b.label)
        return;
    const Vec2 size = RectOf(b.button.gameObject()).sizeDelta;
    const float pad = style::kSpaceS;
    b.icon->rectTransform().AnchorAt({0.0f, 0.5f}, {pad * 1.5f, 0.0f}, {iconSize, iconSize});
    ui::RectTransform& rt = b.label->rectTransform();
    // Covers the icon's offset of 1.5 pads, the icon itself and one more pad before the text.
    const float left = iconSize + pad * 2.5f;
    // A negative width insets the label from the button's own width, so this relies on the label
    // being stretched across the button.
    rt.sizeDelta = {-(left + pad), 0.0f};
    // Unequal insets move the centre by half their difference. With a pad of 8 and an icon of 60,
    // left is 80: the label is 88 narrower and shifts right by 36, leaving 80 on the left and 8 on
    // the right.
    rt.anchoredPosition = {(left - pad) * 0.5f, 0.0f};
    (void)size;
}

look::StyledButton Tile(GameObject& parent, std::string name, std::string_view label, look::Sprite icon,
                        Vec2 anchor, Vec2 position, Vec2 size, look::ButtonKind kind)
{
    look::StyledButton b = look::MakeButton(parent, std::move(name), label, kind, size, icon);
    Place(b.button, anchor, position);
    // Everything scales with the tile's height: at 200 the icon is 100 high and offset 20 from the
    // top, the label 60 high and offset 12 from the bottom. Together that is 96% of the height, so
    // enlarging one share means reducing another.
    const float iconSize = size.y * 0.5f;
    if (b.icon)
        b.icon->rectTransform().AnchorAt({0.5f, 1.0f}, {0.0f, -size.y * 0.1f}, {iconSize, iconSize});
    if (b.label)
    {
        ui::RectTransform& rt = b.label->rectTransform();
        rt.AnchorAt({0.5f, 0.0f}, {0.0f, size.y * 0.06f}, {size.x - 2.0f * style::kSpaceS, size.y * 0.3f});
    }
    return b;
}

look::StyledButton IconButton(GameObject& parent, std::string name, look::Sprite icon, Vec2 anchor,
                              Vec2 position, float diameter, Color color)
{
    look::StyledButton b =
        look::MakeButton(parent, std::move(name), "", look::ButtonKind::Icon, {diameter, diameter}, icon);
    // Set after MakeButton so that the caller's colour replaces whatever the button kind chose.
    b.background.color = color;
    Place(b.button, anchor, position);
    return b;
}

ui::Image& Icon(GameObject& parent, std::string name, look::Sprite sprite, Vec2 anchor, Vec2 position,
                Vec2 size, Color color)
{
    return Place(look::MakeIcon(parent, std::move(name), sprite, size, color), anchor, position);
}

RankBadgeLook BadgeOf(int rank)
{
    static constexpr std::array<Color, 10> tints{
        Color::FromBytes(205, 127, 50),  Color::FromBytes(215, 145, 70),  Color::FromBytes(225, 165, 90),
        Color::FromBytes(200, 205, 215), Color::FromBytes(220, 225, 235), Color::FromBytes(240, 245, 255),
        Color::FromBytes(255, 205, 60),  Color::FromBytes(255, 185, 40),  Color::FromBytes(255, 160, 20),
        Color::FromBytes(255, 120, 40)};
    // Ranks outside 1 to 10 take the nearest end, which keeps the index inside the table: rank 4
    // reads entry 3, rank 0 reads entry 0.
    const size_t i = static_cast<size_t>(std::clamp(rank, 1, 10) - 1);
    return {rank >= 9 ? look::Sprite::Trophy : look::Sprite::Star, rank >= 9 ? Color::White() : tints[i]};
}

// The badge for rank r ends up at index r - 1. The pointers don't own the images, so they are good
// only while the holder's children exist. A count of zero gives an empty list, and ranks past 10
// repeat the look of rank 10.
std::vector<ui::Image*> BadgeTemplates(GameObject& parent, int count)
{
    GameObject& holder = Node(parent, "Badges", {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
    std::vector<ui::Image*> badges;
    for (int r = 1; r <= count; ++r)
    {
        RankBadgeLook look = BadgeOf(r);
        badges.push_back(
            &look::MakeIcon(holder, "Badge " + std::to_string(r), look.sprite, {10.0f, 10.0f}, look.color));
    }
    // Switching off the holder hides all the badges at once, without touching each image.
    holder.SetActive(false);
    return badges;
}

Modal MakeModal(GameObject& canvas, std::string name, Vec2 cardSize, std::string_view title,
                Color ribbonColor)
{
    Modal m;
    GameObject& root = FullScreen(canvas, std::move(name));
    m.root = &root;
    // Made before the card because the dim belongs behind it.
    m.dim = &look::MakeDim(root);
    GameObject& card = Slot(root, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize);
    ui::Image& face = card.AddComponent<ui::Image>();
    face.color = style::kPanel;
    face.cornerRadius = style::kCornerRadius;
    face.shadow.enabled = true;
    face.shadow.color = style::kShadow;
    face.shadow.offset = {0.0f, -style::kShadowOffset};
    face.shadow.softness = style::kShadowSoftness;
    m.card = &card;
    // Widths follow the card: one 1000 wide gets a ribbon of 640 and a title of 620, so the text
    // stays within the ribbon.
    ui::Image& ribbon = look::MakePanel(card, "Ribbon", {cardSize.x * 0.64f, 120.0f}, ribbonColor);
    // The positive offset lifts the ribbon past the card's top edge.
    Place(ribbon, {0.5f, 1.0f}, {0.0f, 50.0f});
    m.title = &look::MakeLabel(ribbon.gameObject(), "Title", title, look::TextRole::Heading,
                               {cardSize.x * 0.62f, 110.0f});
    m.title->bold = true;
    return m;
}

} // namespace kerbside::menukit
