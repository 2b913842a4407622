// The rating prompt: one to five stars, or a dismissal; any answer is recorded once.
#pragma once

#include <vector>

#include "engine/ui/Button.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIFloatDialog.h"

class UITipRate : public UIFloatDialog {
public:
    // Star 1 to star 5, in order. With any other count nothing is wired and the prompt can only
    // be dismissed.
    std::vector<engine::ui::Toggle*> mStars;
    // The dismiss button.
    UIButton* mIgnoreButton = nullptr;

    void Awake() override;
    // Wires the five toggles (once; a second wiring replaces the first).
    void Init();
    // Wires the toggles again.
    void Star();
    void StarOne(bool isOn) {
        if (isOn) StarMark(1);
    }
    void StarTow(bool isOn) {
        if (isOn) StarMark(2);
    }
    void StarThree(bool isOn) {
        if (isOn) StarMark(3);
    }
    void StarFour(bool isOn) {
        if (isOn) StarMark(4);
    }
    void StarFive(bool isOn) {
        if (isOn) StarMark(5);
    }
    // Records star k and closes.
    void StarMark(int k);
    // Records a rating of 0 and closes.
    void IgnoreRate();
    void BackKey() override;

    bool inited() const { return init; }

    const char* TypeName() const override { return "UITipRate"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    // Switches every star off without rating.
    void BeforeShow() override;

private:
    // The first answer closes the prompt; later taps while it closes are not answers.
    void Answer(int star);

    bool init = false;
    bool answered_ = false;
    std::vector<int> listenerIds_;
};
