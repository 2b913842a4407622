// The options dialog.
#include "game/screens/UIOption.h"

#include "game/records/DataComfort.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefab.h"
#include "game/records/DataSetting.h"
#include "game/records/GameSettings.h"
#include "game/sound/Speaker.h"
#include "sdk/views/LumoLinkOpener.h"

namespace {

// This build is neither the Android nor the iPhone one, so the subject carries no platform.
constexpr std::string_view kMailSubject = "Jadeloom";

}  // namespace

// Wires the options dialog and carries out what its controls ask for. Awake connects the buttons
// and Start the switches. Music changes go to the screen host and sound changes to the Speaker,
// while the remaining switches load and save DataComfort themselves. The mail and social links are
// checked through GameSettings before the link opener gets them. Callbacks that need the dialog
// hold a handle and look it up when they run, so they do nothing once it is gone.
void UIOption::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UIOption> self(this);
    SetBtnOnClick(mContactButton, [self] {
        if (UIOption* o = self.Get()) o->Contact();
    });
    SetBtnOnClick(mLikeButton, [self] {
        if (UIOption* o = self.Get()) o->FbLikeUs();
    });
    SetBtnOnClick(mPrivacyButton, [self] {
        if (UIOption* o = self.Get()) o->ShowGDPR();
    });
}

void UIOption::Start() {
    DataSetting* setting = DataSetting::Instance();
    engine::Handle<UIOption> self(this);
    if (ToggleMusic != nullptr) {
        ToggleMusic->onValueChanged.AddListener([self](bool isOn) {
            if (UIOption* o = self.Get()) o->ClickToggleMusic(isOn);
        });
        // With no settings record the music switch shows off.
        ToggleMusic->SetIsOn(setting != nullptr && setting->GetGameMusic());
    }
    if (ToggleSound != nullptr) {
        ToggleSound->onValueChanged.AddListener([self](bool isOn) {
            if (UIOption* o = self.Get()) o->ClickToggleSound(isOn);
        });
        // With no settings record this switch shows on, unlike the music switch.
        ToggleSound->SetIsOn(setting == nullptr || setting->GetGameSound());
    }
    if (ToggleIndices != nullptr) {
        // Set before the listener is added, so showing the stored value cannot trigger a save.
        ToggleIndices->SetIsOn(DataComfort::Load().cornerIndices);
        ToggleIndices->onValueChanged.AddListener([](bool isOn) {
            // Loaded afresh on each change, so that saving this one field keeps what the other
            // switches have stored since the dialog opened.
            DataComfort comfort = DataComfort::Load();
            if (comfort.cornerIndices == isOn) return;
            comfort.cornerIndices = isOn;
            comfort.Save();
        });
    }
    // Each comfort switch shows its stored value and stores its own field.
    const auto wire = [](engine::ui::Toggle* toggle, bool DataComfort::*field) {
        // A switch absent from the layout is skipped; its stored value stays as it is.
        if (toggle == nullptr) return;
        toggle->SetIsOn(DataComfort::Load().*field);
        // field is captured by value because the listener runs long after this call has returned.
        toggle->onValueChanged.AddListener([field](bool isOn) {
            DataComfort comfort = DataComfort::Load();
            if (comfort.*field == isOn) return;
            comfort.*field = isOn;
            comfort.Save();
        });
    };
    wire(ToggleCursorAll, &DataComfort::cursorAllTiles);
    wire(ToggleLargeText, &DataComfort::largeText);
    wire(ToggleReducedMotion, &DataComfort::reducedMotion);
    wire(ToggleSpeech, &DataComfort::speech);
}

void UIOption::ClickToggleMusic(bool isOn) {
    if (IScreenHost* host = ScreenHost()) host->ControlGameMusic(isOn);
}

void UIOption::ClickToggleSound(bool isOn) {
    if (Speaker* speaker = Speaker::Instance()) speaker->SetGameSound(isOn);
}

// Works byte by byte, so a multi-byte character becomes several escapes. '&' is 0x26: the high
// half picks '2', the low half '6', giving "%26".
std::string UIOption::MyEscapeURL(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // An escape takes three characters for one byte, so this covers the longest possible result.
    out.reserve(url.size() * 3);
    for (char ch : url) {
        // Where char is signed, a byte such as 0xE9 would be negative and c >> 4 would index
        // before kHex; unsigned, it gives 14 and 9, so "%E9".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += ch;
        } else if (c == ' ') {
            out += "%20";
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// The address goes in unescaped, which is why it must pass the check first. Subject and body are
// escaped so that their own '&' cannot start another field: "A&B" becomes "A%26B".
std::string UIOption::MailUrl(const std::string& address, std::string_view subject,
                              std::string_view body) {
    if (!GameSettings::IsPlainMailAddress(address)) return {};
    return "mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

void UIOption::Contact() {
    const std::string url = MailUrl(GameSettings::Get().supportMail, kMailSubject, "");
    // An empty result means that MailUrl refused the address; nothing is opened then.
    if (url.empty()) {
        engine::LogWarning("UIOption: no support address configured");
        return;
    }
    Lumo::LumoLinkOpener::Open(url, GameSettings::Get().supportMail, gameObject()->parent());
}

void UIOption::ShowGDPR() {
    if (IScreenHost* host = ScreenHost()) host->ShowGDPRDialog();
}

// The page is used only if it passes the https check; otherwise a warning is logged and nothing
// opens.
void UIOption::FbLikeUs() {
    const std::string& page = GameSettings::Get().socialPage;
    if (!GameSettings::IsHttpsAddress(page)) {
        engine::LogWarning("UIOption: no social page configured");
        return;
    }
    Lumo::LumoLinkOpener::Open(page, page, gameObject()->parent());
}

void UIOption::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("ToggleMusic", ToggleMusic);
    binder.Bind("ToggleSound", ToggleSound);
    binder.Bind("ToggleIndices", ToggleIndices);
    binder.Bind("ToggleCursorAll", ToggleCursorAll);
    binder.Bind("ToggleLargeText", ToggleLargeText);
    binder.Bind("ToggleReducedMotion", ToggleReducedMotion);
    binder.Bind("ToggleSpeech", ToggleSpeech);
    binder.Bind("mContactButton", mContactButton);
    binder.Bind("mLikeButton", mLikeButton);
    binder.Bind("mPrivacyButton", mPrivacyButton);
}
