// The SDK's common message dialog: a title, a text and a row of buttons made from a template.
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "sdk/core/Callback.h"
#include "sdk/views/LumoFloatDialog.h"
#include "sdk/views/MsgBtnData.h"

namespace engine {
class FieldBinder;
}
namespace engine::ui {
class Button;
class HorizontalLayoutGroup;
class Text;
}  // namespace engine::ui

namespace Lumo {

class LumoCommonMsgDialog : public LumoFloatDialog {
public:
    engine::Handle<engine::ui::Text> uiTitle;
    engine::Handle<engine::ui::Text> uiContent;
    // The button template (kept inactive); each button is a copy of it.
    engine::Handle<engine::GameObject> btnItem;
    engine::Handle<engine::ui::HorizontalLayoutGroup> btnLayoutGroup;
    std::vector<engine::Handle<engine::ui::Button>> buttons;
    std::vector<MsgBtnData> btnDataList;

    using LumoFloatDialog::Show;

    // Two buttons: "Cancel" (id 1, "#A9A9A9", cancel) left of "Ok" (id 2, "#51C5C1", confirm).
    static LumoCommonMsgDialog* Show(const std::string& title, const std::string& content,
                                     Callback<> confirm, Callback<> cancel,
                                     engine::GameObject* parent);
    // One button: "Ok" (id 1, "#51C5C1", size 35, confirm).
    static LumoCommonMsgDialog* Show(const std::string& title, const std::string& content,
                                     Callback<> confirm, engine::GameObject* parent);
    // Creates the dialog under parent, fills it and shows it. Without buttons nothing is shown:
    // the warning "Msg dialog btnDatas is null" is logged and null returned.
    static LumoCommonMsgDialog* Show(const std::string& title, const std::string& content,
                                     const std::vector<MsgBtnData>& btnDatas,
                                     engine::GameObject* parent);

    // Keeps btnDatas, removes the buttons made before, sets the texts and adds the buttons.
    void Set(const std::string& title, const std::string& content,
             const std::vector<MsgBtnData>& btnDatas);
    // Row spacing 50 for fewer than three buttons, else 10. Each button is named after its id,
    // coloured by bgColor, labelled with text, textSize and textColor; a click runs its callback
    // and then closes the dialog.
    void AddBtns(const std::vector<MsgBtnData>& btnDatas);

    const char* TypeName() const override { return "LumoCommonMsgDialog"; }
    void BindFields(engine::FieldBinder& binder) override;

private:
    // A copy of the template, made from the template's own description in the dialog's prefab;
    // a plain button when there is no template to copy.
    engine::GameObject* CopyTemplate(engine::GameObject* row);
    engine::GameObject* PlainButton(engine::GameObject* row);
};

}  // namespace Lumo
