// The local mediation network: its state on the main thread, its delivery thread, its views.
#include "services/MediationService.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SafeFile.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "services/MediationViews.h"

namespace services {

namespace fs = std::filesystem;

// Plays the part of an ad network inside the program: loads take a drawn time and end in a drawn
// result, and ads are prefabs placed under one scene object. The calls of MediationSdk change
// NetworkState, which the network object's Tick then moves forward in game time. Results leave as
// events posted through Deliver to a Dispatcher, and LateUpdate waits until their handlers have
// run. InitializeSdk comes before loading, since a load begun before the start has finished ends
// as not initialized. A fullscreen ad has to be loaded again after it was shown.
void MediationAdEvents::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdDisplayedEvent.Clear();
    OnAdDisplayFailedEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdHiddenEvent.Clear();
    OnAdRevenuePaidEvent.Clear();
    OnAdReceivedRewardEvent.Clear();
    OnAdExpandedEvent.Clear();
    OnAdCollapsedEvent.Clear();
}

// --- Settings ---

namespace {

constexpr const char* kSettingsResource = "Text/mediation_network.json";
constexpr const char* kSettingsFile = "mediation_network.json";
constexpr const char* kStateFile = "mediation_state.json";
constexpr const char* kLogTag = "[MediationNetwork] ";

// Leaves out untouched when the key is missing or not a number. The clamp comes before the cast
// because converting a double outside the target type's range is undefined. With bounds 0 and 1 a
// value of 1.7 becomes 1; an int target drops the fraction, so 2.9 becomes 2.
template <class T>
void ReadNumber(const nlohmann::json& doc, const char* key, T& out, T lo, T hi) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_number()) return;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return;
    out = static_cast<T>(std::clamp<double>(v, static_cast<double>(lo), static_cast<double>(hi)));
}

void ReadString(const nlohmann::json& doc, const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it != doc.end() && it->is_string()) out = it->get<std::string>();
}

}  // namespace

// Works on a copy of base and stores it back at the end, so text that is not a JSON object changes
// nothing. Keys that are absent or of the wrong type keep the value from base, which lets Load lay
// one file over another.
bool MediationSettings::Parse(const std::string& jsonText, MediationSettings& base,
                              std::string* error) {
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    MediationSettings s = base;
    ReadNumber(doc, "initDelay", s.initDelay, 0.0, 60.0);
    ReadNumber(doc, "loadDelayMin", s.loadDelayMin, 0.0, 600.0);
    ReadNumber(doc, "loadDelayMax", s.loadDelayMax, 0.0, 600.0);
    if (s.loadDelayMax < s.loadDelayMin) s.loadDelayMax = s.loadDelayMin;
    ReadNumber(doc, "fillRate", s.fillRate, 0.0, 1.0);
    ReadNumber(doc, "networkErrorRate", s.networkErrorRate, 0.0, 1.0);
    ReadNumber(doc, "interstitialCloseDelay", s.interstitialCloseDelay, 0.0, 600.0);
    ReadNumber(doc, "rewardedDuration", s.rewardedDuration, 0.0, 600.0);
    ReadNumber(doc, "bannerRefresh", s.bannerRefresh, 0.0, 3600.0);
    ReadNumber(doc, "bannerHeight", s.bannerHeight, 0.0f, 400.0f);
    ReadNumber(doc, "rewardAmount", s.rewardAmount, 0, 1000000);
    ReadNumber(doc, "revenuePerImpression", s.revenuePerImpression, 0.0, 1000.0);
    ReadNumber(doc, "seed", s.seed, 0u, 0xFFFFFFFFu);
    if (auto it = doc.find("consentApplies"); it != doc.end() && it->is_boolean())
        s.consentApplies = it->get<bool>();
    ReadString(doc, "countryCode", s.countryCode);
    ReadString(doc, "rewardLabel", s.rewardLabel);
    // A list given here replaces the former one. An empty list is meaningful: LoadOutcome then
    // accepts any key that is not empty.
    if (auto it = doc.find("sdkKeys"); it != doc.end() && it->is_array()) {
        s.sdkKeys.clear();
        for (const auto& k : *it)
            if (k.is_string()) s.sdkKeys.push_back(k.get<std::string>());
    }
    // Entries that are not objects or have no id are skipped, and a list with no usable entry
    // keeps the creatives of base.
    if (auto it = doc.find("creatives"); it != doc.end() && it->is_array()) {
        std::vector<MediationCreative> creatives;
        for (const auto& c : *it) {
            if (!c.is_object()) continue;
            MediationCreative cr;
            ReadString(c, "id", cr.id);
            ReadString(c, "headline", cr.headline);
            ReadString(c, "body", cr.body);
            ReadString(c, "picture", cr.picture);
            ReadString(c, "icon", cr.icon);
            ReadString(c, "action", cr.action);
            if (!cr.id.empty()) creatives.push_back(std::move(cr));
        }
        if (!creatives.empty()) s.creatives = std::move(creatives);
    }
    base = std::move(s);
    return true;
}

