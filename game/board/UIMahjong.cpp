// One tile on the board: grid place, face, free/blocked marks, click routing and removal flight.
#include "game/board/UIMahjong.h"

#include <algorithm>

#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/records/DataComfort.h"
#include "game/rules/Spoken.h"

namespace {

// Runs a tile through its life on the board. Create makes the object from a prefab or builds it in
// code, SetData and ShowPosition place it, and SetMjSuit gives it a face. The free-tile verdict
// comes in through ApplyMask, which sets mCanMatch and the partner list, and Onclick reads both to
// choose between the click callback and a shake. The removal flight and its reverse set isMoving,
// which holds clicks back until Land or a new SetData clears it. Drawing and sound go through
// Drawing(), with a direct path to the picture's widget for tint and click target.
constexpr const char* kPrefab = "Prefabs/UIMahjong";

engine::GameObject* Part(engine::GameObject* root, const char* name, bool active) {
    engine::GameObject* part = engine::GameObject::Create(name, root);
    part->StretchToParent();
    part->SetActive(active);
    return part;
}

// The callback is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle once the caller returns.
engine::Routine WaitThen(float time, std::function<void()> cb) {
    co_await engine::Seconds{time};
    if (cb) cb();
}

}  // namespace

// Built on the first call and then shared by every tile that needs it. The offset swings 6 units
// left and right, then 4, and ends at 0 after 0.25 s, so the picture finishes where it began.
std::shared_ptr<const engine::ui::AnimationClip> UIMahjong::DefaultShake() {
    static const auto clip = [] {
        engine::ui::AnimationClip c;
        c.name = "MahjongShake";
        c.tracks.push_back({"",
                            engine::ui::AnimProperty::OffsetX,
                            {{0, 0}, {0.05f, -6}, {0.1f, 6}, {0.15f, -4}, {0.2f, 4}, {0.25f, 0}}});
        return std::make_shared<const engine::ui::AnimationClip>(std::move(c));
    }();
    return clip;
}

// Three outcomes are handled: a prefab with the component is used as it is, a prefab without it
// keeps its root and gets the parts added, and no prefab at all gets a new root. The class is
// registered before the prefab is instantiated, and only if the name is still free.
UIMahjong* UIMahjong::Create(engine::GameObject* parent, BoardDrawing* view) {
    BoardDrawing& draw = view != nullptr ? *view : BoardDrawing::Widgets();
    if (!engine::PrefabRegistry::IsRegistered("UIMahjong"))
        engine::PrefabRegistry::Register<UIMahjong>("UIMahjong");
    engine::GameObject* root = draw.Instantiate(kPrefab, parent);
    UIMahjong* tile = root != nullptr ? root->GetComponent<UIMahjong>() : nullptr;
    if (tile == nullptr) {
        if (root == nullptr) root = engine::GameObject::Create("UIMahjong", parent);
        // Top-left pivot: the anchored position is the tile's top-left cell. The picture is
        // the 80 x 114 footprint plus its edge.
        auto& rect = root->rect();
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.pivot = {0, 1};
        rect.sizeDelta = {board::kTileWidth, board::kTileHeight};
        root->AddComponent<engine::ui::AnimationPlayer>();
        tile = root->AddComponent<UIMahjong>();
        // Shadow, blocked mark and corner index are not built here, so they stay null on a tile
        // made in code; the methods that use them check for that.
        tile->mImage = Part(root, "Image", true);
        tile->mImage->AddComponent<engine::ui::Image>();
        tile->mImage->AddComponent<engine::ui::Button>();
        tile->mSelectMask = Part(root, "SelectMask", false);
        tile->mHintMask = Part(root, "HintMask", false);
        tile->mParticalFollow = Part(root, "ParticalFollow", false);
        tile->mParticalSpark = Part(root, "ParticalSpark", false);
        tile->mMahjongAnimation = root;
    }
    // A clip bound by the prefab is kept; the default only fills a gap.
    if (tile->mMahjongShake == nullptr) tile->mMahjongShake = DefaultShake();
    tile->mView = view;
    // The click handler holds a handle, not the raw pointer, so a click that arrives after the
    // tile is gone does nothing.
    engine::Handle<UIMahjong> self(tile);
    draw.BindClick(tile->mImage, [self] {
        if (UIMahjong* t = self.Get()) t->Onclick();
    });
    return tile;
}

