#pragma once
// The outside services the ad objects use, kept for the whole run beside the ad manager: the
// analytics client and the remote configuration client, made on first use from the settings and
// the data directory. Also the services' dependency check, whose answer arrives on the main thread
// in a later frame, as an outside library's would.
#include "engine/core/Behaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kerbside
{

class AnalyticsClient;
class RemoteConfigClient;

/// Readiness of the services, as their dependency check reports it.
enum class DependencyStatus
{
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

/// The analytics settings the game applies (the ad manager at creation and on readiness, and the
/// remote configuration object once more).
void ApplyAnalyticsSettings(AnalyticsClient& analytics);
inline constexpr const char* kSignUpMethod = "Kerbside";
inline constexpr const char* kAnalyticsUserId = "User";

class LumenServices : public engine::Behaviour
{
public:
    LumenServices();
    ~LumenServices() override;
    static inline LumenServices* Instance = nullptr;

    /// From the game's settings, set by the builder before the first frame; empty: not used.
    std::string remoteConfigAddress;
    std::string analyticsEndpoint;

    AnalyticsClient& Analytics();
    RemoteConfigClient& RemoteConfig();
    /// Checks the services; the answer runs on the main thread in the next frame.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<AnalyticsClient> m_analytics;
    std::unique_ptr<RemoteConfigClient> m_remote;
    struct Pending
    {
        int askedInFrame;
        std::function<void()> answer;
    };
    std::vector<Pending> m_pending;
};

} // namespace kerbside
