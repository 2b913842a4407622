// The scroll view: a content rectangle dragged inside a viewport, with inertia and elastic edges.
//
// Positions are the content's anchored position. The content's bounds are compared with the
// viewport's rectangle (both in the viewport's space): Elastic lets the content go past an edge
// while dragged (rubber-banded) and springs it back in about `elasticity` seconds; Clamped keeps it
// inside; Unrestricted never corrects. After a drag the content coasts with `velocity`, which
// decays by decelerationRate per second (velocity *= decelerationRate ^ dt); rate 0 stops at once.
// The drag handlers are public so that a controller on a child object can forward drags to it.
#pragma once

#include "engine/Behaviour.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Handle<GameObject> content;
    // Defaults to this object when empty.
    Handle<GameObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    // When set, drags the event system delivers to this component are ignored and only those
    // another component forwards are taken (a paging controller on the same object).
    bool forwardedDragsOnly = false;
    // Units per second, while coasting and (measured) while dragging.
    Vec2 velocity;
    // Called with normalizedPosition whenever the content's position changes (checked each frame).
    Event<Vec2> onValueChanged;

    // 0 at the left / bottom edge, 1 at the right / top; (0, 1) shows the top-left corner.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 pos);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    void StopMovement() { velocity = {0, 0}; }
    bool IsDragging() const { return dragging_; }
    // The content's bounds in the viewport's space, and the viewport's rectangle.
    Rect ContentBounds() const;
    Rect ViewRect() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    const char* TypeName() const override { return "ScrollRect"; }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void BindFields(FieldBinder& binder) override;

private:
    GameObject* ViewportObject() const;
    bool Ignored(const PointerEventData& e) const;
    // A scene-root point in the content's parent space (where anchored positions are measured).
    Vec2 PointerInViewport(Vec2 rootPos) const;
    // How far the content must move to be back inside (zero when inside).
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 pos);
    void NotifyIfMoved();

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 prevPosition_;
    bool havePrev_ = false;
    const GameObject* prevContent_ = nullptr;
    Vec2 lastNotified_;
    bool notifiedOnce_ = false;
    const GameObject* notifiedContent_ = nullptr;
};

}  // namespace engine::ui
