// A recycling grid list: of a long list of items only the cells in or near the viewport exist.
//
// The grid sits beside a vertical ScrollRect and owns its content's rectangle: the content is
// anchored to the viewport's top edge, stretched across it, and as tall as all rows; its anchored
// y is the scroll offset (0 shows the first row). Cells come from the item source the screen
// gives to InitGridView; the source takes a cell with NewListViewItem(template) and fills it for
// the index. A shown cell is named after its template and index ("UILevelItem_7"), so paths to
// cells are unambiguous. Cells that scroll out of range go back to their template's pool
// (deactivated) and are handed out again by NewListViewItem.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

class LoopGridView;

// Carried by every cell of a LoopGridView.
class LoopGridViewItem : public Behaviour {
public:
    int itemIndex = -1;
    // Free for the item source to mark a cell it has set up once.
    bool isInitHandlerCalled = false;
    std::string templateName;
    LoopGridView* parentGridView = nullptr;
    const char* TypeName() const override { return "LoopGridViewItem"; }
};

class LoopGridView : public Behaviour {
public:
    using ItemSource = std::function<GameObject*(LoopGridView&, int index)>;

    int columnCount = 1;
    // Size of a cell; a row is cellSize.y high.
    Vec2 cellSize{180, 180};
    Vec2 spacing{0, 0};
    RectOffset padding;
    // Rows kept alive beyond each edge of the viewport.
    int extraRows = 1;
    // Defaults to the ScrollRect on this object.
    Handle<ScrollRect> scrollRect;

    void InitGridView(int itemCount, ItemSource source);
    void SetListItemCount(int itemCount, bool resetPosition = true);
    int ItemCount() const { return itemCount_; }

    // A cell from the template's pool, or a new one: the prefab "Prefabs/" + templateName, or
    // the factory given to AddTemplate. Null (logged) when neither exists.
    GameObject* NewListViewItem(std::string_view templateName);
    // Makes cells of templateName with factory instead of the prefab of that name.
    void AddTemplate(std::string templateName,
                     std::function<GameObject*(GameObject* parent)> factory);

    // Asks the source again for every shown cell.
    void RefreshAllShownItems();
    // Scrolls so that the row of index stands `offset` units below the viewport's top (clamped).
    void MovePanelToItemIndex(int index, float offset = 0);
    GameObject* GetShownItemByItemIndex(int index) const;
    int ShownItemCount() const { return static_cast<int>(shown_.size()); }
    // Brings the shown cells in line with the scroll position now (LateUpdate does this).
    void UpdateShownItems();
    // The scroll view it lays the cells out on (the field, else the one on its object).
    ScrollRect* Scroll() const;

    const char* TypeName() const override { return "LoopGridView"; }
    void Awake() override;
    void LateUpdate() override { UpdateShownItems(); }
    void BindFields(FieldBinder& binder) override;

private:
    void LayoutContent();
    void Recycle(GameObject* cell);
    void PlaceCell(GameObject* cell, int index);
    float ContentHeight() const;

    ItemSource source_;
    int itemCount_ = 0;
    std::vector<std::pair<int, Handle<GameObject>>> shown_;  // index, cell
    std::map<std::string, std::vector<Handle<GameObject>>, std::less<>> pools_;
    std::map<std::string, std::function<GameObject*(GameObject*)>, std::less<>> factories_;
};

}  // namespace engine::ui
