#pragma once
// The ad settings' start-up in a scene: on a first run it writes the placement flags and ad unit
// settings, in test mode it puts fixed test values in place, and on its first frame (and the frame
// after every successful remote fetch) it copies the remote configuration's values into the progress
// store and restarts the ad networks with them. It belongs to its scene and does not survive it.
#include "engine/core/Behaviour.h"

#include <string>
#include <string_view>

namespace kerbside
{

/// The first network's published test identifiers, used in test mode.
namespace zenit_test_ids
{
inline constexpr const char* kApp = "zenit-test-app";
inline constexpr const char* kBanner = "zenit-test-banner";
inline constexpr const char* kRect = "zenit-test-rect";
inline constexpr const char* kInterstitial = "zenit-test-interstitial";
inline constexpr const char* kRewarded = "zenit-test-rewarded";
} // namespace zenit_test_ids

namespace remote_log
{
inline constexpr std::string_view kTag = "RemoteConfig";
inline constexpr std::string_view kAppId = "APP ID is";
inline constexpr std::string_view kReady = "Remote config ready!";
inline constexpr std::string_view kFetching = "Fetching data...";
inline constexpr std::string_view kCanceled = "Fetch canceled.";
inline constexpr std::string_view kError = "Fetch encountered an error.";
inline constexpr std::string_view kCompleted = "Fetch completed successfully!";
inline constexpr std::string_view kPending = "Latest Fetch call still pending.";
inline constexpr std::string_view kThrottled = "Fetch throttled until ";
inline constexpr std::string_view kFailedUnknown = "Fetch failed for unknown reason ";
inline constexpr std::string_view kEnabling = "Enabling data collection.";
inline constexpr std::string_view kDependencies = "Could not resolve all Lumen dependencies: ";
inline constexpr std::string_view kException = "Exception Generated";
} // namespace remote_log

class adInitialize : public engine::Behaviour
{
public:
    // Scene data: the first run's ad unit settings.
    std::string AppID;
    std::string BannerId;
    std::string ZenitRect;
    std::string ZenitRect1;
    std::string InterstitialId;
    std::string SplashInterstitial;
    std::string quillid;
    std::string zenitRewardedVideo;
    bool Test_ads = false;
    /// The store must be refreshed from the remote values on the next frame.
    bool Status = false;
    /// The last created ad settings object, while it exists.
    static inline adInitialize* Instance = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Starts the networks with the stored settings.
    void InitializeIDs();
    /// Copies the remote values into the store, then restarts the networks.
    void UpdateKestrel();
    /// The value this object gives the remote service as the default of a parameter.
    std::string DefaultFor(std::string_view parameter) const;

private:
    void StartTestMode();
    void WriteFirstRunDefaults();
};

} // namespace kerbside
