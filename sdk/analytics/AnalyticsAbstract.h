// Base of an analytics service adapter: every report is a virtual operation that does nothing here.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Lumo {

// Event parameters in the order they were given.
using EventValues = std::vector<std::pair<std::string, std::string>>;

// Gives analytics services one common interface, so the manager can report to them without knowing
// which service it talks to. An adapter overrides the operations its service supports; the others
// fall through to the empty bodies here. The manager calls Init first, then sends reports and
// pause or resume notices, and calls Poll from its update.
class AnalyticsAbstract {
public:
    // As a target in the manager, Undefine stands for all services; another value picks the first
    // service with that mode.
    enum class Mode { Undefine = 0, Facebook = 1, GA = 2, Firebase = 3, Umeng = 4, Huawei = 5 };

    virtual ~AnalyticsAbstract() = default;

    bool isReady = false;

    virtual void Init() {}
    virtual void StartLevel(const std::string& level01, const std::string& level02) {
        (void)level01, (void)level02;
    }
    virtual void FinishLevel(const std::string& level01, const std::string& level02, int score) {
        (void)level01, (void)level02, (void)score;
    }
    virtual void FinishLevel(const std::string& level01, const std::string& level02) {
        (void)level01, (void)level02;
    }
    virtual void FailLevel(const std::string& level01, const std::string& level02) {
        (void)level01, (void)level02;
    }
    // Overriding one OnEvent overload hides the others when called on the derived type; calls
    // through this base still reach all three.
    virtual void OnEvent(const std::string& eventName) { (void)eventName; }
    virtual void OnEvent(const std::string& eventName, float value) {
        (void)eventName, (void)value;
    }
    virtual void OnEvent(const std::string& eventName, const EventValues& values) {
        (void)eventName, (void)values;
    }
    virtual void OnResume() {}
    virtual void OnPause() {}
    virtual void OnAdEvent(const std::string& adForm, const std::string& adAction,
                           const std::string& adType) {
        (void)adForm, (void)adAction, (void)adType;
    }
    // The manager passes the package name here with its dots removed.
    virtual void OnRecommendEvent(const std::string& eventName, const std::string& value) {
        (void)eventName, (void)value;
    }
    virtual void OnBusinessEvent(const std::string& itemId, const std::string& currency, int amount,
                                 float price, const std::string& receipt) {
        (void)itemId, (void)currency, (void)amount, (void)price, (void)receipt;
    }
    virtual void SetCustomDimension01(const std::string& s) { (void)s; }
    virtual void SetCustomDimension02(const std::string& s) { (void)s; }
    virtual void SetCustomDimension03(const std::string& s) { (void)s; }
    // An adapter that keeps this default is reached by reports to all services, but not by one
    // aimed at a specific mode.
    virtual Mode GetMode() const { return Mode::Undefine; }
    // Called by the manager every frame: lets the service's client send what it has queued.
    virtual void Poll() {}
};

}  // namespace Lumo
