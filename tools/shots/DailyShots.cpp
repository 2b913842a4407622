// The daily challenge's pictures, played the way a player would from home.
#include "tools/shots/DailyShots.h"

#include "engine/ui/EventSystem.h"
#include "game/board/UIGame.h"
#include "game/controller/UIControl.h"
#include "game/daily/UIDailyChallenge.h"
#include "game/records/DataCalendar.h"
#include "sdk/views/CurrentTopDialog.h"

namespace dailyshots {

namespace {

// Sends one raw pointer event at a given position. The swipe uses this instead of a tap so that a
// picture can be taken between the Down and the Up.
void Push(engine::ui::PointerAction action, engine::Vec2 position) {
    engine::ui::PointerInput input;
    input.action = action;
    input.position = position;
    engine::ui::PushPointerEvent(input);
}

}  // namespace

// Each stage starts from the screen the previous one left behind, so the order matters. The first
// step that fails ends the run with its own text, and the later pictures are not attempted.
std::string WriteDailyShots(engine::TestHost& host, UIControl& control,
                            const std::function<bool(const std::string&)>& write) {
    auto* daily = dynamic_cast<UIDailyChallenge*>(control.uiDailyChallenge.Get());
    auto* board = dynamic_cast<UIGame*>(control.uiGame.Get());
    if (daily == nullptr || board == nullptr) return "no daily or board screen";
    // Both conditions must hold: the daily screen is shown and no other dialog lies above it. The
    // same test serves the first opening and the return after the win.
    const auto onTop = [&] { return Lumo::CurrentTopDialog::Get() == daily && daily->IsShow(); };

    // A month under way: some days won before today.
    DataCalendarChallenge* calendar = DataCalendarChallenge::Instance();
    const auto& months = calendar->GetMonths();
    const LocalDate today = Today();
    int page = 0;
    for (size_t i = 0; i < months.size(); ++i)
        if (months[i] == today.month) page = static_cast<int>(i);
    // Only days before today are completed, so today stays open to be played. On the 7th that
    // gives 1, 2, 3, 5 and 6; on the 1st it gives none.
    for (int day : {1, 2, 3, 5, 6, 8, 9, 10, 12}) {
        if (day < today.day) calendar->CompleteDate(page, day);
    }

    if (!host.Tap("Canvas/UIHome/Menu/Daily")) return "home's daily button took no tap";
    if (!host.StepUntil(onTop, 5)) return "the daily screen did not show";
    host.StepSeconds(0.6);
    write("daily");

    // Halfway through a swipe to the next month, the finger still down.
    engine::GameObject* viewport = daily->mScrollController->gameObject();
    const engine::Vec2 from = viewport->LocalToWorld().Apply({0, -200});
    Push(engine::ui::PointerAction::Down, from);
    for (int i = 1; i <= 12; ++i) {
        host.Step();
        // Twelve small moves, one per frame, make a drag rather than a jump: at i = 6 the finger
        // is at (-165, 3) from its start, at i = 12 at (-330, 6).
        Push(engine::ui::PointerAction::Move, from + engine::Vec2{-330.0f * i / 12, 6.0f * i / 12});
    }
    // The last Move was pushed after the loop's last frame, so it needs further frames before the
    // picture can show it.
    host.Step(2);
    write("daily_swipe");
    // Released exactly where the last Move ended, so letting go adds no distance to the drag.
    Push(engine::ui::PointerAction::Up, from + engine::Vec2{-330, 6});
    host.StepSeconds(0.5);
    daily->LastPage();
    host.StepSeconds(0.5);

    control.ShowChallengeHelp();
    host.StepSeconds(0.6);
    write("daily_help");
    host.PressBack();
    host.StepSeconds(0.6);

    // Today's challenge, cleared pair by pair.
    const std::string play =
        "Canvas/UIDailyChallenge/Calendar/UIDailyChallengeCalendarMonthItem/Play";
    if (!host.Tap(play)) return "the play button took no tap";
    if (!host.StepUntil([&] { return board->IsShow() && board->bottomToggleOn(); }, 10))
        return "the daily board was not dealt";
    while (!board->uiMjList.empty()) {
        // The plan is made afresh from the current board each round and only its first pair is
        // played. An empty plan while tiles remain ends the run with an error instead of looping
        // on.
        const auto plan = board->mGame.Board().PlanClear();
        if (plan.empty()) return "the daily board cannot be cleared";
        engine::ui::TapObject(board->TileView(plan[0][0])->mImage);
        host.Step(3);
        engine::ui::TapObject(board->TileView(plan[0][1])->mImage);
        host.Step(12);
    }
    if (!host.StepUntil([&] { return host.IsActive("Canvas/UIDailyChallengeWin"); }, 5))
        return "the challenge win did not open";
    host.StepSeconds(1.5);
    write("challenge_win");

    if (!host.Tap("Canvas/UIDailyChallengeWin/Panel/Back"))
        return "the win's back button took no tap";
    if (!host.StepUntil(onTop, 5)) return "the daily screen did not show again";
    host.StepSeconds(0.6);
    write("daily_after_win");
    return {};
}

}  // namespace dailyshots