// mView is not bound here. Create sets it afterwards, and until then Drawing() falls back to the
// engine widgets.
void UIMahjong::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mImage", mImage);
    binder.Bind("mMahjongAnimation", mMahjongAnimation);
    binder.Bind("mMahjongShake", mMahjongShake);
    binder.Bind("mParticalFollow", mParticalFollow);
    binder.Bind("mParticalSpark", mParticalSpark);
    binder.Bind("mSelectMask", mSelectMask);
    binder.Bind("mHintMask", mHintMask);
    binder.Bind("mShadow", mShadow);
    binder.Bind("mBlockedMark", mBlockedMark);
    binder.Bind("mIndex", mIndex);
}

// Resets the tile's state but not its picture: tint, masks and click target stay as they were.
// Call ShowPosition afterwards, since it reads the parent, row and column stored here.
void UIMahjong::SetData(engine::GameObject* parent, int layer, int row, int column,
                        ClickCallback cb) {
    mParent = parent;
    mLayer = layer;
    mRowindex = row;
    mColumnindex = column;
    mCoordinate = board::Coordinate(row, column);
    uiMjPartner.clear();
    mClickCallback = std::move(cb);
    // A provisional face until SetMjSuit stores the real one.
    mSuit = 1;
    mCanMatch = true;
    isHinting = false;
    isMoving = false;
}

// Scale, depth and local position are reset first, so nothing remains of an earlier flight or of a
// rest in the pair display. The row is negated because rows count downwards while y grows upwards.
void UIMahjong::ShowPosition() {
    engine::GameObject* go = gameObject();
    if (go == nullptr) return;
    go->SetParent(mParent);
    go->rect().localScale = {1, 1};
    go->rect().z = 0;
    go->SetLocalPosition({0, 0});
    go->rect().anchoredPosition = {mColumnindex * kColumnWidth, mRowindex * -kRowHeight};
    // Each call makes the tile the last sibling, so the order in which tiles are shown decides
    // their order in the container.
    go->SetAsLastSibling();
    ShowDepth();
}

void UIMahjong::ShowDepth() {
    if (mShadow == nullptr) return;
    // A higher tile stands further above what it rests on: its shadow falls further down and to
    // the side of the stack's edge, and is darker.
    const float drop = 3.0f + 2.0f * static_cast<float>(mLayer);
    // On layer 0 the drop is 3, giving an offset of (-11, -3) and an opacity of 0.24; on layer 3
    // it is 9, giving (-17, -9) and 0.39. From layer 7 up the opacity stays at 0.55.
    mShadow->rect().anchoredPosition = {-8.0f - drop, -drop};
    if (auto* image = mShadow->GetComponent<engine::ui::Image>())
        image->color = {0, 0, 0, std::min(0.55f, 0.24f + 0.05f * static_cast<float>(mLayer))};
}

void UIMahjong::ShowIndex(bool on) {
    // The choice is remembered even without an index object, because SetMjSuit passes it back in
    // to refresh the text for a new face.
    mIndexOn = on;
    if (mIndex == nullptr) return;
    if (on) {
        if (auto* text = mIndex->GetComponent<engine::ui::Text>()) {
            text->text = FaceIndexLabel(mSuit, Drawing().CurrentSkinId());
            // A name is longer than a classic code: a smaller size keeps it in the corner.
            text->fontSize = text->text.size() <= 3 ? 20.0f : 15.0f;
        }
    }
    if (mIndex->activeSelf() != on) mIndex->SetActive(on);
}

void UIMahjong::ShowBlocked(bool blocked) {
    if (mBlockedMark != nullptr && mBlockedMark->activeSelf() != blocked)
        mBlockedMark->SetActive(blocked);
}

