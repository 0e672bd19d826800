#pragma once
// Layout helpers the menu scenes share (splash, main menu, loading): every widget placed by an anchor
// on its parent, a position and a size, in the look of the level's HUD (look/Style.h), and
// slots whose resting place is their (0, 0) so that panel animations can slide them in and out.
#include "engine/base/Math.h"
#include "engine/ui/RectTransform.h"
#include "look/Style.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
namespace ui
{
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside::menukit
{

engine::ui::RectTransform& RectOf(engine::GameObject& o);
/// An empty UI object placed on its parent.
engine::GameObject& Node(engine::GameObject& parent, std::string name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size);
/// An empty UI object filling its parent.
engine::GameObject& FullScreen(engine::GameObject& parent, std::string name);
/// A holder placed on the parent with a child that fills it at anchored position (0, 0): the child
/// is what slides and scales, the holder marks where it rests.
engine::GameObject& Slot(engine::GameObject& parent, std::string name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size);

template <typename T> T& Place(T& widget, engine::Vec2 anchor, engine::Vec2 position)
{
    engine::ui::RectTransform& r = RectOf(widget.gameObject());
    r.AnchorAt(anchor, position, r.sizeDelta);
    return widget;
}

engine::ui::Text& Label(engine::GameObject& parent, std::string name, std::string_view text,
                        kerbside::look::TextRole role, engine::Vec2 anchor, engine::Vec2 position,
                        engine::Vec2 size);
kerbside::look::StyledButton Button(engine::GameObject& parent, std::string name, std::string_view label,
                                    kerbside::look::ButtonKind kind, engine::Vec2 anchor,
                                    engine::Vec2 position,
                                    engine::Vec2 size = kerbside::look::style::kButtonSize,
                                    kerbside::look::Sprite icon = kerbside::look::Sprite::None);
/// Re-lays a button's icon at this size (canvas units) and gives the label the rest of the width, so
/// short words on narrow buttons stay on one line.
void CompactIcon(kerbside::look::StyledButton& button, float iconSize);
/// A tile button: the icon above, the label below.
kerbside::look::StyledButton Tile(engine::GameObject& parent, std::string name, std::string_view label,
                                  kerbside::look::Sprite icon, engine::Vec2 anchor, engine::Vec2 position,
                                  engine::Vec2 size,
                                  kerbside::look::ButtonKind kind = kerbside::look::ButtonKind::Secondary);
/// A round icon-only button.
kerbside::look::StyledButton IconButton(engine::GameObject& parent, std::string name,
                                        kerbside::look::Sprite icon, engine::Vec2 anchor,
                                        engine::Vec2 position, float diameter = 130.0f,
                                        engine::Color color = kerbside::look::style::kTeal);
engine::ui::Image& Icon(engine::GameObject& parent, std::string name, kerbside::look::Sprite sprite,
                        engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                        engine::Color color = engine::Color::White());

/// The look of rank r's badge (1 to 10): a star warming from bronze through silver to gold, then a trophy.
struct RankBadgeLook
{
    kerbside::look::Sprite sprite;
    engine::Color color;
};
RankBadgeLook BadgeOf(int rank);
/// Hidden template images of the rank badges 1..count, for the rank displays to copy from.
std::vector<engine::ui::Image*> BadgeTemplates(engine::GameObject& parent, int count);

/// A modal: a dim over the screen and, in its middle, a card with a title ribbon.
struct Modal
{
    engine::GameObject* root = nullptr; ///< what opens and closes
    engine::ui::Image* dim = nullptr;   ///< fades in behind the card
    engine::GameObject* card = nullptr; ///< what grows and shrinks (rests at (0, 0))
    engine::ui::Text* title = nullptr;
};
Modal MakeModal(engine::GameObject& canvas, std::string name, engine::Vec2 cardSize, std::string_view title,
                engine::Color ribbonColor = kerbside::look::style::kTeal);

} // namespace kerbside::menukit
