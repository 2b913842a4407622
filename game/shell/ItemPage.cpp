// A vertical page of list items.
#include "game/shell/ItemPage.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Layout.h"
#include "game/shell/UIItem.h"

namespace shell {

namespace {

engine::GameObject* Viewport(const engine::ui::ScrollRect* scroll) {
    engine::GameObject* viewport = scroll->viewport.Get();
    return viewport != nullptr ? viewport : scroll->gameObject();
}

}  // namespace

float ItemPage::MaxOffset() const {
    engine::GameObject* page = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (page == nullptr) return 0;
    return std::max(0.0f, page->Size().y - Viewport(scroll)->Size().y);
}

void ItemPage::FollowScrolling(engine::Handle<engine::Behaviour> owner) const {
    if (scroll == nullptr) return;
    const ItemPage page = *this;
    // The screen owns the scroll view; the handle keeps a late call from reaching a gone page.
    scroll->onValueChanged.AddListener([page, owner](engine::Vec2) {
        if (owner) page.SetVerticalItemsVisible();
    });
}

void ItemPage::LocateTargetVerticalItem(int index, int preItemNum) const {
    engine::GameObject* page = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (page == nullptr) return;
    scroll->StopMovement();
    const int row = std::max(0, index);
    const int rows = row - std::min(row, std::max(0, preItemNum));
    const float offset = std::min((rowHeight + rowSpacing) * static_cast<float>(rows), MaxOffset());
    page->rect().anchoredPosition.y = offset;
    SetVerticalItemsVisible();
}

void ItemPage::SetVerticalItemsVisible() const {
    engine::GameObject* page = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (page == nullptr) return;
    // Items are placed by the page's layout group; place them now so that a page just built
    // answers with its final positions.
    if (auto* layout = page->GetComponent<engine::ui::LayoutGroup>()) layout->Apply();
    engine::GameObject* viewport = Viewport(scroll);
    const engine::Affine toViewport = viewport->LocalToWorld().Inverse();
    const engine::Rect view = viewport->LocalRect();
    for (const auto& child : page->Children()) {
        auto* item = child->GetComponent<UIItem>();
        if (item == nullptr) continue;
        const engine::Rect box = child->LocalRect();
        const engine::Vec2 centre = (toViewport * child->LocalToWorld()).Apply(box.Center());
        const bool show = centre.y < view.y + view.height + rowHeight / 2 &&
                          centre.y > view.y - rowHeight - rowSpacing;
        item->UpdateState(show);
    }
}

}  // namespace shell
