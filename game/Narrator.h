// What the game announces on its own, beside the board's moves: the focused control's label (a
// tile: its name and whether it is free) and each dialog's title and text when it opens.
#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "sdk/views/LumoView.h"

class Narrator : public engine::Behaviour {
public:
    // A root object carrying the narrator.
    static Narrator* Attach();

    // The label of a control: a tile's "Bamboo 3, free"; a switch's row text and "on" or "off"; a
    // button's texts; else its object's name without "Btn" or "Button".
    static std::string FocusLabel(engine::GameObject* go);
    // A dialog's texts in drawing order, outside its buttons and switches, joined by ". ".
    static std::string DialogText(engine::GameObject* dialog);

    void Update() override;
    void OnDisable() override;
    const char* TypeName() const override { return "Narrator"; }

private:
    int mFocusListener = 0;
    engine::Handle<engine::Behaviour> mNavigator;
    engine::Handle<Lumo::LumoView> mTop;
    bool mTopAnnounced = true;
};
