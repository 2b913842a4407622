// The focused control's label, the dialogs' texts and the screens' titles, to the announcer.
#include "game/Narrator.h"

#include <algorithm>
#include <cctype>

#include "engine/Announcer.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Text.h"
#include "game/board/UIMahjong.h"
#include "game/dialogs/UIDialog.h"
#include "game/dialogs/UIFloatDialog.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoFloatDialog.h"

namespace {

// A text as heard: rich-text tags dropped, line breaks as spaces, spaces trimmed.
std::string Plain(const std::string& text) {
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            out += (c == '\n' || c == '\r') ? ' ' : c;
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

void AppendTexts(engine::GameObject* root, std::string& out, bool skipControls) {
    std::vector<engine::ui::Text*> texts;
    root->GetComponentsInChildren(texts);
    std::string last;
    for (engine::ui::Text* text : texts) {
        if (skipControls) {
            bool inControl = false;
            for (engine::GameObject* go = text->gameObject(); go != nullptr && go != root;
                 go = go->parent())
                inControl |= go->GetComponent<engine::ui::Selectable>() != nullptr;
            if (inControl) continue;
        }
        const std::string plain = Plain(text->text);
        // A text drawn twice (its shadow under it) is read once.
        if (plain.empty() || plain == last) continue;
        last = plain;
        if (!out.empty()) out += skipControls ? ". " : " ";
        out += plain;
    }
}

}  // namespace

Narrator* Narrator::Attach() {
    // The back end is made now (a page's live regions must be there before their first change).
    engine::Announcer::Get();
    engine::GameObject* go = engine::GameObject::Create("Narrator");
    return go != nullptr ? go->AddComponent<Narrator>() : nullptr;
}

std::string Narrator::FocusLabel(engine::GameObject* go) {
    if (go == nullptr) return "";
    // The cursor rests on a tile's picture, a child of the tile.
    if (const UIMahjong* tile = go->GetComponent<UIMahjong>()) return tile->SpokenLabel();
    if (go->parent() != nullptr)
        if (const UIMahjong* tile = go->parent()->GetComponent<UIMahjong>())
            return tile->SpokenLabel();
    std::string label;
    AppendTexts(go, label, false);
    if (const auto* toggle = go->GetComponent<engine::ui::Toggle>()) {
        // A switch's words stand beside it in its row.
        if (label.empty() && go->parent() != nullptr) AppendTexts(go->parent(), label, false);
        return label + (toggle->isOn() ? ", on" : ", off");
    }
    if (!label.empty()) return label;
    std::string name = go->name();
    for (const char* suffix : {"Button", "Btn"}) {
        const std::string s = suffix;
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
            name.resize(name.size() - s.size());
    }
    return name;
}

std::string Narrator::DialogText(engine::GameObject* dialog) {
    std::string out;
    if (dialog != nullptr) AppendTexts(dialog, out, true);
    return out;
}

std::string Narrator::ScreenTitle(engine::GameObject* screen) {
    if (screen == nullptr) return "";
    // Breadth first: the screen's own title before one in a list item.
    std::vector<engine::GameObject*> level{screen};
    while (!level.empty()) {
        std::vector<engine::GameObject*> next;
        for (engine::GameObject* go : level) {
            if (go != screen && go->name() == "Title") {
                std::string title;
                AppendTexts(go, title, false);
                if (!title.empty()) return title;
            }
            for (const auto& child : go->Children()) next.push_back(child.get());
        }
        level = std::move(next);
    }
    std::string name = screen->name();
    if (name.size() > 2 && name.compare(0, 2, "UI") == 0) name.erase(0, 2);
    return name;
}

namespace {

// How long a screen's announcement waits for the focus to come onto it (the navigator moves it
// there in the frames after the screen shows, when the keyboard is in use).
constexpr int kFocusWaitFrames = 10;

}  // namespace

std::string Narrator::TopText(Lumo::LumoView* top, int frames) const {
    IScreenHost* host = ScreenHostOf(top->gameObject());
    if (host == nullptr || !host->IsFullScreen(top)) {
        // A dialog: all its words.
        const bool floating = dynamic_cast<UIFloatDialog*>(top) != nullptr ||
                              dynamic_cast<Lumo::LumoFloatDialog*>(top) != nullptr;
        return floating ? DialogText(top->gameObject()) : std::string();
    }
    engine::GameObject* focused = nullptr;
    if (auto* nav = dynamic_cast<engine::ui::FocusNavigator*>(mNavigator.Get()))
        focused = nav->Focused();
    const bool focusOnIt = focused != nullptr && focused->IsChildOf(top->gameObject());
    if (!focusOnIt && frames < kFocusWaitFrames) return "";
    const std::string title = ScreenTitle(top->gameObject());
    const std::string label = focusOnIt ? FocusLabel(focused) : "";
    return label.empty() ? title : title + ". " + label;
}

void Narrator::Update() {
    engine::Scene* scene = gameObject()->scene();
    if (scene == nullptr) return;
    if (mNavigator.Get() == nullptr) {
        if (engine::ui::FocusNavigator* nav = engine::ui::FocusNavigator::Find(*scene)) {
            mNavigator = engine::Handle<engine::Behaviour>(nav);
            mFocusListener = nav->onFocusChanged.AddListener(
                [](engine::GameObject* focused) { engine::AnnounceLabel(FocusLabel(focused)); });
        }
    }
    std::erase_if(mScreens, [](const engine::Handle<Lumo::LumoView>& screen) {
        return screen.Get() == nullptr || !screen.Get()->IsShow();
    });
    // A view is read out once, from the frame after it is shown on top (its texts are set by
    // then); a full screen once the focus is on it, or without it a moment later.
    Lumo::LumoView* top = Lumo::CurrentTopDialog::Get();
    if (!(mTop == top)) {
        mTop = engine::Handle<Lumo::LumoView>(top);
        // Back on the screen under a dialog that closed: the screen did not open again.
        mTopAnnounced = top == nullptr || std::any_of(mScreens.begin(), mScreens.end(),
                                                      [top](const auto& s) { return s == top; });
        mTopFrames = 0;
        return;
    }
    if (mTopAnnounced || !top->IsShow()) return;
    const std::string text = TopText(top, ++mTopFrames);
    if (text.empty() && mTopFrames < kFocusWaitFrames) return;
    mTopAnnounced = true;
    IScreenHost* host = ScreenHostOf(top->gameObject());
    if (host != nullptr && host->IsFullScreen(top)) mScreens.emplace_back(top);
    if (!text.empty()) engine::Announce(text, engine::Politeness::Assertive);
}

void Narrator::OnDisable() {
    if (auto* nav = dynamic_cast<engine::ui::FocusNavigator*>(mNavigator.Get()))
        nav->onFocusChanged.RemoveListener(mFocusListener);
    mNavigator.Reset();
}
