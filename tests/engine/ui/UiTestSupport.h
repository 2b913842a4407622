// Shared fixtures for the widget tests: a headless host with a canvas, rectangles and a log
// capture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/LogCapture.h"
#include "engine/TestHost.h"
#include "engine/ui/Ui.h"

namespace uitest {

using LogCapture = engine::LogCapture;

// An object of `size` whose pivot sits at `pos` in its parent (anchors at the parent's centre).
inline engine::GameObject* MakeRect(const char* name, engine::GameObject* parent, engine::Vec2 pos,
                                    engine::Vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->rect().anchoredPosition = pos;
    go->rect().sizeDelta = size;
    return go;
}

inline engine::ui::Image* MakeImage(const char* name, engine::GameObject* parent, engine::Vec2 pos,
                                    engine::Vec2 size) {
    return MakeRect(name, parent, pos, size)->AddComponent<engine::ui::Image>();
}

// A headless host with a canvas over the 720 x 1280 reference screen.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::ui::InstallTestDriver(host);
    }
    engine::TestHost host;
    engine::GameObject* canvas = nullptr;
};

}  // namespace uitest
