// The options dialog: music and sound switches, the support mail and the social page.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIFloatDialog.h"

class UIOption : public UIFloatDialog {
public:
    // Either switch may be missing.
    engine::ui::Toggle* ToggleMusic = nullptr;
    engine::ui::Toggle* ToggleSound = nullptr;
    // Small corner indices on the tiles.
    engine::ui::Toggle* ToggleIndices = nullptr;
    // The keyboard's cursor on the board visits every tile (off: the free ones only).
    engine::ui::Toggle* ToggleCursorAll = nullptr;
    // Larger text; reduced motion.
    engine::ui::Toggle* ToggleLargeText = nullptr;
    engine::ui::Toggle* ToggleReducedMotion = nullptr;
    // The game's announcements spoken.
    engine::ui::Toggle* ToggleSpeech = nullptr;
    UIButton* mContactButton = nullptr;
    UIButton* mLikeButton = nullptr;
    UIButton* mPrivacyButton = nullptr;

    void Awake() override;
    // Wires the switches and sets them to the stored settings.
    void Start() override;

    void ClickToggleMusic(bool isOn);
    void ClickToggleSound(bool isOn);
    // Opens a mail to the support address, subject "Jadeloom".
    void Contact();
    // Opens the game's social page in the browser.
    void FbLikeUs();
    // The consent dialog again, so that an answer is changed as easily as it was given.
    void ShowGDPR();

    // The text percent-encoded (a space as "%20", never "+").
    static std::string MyEscapeURL(std::string_view url);
    // "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body; "" when the
    // address is not a plain mail address.
    static std::string MailUrl(const std::string& address, std::string_view subject,
                               std::string_view body);

    const char* TypeName() const override { return "UIOption"; }
    void BindFields(engine::FieldBinder& binder) override;
};
