/*
 * Builds the rank card as a column of widgets under the passed panel's card and wires them into
 * one RankShower. The component is added to the card before its widgets exist, so its pointers are
 * set one after another as each widget is made, and the caller gets it back with all of them
 * filled. This code sets only the starting look; it changes nothing later.
 */
#include "scenes/RankShowerPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "level/RankShower.h"
#include "look/Style.h"
#include "scenes/MenuKit.h"

namespace kerbside
{

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
namespace style = kerbside::look::style;
using namespace menukit;

RankShower& BuildRankShower(GameObject& passCard)
{
    // A card of its own at the panel's left, so it grows and shrinks with the panel.
    GameObject& side = Node(passCard, "Rank Card", {0.0f, 0.5f}, {-400.0f, 90.0f}, {360.0f, 480.0f});
    ui::Image& face = side.AddComponent<ui::Image>();
    face.color = style::kPanel;
    face.cornerRadius = style::kCornerRadius;
    face.shadow.enabled = true;
    face.shadow.color = style::kShadow;
    face.shadow.offset = {0.0f, -style::kShadowOffset};
    face.shadow.softness = style::kShadowSoftness;
    RankShower& rs = side.AddComponent<RankShower>();

    ui::Text& title = Label(side, "Rank Title", "RANK", look::TextRole::Heading, {0.5f, 1.0f}, {0.0f, -20.0f},
                            {320.0f, 70.0f});
    title.bold = true;
    title.color = style::kPrimary;
    rs.rankSprites = BadgeTemplates(side, 10);
    // The widgets hang from the card's top edge, so their negative y offsets give the order
    // downwards: title -20, badge -100, bar -300, caption -350, next badge -390.
    rs.currentRank =
        &Icon(side, "Current Rank", look::Sprite::Star, {0.5f, 1.0f}, {0.0f, -100.0f}, {170.0f, 170.0f});
    rs.currentRankNumber = &look::MakeLabel(rs.currentRank->gameObject(), "Number", "1",
                                            look::TextRole::Heading, {120.0f, 80.0f});
    rs.currentRankNumber->bold = true;
    rs.currentRankNumber->color = style::kTextDark;
    // Dark digits on the badge need no shadow; a clear colour hides the label's own.
    rs.currentRankNumber->shadowColor = Color::Clear();
    look::StyledProgressBar bar = look::MakeProgressBar(side, "Rank Bar", {280.0f, 34.0f}, style::kPrimary);
    Place(bar.back, {0.5f, 1.0f}, {0.0f, -300.0f});
    // RankShower gets the fill, not the back, since the fill is the part that shows progress.
    rs.rankfillbar = &bar.fill;
    Label(side, "Next Word", "NEXT", look::TextRole::Caption, {0.5f, 1.0f}, {0.0f, -350.0f}, {300.0f, 44.0f})
        .color = style::kTextMuted;
    rs.nextRank =
        &Icon(side, "Next Rank", look::Sprite::Star, {0.5f, 1.0f}, {0.0f, -390.0f}, {100.0f, 100.0f});
    rs.nextRankNumber =
        &look::MakeLabel(rs.nextRank->gameObject(), "Number", "2", look::TextRole::Caption, {80.0f, 50.0f});
    rs.nextRankNumber->bold = true;
    rs.nextRankNumber->color = style::kTextDark;
    rs.nextRankNumber->shadowColor = Color::Clear();

    // The announcement hangs under the card like a tag.
    ui::Image& popup = look::MakePanel(side, "RewardPopUpPanel", {340.0f, 170.0f}, style::kPrimaryDeep);
    Place(popup, {0.5f, 0.0f}, {0.0f, -185.0f});
    // The pop-up is not switched off here, so whoever shows and hides it must also settle its
    // first state.
    rs.RewardPopUpPanel = &popup.gameObject();
    ui::Text& saying = look::MakeLabel(popup.gameObject(), "Saying", "NEW RANK REACHED!",
                                       look::TextRole::Body, {320.0f, 160.0f});
    saying.bold = true;
    // The text size is fitted between 16 and kBody, so a longer message shrinks to stay in its
    // box, which is 20 narrower and 10 shorter than the panel.
    saying.bestFit = true;
    saying.minSize = 16.0f;
    saying.maxSize = style::kBody;
    rs.RewardPopupsaying = &saying;
    return rs;
}

} // namespace kerbside
