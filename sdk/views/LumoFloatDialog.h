// A dialog that floats over the current top view, made from a prefab and destroyed on close.
#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "sdk/core/TypeName.h"
#include "sdk/views/LumoView.h"

namespace Lumo {

class LumoFloatDialog : public LumoView {
public:
    // The view this dialog floats over.
    engine::Handle<LumoView> floatParentDialog;
    // The prefab the dialog was made from ("Prefabs/LumoCommonMsgDialog"); empty when it was not
    // made by Create.
    std::string resourcePath;

    void SignInFloatParentDialog(LumoView* parent) override;
    // Activates the dialog on top of its siblings and registers it over the current top view;
    // no safe-area fit.
    void Show(bool playAnim) override;
    void Close(bool playAnim) override;

    // Instantiates "Prefabs/" + name (the class name of T when empty) under parent, stretched
    // over it at scale one, and returns its T; not shown. Null (logged) when the prefab is
    // missing or has no T.
    template <class T>
    static T* Create(engine::GameObject* parent, std::string name = "") {
        if (name.empty()) name = ClassNameOf<T>();
        const std::string path = "Prefabs/" + name;
        T* dialog = engine::Prefab::Instantiate<T>(path, parent);
        if (!dialog) return nullptr;
        dialog->resourcePath = path;
        Place(dialog->gameObject());
        return dialog;
    }

protected:
    void MakeRelationship() override;
    void AdaptiveScreen() override {}
    bool HidesWhenCovered() const override { return true; }
    // Hands the top back to the floating parent and signs out of it, runs afterCloseCallback and
    // AfterClose, then destroys the dialog's object.
    void DoAfterClose() override;

private:
    static void Place(engine::GameObject* go);
    // The unqualified class name ("LumoCommonMsgDialog").
    static std::string UnqualifiedName(std::string typeName);
    template <class T>
    static std::string ClassNameOf() {
        return UnqualifiedName(TypeNameOf<T>());
    }
};

}  // namespace Lumo
