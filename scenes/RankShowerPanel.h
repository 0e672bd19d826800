#pragma once
// The rank beside the level-passed panel: this rank's badge, the bar to the next and the next badge,
// with the pop-up that announces a new rank, driven by RankShower.
namespace engine
{
class GameObject;
}

namespace kerbside
{
class RankShower;
/// Builds the rank card at the left of the passed panel's card and the RankShower that fills it.
RankShower& BuildRankShower(engine::GameObject& passCard);
} // namespace kerbside
