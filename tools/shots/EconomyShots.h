// The skin screen, the store, their confirmations and the board in every skin, for
// jadeloom-shots.
#pragma once

#include <functional>
#include <string>

#include "engine/TestHost.h"
#include "game/controller/UIControl.h"

namespace economy {

using WriteShot = std::function<bool(const std::string& name)>;

// Over home: the skin screen with every state shown, the coin and video confirmations, the
// not-enough-coins tip, the video notices and the coin gift. False when a screen did not open.
bool WriteSkinShots(engine::TestHost& host, UIControl& control, const WriteShot& write);
// Over the dealt board: the store, its pay confirmation, the hints notice, and the board dealt
// again in each of the five skins (the skin in use is put back afterwards).
bool WriteStoreShots(engine::TestHost& host, UIControl& control, const WriteShot& write);

}  // namespace economy
