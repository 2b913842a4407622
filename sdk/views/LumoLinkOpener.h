// Opening an address for the player (a mail, a web page, a store page) so that a link nothing
// opens is not a button that does nothing: the player is told, and shown the address.
#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"

namespace Lumo {

class LumoLinkOpener : public engine::Behaviour {
public:
    static constexpr const char* kTitle = "Link not opened";
    // Hands url to the desktop. When it is refused or no program takes it, a message under
    // parent says so and shows `shown` (the address as the player would type it: the mail
    // address, the page), which is also put on the clipboard where there is one.
    static void Open(const std::string& url, const std::string& shown, engine::GameObject* parent);
    // The message's text for an address, with or without the clipboard's copy.
    static std::string MessageFor(const std::string& shown, bool copied);

    void Update() override;
    const char* TypeName() const override { return "LumoLinkOpener"; }

private:
    engine::Platform::LinkWatch mWatch;
    std::string mShown;
    engine::Handle<engine::GameObject> mParent;
    double mStarted = 0;
};

}  // namespace Lumo
