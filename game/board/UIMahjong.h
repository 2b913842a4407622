// One tile on the board: grid place, face, free/blocked marks, click routing and removal flight.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/dialogs/BoardDrawing.h"
#include "game/rules/BoardRules.h"

namespace engine::ui {
struct AnimationClip;
class Graphic;
}  // namespace engine::ui

class UIMahjong : public engine::Behaviour {
public:
    using ClickCallback = std::function<void(UIMahjong*)>;

    static constexpr float kColumnWidth = board::kColumnUnits;  // units per half-tile column
    static constexpr float kRowHeight = board::kRowUnits;       // units per half-tile row
    static constexpr engine::Color kBlockedTint{135 / 255.0f, 135 / 255.0f, 135 / 255.0f, 1.0f};

    // Parts of the tile object (bound by Create).
    engine::GameObject* mImage = nullptr;  // the picture: face sprite, tint, click target
    engine::GameObject* mMahjongAnimation = nullptr;  // carries the animation player
    std::shared_ptr<const engine::ui::AnimationClip> mMahjongShake;
    engine::GameObject* mParticalFollow = nullptr;
    engine::GameObject* mParticalSpark = nullptr;
    engine::GameObject* mSelectMask = nullptr;
    engine::GameObject* mHintMask = nullptr;
    // Under the picture: the tile's shadow, longer and darker the higher its layer.
    engine::GameObject* mShadow = nullptr;
    // Over the picture's corner while the tile is blocked: a shape as well as the darker tint.
    engine::GameObject* mBlockedMark = nullptr;
    // The small corner index (suit letter and number), shown when the player asks for it.
    engine::GameObject* mIndex = nullptr;
    bool mIndexOn = false;

    // The tile's id on the board (its index in the board's creation order), -1 before SetData.
    int mId = -1;
    int mLayer = 0;
    int mSuit = 0;
    int mRowindex = 0;
    int mColumnindex = 0;
    int mCoordinate = 0;
    // Blockers found by the last free-tile test, then the tile itself. Refers to tiles of the
    // board, which re-runs the test whenever it takes a tile away.
    std::vector<UIMahjong*> uiMjPartner;
    engine::GameObject* mParent = nullptr;
    ClickCallback mClickCallback;
    bool mCanMatch = true;
    bool isHinting = false;
    bool isMoving = false;
    // Counts the flights stopped midway (an undo or redo turning a pair round), so that what
    // waited for a stopped flight knows it.
    int mFlight = 0;

    // A new tile object from "Prefabs/UIMahjong" (or built in code when no prefab is made) that
    // draws and sounds through view (the engine widgets when null; the view outlives the tile).
    static UIMahjong* Create(engine::GameObject* parent = nullptr, BoardDrawing* view = nullptr);
    BoardDrawing& Drawing() const { return mView != nullptr ? *mView : BoardDrawing::Widgets(); }

    void SetData(engine::GameObject* parent, int layer, int row, int column, ClickCallback cb);
    void ShowPosition();
    // The shadow's drop and darkness for the tile's layer.
    void ShowDepth();
    // The blocked mark shown or hidden.
    void ShowBlocked(bool blocked);
    // The corner index shown or hidden; its text follows the face.
    void ShowIndex(bool on);
    void SetMjSuit(int suitid);
    void SetMjPartner(const std::vector<UIMahjong*>& list);
    // Forgets the blockers (the mask steps refill them; kept for callers outside the board).
    void ReSetMjPartner() { uiMjPartner.clear(); }
    void OpenSelectMask();
    void CloseSelectMask();
    void OpenBlackMask();
    void CloseColorMask();
    void OpenHintMask();
    void CloseHintMask();
    // The removal flight; isLeft is not used. Positions are local to the tile's container.
    void MoveToTop(bool isLeft, engine::Vec3 aroundPos, engine::Vec3 companyPos,
                   std::function<void()> particalCallback,
                   std::function<void()> moveToDrawerCallback);
    // The removal flight backwards, for an undo: from where the tile is now to meetPos, then to
    // homePos (both local to its container), then landed. The tile takes no clicks meanwhile.
    void MoveBack(engine::Vec2 meetPos, engine::Vec2 homePos, std::function<void()> landed);
    // Off the board, resting in the pair display (a game put back from its record).
    void ParkInDisplay(engine::GameObject* display, bool isRight);
    // Back on the board after MoveBack: takes clicks again.
    void Land();
    void DoWaitFor(float time, std::function<void()> cb);
    void Onclick();
    int GetValue() const { return mRowindex - mColumnindex + 35; }
    // -1 when this value is greater, so an ascending sort puts the largest values first.
    int CompareTo(const UIMahjong& other) const;

    board::TilePos Position() const { return {mLayer, mRowindex, mColumnindex, mCoordinate}; }
    // The face's name in the skin in use ("Bamboo 3", "Red Dragon").
    std::string SpokenName() const;
    // What the keyboard's cursor says on it: "Bamboo 3, free", "Red Dragon, blocked".
    std::string SpokenLabel() const;
    // The free-tile test's verdict in one step: CloseColorMask, then OpenBlackMask when
    // blocked, then the partner list. The tint is set once.
    void ApplyMask(bool free, std::span<UIMahjong* const> blockers);
    // The tint the picture has now (kept here so that it can be read without widgets).
    engine::Color tint() const { return mTint; }
    bool receivesClicks() const { return mReceivesClicks; }

    void BindFields(engine::FieldBinder& binder) override;
    const char* TypeName() const override { return "UIMahjong"; }
    // The shake played when no layout gives one: a short sideways jolt.
    static std::shared_ptr<const engine::ui::AnimationClip> DefaultShake();

private:
    void SetTint(engine::Color color);
    void SetReceivesClicks(bool on);
    // The picture's widget, found once: the free-tile test retints every tile after each match.
    engine::ui::Graphic* ImageGraphic();
    engine::Handle<engine::ui::Graphic> mImageGraphic;
    engine::GameObject* mImageGraphicOf = nullptr;
    BoardDrawing* mView = nullptr;
    engine::Color mTint = engine::Color::White();
    bool mReceivesClicks = true;
};
