#pragma once
// The small UI helpers the gameplay scene's panels are made of: every widget is placed by an anchor on
// its parent, a position and a size, in reference-canvas units (1920 x 1080, height-matched).
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "look/Style.h"

#include <string_view>

namespace kerbside::gameplay
{

engine::ui::RectTransform& RectOf(engine::GameObject& o);

/// An empty rect child of parent.
engine::GameObject& Node(engine::GameObject& parent, const char* name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size);

/// A rect child that covers its parent.
engine::GameObject& FullScreen(engine::GameObject& parent, const char* name);

/// Moves a widget to an anchor and position, keeping its size.
template <typename T> T& Place(T& widget, engine::Vec2 anchor, engine::Vec2 position)
{
    engine::ui::RectTransform& r = RectOf(widget.gameObject());
    r.AnchorAt(anchor, position, r.sizeDelta);
    return widget;
}

engine::ui::Text& Label(engine::GameObject& parent, const char* name, std::string_view text,
                        kerbside::look::TextRole role, engine::Vec2 anchor, engine::Vec2 position,
                        engine::Vec2 size);

kerbside::look::StyledButton Button(engine::GameObject& parent, const char* name, std::string_view label,
                                    kerbside::look::ButtonKind kind, engine::Vec2 anchor,
                                    engine::Vec2 position,
                                    engine::Vec2 size = kerbside::look::style::kButtonSize,
                                    kerbside::look::Sprite icon = kerbside::look::Sprite::None);

engine::ui::Image& Icon(engine::GameObject& parent, const char* name, kerbside::look::Sprite sprite,
                        engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                        engine::Color color = engine::Color::White());

/// A modal panel: a dim over the whole screen and a card in its middle, hidden when made.
struct Modal
{
    engine::GameObject* root = nullptr;
    engine::GameObject* card = nullptr;
};

Modal MakeModal(engine::GameObject& canvas, const char* name, engine::Vec2 cardSize, std::string_view title,
                engine::Color titleColor);

} // namespace kerbside::gameplay
