// What the game announces on its own, beside the board's moves: the focused control's label (a
// tile: its name and whether it is free), each dialog's title and text when it opens, and each
// full screen's title and focused control when it opens.
#pragma once

#include <string>
#include <vector>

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
    // A screen's title: the text of its first object named "Title", else its object's name
    // without "UI" ("Home").
    static std::string ScreenTitle(engine::GameObject* screen);

    void Update() override;
    void OnDisable() override;
    const char* TypeName() const override { return "Narrator"; }

private:
    // What is said when top has been shown on top for `frames` frames; empty: nothing (yet).
    std::string TopText(Lumo::LumoView* top, int frames) const;

    int mFocusListener = 0;
    engine::Handle<engine::Behaviour> mNavigator;
    engine::Handle<Lumo::LumoView> mTop;
    bool mTopAnnounced = true;
    int mTopFrames = 0;
    // The full screens announced that are still shown: coming back to one from a view over it
    // is not its opening.
    std::vector<engine::Handle<Lumo::LumoView>> mScreens;
};