// The shipped resource is laid over the defaults and the file in the data folder over that, so the
// local file needs to name just the values it changes. Either may be absent without a warning.
MediationSettings MediationSettings::Load() {
    MediationSettings s;
    std::string error;
    if (auto text = engine::Resources::LoadText(kSettingsResource)) {
        if (!Parse(*text, s, &error))
            engine::LogWarning(std::string(kLogTag) + kSettingsResource + ": " + error);
    }
    const fs::path local = fs::path(engine::Platform::DataDir()) / kSettingsFile;
    if (const auto text = engine::ReadRegularFile(local.string(), 1u << 20)) {
        if (!Parse(*text, s, &error))
            engine::LogWarning(std::string(kLogTag) + local.string() + ": " + error +
                               "; the shipped settings stay");
    }
    return s;
}

// --- The network ---

namespace {

#if JL_SINGLE_THREAD
// Builds without threads (the browser's): the deliveries wait in order and run on the main thread
// when the frame's deliveries are awaited (the network's LateUpdate), the point by which the
// threaded form has delivered them too.
class Dispatcher {
public:
    void Post(std::function<void()> fn) { queue_.push_back(std::move(fn)); }

    void WaitIdle() {
        if (running_) return;  // a delivery that waits for deliveries: as on the delivery thread
        running_ = true;
        while (!queue_.empty()) {
            // Moved out and popped before the call, so a delivery may post more or clear the
            // queue. Deliveries posted by fn run in this same loop.
            std::function<void()> fn = std::move(queue_.front());
            queue_.pop_front();
            fn();
        }
        running_ = false;
    }

    void Stop() { queue_.clear(); }

private:
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
};
#else
// Runs the network's deliveries one at a time, in order, on its own thread.
class Dispatcher {
public:
    ~Dispatcher() { Stop(); }

