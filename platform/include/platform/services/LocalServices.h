#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"
#include "platform/services/CompletionQueue.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServiceFailures.h"
#include "platform/services/ServicesCore.h"

namespace platform {

class Engine;

// The services that work on this machine alone: saved games in an SQLite file under the data
// path (with a second copy of each newest one beside it), a local player profile, the game's own
// house ads, and analytics events written as JSON lines. They stand in for an online game-services
// platform, an ad network and an analytics service, with the same calls and the same kind of
// answers (asynchronous, on the game thread, able to fail).
struct LocalServicesSettings {
    std::filesystem::path dataPath;  // saves.sqlite and analytics.jsonl go here
    // Seconds of real time between a request and its completion (0: the next frame).
    double latencySeconds = 0.0;
    ServiceFailures failures;
    // Ads: the share of requests that get an ad (0 to 1), how many requests fail first whatever
    // the fill rate, and the seed of the fill draws.
    double adFillRate = 1.0;
    int adLoadFailuresFirst = 0;
    std::uint64_t adSeed = 1;
    // Seconds (real time) before a shown interstitial's close button works.
    double closeCountdownSeconds = 3.0;
    // Saved games are only read (an export beside a running game, a read-only data path):
    // nothing in the data path is written, and commits and deletes fail.
    bool readOnly = false;
    // While another program holds saves.sqlite's write lock, a request that needs it is tried
    // again every storeBusyRetrySeconds (real time) and fails once it has waited
    // storeBusyGiveUpSeconds.
    double storeBusyRetrySeconds = 0.1;
    double storeBusyGiveUpSeconds = 5.0;
};

// Owns the local backends and their completion queue. attach() hands each service to the engine
// (engine.service<GameServices>() and so on), times completions by the engine's real clock and
// delivers them at the engine's frame begin (docs/frame-loop.md), after passing each new touch
// of the frame to the ads (Advertising::press). Banners and interstitials
// held by components call back into the service when destroyed, so the services are made before
// the engine's scenes and destroyed after the engine (the host's order); a test that destroys
// them first must not run the engine's frames afterwards. Without an engine, setClock() and
// deliver() do the same by hand.
class LocalServices final : public Lifetime {
public:
    explicit LocalServices(LocalServicesSettings settings);
    ~LocalServices() override;
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    void attach(Engine& engine);
    void detach();
    // Delivers the completions due at `now` (seconds of the clock they were timed by).
    int deliver(double now);
    void setClock(std::function<double()> now);
    // Where warnings about damage found in the saved games go; attach() sends them to the
    // engine's log.
    void setWarnings(std::function<void(const std::string&)> warn);

    ServicesCore& core();
    GameServices& games();
    Advertising& ads();
    Analytics& analytics();

    // The display name of the local profile (kept in the store; the services core must have
    // initialised). False with the message.
    bool setPlayerName(const std::string& name, std::string& error);
    // Changes the failures from now on. A request takes effect when it is delivered, so one
    // still waiting meets the failures of that moment.
    void setFailures(const ServiceFailures& failures);
    const ServiceFailures& failures() const;
    CompletionQueue& queue();

    struct State;

private:
    std::unique_ptr<State> state_;
    Engine* engine_ = nullptr;
};

}  // namespace platform
