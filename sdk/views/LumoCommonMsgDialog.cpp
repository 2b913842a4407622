// The common message dialog.
#include "sdk/views/LumoCommonMsgDialog.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "sdk/core/LumoLog.h"
#include "sdk/views/UIUtils.h"

namespace Lumo {

// Turns a list of button descriptions into a message dialog and shows it. The two shorthand
// overloads of Show only build that list; the third creates the dialog from its prefab, fills it
// through Set and then makes it the top view. Set drops the old buttons and lets AddBtns make the
// new ones, each from CopyTemplate, which instantiates the template's part of the prefab text
// again and falls back on PlainButton. The bound handles are tested before use, so a layout may
// lack a title, a text, a template or a row.
LumoCommonMsgDialog* LumoCommonMsgDialog::Show(const std::string& title, const std::string& content,
                                               Callback<> confirm, Callback<> cancel,
                                               engine::GameObject* parent) {
    MsgBtnData cancelBtn;
    cancelBtn.id = 1;
    cancelBtn.text = "Cancel";
    cancelBtn.bgColor = UIUtils::ColorWithHtmlStr("#A9A9A9");
    cancelBtn.callback = std::move(cancel);
    MsgBtnData okBtn;
    okBtn.id = 2;
    okBtn.text = "Ok";
    okBtn.bgColor = UIUtils::ColorWithHtmlStr("#51C5C1");
    okBtn.callback = std::move(confirm);
    // Ok has to come last, because AddBtns gives the starting focus to the last button of the
    // list.
    return Show(title, content, std::vector<MsgBtnData>{cancelBtn, okBtn}, parent);
}

LumoCommonMsgDialog* LumoCommonMsgDialog::Show(const std::string& title, const std::string& content,
                                               Callback<> confirm, engine::GameObject* parent) {
    MsgBtnData okBtn;
    okBtn.id = 1;
    okBtn.text = "Ok";
    okBtn.bgColor = UIUtils::ColorWithHtmlStr("#51C5C1");
    // Only this form sets a size; the two-button form keeps the default of MsgBtnData.
    okBtn.textSize = 35;
    okBtn.callback = std::move(confirm);
    return Show(title, content, std::vector<MsgBtnData>{okBtn}, parent);
}

LumoCommonMsgDialog* LumoCommonMsgDialog::Show(const std::string& title, const std::string& content,
                                               const std::vector<MsgBtnData>& btnDatas,
                                               engine::GameObject* parent) {
    if (btnDatas.empty()) {
        LumoLog::Warning("Msg dialog btnDatas is null");
        return nullptr;
    }
    auto* dialog = Create<LumoCommonMsgDialog>(parent, "LumoCommonMsgDialog");
    if (!dialog) return nullptr;
    dialog->Set(title, content, btnDatas);
    // This is the inherited Show(bool), which the static overloads would hide without the using
    // declaration in the class.
    dialog->Show(true);
    return dialog;
}

void LumoCommonMsgDialog::Set(const std::string& title, const std::string& content,
                              const std::vector<MsgBtnData>& btnDatas) {
    btnDataList = btnDatas;
    // The earlier buttons go too, so a second Set does not leave two rows of buttons.
    for (auto& button : buttons)
        if (engine::ui::Button* b = button.Get()) engine::GameObject::Destroy(b->gameObject());
    // AddBtns appends to this list and takes its last entry for the focus, so the old handles must
    // be gone first.
    buttons.clear();
    if (auto* t = uiTitle.Get()) t->text = title;
    if (auto* t = uiContent.Get()) t->text = content;
    AddBtns(btnDatas);
}

// Three template copies take 3 x 190 + 2 x 10 = 590 units of the row, while two plain buttons take
// 2 x 220 + 50 = 490. Without a layout group the buttons go straight under the dialog's own
// object.
void LumoCommonMsgDialog::AddBtns(const std::vector<MsgBtnData>& btnDatas) {
    engine::ui::HorizontalLayoutGroup* group = btnLayoutGroup.Get();
    if (group) group->spacing = btnDatas.size() < 3 ? 50.0f : 10.0f;
    engine::GameObject* row = group ? group->gameObject() : gameObject();
    // The click handlers hold a handle instead of this, because a callback may already have
    // brought the dialog to its end before the handler tries to close it.
    const engine::Handle<LumoCommonMsgDialog> self(this);
    for (const MsgBtnData& data : btnDatas) {
        engine::GameObject* copy = CopyTemplate(row);
        if (!copy) continue;
        copy->rect().localScale = {1, 1};
        // One or two buttons take the size of every other dialog's; three share the row.
        if (btnDatas.size() >= 3) copy->rect().sizeDelta.x = 190;
        copy->SetName(std::to_string(data.id));
        // The template is kept inactive and its description says so too, so a copy has to be
        // switched on.
        copy->SetActive(true);
        if (auto* background = copy->GetComponent<engine::ui::Image>())
            background->color = data.bgColor;
        if (auto* label = copy->GetComponentInChildren<engine::ui::Text>(true)) {
            label->text = data.text;
            label->fontSize = static_cast<float>(data.textSize);
            label->color = data.textColor;
        }
        auto* button = copy->GetComponent<engine::ui::Button>();
        if (!button) button = copy->AddComponent<engine::ui::Button>();
        // A copy is captured because data belongs to the caller's vector, which may be a temporary
        // of Show and gone by the time of a click.
        const Callback<> callback = data.callback;
        button->onClick.AddListener([self, callback] {
            if (callback) callback();
            if (LumoCommonMsgDialog* dialog = self.Get()) dialog->Close(true);
        });
        buttons.emplace_back(button);
    }
    // The keyboard's focus starts on the last button ("Ok", "Continue").
    for (auto& b : buttons)
        if (b.Get() != nullptr) b->defaultFocus = &b == &buttons.back();
    if (group) group->Apply();
}

// Connects the four handles that Set, AddBtns and CopyTemplate read. The button lists are left out
// because Set and AddBtns fill them at run time.
void LumoCommonMsgDialog::BindFields(engine::FieldBinder& binder) {
    binder.Bind("uiTitle", uiTitle);
    binder.Bind("uiContent", uiContent);
    binder.Bind("btnItem", btnItem);
    binder.Bind("btnLayoutGroup", btnLayoutGroup);
}

namespace {

// The description of the object at `names` (a path of child names below the root) in a prefab
// document, or null.
const nlohmann::json* FindNode(const nlohmann::json& root, const std::vector<std::string>& names) {
    // The result points into root, so it is valid only as long as the document lives; an empty
    // path gives root itself.
    const nlohmann::json* node = &root;
    for (const std::string& name : names) {
        auto children = node->find("children");
        if (children == node->end() || !children->is_array()) return nullptr;
        // Among siblings of the same name the first one in the document is taken.
        auto it = std::find_if(children->begin(), children->end(), [&](const nlohmann::json& c) {
            auto n = c.find("name");
            return c.is_object() && n != c.end() && n->is_string() && *n == name;
        });
        if (it == children->end()) return nullptr;
        node = &*it;
    }
    return node;
}

}  // namespace

engine::GameObject* LumoCommonMsgDialog::CopyTemplate(engine::GameObject* row) {
    engine::GameObject* item = btnItem.Get();
    // The template can be looked up only when the prefab's path is known and the template lies
    // below this dialog.
    if (!item || resourcePath.empty() || !item->IsChildOf(gameObject())) return PlainButton(row);
    std::vector<std::string> names;
    // Climbing from the template and inserting at the front gives the path from the top down: an
    // "Item" inside "Row" gives {"Row", "Item"}. The root's name is left out because FindNode
    // starts there.
    for (engine::GameObject* at = item; at && at != gameObject(); at = at->parent())
        names.insert(names.begin(), at->name());
    const auto text = engine::Resources::LoadText(resourcePath);
    if (!text) return PlainButton(row);
    // With exceptions switched off, malformed text gives a discarded value, which ends in a plain
    // button like a missing node.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    const nlohmann::json* node = doc.is_discarded() ? nullptr : FindNode(doc, names);
    if (!node) {
        engine::LogWarning(resourcePath + ": no description of the button template; plain buttons");
        return PlainButton(row);
    }
    return engine::Prefab::InstantiateFromText(node->dump(), resourcePath + "#" + item->name(),
                                               row);
}

// Builds just the parts AddBtns looks for, an image, a button and a text below it; the colours,
// the label and its size are filled in there.
engine::GameObject* LumoCommonMsgDialog::PlainButton(engine::GameObject* row) {
    engine::GameObject* go = engine::GameObject::Create("Button", row);
    go->rect().sizeDelta = {220, 90};
    go->AddComponent<engine::ui::Image>();
    go->AddComponent<engine::ui::Button>();
    engine::GameObject* labelObject = engine::GameObject::Create("Text", go);
    labelObject->StretchToParent();
    auto* label = labelObject->AddComponent<engine::ui::Text>();
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    return go;
}

}  // namespace Lumo
