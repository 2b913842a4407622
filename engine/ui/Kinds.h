// Internal: which of the walk's roles a component plays, found once per concrete type.
#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class UiKind : unsigned char { Other, Graphic, Group, Mask };

// A failed dynamic_cast through the handler interfaces costs more than the whole walk of an
// object, so the answer is kept per concrete type. Graphic, CanvasGroup and RectMask derive from
// Component along one line, so a static_cast is exact once the kind is known.
inline UiKind KindOf(const Component* c) {
    thread_local std::vector<std::pair<const std::type_info*, UiKind>> cache;
    const std::type_info* type = &typeid(*c);
    for (auto& [t, k] : cache)
        if (t == type) return k;
    UiKind k = dynamic_cast<const Graphic*>(c)       ? UiKind::Graphic
               : dynamic_cast<const CanvasGroup*>(c) ? UiKind::Group
               : dynamic_cast<const RectMask*>(c)    ? UiKind::Mask
                                                     : UiKind::Other;
    cache.emplace_back(type, k);
    return k;
}

}  // namespace engine::ui
