// The browser build's announcer: an ARIA live region for the announcements and a hidden label
// for the focused item, made by the program on the page when it starts, so the page's HTML
// carries nothing for them.
//
// Two regions, polite and assertive ("status" and "alert"), and one label element, all visually
// hidden; the canvas is labelled by the label, so a screen reader that reads the canvas reads the
// focused item. A screen reader announces a live region only when its text changes: an
// announcement equal to the last one is sent with a no-break space more or less at its end.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "engine/Announcer.h"

// clang-format off
EM_JS(void, jl_a11y_setup, (), {
    if (document.getElementById('jl-live-polite')) return;
    var hide = function(el) {
        el.style.cssText = 'position:absolute;width:1px;height:1px;margin:-1px;padding:0;' +
                           'overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap;border:0;';
        document.body.appendChild(el);
        return el;
    };
    var polite = document.createElement('div');
    polite.id = 'jl-live-polite';
    polite.setAttribute('role', 'status');
    polite.setAttribute('aria-live', 'polite');
    polite.setAttribute('aria-atomic', 'true');
    hide(polite);
    var assertive = document.createElement('div');
    assertive.id = 'jl-live-assertive';
    assertive.setAttribute('role', 'alert');
    assertive.setAttribute('aria-live', 'assertive');
    assertive.setAttribute('aria-atomic', 'true');
    hide(assertive);
    var label = document.createElement('div');
    label.id = 'jl-focus-label';
    hide(label);
    var canvas = document.getElementById('canvas');
    if (canvas) {
        canvas.setAttribute('role', 'application');
        canvas.setAttribute('aria-roledescription', 'game');
        canvas.setAttribute('aria-labelledby', 'jl-focus-label');
    }
});

EM_JS(void, jl_a11y_say, (const char* text, int assertive), {
    var el = document.getElementById(assertive ? 'jl-live-assertive' : 'jl-live-polite');
    if (!el) return;
    var said = UTF8ToString(text);
    if (el.textContent === said) said += '\u00a0';
    el.textContent = said;
});

EM_JS(void, jl_a11y_label, (const char* text), {
    var el = document.getElementById('jl-focus-label');
    if (el) el.textContent = UTF8ToString(text);
});
// clang-format on

namespace engine {

namespace {

class PageAnnouncer final : public Announcer {
public:
    PageAnnouncer() { jl_a11y_setup(); }

    void Announce(std::string_view text, Politeness politeness) override {
        const std::string line(text);
        jl_a11y_say(line.c_str(), politeness == Politeness::Assertive ? 1 : 0);
    }

    // The label follows the focus, and the polite region says it, since a screen reader does
    // not read a changed label of an element it is already on.
    void Label(std::string_view text) override {
        const std::string line(text);
        jl_a11y_label(line.c_str());
        jl_a11y_say(line.c_str(), 0);
    }

    // A screen reader the player runs reads the page; there is nothing to switch on.
    bool AlwaysOn() const override { return true; }
};

}  // namespace

std::unique_ptr<Announcer> MakePageAnnouncer() {
    return std::make_unique<PageAnnouncer>();
}

}  // namespace engine
