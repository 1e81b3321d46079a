/*
 * Owns the local backends through one State and connects them to an engine. attach() hands the
 * engine pointers to the four services, borrows its clock and log, and hooks the beginning of a
 * frame, where touches are offered to the ads first and due completions are delivered last. The
 * backends are built on one LocalContext, so failures set here apply to requests that are already
 * waiting. Without an engine, setClock() and deliver() drive the same queue by hand.
 */
#include "platform/services/LocalServices.h"

#include "platform/app/Engine.h"
#include "services/local/LocalAdvertising.h"
#include "services/local/LocalAnalytics.h"
#include "services/local/LocalContext.h"
#include "services/local/LocalGameServices.h"
#include "services/local/LocalServicesCore.h"

namespace platform {

// Members are built in the order they are declared and destroyed in reverse. context has to stay
// first: the backends are constructed from it, and the advertising one reads its seed from the
// settings at that moment.
struct LocalServices::State {
    explicit State(LocalServicesSettings settings)
        : context(std::move(settings)),
          core(context),
          games(context),
          ads(context),
          analytics(context) {}
    LocalContext context;
    LocalServicesCore core;
    LocalGameServices games;
    LocalAdvertising ads;
    LocalAnalytics analytics;
};

LocalServices::LocalServices(LocalServicesSettings settings)
    : state_(std::make_unique<State>(std::move(settings))) {}

LocalServices::~LocalServices() {
    // Completions still waiting refer to the backends; they go first.
    state_->context.queue.clear();
}

void LocalServices::attach(Engine& engine) {
    engine_ = &engine;
    setClock([&engine] { return engine.time().realTime(); });
    setWarnings([&engine](const std::string& text) { engine.log().warning(text); });
    engine.attachService<ServicesCore>(&state_->core);
    engine.attachService<GameServices>(&state_->games);
    engine.attachService<Advertising>(&state_->ads);
    engine.attachService<Analytics>(&state_->analytics);
    engine.onFrameBegin(this, [this, &engine] {
        // detach() clears engine_ but leaves this hook in place, so this test makes it do nothing
        // after a detach or once another engine is attached.
        if (engine_ != &engine) return;
        Input& input = engine.input();
        std::vector<int> pressed;
        for (const Touch& touch : input.screenTouches())
            if (touch.phase == TouchPhase::Began &&
                state_->ads.press(touch.position.x, touch.position.y))
                pressed.push_back(touch.fingerId);
        // The accepted fingers are collected and taken after the loop, so that the touches are not
        // changed while they are being walked.
        if (!pressed.empty()) input.takeFingers(pressed);
        // This also takes fingers that went down before the ad appeared. A press that has just
        // closed the inspector may leave the screen uncovered here, but its own finger was taken
        // above.
        if (state_->ads.coversScreen()) input.takeAllFingers();
        deliver(engine.time().realTime());
    });
}

void LocalServices::detach() {
    if (!engine_) return;
    engine_->attachService<ServicesCore>(nullptr);
    engine_->attachService<GameServices>(nullptr);
    engine_->attachService<Advertising>(nullptr);
    engine_->attachService<Analytics>(nullptr);
    setWarnings(nullptr);
    engine_ = nullptr;
}

int LocalServices::deliver(double now) {
    return state_->context.queue.deliver(now);
}

void LocalServices::setClock(std::function<double()> now) {
    state_->context.now = std::move(now);
}

void LocalServices::setWarnings(std::function<void(const std::string&)> warn) {
    state_->context.warn = std::move(warn);
}

ServicesCore& LocalServices::core() {
    return state_->core;
}
GameServices& LocalServices::games() {
    return state_->games;
}
Advertising& LocalServices::ads() {
    return state_->ads;
}
Analytics& LocalServices::analytics() {
    return state_->analytics;
}

void LocalServices::setFailures(const ServiceFailures& failures) {
    state_->context.settings.failures = failures;
}
const ServiceFailures& LocalServices::failures() const {
    return state_->context.settings.failures;
}
CompletionQueue& LocalServices::queue() {
    return state_->context.queue;
}

bool LocalServices::setPlayerName(const std::string& name, std::string& error) {
    return state_->games.setPlayerName(name, error);
}

}  // namespace platform
