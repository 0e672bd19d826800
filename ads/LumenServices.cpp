/*
 * Owns the analytics and remote configuration clients and answers the dependency check. Each
 * client is built on its first use from the address fields and the platform's data directory, then
 * kept, so a later change to those fields does not reach it. Dependency answers wait in a queue
 * that Update empties from the next frame on.
 */
#include "ads/LumenServices.h"

#include "ads/AnalyticsClient.h"
#include "ads/RemoteConfigClient.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace kerbside
{

const char* DependencyStatusName(DependencyStatus status)
{
    switch (status)
    {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator lacks a case.
    return "UnavailableOther";
}

void ApplyAnalyticsSettings(AnalyticsClient& analytics)
{
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.SetUserProperty("sign_up_method", kSignUpMethod);
    analytics.SetUserId(kAnalyticsUserId);
    analytics.SetMinimumSessionDuration(std::chrono::seconds(10));
    analytics.SetSessionTimeoutDuration(std::chrono::minutes(30));
}

// Constructor and destructor are defined here because the unique_ptr members need the complete
// client types, which the header only declares.
LumenServices::LumenServices() = default;
LumenServices::~LumenServices() = default;

void LumenServices::Awake()
{
    // The first object to wake stays the instance; a later one leaves the pointer alone.
    if (!Instance)
        Instance = this;
}

void LumenServices::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

AnalyticsClient& LumenServices::Analytics()
{
    if (!m_analytics)
    {
        AnalyticsOptions options;
        const std::filesystem::path data = GetPlatform().DataDirectory();
        if (!data.empty())
            options.directory = data / "analytics";
        options.endpoint = analyticsEndpoint;
        m_analytics = std::make_unique<AnalyticsClient>(std::move(options));
    }
    return *m_analytics;
}

RemoteConfigClient& LumenServices::RemoteConfig()
{
    if (!m_remote)
    {
        RemoteConfigOptions options;
        options.address = remoteConfigAddress;
        const std::filesystem::path data = GetPlatform().DataDirectory();
        if (!data.empty())
        {
            std::error_code ec;
            // The error code overload does not throw. If the directory cannot be made, the client
            // finds no cache file and works from defaults and fetched values.
            std::filesystem::create_directories(data, ec);
            // This must be set before the client is built, because its constructor reads the
            // cache.
            options.cacheFile = data / "remote-config.json";
        }
        m_remote = std::make_unique<RemoteConfigClient>(std::move(options));
    }
    return *m_remote;
}

void LumenServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer)
{
    // Our services need nothing installed: they are always available, one frame later.
    m_pending.push_back(
        {GetTime().frameCount, [answer = std::move(answer)] { answer(DependencyStatus::Available); }});
}

void LumenServices::Update()
{
    // An answer asked for in this frame waits for the next one, as the outside service's would.
    const int frame = GetTime().frameCount;
    // Due answers are moved out before they run, since an answer may ask for another check and so
    // add to m_pending while it is being walked.
    std::vector<std::function<void()>> due;
    std::erase_if(m_pending,
                  [&](Pending& p)
                  {
                      // An answer asked for in frame 120 is kept by an Update in frame 120 and
                      // runs in frame 121.
                      if (p.askedInFrame >= frame)
                          return false;
                      due.push_back(std::move(p.answer));
                      return true;
                  });
    for (auto& f : due)
        f();
}

} // namespace kerbside
