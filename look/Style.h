#pragma once
// The game's one look, in one place: a bright, friendly mobile-game palette (deep blue and teal
// backgrounds, warm yellow and orange primary buttons, green for go, red for failure and brake,
// white text with a soft shadow), rounded corners, a type scale and spacing, and factories that
// build styled widgets so every menu and the HUD look alike. Sizes are canvas units (1920 x 1080).
#include "engine/base/Math.h"
#include "look/Icons.h"

#include <string>
#include <string_view>

namespace engine
{
class GameObject;
}

namespace engine::ui
{
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Scrollbar;
class Slider;
class Text;
class Toggle;
} // namespace engine::ui

namespace kerbside::look
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Scrollbar;
using engine::ui::ScrollRect;
using engine::ui::Slider;
using engine::ui::Text;
using engine::ui::Toggle;

namespace style
{
// Palette.
inline constexpr Color kBackdrop = Color::FromBytes(12, 34, 74);      ///< full-screen backgrounds
inline constexpr Color kPanel = Color::FromBytes(20, 62, 120);        ///< panels and cards
inline constexpr Color kPanelLight = Color::FromBytes(33, 110, 160);  ///< inner cards, list rows
inline constexpr Color kTeal = Color::FromBytes(0, 168, 170);         ///< secondary buttons, headers
inline constexpr Color kPrimary = Color::FromBytes(255, 196, 40);     ///< main call to action
inline constexpr Color kPrimaryDeep = Color::FromBytes(255, 138, 20); ///< its shadow edge, highlights
inline constexpr Color kSuccess = Color::FromBytes(64, 200, 90);      ///< go, win, accelerator
inline constexpr Color kDanger = Color::FromBytes(232, 64, 60);       ///< fail, brake, close
inline constexpr Color kText = Color::White();
inline constexpr Color kTextDark = Color::FromBytes(40, 30, 10); ///< on yellow buttons
inline constexpr Color kTextMuted = Color::FromBytes(180, 205, 235);
inline constexpr Color kTextShadow{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr Color kShadow{0.0f, 0.02f, 0.1f, 0.45f};
inline constexpr Color kDim{0.0f, 0.0f, 0.05f, 0.6f}; ///< behind modal pop-ups
inline constexpr Color kCoin = Color::FromBytes(255, 205, 50);
inline constexpr Color kGem = Color::FromBytes(90, 200, 255);

// Shape.
inline constexpr float kCornerRadius = 28.0f; ///< panels
inline constexpr float kButtonRadius = 22.0f;
inline constexpr float kSmallRadius = 12.0f; ///< chips, bars
inline constexpr float kShadowOffset = 8.0f;
inline constexpr float kShadowSoftness = 22.0f;

// Type scale (font sizes, canvas units).
inline constexpr float kTitle = 96.0f;
inline constexpr float kHeading = 60.0f;
inline constexpr float kBody = 40.0f;
inline constexpr float kCaption = 28.0f;

// Spacing.
inline constexpr float kSpaceXS = 8.0f;
inline constexpr float kSpaceS = 16.0f;
inline constexpr float kSpaceM = 32.0f;
inline constexpr float kSpaceL = 56.0f;
inline constexpr Vec2 kButtonSize{420.0f, 120.0f};
inline constexpr Vec2 kIconButtonSize{140.0f, 140.0f};
} // namespace style

enum class TextRole : uint8_t
{
    Title,
    Heading,
    Body,
    Caption
};

enum class ButtonKind : uint8_t
{
    Primary,   ///< yellow, dark text
    Secondary, ///< teal, white text
    Success,   ///< green
    Danger,    ///< red
    Icon       ///< round translucent disc with an icon
};

/// A rounded panel with a soft shadow; centred in its parent at size.
Image& MakePanel(GameObject& parent, std::string name, Vec2 size, Color color = style::kPanel);
/// A full-screen tint that also blocks touches to what lies behind (modal pop-ups).
Image& MakeDim(GameObject& parent, std::string name = "Dim");
/// A label in the type scale's size for role, white with a soft shadow.
Text& MakeLabel(GameObject& parent, std::string name, std::string_view text, TextRole role = TextRole::Body,
                Vec2 size = {600.0f, 80.0f});
/// An icon image (white sprites are tinted by color).
Image& MakeIcon(GameObject& parent, std::string name, Sprite sprite, Vec2 size, Color color = Color::White());

struct StyledButton
{
    Button& button;
    Image& background;
    Text* label; ///< null when made without a label
    Image* icon; ///< null when made without an icon
};
/// A button of a kind; label or icon (or both: icon left of the label).
StyledButton MakeButton(GameObject& parent, std::string name, std::string_view label,
                        ButtonKind kind = ButtonKind::Primary, Vec2 size = style::kButtonSize,
                        Sprite icon = Sprite::None);

struct StyledSlider
{
    Slider& slider;
    Image& track;
    Image& fill;
    Image& handle;
};
StyledSlider MakeSlider(GameObject& parent, std::string name, Vec2 size, float minValue, float maxValue,
                        float value);

struct StyledToggle
{
    Toggle& toggle;
    Image& box;
    Image& check;
    Text* label;
};
StyledToggle MakeToggle(GameObject& parent, std::string name, std::string_view label, bool isOn);

struct StyledProgressBar
{
    Image& back;
    Image& fill; ///< Filled, horizontal: set its fill amount
};
StyledProgressBar MakeProgressBar(GameObject& parent, std::string name, Vec2 size,
                                  Color fillColor = style::kSuccess);

struct StyledScrollView
{
    ScrollRect& scroll;
    RectTransform& viewport;
    RectTransform& content; ///< add rows here; size it to hold them
    Scrollbar* scrollbar;   ///< vertical or horizontal, as asked
};
StyledScrollView MakeScrollView(GameObject& parent, std::string name, Vec2 size, Vec2 contentSize,
                                bool vertical = true, bool withScrollbar = true);

} // namespace kerbside::look
