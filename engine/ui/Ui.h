// Every widget header at once, for screens that use many of them.
#pragma once

#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoopGridView.h"
#include "engine/ui/Particles.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