    void Post(std::function<void()> fn) {
        {
            std::lock_guard lock(mutex_);
            // The thread starts with the first delivery and starts again after Stop, which is why
            // stop_ is reset.
            if (!thread_.joinable()) {
                stop_ = false;
                thread_ = std::thread([this] { Run(); });
            }
            queue_.push_back(std::move(fn));
        }
        wake_.notify_one();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        // With no thread nothing is queued. A handler that waits here must return at once: its own
        // delivery keeps busy_ set, so it would wait for itself.
        if (!thread_.joinable() || std::this_thread::get_id() == thread_.get_id()) return;
        // busy_ covers the delivery already taken off the queue but still running.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

    void Stop() {
        std::thread t;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            // Taken out under the lock and joined without it, since Run needs the mutex to see
            // stop_ and finish. An empty thread_ also lets a later Post start a new thread.
            t = std::move(thread_);
        }
        wake_.notify_all();
        if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
        std::lock_guard lock(mutex_);
        queue_.clear();
        busy_ = false;
        idle_.notify_all();
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                // Checked before the queue, so stopping discards what is left instead of working
                // through it.
                if (stop_) return;
                fn = std::move(queue_.front());
                queue_.pop_front();
                // Set under the same lock as the pop; otherwise WaitIdle could find the queue
                // empty and return while fn has yet to run.
                busy_ = true;
            }
            fn();
            {
                std::lock_guard lock(mutex_);
                busy_ = false;
                if (queue_.empty()) idle_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    std::thread thread_;
    bool stop_ = false;
    bool busy_ = false;
};
#endif

enum class Format { Interstitial, Rewarded, Banner };

const char* FormatName(Format f) {
    switch (f) {
        case Format::Interstitial:
            return "INTER";
        case Format::Rewarded:
            return "REWARDED";
        case Format::Banner:
            return "BANNER";
    }
    return "";
}

// One ad unit. A load takes it from Idle to Loading; a fill leads to Ready and a failure back to
// Idle. Showing a Ready unit makes it Idle again, while a created banner goes straight from
// Loading to Idle.
struct Unit {
    Format format = Format::Interstitial;
    enum class Stage { Idle, Loading, Ready } stage = Stage::Idle;
    // Game time at which Tick ends the load, with the result already held in failure.
    double readyAt = 0;
    MediationErrorInfo failure;  // code 0: the load fills
    MediationAdInfo info;
    int creative = 0;
};

// A banner is visible while both loaded and wanted hold, whichever came first. loaded stays true
// through later failures, so the last creative remains on screen.
struct BannerState {
    MediationBannerPosition position = MediationBannerPosition::BottomCenter;
    uint32_t background = 0;
    bool loaded = false;
    bool wanted = false;  // ShowBanner was called and not undone by HideBanner
    double nextLoadAt = 0;
    engine::Handle<MediationBannerView> view;
};

class MediationNetwork;

// Shared by the functions below and used without a lock, so it belongs to the main thread;
// deliveries therefore carry copies of what they need.
struct NetworkState {
    MediationSettings settings;
    bool settingsSet = false;
    std::string sdkKey;
    bool initStarted = false;
    bool initialized = false;
    double initAt = 0;
    bool muted = false;
    std::map<std::string, Unit> units;
    std::map<std::string, BannerState> banners;
    MediationFullscreen showing = MediationFullscreen::None;
    engine::Handle<engine::GameObject> fullscreenView;
    std::mt19937 rng{std::random_device{}()};
    int nextCreative = 0;
    int consent = -2;  // -2: not read from the data folder yet
    bool hasUserConsent = false;
    engine::Handle<MediationNetwork> network;
    // Tells a first start from one after the network object was lost, when the state of the old
    // scene must be cleared.
    bool hadNetwork = false;
};

NetworkState& State() {
    static NetworkState state;
    return state;
}

Dispatcher& Deliveries() {
    static Dispatcher dispatcher;
    return dispatcher;
}

MediationEvent<MediationSdkConfiguration>& SdkInitialized() {
    static MediationEvent<MediationSdkConfiguration> event;
    return event;
}
MediationAdEvents& InterstitialEvents() {
    static MediationAdEvents events;
    return events;
}
MediationAdEvents& RewardedEvents() {
    static MediationAdEvents events;
    return events;
}
MediationAdEvents& BannerEvents() {
    static MediationAdEvents events;
    return events;
}

MediationAdEvents& EventsOf(Format f) {
    switch (f) {
        case Format::Interstitial:
            return InterstitialEvents();
        case Format::Rewarded:
            return RewardedEvents();
        case Format::Banner:
            return BannerEvents();
    }
    return InterstitialEvents();
}

// fn runs on the delivery thread, or inside WaitIdle in builds without threads. Captures are
// copies, since units and views may change before it runs.
void Deliver(std::function<void()> fn) {
    Deliveries().Post(std::move(fn));
}

double Now() {
    return engine::Time::time();
}

double Uniform(double lo, double hi) {
    // An empty range gives lo without drawing, which also leaves the sequence of a seeded
    // generator where it was.
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<double>(lo, hi)(State().rng);
}

// The consent answer in the data folder: 1 agreed, 0 declined, -1 not asked.
int StoredConsent() {
    // Reads the file once and caches the answer, with -1 set first so that a missing or damaged
    // file also counts as read.
    NetworkState& s = State();
    if (s.consent != -2) return s.consent;
    s.consent = -1;
    const fs::path file = fs::path(engine::Platform::DataDir()) / kStateFile;
    engine::FileError readError = engine::FileError::None;
    const auto text = engine::ReadRegularFile(file.string(), 4096, &readError);
    if (!text && readError == engine::FileError::Missing) return s.consent;
    // A file that could not be read is parsed as empty text, which fails and so reaches the
    // warning. An integer other than 0 or 1 leaves -1 without one.
    nlohmann::json doc = nlohmann::json::parse(text.value_or(std::string()), nullptr, false);
    if (doc.is_object() && doc.contains("consent") && doc["consent"].is_number_integer()) {
        const int v = doc["consent"].get<int>();
        if (v == 0 || v == 1) s.consent = v;
    } else {
        engine::LogWarning(std::string(kLogTag) + file.string() +
                           " is damaged; consent will be asked again");
    }
    return s.consent;
}

void StoreConsent(int value) {
    // Set before the write, so the answer holds for this run even when it cannot be stored.
    State().consent = value;
    const fs::path dir = engine::Platform::DataDir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path file = dir / kStateFile;
    if (!engine::WriteFileAtomically(file.string(), nlohmann::json{{"consent", value}}.dump()))
        engine::LogWarning(std::string(kLogTag) + "could not write " + file.string());
}

MediationCreative NextCreative(int& index) {
    NetworkState& s = State();
    if (s.settings.creatives.empty()) {
        index = 0;
        return MediationCreative{"house", "Jadeloom", "Clear the board, one pair at a time.",
                                 "",      "",         "Play"};
    }
    // Goes round the list, shared by the three formats: with three creatives the indexes run 0, 1,
    // 2, 0.
    index = s.nextCreative++ % static_cast<int>(s.settings.creatives.size());
    return s.settings.creatives[index];
}

// The index may be -1 for no creative, or past the end after SetSettings brought a shorter list;
// both give null. The pointer lasts until the settings are replaced.
const MediationCreative* CreativeAt(int index) {
    const auto& list = State().settings.creatives;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[index];
}

void EnsureSettings() {
    NetworkState& s = State();
    if (s.settingsSet) return;
    s.settings = MediationSettings::Load();
    s.settingsSet = true;
    if (s.settings.seed != 0) s.rng.seed(s.settings.seed);
}

// The network's object in the scene: its clock, its canvas and its hold on the back key.
class MediationNetwork : public engine::Behaviour {
public:
    const char* TypeName() const override { return "MediationNetwork"; }

