// The rating prompt.
#include "game/dialogs/UITipRate.h"

#include <string>

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "game/records/RateController.h"

// Turns a star tap, the ignore button or the back key into one rating. The toggles are wired when
// the prompt is first shown; a star switched on goes through StarMark to Answer, and a dismissal
// goes there with 0. Answer lets only the first through.
void UITipRate::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UITipRate> self(this);
    SetBtnOnClick(mIgnoreButton, [self] {
        if (UITipRate* t = self.Get()) t->IgnoreRate();
    });
}

void UITipRate::Init() {
    if (mStars.size() != 5) return;
    // A second wiring must not double the answers.
    for (size_t i = 0; i < listenerIds_.size() && i < mStars.size(); ++i)
        if (mStars[i] != nullptr) mStars[i]->onValueChanged.RemoveListener(listenerIds_[i]);
    listenerIds_.clear();
    using Handler = void (UITipRate::*)(bool);
    constexpr Handler kHandlers[5] = {&UITipRate::StarOne, &UITipRate::StarTow,
                                      &UITipRate::StarThree, &UITipRate::StarFour,
                                      &UITipRate::StarFive};
    engine::Handle<UITipRate> self(this);
    for (size_t i = 0; i < 5; ++i) {
        const Handler handler = kHandlers[i];
        int id = 0;
        if (mStars[i] != nullptr) {
            id = mStars[i]->onValueChanged.AddListener([self, handler](bool isOn) {
                if (UITipRate* t = self.Get()) (t->*handler)(isOn);
            });
        }
        // A missing star still gets an entry (0), so that entry i belongs to star i when a later
        // wiring removes the old listeners.
        listenerIds_.push_back(id);
    }
    init = true;
}

void UITipRate::Star() {
    // Init sets the flag again only if it finds five stars; otherwise BeforeShow will try once
    // more.
    init = false;
    Init();
}

void UITipRate::BeforeShow() {
    if (!init) Init();
    // Switching a star off cannot rate, since the star handlers ignore false.
    for (engine::ui::Toggle* star : mStars)
        if (star != nullptr) star->SetIsOn(false);
}

void UITipRate::Answer(int star) {
    if (answered_) return;
    // Set before rating and closing, so any toggle change these cause is ignored. Without a
    // RateController the prompt still closes.
    answered_ = true;
    if (RateController* rate = RateController::Instance()) rate->Rate(star, "");
    Close(true);
}

void UITipRate::StarMark(int k) {
    if (answered_) return;
    engine::Log("Starnum: " + std::to_string(k));
    Answer(k);
}

void UITipRate::IgnoreRate() {
    Answer(0);
}

void UITipRate::BackKey() {
    // While a child dialog is open, the back key must not count as a dismissal of this prompt.
    if (!HasFloatSonDialog()) IgnoreRate();
}

void UITipRate::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mStars", mStars);
    binder.Bind("mIgnoreButton", mIgnoreButton);
}