void UIMahjong::SetMjSuit(int suitid) {
    // The wrapped value is what gets stored, so the picture, the corner index and the spoken name
    // all speak of the same face.
    mSuit = board::WrapFace(suitid, Drawing().FaceCount());
    Drawing().ShowFace(mImage, mSuit);
    ShowIndex(mIndexOn);
    SetReceivesClicks(true);
}

// The tile puts itself last in its own list, so a click on it while blocked shakes it together
// with its blockers.
void UIMahjong::SetMjPartner(const std::vector<UIMahjong*>& list) {
    uiMjPartner = list;
    uiMjPartner.push_back(this);
}

void UIMahjong::OpenSelectMask() {
    if (mSelectMask != nullptr) mSelectMask->SetActive(true);
}

void UIMahjong::CloseSelectMask() {
    if (mSelectMask != nullptr) mSelectMask->SetActive(false);
}

// Leaves the partner list alone, whereas CloseColorMask empties it.
void UIMahjong::OpenBlackMask() {
    mCanMatch = false;
    SetTint(kBlockedTint);
    ShowBlocked(true);
}

void UIMahjong::CloseColorMask() {
    mCanMatch = true;
    SetTint(engine::Color::White());
    ShowBlocked(false);
    uiMjPartner.clear();
}

std::string UIMahjong::SpokenName() const {
    return FaceName(Drawing().CurrentSkinId(), mSuit);
}

std::string UIMahjong::SpokenLabel() const {
    return SpokenName() + (mCanMatch ? ", free" : ", blocked");
}

void UIMahjong::ApplyMask(bool free, std::span<UIMahjong* const> blockers) {
    mCanMatch = free;
    SetTint(free ? engine::Color::White() : kBlockedTint);
    ShowBlocked(!free);
    // Reuses the list's storage: the test runs after every match over every tile.
    uiMjPartner.assign(blockers.begin(), blockers.end());
    uiMjPartner.push_back(this);
}

void UIMahjong::OpenHintMask() {
    isHinting = true;
    if (mHintMask != nullptr) mHintMask->SetActive(true);
}

void UIMahjong::CloseHintMask() {
    isHinting = false;
    if (mHintMask != nullptr) mHintMask->SetActive(false);
}

void UIMahjong::MoveToTop(bool isLeft, engine::Vec3 aroundPos, engine::Vec3 companyPos,
                          std::function<void()> particalCallback,
                          std::function<void()> moveToDrawerCallback) {
    (void)isLeft;
    engine::GameObject* go = gameObject();
    SetReceivesClicks(false);
    uiMjPartner.clear();
    CloseSelectMask();
    CloseHintMask();
    isMoving = true;
    if (go == nullptr) return;

    engine::Handle<UIMahjong> self(this);
    engine::Tween::MoveLocalX(go, aroundPos.x, 0.3f, engine::Ease::InSine)
        .OnComplete([self, go, companyPos, particalCallback = std::move(particalCallback),
                     moveToDrawerCallback = std::move(moveToDrawerCallback)]() mutable {
            engine::Tween::MoveLocalX(go, companyPos.x, 0.1f, engine::Ease::InCirc)
                .OnComplete([self, particalCallback = std::move(particalCallback),
                             moveToDrawerCallback = std::move(moveToDrawerCallback)] {
                    if (particalCallback) particalCallback();
                    // particalCallback has already run by now, whether or not the tile still
                    // exists; only the delayed callback depends on it, as the tile runs that wait.
                    UIMahjong* tile = self.Get();
                    if (tile != nullptr && moveToDrawerCallback) {
                        tile->DoWaitFor(0.3f, moveToDrawerCallback);
                    }
                });
        });
    engine::Tween::MoveLocalY(go, companyPos.y, 0.35f, engine::Ease::InCirc);
    engine::Tween::Scale(go, {1, 1}, 0.35f, engine::Ease::InCirc);
}