    void Awake() override {
        if (engine::Scene* scene = gameObject()->scene()) {
            scene_ = scene;
            inputSystem_ = scene->AddSystem(engine::SystemPhase::Input, [this] { TakeBackKey(); });
        }
    }
    void OnDestroy() override {
        // The registered function captures this object, so it must leave the scene with it.
        if (scene_ != nullptr && inputSystem_ != 0) scene_->RemoveSystem(inputSystem_);
        // Nothing may be delivered for a scene that is gone.
        Deliveries().Stop();
    }
    void Update() override { Tick(); }
    // What the network produced during a frame has reached its handlers before the next frame
    // begins, so the game sees its answers at the same point of game time however fast frames
    // run (a headless run may run hundreds of frames in a real millisecond).
    void LateUpdate() override { Deliveries().WaitIdle(); }

private:
    void TakeBackKey();
    void Tick();

    engine::Scene* scene_ = nullptr;
    int inputSystem_ = 0;
};

// Finds the network object or makes one; null when there is no current scene. Making one after the
// old was lost clears the units, the banners and the SDK's start, so references into those maps do
// not outlive such a call. The key, the settings, the consent and the event handlers are kept.
MediationNetwork* Network() {
    NetworkState& s = State();
    if (MediationNetwork* n = s.network.Get()) return n;
    if (engine::Scene::Current() == nullptr) return nullptr;
    if (s.hadNetwork) {
        // The scene it lived in is gone, and with it every ad on screen and the SDK's start:
        // a new scene starts the SDK again.
        s.initStarted = s.initialized = false;
        s.units.clear();
        s.banners.clear();
        s.showing = MediationFullscreen::None;
        s.fullscreenView.Reset();
    }
    s.hadNetwork = true;
    RegisterMediationComponents();
    engine::GameObject* go = engine::GameObject::Create("MediationNetwork");
    go->AddComponent<engine::ui::Canvas>();
    go->DontDestroyOnLoad();
    s.network = go->AddComponent<MediationNetwork>();
    return s.network.Get();
}

// Puts the network's canvas over everything made before it.
void BringToFront() {
    if (MediationNetwork* n = Network()) n->gameObject()->SetAsLastSibling();
}

// Fixes revenue and consent as they are now; the copy kept in Unit is later reported with the
// show, click and close events. A creative of -1 leaves the identifier unset.
MediationAdInfo InfoFor(const std::string& unitId, Format format, int creative) {
    MediationAdInfo info;
    info.adUnitIdentifier = unitId;
    info.adFormat = FormatName(format);
    info.networkName = "Jadeloom House";
    if (const MediationCreative* c = CreativeAt(creative)) info.creativeIdentifier = c->id;
    info.revenue = State().settings.revenuePerImpression;
    info.personalised = State().hasUserConsent;
    return info;
}

// Decides at the start of a load how it will end.
MediationErrorInfo LoadOutcome() {
    NetworkState& s = State();
    if (!s.initialized) return {MediationErrorCode::kNotInitialized, "SDK not initialized"};
    const bool keyOk = !s.sdkKey.empty() &&
                       (s.settings.sdkKeys.empty() ||
                        std::find(s.settings.sdkKeys.begin(), s.settings.sdkKeys.end(), s.sdkKey) !=
                            s.settings.sdkKeys.end());
    if (!keyOk) return {MediationErrorCode::kInvalidSdkKey, "Invalid SDK key"};
    // Two separate draws from 0 up to but not including 1. With networkErrorRate 0.1 and fillRate
    // 0.8, 10% end in a network error, 90% * 20% = 18% in no fill and 72% fill. A fillRate of 1
    // fills whatever gets this far, since the draw stays below 1.
    const double r = Uniform(0, 1);
    if (r < s.settings.networkErrorRate)
        return {MediationErrorCode::kNetworkError, "Network error"};
    if (Uniform(0, 1) >= s.settings.fillRate) return {MediationErrorCode::kNoFill, "No Fill"};
    return {};
}

void PostLoadFailed(Format format, const std::string& unitId, MediationErrorInfo error) {
    Deliver(
        [format, unitId, error] { EventsOf(format).OnAdLoadFailedEvent.Invoke(unitId, error); });
}

void StartLoad(const std::string& unitId, Format format) {
    NetworkState& s = State();
    if (Network() == nullptr) return;
    if (unitId.empty()) {
        PostLoadFailed(format, unitId, {MediationErrorCode::kInvalidAdUnit, "Invalid ad unit"});
        return;
    }
    auto [it, fresh] = s.units.try_emplace(unitId);
    Unit& unit = it->second;
    // The first load fixes the format of a unit id; another format is refused and the unit stays
    // as it was.
    if (!fresh && unit.format != format) {
        PostLoadFailed(format, unitId,
                       {MediationErrorCode::kInvalidAdUnit,
                        std::string("Ad unit is not of format ") + FormatName(format)});
        return;
    }
    unit.format = format;
    if (unit.stage == Unit::Stage::Loading) return;
    // Loaded but not shown yet: the loaded event is repeated with the same ad, without a new delay
    // or draw.
    if (unit.stage == Unit::Stage::Ready) {
        const MediationAdInfo info = unit.info;
        Deliver([format, unitId, info] { EventsOf(format).OnAdLoadedEvent.Invoke(unitId, info); });
        return;
    }
    unit.stage = Unit::Stage::Loading;
    // Settled now but reported by Tick at readyAt, so even a wrong key is answered after the load
    // delay. A change of key or the end of initialization during the delay does not alter it.
    unit.failure = LoadOutcome();
    unit.readyAt = Now() + Uniform(s.settings.loadDelayMin, s.settings.loadDelayMax);
}

bool UnitReady(const std::string& unitId, Format format) {
    auto it = State().units.find(unitId);
    return it != State().units.end() && it->second.format == format &&
           it->second.stage == Unit::Stage::Ready;
}

void EndFullscreen() {
    NetworkState& s = State();
    if (engine::GameObject* go = s.fullscreenView.Get()) engine::GameObject::Destroy(go);
    s.fullscreenView.Reset();
    s.showing = MediationFullscreen::None;
}

void ShowFullscreen(const std::string& unitId, Format format) {
    NetworkState& s = State();
    if (Network() == nullptr) return;
    auto it = s.units.find(unitId);
    MediationAdInfo info = it != s.units.end() ? it->second.info : InfoFor(unitId, format, -1);
    // An ad loaded before the player withdrew consent is shown non-personalised.
    info.personalised = info.personalised && s.hasUserConsent;
    auto fail = [&](int code, const std::string& message) {
        const MediationErrorInfo error{code, message};
        Deliver([format, unitId, error, info] {
            EventsOf(format).OnAdDisplayFailedEvent.Invoke(unitId, error, info);
        });
    };
    if (s.showing != MediationFullscreen::None) {
        fail(MediationErrorCode::kFullscreenAdAlreadyShowing, "Another ad is already showing");
        return;
    }
    if (!UnitReady(unitId, format)) {
        fail(MediationErrorCode::kAdNotReady, "Ad not ready");
        return;
    }
    Unit& unit = it->second;
    // Spent before the view is made, so a prefab that cannot be created also uses up the load.
    unit.stage = Unit::Stage::Idle;  // an ad is shown once
    BringToFront();
    engine::GameObject* parent = s.network.Get()->gameObject();
    MediationCreative creative;
    if (const MediationCreative* c = CreativeAt(unit.creative)) creative = *c;
    MediationAdView* view = nullptr;
    if (format == Format::Interstitial) {
        auto* inter = engine::Prefab::Instantiate<MediationInterstitialView>(
            "Prefabs/MediationInterstitial", parent);
        if (inter != nullptr) {
            inter->closeDelay = static_cast<float>(s.settings.interstitialCloseDelay);
            view = inter;
        }
    } else {
        auto* rewarded =
            engine::Prefab::Instantiate<MediationRewardedView>("Prefabs/MediationRewarded", parent);
        if (rewarded != nullptr) {
            rewarded->duration = static_cast<float>(s.settings.rewardedDuration);
            const MediationReward reward{s.settings.rewardLabel, s.settings.rewardAmount};
            rewarded->onRewarded = [unitId, reward, info] {
                Deliver([unitId, reward, info] {
                    RewardedEvents().OnAdReceivedRewardEvent.Invoke(unitId, reward, info);
                });
            };
            view = rewarded;
        }
    }
    if (view == nullptr) {
        fail(MediationErrorCode::kAdNotReady, "The ad could not be displayed");
        return;
    }
    view->SetCreative(creative);
    view->SetPersonalised(info.personalised);
    if (!info.personalised)
        engine::Log(std::string(kLogTag) + "showing a non-personalised ad on " + unitId);
    view->onClicked = [format, unitId, info] {
        Deliver([format, unitId, info] { EventsOf(format).OnAdClickedEvent.Invoke(unitId, info); });
    };
    view->onClosed = [format, unitId, info] {
        // Ended before the event goes out, so by the time OnAdHiddenEvent is handled the next ad
        // can be shown.
        EndFullscreen();
        Deliver([format, unitId, info] { EventsOf(format).OnAdHiddenEvent.Invoke(unitId, info); });
    };
    s.fullscreenView = view->gameObject();
    s.showing = format == Format::Interstitial ? MediationFullscreen::Interstitial
                                               : MediationFullscreen::Rewarded;
    // One delivery for both events keeps the revenue directly after the display, with no other
    // event between them.
    Deliver([format, unitId, info] {
        EventsOf(format).OnAdDisplayedEvent.Invoke(unitId, info);
        EventsOf(format).OnAdRevenuePaidEvent.Invoke(unitId, info);
    });
}

// Brings a banner's view in line with its state. The view is made the first time the banner is
// both wanted and loaded, and is then switched on and off rather than destroyed.
void UpdateBannerView(const std::string& unitId, BannerState& banner, bool newCreative) {
    NetworkState& s = State();
    MediationBannerView* view = banner.view.Get();
    const bool visible = banner.wanted && banner.loaded;
    if (view == nullptr && visible) {
        view = engine::Prefab::Instantiate<MediationBannerView>("Prefabs/MediationBanner",
                                                                s.network.Get()->gameObject());
        if (view == nullptr) return;
        banner.view = view;
        // A new view has no creative set yet, so it takes one even if the caller had nothing new,
        // as when ShowBanner comes after the load.
        newCreative = true;
        const MediationAdInfo info =
            s.units.count(unitId) ? s.units[unitId].info : InfoFor(unitId, Format::Banner, -1);
        view->onClicked = [unitId, info] {
            Deliver([unitId, info] { BannerEvents().OnAdClickedEvent.Invoke(unitId, info); });
        };
    }
    if (view == nullptr) return;
    view->Place(banner.position, s.settings.bannerHeight);
    view->SetBackground(banner.background);
    if (newCreative) {
        if (const MediationCreative* c = CreativeAt(s.units[unitId].creative))
            view->SetCreative(*c);
    }
    // Raised when it is about to appear; refreshing a visible banner leaves the order alone.
    if (visible && !view->gameObject()->activeSelf()) BringToFront();
    view->gameObject()->SetActive(visible);
}

void MediationNetwork::TakeBackKey() {
    NetworkState& s = State();
    // Tested before the key is taken, so that without an ad or dialog on screen the key is left
    // for the game.
    if (s.showing == MediationFullscreen::None || scene_ == nullptr) return;
    if (!scene_->TakeBackKey()) return;
    // The key belongs to the ad on screen: an interstitial closes when it may, a video and the
    // consent dialog keep it.
    if (engine::GameObject* go = s.fullscreenView.Get()) {
        if (auto* inter = go->GetComponent<MediationInterstitialView>()) inter->Close();
    }
}

// Works in order: finish the start, finish loads whose time has come, start due banner loads, then
// ask for the frames needed next. Asking comes last so that loads begun here are counted; they are
// finished by a later Tick, even with no delay.
void MediationNetwork::Tick() {
    NetworkState& s = State();
    const double now = Now();
    if (s.initStarted && !s.initialized && now >= s.initAt) {
        s.initialized = true;
        MediationSdkConfiguration config;
        config.consentDialogState = s.settings.consentApplies
                                        ? MediationConsentDialogState::Applies
                                        : MediationConsentDialogState::DoesNotApply;
        config.countryCode = s.settings.countryCode;
        config.isSuccessfullyInitialized = true;
        config.hasUserConsent = s.hasUserConsent;
        Deliver([config] { SdkInitialized().Invoke(config); });
    }
    for (auto& [unitId, unit] : s.units) {
        if (unit.stage != Unit::Stage::Loading || now < unit.readyAt) continue;
        const std::string id = unitId;
        const Format format = unit.format;
        auto bannerIt = s.banners.find(unitId);
        // The unit returns to Idle so that it can be loaded again. The banner's wait is its
        // refresh time but at least 10 seconds, or 30 when refresh is off: 5 gives 10, 60 gives
        // 60, 0 gives 30.
        if (unit.failure.code != 0) {
            unit.stage = Unit::Stage::Idle;
            PostLoadFailed(format, id, unit.failure);
            // A banner keeps trying on its own, the way its refresh would.
            if (bannerIt != s.banners.end())
                bannerIt->second.nextLoadAt =
                    now +
                    std::max(10.0, s.settings.bannerRefresh > 0 ? s.settings.bannerRefresh : 30.0);
            continue;
        }
        // Chosen on a fill, so failed loads do not use up a turn in the rotation.
        NextCreative(unit.creative);
        unit.info = InfoFor(id, format, unit.creative);
        const MediationAdInfo info = unit.info;
        // Idle matters for the refresh: StartLoad on a Ready unit would repeat the old ad instead
        // of loading a new one. A bannerRefresh of 0 leaves nextLoadAt at 0, so the creative
        // stays.
        if (format == Format::Banner && bannerIt != s.banners.end()) {
            // A banner is on screen as soon as it has loaded; it never waits to be "shown".
            unit.stage = Unit::Stage::Idle;
            BannerState& banner = bannerIt->second;
            banner.loaded = true;
            banner.nextLoadAt = s.settings.bannerRefresh > 0 ? now + s.settings.bannerRefresh : 0;
            UpdateBannerView(id, banner, true);
        } else {
            unit.stage = Unit::Stage::Ready;
        }
        Deliver([format, id, info] { EventsOf(format).OnAdLoadedEvent.Invoke(id, info); });
    }
    for (auto& [unitId, banner] : s.banners) {
        if (banner.nextLoadAt <= 0 || now < banner.nextLoadAt) continue;
        // Cleared first, so the load starts once; its end sets the next timer.
        banner.nextLoadAt = 0;
        StartLoad(unitId, Format::Banner);
    }
    // A still screen sleeps: the network's next timer (its start, a load, a banner's refresh)
    // is a frame it asks for.
    if (scene_ == nullptr) return;
    if (s.initStarted && !s.initialized) scene_->WakeAt(s.initAt);
    for (const auto& [unitId, unit] : s.units)
        if (unit.stage == Unit::Stage::Loading) scene_->WakeAt(unit.readyAt);
    for (const auto& [unitId, banner] : s.banners)
        if (banner.nextLoadAt > 0) scene_->WakeAt(banner.nextLoadAt);
}

}  // namespace

// --- The client library ---

MediationEvent<MediationSdkConfiguration>& MediationSdk::OnSdkInitializedEvent() {
    return SdkInitialized();
}
MediationAdEvents& MediationSdk::Interstitial() {
    return InterstitialEvents();
}
MediationAdEvents& MediationSdk::Rewarded() {
    return RewardedEvents();
}
MediationAdEvents& MediationSdk::Banner() {
    return BannerEvents();
}

void MediationSdk::SetSdkKey(const std::string& sdkKey) {
    State().sdkKey = sdkKey;
}

void MediationSdk::InitializeSdk() {
    NetworkState& s = State();
    EnsureSettings();
    if (Network() == nullptr) return;  // first, so that a new scene starts afresh
    // Further calls change nothing. The SDK counts as initialized from the first Tick at or after
    // initAt, so not within this call even with a delay of 0.
    if (s.initStarted) return;
    s.initStarted = true;
    s.initAt = Now() + s.settings.initDelay;
}

bool MediationSdk::IsInitialized() {
    return State().initialized;
}
void MediationSdk::SetMuted(bool muted) {
    State().muted = muted;
}
bool MediationSdk::IsMuted() {
    return State().muted;
}

void MediationSdk::LoadInterstitial(const std::string& adUnitIdentifier) {
    StartLoad(adUnitIdentifier, Format::Interstitial);
}
bool MediationSdk::IsInterstitialReady(const std::string& adUnitIdentifier) {
    return UnitReady(adUnitIdentifier, Format::Interstitial);
}
void MediationSdk::ShowInterstitial(const std::string& adUnitIdentifier) {
    ShowFullscreen(adUnitIdentifier, Format::Interstitial);
}

void MediationSdk::LoadRewardedAd(const std::string& adUnitIdentifier) {
    StartLoad(adUnitIdentifier, Format::Rewarded);
}
bool MediationSdk::IsRewardedAdReady(const std::string& adUnitIdentifier) {
    return UnitReady(adUnitIdentifier, Format::Rewarded);
}
void MediationSdk::ShowRewardedAd(const std::string& adUnitIdentifier) {
    ShowFullscreen(adUnitIdentifier, Format::Rewarded);
}

void MediationSdk::CreateBanner(const std::string& adUnitIdentifier,
                                MediationBannerPosition position) {
    NetworkState& s = State();
    if (Network() == nullptr) return;
    if (adUnitIdentifier.empty()) {
        PostLoadFailed(Format::Banner, adUnitIdentifier,
                       {MediationErrorCode::kInvalidAdUnit, "Invalid ad unit"});
        return;
    }
    auto unitIt = s.units.find(adUnitIdentifier);
    if (unitIt != s.units.end() && unitIt->second.format != Format::Banner) {
        PostLoadFailed(Format::Banner, adUnitIdentifier,
                       {MediationErrorCode::kInvalidAdUnit, "Ad unit is not of format BANNER"});
        return;
    }
    // Creating a banner again keeps its background and whether it is wanted. Loading starts now,
    // but a new banner stays invisible until ShowBanner.
    BannerState& banner = s.banners[adUnitIdentifier];
    banner.position = position;
    StartLoad(adUnitIdentifier, Format::Banner);
}

void MediationSdk::SetBannerBackgroundColor(const std::string& adUnitIdentifier, uint32_t rgba) {
    auto it = State().banners.find(adUnitIdentifier);
    if (it == State().banners.end()) return;
    it->second.background = rgba;
    UpdateBannerView(adUnitIdentifier, it->second, false);
}

void MediationSdk::ShowBanner(const std::string& adUnitIdentifier) {
    auto it = State().banners.find(adUnitIdentifier);
    if (it == State().banners.end() || Network() == nullptr) return;
    // Remembered when the load is still running; Tick then shows the banner as soon as it fills.
    it->second.wanted = true;
    UpdateBannerView(adUnitIdentifier, it->second, false);
}

void MediationSdk::HideBanner(const std::string& adUnitIdentifier) {
    auto it = State().banners.find(adUnitIdentifier);
    if (it == State().banners.end() || Network() == nullptr) return;
    // Hides the view without stopping the refresh: loads go on and change the creative of the
    // hidden view.
    it->second.wanted = false;
    UpdateBannerView(adUnitIdentifier, it->second, false);
}

void MediationSdk::ShowConsentDialog() {
    NetworkState& s = State();
    // The dialog shares the fullscreen slot with the ads, so it does not open over one, and ads
    // are refused while it is open.
    if (s.showing != MediationFullscreen::None || Network() == nullptr) return;
    BringToFront();
    auto* view = engine::Prefab::Instantiate<MediationConsentView>("Prefabs/MediationConsent",
                                                                   s.network.Get()->gameObject());
    if (view == nullptr) return;
    view->onAnswer = [](bool agreed) {
        // Stores the answer without touching hasUserConsent; that is set through
        // SetHasUserConsent.
        StoreConsent(agreed ? 1 : 0);
        EndFullscreen();
    };
    s.fullscreenView = view->gameObject();
    s.showing = MediationFullscreen::Consent;
}

int MediationSdk::ConsentAnswer() {
    return StoredConsent();
}

void MediationSdk::SetHasUserConsent(bool hasConsent) {
    NetworkState& s = State();
    // Held in memory, not in the data folder. Ads loaded without consent stay non-personalised
    // after it is given, and ads loaded with it lose that when it is withdrawn, because
    // ShowFullscreen requires both.
    s.hasUserConsent = hasConsent;
    engine::Log(std::string(kLogTag) + "has user consent: " + (hasConsent ? "true" : "false") +
                (hasConsent ? "" : " (non-personalised ads only)"));
}

bool MediationSdk::HasUserConsent() {
    return State().hasUserConsent;
}

MediationFullscreen MediationSdk::ShowingFullscreen() {
    // A view destroyed without its close callback would leave showing set and block further ads;
    // asking here clears it.
    if (State().showing != MediationFullscreen::None && !State().fullscreenView) EndFullscreen();
    return State().showing;
}

float MediationSdk::VisibleBannerHeight() {
    for (auto& [unitId, banner] : State().banners) {
        MediationBannerView* view = banner.view.Get();
        if (view != nullptr && view->gameObject()->activeInHierarchy())
            return State().settings.bannerHeight;
    }
    return 0;
}

void MediationSdk::SetSettings(const MediationSettings& settings) {
    NetworkState& s = State();
    // Taken as given, without the clamping of Parse. Giving a seed again restarts the same
    // sequence of draws.
    s.settings = settings;
    s.settingsSet = true;
    if (settings.seed != 0) s.rng.seed(settings.seed);
}

MediationSettings MediationSdk::Settings() {
    EnsureSettings();
    return State().settings;
}

void MediationSdk::WaitForDeliveries() {
    Deliveries().WaitIdle();
}

void MediationSdk::ResetForTest() {
    // Stopped first, so that no handler is running while the events are cleared.
    Deliveries().Stop();
    SdkInitialized().Clear();
    InterstitialEvents().Clear();
    RewardedEvents().Clear();
    BannerEvents().Clear();
    NetworkState& s = State();
    if (engine::GameObject* go = s.fullscreenView.Get()) engine::GameObject::Destroy(go);
    if (MediationNetwork* n = s.network.Get()) engine::GameObject::Destroy(n->gameObject());
    // Last, because the handles above are needed to destroy the objects. Consent returns to -2, so
    // it is read from the file again.
    s = NetworkState{};
}

}  // namespace services
