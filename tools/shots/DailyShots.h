// The daily challenge's pictures for jadeloom-shots.
#pragma once

#include <functional>
#include <string>

#include "engine/TestHost.h"

class UIControl;

namespace dailyshots {

// From home: the daily screen with some days won and today selected, a page in the middle of a
// swipe, the help dialog, today's challenge played and its challenge win, and the calendar after
// it. write(name) draws the frame into name.png. Returns an error text, empty on success.
std::string WriteDailyShots(engine::TestHost& host, UIControl& control,
                            const std::function<bool(const std::string&)>& write);

}  // namespace dailyshots