// Takes 0.3 s to the meeting point and 0.35 s home, 0.65 s in all. It does not end the moving
// state itself: that is left to Land. If the tile goes away on the way, landed is not called.
void UIMahjong::MoveBack(engine::Vec2 meetPos, engine::Vec2 homePos, std::function<void()> landed) {
    engine::GameObject* go = gameObject();
    SetReceivesClicks(false);
    CloseSelectMask();
    CloseHintMask();
    isMoving = true;
    if (go == nullptr) return;
    engine::Handle<UIMahjong> self(this);
    engine::Tween::MoveLocal(go, meetPos, 0.3f, engine::Ease::OutSine)
        .OnComplete([self, go, homePos, landed = std::move(landed)]() mutable {
            if (self.Get() == nullptr) return;
            engine::Tween::MoveLocal(go, homePos, 0.35f, engine::Ease::OutSine)
                .OnComplete([self, landed = std::move(landed)] {
                    if (self.Get() != nullptr && landed) landed();
                });
        });
}

// Puts the tile straight into the state a finished removal leaves: no clicks, no masks, isMoving
// set. The two tiles of a pair rest 40 units either side of the display's centre.
void UIMahjong::ParkInDisplay(engine::GameObject* display, bool isRight) {
    SetReceivesClicks(false);
    CloseSelectMask();
    CloseHintMask();
    isMoving = true;
    engine::GameObject* go = gameObject();
    if (go == nullptr || display == nullptr) return;
    go->SetParent(display);
    go->rect().localScale = {1, 1};
    go->SetLocalPosition({isRight ? 40.0f : -40.0f, 0});
}

void UIMahjong::Land() {
    isMoving = false;
    SetReceivesClicks(true);
}

void UIMahjong::DoWaitFor(float time, std::function<void()> cb) {
    StartRoutine(WaitThen(time, std::move(cb)));
}

// The sound plays on every click that gets here, even when nothing else follows. A blocked tile at
// rest shakes its partners, a free one at rest calls the callback, and a moving one does neither.
void UIMahjong::Onclick() {
    Drawing().PlaySound("pickup.mp3");
    if (!mCanMatch && !isMoving) {
        for (UIMahjong* tile : uiMjPartner) {
            if (tile != nullptr) Drawing().PlayClip(tile->mMahjongAnimation, tile->mMahjongShake);
        }
        return;
    }
    if (mClickCallback && mCanMatch && !isMoving) mClickCallback(this);
}

// Row 4, column 2 has the value 37 and row 2, column 6 has 31, so comparing the first with the
// second gives -1 and the first sorts ahead.
int UIMahjong::CompareTo(const UIMahjong& other) const {
    const int a = GetValue();
    const int b = other.GetValue();
    return a > b ? -1 : a == b ? 0 : 1;
}

engine::ui::Graphic* UIMahjong::ImageGraphic() {
    // Looks the widget up again when mImage points to another object or the cached widget has
    // gone. A picture without a Graphic is searched on each call.
    if (mImageGraphicOf != mImage || (mImage != nullptr && mImageGraphic.Get() == nullptr)) {
        mImageGraphicOf = mImage;
        mImageGraphic = mImage != nullptr ? mImage->GetComponent<engine::ui::Graphic>() : nullptr;
    }
    return mImageGraphic.Get();
}

void UIMahjong::SetTint(engine::Color color) {
    // Stored before any drawing, so tint() answers correctly even when there is no widget to
    // colour.
    mTint = color;
    if (!Drawing().MarksThroughWidgets()) {
        Drawing().SetColor(mImage, color);
    } else if (engine::ui::Graphic* graphic = ImageGraphic()) {
        graphic->color = color;
    }
}

void UIMahjong::SetReceivesClicks(bool on) {
    mReceivesClicks = on;
    if (!Drawing().MarksThroughWidgets()) {
        Drawing().SetRaycastTarget(mImage, on);
    } else if (engine::ui::Graphic* graphic = ImageGraphic()) {
        graphic->raycastTarget = on;
    }
}
