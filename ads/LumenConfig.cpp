/*
 * Drives the remote configuration from start to activation. Start asks LumenServices for its
 * dependency check, and the answer sets the defaults, starts a fetch and applies the analytics
 * settings. The fetch ends in the shared mailbox, which Update empties on the main thread and
 * passes to FetchComplete. That activates a good document and then raises Status on the ad
 * settings object, if the scene has one.
 */
#include "ads/LumenConfig.h"

#include "ads/AnalyticsClient.h"
#include "ads/adInitialize.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "progress/Keys.h"

#include <map>

namespace kerbside
{

namespace
{
void Say(std::string_view line)
{
    engine::Log::Info(remote_log::kTag, line);
}

bool IsPlacementFlag(keys::StringKey key)
{
    for (keys::StringKey flag : keys::PlacementFlags)
    {
        if (flag.name == key.name)
            return true;
    }
    return false;
}
} // namespace

void LumenConfig::Awake()
{
    if (!_instance)
    {
        // The first object to wake is kept across scene changes, and a later one destroys itself,
        // so the run has one fetch flow and one mailbox being read.
        _instance = this;
        DontDestroyOnLoad(gameObject());
    }
    else if (_instance != this)
    {
        Destroy(gameObject());
    }
}

void LumenConfig::OnDestroy()
{
    // A duplicate is destroyed too, and must not clear the pointer to the object that stays.
    if (_instance == this)
        _instance = nullptr;
}

void LumenConfig::Start()
{
    if (_instance != this)
        return;
    if (!LumenServices::Instance)
    {
        if (isDebugLog)
            Say(std::string(remote_log::kException) + " no remote configuration service");
        return;
    }
    LumenServices::Instance->CheckAndFixDependenciesAsync(
        [](DependencyStatus status)
        {
            // The answer comes in a later frame, so the object is looked up then. A captured this
            // could point to an object destroyed in between.
            if (LumenConfig* config = _instance)
                config->DependenciesAnswered(status);
        });
}

void LumenConfig::DependenciesAnswered(DependencyStatus status)
{
    dependencyStatus = status;
    if (status != DependencyStatus::Available)
    {
        if (isDebugLog)
            engine::Log::Error(remote_log::kTag,
                               std::string(remote_log::kDependencies) + DependencyStatusName(status));
        return;
    }
    LumenServices& services = *LumenServices::Instance;
    std::map<std::string, std::string> defaults;
    for (keys::StringKey parameter : keys::RemoteParameters)
    {
        // The ad unit defaults are the scene's own settings; without that object they are unknown,
        // and an unknown value is left out rather than given as an empty string.
        if (adInitialize* ads = adInitialize::Instance)
            defaults[std::string(parameter.name)] = ads->DefaultFor(parameter.name);
        else if (IsPlacementFlag(parameter))
            defaults[std::string(parameter.name)] = "true";
    }
    services.RemoteConfig().SetDefaults(std::move(defaults));
    Say(remote_log::kReady);
    FetchDataAsync();
    if (isDebugLog)
        Say(remote_log::kEnabling);
    ApplyAnalyticsSettings(services.Analytics());
}

void LumenConfig::FetchDataAsync()
{
    if (!LumenServices::Instance)
        return;
    Say(remote_log::kFetching);
    // The lambda holds its own reference to the mailbox, so a fetch that ends after this object is
    // gone still has somewhere to write.
    std::shared_ptr<Mailbox> mailbox = m_mailbox;
    // An expiration of 0 means an earlier success is not reused: the server is asked unless a
    // fetch is running or a throttle still holds.
    LumenServices::Instance->RemoteConfig().FetchAsync(std::chrono::seconds(0),
                                                       [mailbox](FetchOutcome outcome)
                                                       {
                                                           std::lock_guard lock(mailbox->mutex);
                                                           mailbox->outcome = outcome;
                                                       });
}

void LumenConfig::Update()
{
    std::optional<FetchOutcome> outcome;
    {
        std::lock_guard lock(m_mailbox->mutex);
        // The swap takes the outcome and leaves the mailbox empty, so one end is handled once. The
        // lock is released before FetchComplete, which keeps a finishing worker from waiting on
        // logging and activation.
        outcome.swap(m_mailbox->outcome);
    }
    if (outcome)
        FetchComplete(*outcome);
}

void LumenConfig::FetchComplete(FetchOutcome outcome)
{
    if (!LumenServices::Instance)
        return;
    RemoteConfigClient& remote = LumenServices::Instance->RemoteConfig();
    if (outcome == FetchOutcome::Canceled)
        Say(remote_log::kCanceled);
    else if (outcome == FetchOutcome::Faulted)
        Say(remote_log::kError);
    else
        Say(remote_log::kCompleted);
    const FetchInfo info = remote.Info();
    // The outcome alone does not say what came of the fetch. Asking while another fetch runs
    // reports Completed, yet the status is Pending and there is nothing to activate.
    switch (info.lastFetchStatus)
    {
    case FetchStatus::Pending:
        Say(remote_log::kPending);
        return;
    case FetchStatus::Failure:
        if (info.lastFailureReason == FetchFailureReason::Throttled)
            Say(std::string(remote_log::kThrottled) + RemoteConfigClient::FormatTime(info.throttledEndTime));
        else if (info.lastFailureReason == FetchFailureReason::Error)
            Say(std::string(remote_log::kFailedUnknown) + info.lastError);
        return;
    case FetchStatus::Success:
        // Activation comes before Status is set, so the ad settings object finds the new values
        // when it copies them.
        remote.ActivateFetched();
        // The scene may have changed while the request ran; its successor copies at its own start.
        if (adInitialize* ads = adInitialize::Instance)
            ads->Status = true;
        else
            Say("Fetched values activated; no ad settings object to copy them yet");
        return;
    }
}

} // namespace kerbside
