// What the browser test asks the page (jl_web_probe from JavaScript): the screen on top and the
// points, in CSS pixels of the canvas, where a player would tap next, the board's zoom, the safe
// area, whether the game is paused, with the saved coins and level progress. Nothing is tapped
// here: the test taps those points through the browser.
#include <emscripten.h>

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/TweenComponent.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Frame.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/controller/UIControl.h"
#include "game/daily/UITipDailyLogin.h"
#include "game/dialogs/UITipRate.h"
#include "game/dialogs/UITipVideoOpen.h"
#include "game/records/DataGameProgress.h"
#include "game/records/DataGameUser.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILevelItem.h"
#include "game/screens/UILevelWin.h"
#include "game/screens/UIPause.h"
#include "sdk/ads/ConsentViews.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoCommonMsgDialog.h"
#include "services/MediationService.h"
#include "services/MediationViews.h"

namespace {

// Walks the direct children of the control's canvas in order and returns the first one carrying a
// T. Inactive children and those already being destroyed are passed over, so a dialog on its way
// out is not reported as open. Before the control or its canvas exists the answer is null, the
// same as when no such dialog is open.
template <class T>
T* OpenDialog() {
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr || control->canvas == nullptr) return nullptr;
    for (const auto& child : control->canvas->Children()) {
        if (!child->activeInHierarchy() || child->IsDestroying()) continue;
        if (T* dialog = child->GetComponent<T>()) return dialog;
    }
    return nullptr;
}

// The raycast may land on a child of the target, such as a button's label, or on an ancestor of
// it, so kinship either way counts as a hit. An unrelated object in front makes the point useless
// for a tap.
bool Hits(engine::GameObject* target, engine::Vec2 point) {
    engine::GameObject* hit = engine::ui::Raycast(*target->scene(), point);
    return hit && (hit->IsChildOf(target) || target->IsChildOf(hit));
}

// A point of target that is on top (its centre if it can), in CSS pixels; false when none is.
bool ShownPoint(engine::GameObject* target, std::array<double, 2>& out) {
    if (target == nullptr || !target->activeInHierarchy()) return false;
    const engine::ui::Frame f = engine::ui::FrameOf(*target);
    const auto rect = f.LocalRect();
    engine::Vec2 point = f.world.Apply(rect.Center());
    bool found = Hits(target, point);
    // With the centre covered, a 6 by 6 grid inside the rectangle is tried row by row until one
    // point hits. For a width of 70 the x offsets are 10, 20, up to 60, so the edges themselves
    // are never used.
    constexpr int kSteps = 7;
    for (int y = 1; y < kSteps && !found; ++y) {
        for (int x = 1; x < kSteps && !found; ++x) {
            point = f.world.Apply({rect.x + rect.width * static_cast<float>(x) / kSteps,
                                   rect.y + rect.height * static_cast<float>(y) / kSteps});
            found = Hits(target, point);
        }
    }
    if (!found) return false;
    // The mapping gives device pixels, while the browser taps in CSS pixels: x = 300 at a ratio of
    // 2 becomes 150.
    const engine::Vec2 px = engine::ui::CurrentScreenMapping().ToPixels(point);
    const double ratio = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    out = {px.x / ratio, px.y / ratio};
    return true;
}

// Filled by Look. The screen stays "loading" until a branch there names another, and empty taps
// mean there is nothing to tap at this moment.
struct Probe {
    std::string screen = "loading";
    std::vector<std::array<double, 2>> taps;
    double zoom = 1;  // the board's zoom over its fit

    // A null, inactive or fully covered target adds no point, so callers can pass the result of a
    // lookup unchecked.
    void Tap(engine::GameObject* target) {
        std::array<double, 2> p;
        if (ShownPoint(target, p)) taps.push_back(p);
    }
};

bool BoardPlayable(UIGame* board) {
    if (board == nullptr || !board->IsShow() || board->GameOver() || board->uiMjList.empty())
        return false;
    // The board must be the top dialog with no floating child dialog, or a tap meant for a tile
    // would belong to something else.
    if (Lumo::CurrentTopDialog::Get() != board || board->HasFloatSonDialog()) return false;
    // While a layer animation plays, the tiles are still moving and a point measured now would
    // soon be out of date.
    for (engine::TweenComponent* tween : board->mBoardLayerAnimations)
        if (tween != nullptr && tween->playing()) return false;
    return true;
}

