#pragma once
// The ad, remote configuration and analytics values of the game's settings: ad unit and app
// identifiers, the remote configuration address, the analytics endpoint, and how our two local ad
// networks behave. Scene builders hand them to the ad objects; nothing here reads a file.
#include "ads/AdNetworks.h"

#include <string>

namespace kerbside
{

struct AdSettings
{
    // First network: app and ad units (the first-run values of the remote parameters).
    std::string appId = "zenit-app-kerbside";
    std::string bannerId = "zenit-banner-main";
    std::string rectId = "zenit-rect-main";
    std::string rect1Id = "zenit-rect-level";
    std::string interstitialId = "zenit-interstitial-main";
    std::string splashInterstitialId = "zenit-interstitial-splash";
    std::string rewardedId = "zenit-rewarded-main";
    // The gameplay scene makes its banner and rectangle 1 afresh with these two.
    std::string levelBannerId = "zenit-banner-level";
    std::string levelRect1Id = "zenit-rect-level";
    // Second network's game setting.
    std::string quillGameId = "quill-game-kerbside";
    /// Test mode: fixed test identifiers and every placement on, whatever the store holds.
    bool testAds = false;

    /// http(s) address of the remote configuration document; empty: the game keeps its stored values.
    std::string remoteConfigAddress;
    /// http(s) address analytics batches are posted to; empty: events stay in the local file.
    std::string analyticsEndpoint;
    /// Extra log lines of the remote configuration object.
    bool remoteConfigDebugLog = true;

    LocalNetworkSettings zenit;
    LocalNetworkSettings quill;
};

/// The first network's published test identifiers, used in test mode.
namespace zenit_test_ids
{
inline constexpr const char* kApp = "zenit-test-app";
inline constexpr const char* kBanner = "zenit-test-banner";
inline constexpr const char* kRect = "zenit-test-rect";
inline constexpr const char* kInterstitial = "zenit-test-interstitial";
inline constexpr const char* kRewarded = "zenit-test-rewarded";
} // namespace zenit_test_ids

} // namespace kerbside
