#pragma once
// The remote configuration object: for the whole run it gives the remote service its defaults, asks
// for a fetch, and when the fetch ends activates the fetched values and tells the scene's ad
// settings object to copy them into the store on its next frame. The fetch runs on a worker thread;
// its end is handed to this object's Update, on the main thread, so nothing of the game is touched
// from another thread and a frame never waits for the network.
#include "ads/LumenServices.h"
#include "ads/RemoteConfigClient.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <mutex>
#include <optional>

namespace kerbside
{

class LumenConfig : public engine::Behaviour
{
public:
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool isDebugLog = true;
    static inline LumenConfig* _instance = nullptr;
    static LumenConfig* instance() { return _instance; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Starts a fetch.
    void FetchLumen() { FetchDataAsync(); }
    void FetchDataAsync();
    /// What the ended fetch means; runs on the main thread.
    void FetchComplete(FetchOutcome outcome);

private:
    void DependenciesAnswered(DependencyStatus status);

    /// Where the worker thread leaves a fetch's end for the main thread.
    struct Mailbox
    {
        std::mutex mutex;
        std::optional<FetchOutcome> outcome;
    };
    std::shared_ptr<Mailbox> m_mailbox = std::make_shared<Mailbox>();
};

} // namespace kerbside