// The order of the checks is their priority: the first match names the screen and returns, so
// whatever lies over the game is answered before the screen beneath it.
void Look(Probe& p) {
    using services::MediationFullscreen;
    const MediationFullscreen ad = services::MediationSdk::ShowingFullscreen();
    if (ad != MediationFullscreen::None) {
        p.screen = "advert";
        engine::Scene* scene = engine::Scene::Current();
        engine::GameObject* network = scene ? scene->Find("MediationNetwork") : nullptr;
        if (network == nullptr) return;
        if (ad == MediationFullscreen::Interstitial) {
            auto* view = network->GetComponentInChildren<services::MediationInterstitialView>();
            // The close button is offered only once the view says it can close; until then the
            // answer is "advert" with no taps.
            if (view && view->CanClose()) p.Tap(network->FindChild("Interstitial/Close"));
        } else if (ad == MediationFullscreen::Rewarded) {
            p.Tap(network->FindChild("Rewarded/Close"));
        } else if (ad == MediationFullscreen::Consent) {
            p.Tap(network->FindChild("Consent/Panel/Agree"));
        }
        return;
    }
    // The privacy questions come over everything else; the test agrees.
    if (engine::Scene* scene = engine::Scene::Current()) {
        // The whole scene is searched, not just the control's canvas, because this dialog can sit
        // under another canvas too.
        for (auto* consent : scene->FindObjectsOfType<Lumo::UIGDPRConfirmDialog>()) {
            if (consent->gameObject()->IsDestroying() || !consent->mAgreeBtn) continue;
            p.screen = "privacy";
            p.Tap(consent->mAgreeBtn->gameObject());
            return;
        }
    }
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr) return;
    if (UITipDailyLogin* login = OpenDialog<UITipDailyLogin>()) {
        p.screen = "login reward";
        if (login->mCollectButton) p.Tap(login->mCollectButton->gameObject());
        return;
    }
    if (UITipRate* rate = OpenDialog<UITipRate>()) {
        p.screen = "rate";
        if (rate->mIgnoreButton) p.Tap(rate->mIgnoreButton->gameObject());
        return;
    }
    if (UITipVideoOpen* video = control->uiVideoOpenDialog()) {
        p.screen = "video offer";
        // Each close button that can be hit adds its own point, so these taps are alternatives,
        // unlike the two points of a tile pair.
        for (auto& close : video->mCloseBtn)
            if (close) p.Tap(close->gameObject());
        return;
    }
    if (UILevelWin* win = control->uiLevelWinDialog()) {
        p.screen = "win";
        if (win->mNextButton) p.Tap(win->mNextButton->gameObject());
        return;
    }
    if (UIPause* pause = control->uiPauseDialog()) {
        p.screen = "pause";
        for (auto& close : pause->mCloseBtn)
            if (close) p.Tap(close->gameObject());
        return;
    }
    if (auto* message = OpenDialog<Lumo::LumoCommonMsgDialog>()) {
        p.screen = "message";
        // The last button in the list is the one offered.
        if (!message->buttons.empty() && message->buttons.back().Get())
            p.Tap(message->buttons.back().Get()->gameObject());
        return;
    }
    Lumo::LumoView* top = Lumo::CurrentTopDialog::Get();
    UIHome* home = control->uiHome.Get();
    if (home != nullptr && top == home && home->IsShow()) {
        p.screen = "home";
        if (home->mPlayButton) p.Tap(home->mPlayButton->gameObject());
        return;
    }
    UILevel* levels = control->uiLevel.Get();
    if (levels != nullptr && top == levels && levels->IsShow() && levels->mScrollController) {
        p.screen = "levels";
        engine::GameObject* cell =
            levels->mScrollController->GetShownItemByItemIndex(levels->mCurrentLevelIndex);
        if (auto* item = cell ? cell->GetComponent<UILevelItem>() : nullptr; item && item->mButton)
            p.Tap(item->mButton->gameObject());
        return;
    }
    auto* board = dynamic_cast<UIGame*>(control->uiGame.Get());
    if (board != nullptr && board->IsShow()) {
        p.screen = "board";
        // Set before the playable test, so the zoom is reported even while the tiles cannot be
        // tapped.
        p.zoom = board->zoom();
        if (!BoardPlayable(board)) return;
        std::vector<std::array<int, 2>> plan = board->mGame.Board().PlanClear();
        // Without a clearing plan, the pairs free right now are used instead.
        if (plan.empty()) {
            const auto pairs = board->mGame.Board().FreePairs();
            plan.assign(pairs.begin(), pairs.end());
        }
        for (const auto& pair : plan) {
            UIMahjong* a = board->TileView(pair[0]);
            UIMahjong* b = board->TileView(pair[1]);
            if (!a || !b || a->isMoving || b->isMoving) continue;
            std::array<double, 2> pa, pb;
            // Both tiles need a visible point before either is stored, so a board answer holds
            // exactly two taps or none.
            if (ShownPoint(a->mImage, pa) && ShownPoint(b->mImage, pb)) {
                p.taps = {pa, pb};
                break;
            }
        }
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* jl_web_probe() {
    // Static, so the returned pointer outlives the call. The next call overwrites the text, so the
    // caller must copy it first.
    static std::string answer;
    Probe p;
    Look(p);
    nlohmann::json j;
    j["screen"] = p.screen;
    j["taps"] = p.taps;
    j["zoom"] = p.zoom;
    engine::Scene* scene = engine::Scene::Current();
    j["paused"] = scene != nullptr && scene->applicationPaused();
    const engine::Rect safe = engine::Platform::SafeArea();
    j["safe"] = {safe.x, safe.y, safe.width, safe.height};
    // The saved records are passed on as stored strings, not parsed into the surrounding JSON.
    j["user"] = engine::PlayerPrefs::GetString(DataGameUser::DataGameUserSaveName);
    j["level"] = engine::PlayerPrefs::GetString(DataGameProgress::NormalDataGameLevelSaveName);
    answer = j.dump();
    return answer.c_str();
}
