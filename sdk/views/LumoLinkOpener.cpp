// Opening an address, and the message when nothing opens it.
#include "sdk/views/LumoLinkOpener.h"

#include "engine/Scene.h"
#include "sdk/core/LumoLog.h"
#include "sdk/views/LumoCommonMsgDialog.h"

namespace Lumo {

namespace {

// The watch decides within a few seconds; past this the watcher gives up waiting.
constexpr double kGiveUpSeconds = 10;

}  // namespace

void LumoLinkOpener::Open(const std::string& url, const std::string& shown,
                          engine::GameObject* parent) {
    engine::Platform::LinkWatch watch = engine::Platform::OpenUrlWatched(url);
    engine::GameObject* go = engine::GameObject::Create("LumoLinkOpener", parent);
    auto* opener = go->AddComponent<LumoLinkOpener>();
    opener->mWatch = std::move(watch);
    opener->mShown = shown;
    opener->mParent = parent;
    opener->mStarted = engine::Time::time();
    // A result known at once is told in this frame.
    opener->Update();
}

std::string LumoLinkOpener::MessageFor(const std::string& shown, bool copied) {
    return std::string("No program on this computer opened it. ") +
           (copied ? "Copied for you to paste:" : "The address is:") + "\n\n" + shown;
}

void LumoLinkOpener::Update() {
    if (gameObject()->IsDestroying()) return;
    const engine::Platform::LinkState state =
        mWatch ? mWatch->load() : engine::Platform::LinkState::failed;
    if (state == engine::Platform::LinkState::pending &&
        engine::Time::time() - mStarted < kGiveUpSeconds)
        return;
    if (state == engine::Platform::LinkState::failed) {
        LumoLog::Warning("Link not opened: " + mShown);
        const bool copied = engine::Platform::SetClipboardText(mShown);
        LumoCommonMsgDialog::Show(kTitle, MessageFor(mShown, copied), Callback<>(), mParent.Get());
    }
    engine::GameObject::Destroy(gameObject());
}

}  // namespace Lumo
