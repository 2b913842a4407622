// The automatic player: a search for an order that clears the board, and a routine that looks at
// the screen and taps what a player would tap.
#include "game/shell/AutoPlay.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_set>

#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/daily/UITipDailyLogin.h"
#include "game/shell/UIControl.h"
#include "game/shell/UIHome.h"
#include "game/shell/UILevel.h"
#include "game/shell/UILevelItem.h"
#include "game/shell/UILevelWin.h"
#include "game/shell/UIPause.h"
#include "game/shell/UITipNoMatch.h"
#include "game/shell/UITipRate.h"
#include "game/shell/UITipVideoOpen.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/views/CurrentTopDialog.h"

namespace autoplay {

namespace {

std::string TwoDigits(int value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

// Hashes a tile set word by word. A collision costs time but cannot give a wrong answer, because
// the set of dead boards still compares the full keys.
struct WordsHash {
    size_t operator()(const std::vector<std::uint64_t>& words) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint64_t w : words) {
            h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        }
        return static_cast<size_t>(h);
    }
};

// One search over one board. Solve picks what to remove, Descend removes it and calls Solve again
// on the rest, and path_ holds the removals of the branch being tried. The node count and the dead
// sets are not reset between runs, so make a new object for each search. The spans are not copied:
// the caller's data must outlive the object.
class Search {
public:
    Search(std::span<const board::TilePos> tiles, std::span<const int> faces, int maxNodes)
        : tiles_(tiles), faces_(faces), maxNodes_(maxNodes) {}

    std::vector<std::array<int, 2>> Run() {
        std::vector<int> remaining(tiles_.size());
        for (size_t i = 0; i < remaining.size(); ++i) remaining[i] = static_cast<int>(i);
        // An odd number of tiles can never be paired off, so it is refused before any search. A
        // board without tiles succeeds with an empty path, which callers cannot tell from a
        // failure.
        if (remaining.size() % 2 != 0 || !Solve(remaining)) path_.clear();
        return path_;
    }

private:
    // One bit per original tile index, so the same leftover set gives the same key whatever order
    // led to it. Tile 70 sets bit 6 of word 1.
    std::vector<std::uint64_t> Key(const std::vector<int>& remaining) const {
        std::vector<std::uint64_t> words((tiles_.size() + 63) / 64, 0);
        for (int i : remaining) words[static_cast<size_t>(i) / 64] |= 1ull << (i % 64);
        return words;
    }

    bool Solve(const std::vector<int>& remaining) {
        if (remaining.empty()) return true;
        // The budget is shared by the whole search and counted before the dead lookup, so a
        // repeated set costs a step too. Once it is spent, every open call unwinds with false.
        if (++nodes_ > maxNodes_) return false;
        const std::vector<std::uint64_t> key = Key(remaining);
        if (dead_.count(key) != 0) return false;

        std::vector<board::TilePos> positions;
        positions.reserve(remaining.size());
        for (int i : remaining) positions.push_back(tiles_[static_cast<size_t>(i)]);
        // positions and free run parallel to remaining: entry k describes tile remaining[k], not
        // tile k.
        std::vector<std::uint8_t> free;
        board::FreeFlags(positions, free);

        // Free tiles and all tiles by face.
        std::map<int, std::vector<int>> freeOf;
        std::map<int, int> countOf;
        for (size_t k = 0; k < remaining.size(); ++k) {
            const int face = faces_[static_cast<size_t>(remaining[k])];
            ++countOf[face];
            if (free[k]) freeOf[face].push_back(remaining[k]);
        }

        // A face whose every remaining tile is free can be cleared now whatever else happens.
        std::vector<std::array<int, 2>> forced;
        for (auto& [face, list] : freeOf) {
            // Four free tiles out of four left give two forced pairs. With one of the four still
            // blocked the face goes to the branching below, and an odd list is passed over because
            // it would leave a tile behind.
            if (static_cast<int>(list.size()) != countOf[face] || list.size() % 2 != 0) continue;
            for (size_t k = 0; k + 1 < list.size(); k += 2)
                forced.push_back({list[k], list[k + 1]});
        }
        if (!forced.empty()) {
            // All forced pairs go in one step and nothing else is tried if that fails, since
            // taking them early cannot spoil a solution.
            const bool ok = Descend(remaining, forced);
            // A failure caused by the spent budget proves nothing about this set, so it is
            // recorded only while steps remain.
            if (!ok && nodes_ <= maxNodes_) dead_.insert(key);
            return ok;
        }

        // How many remaining tiles each tile holds down (covers, or flanks on its layer).
        const std::vector<int> holds = HoldCounts(remaining);
        // Tiles that hold nothing down are interchangeable within their face: removing one or
        // another leaves equivalent boards, so only the first of them is paired.
        std::vector<std::array<int, 2>> candidates;
        // With holding tiles A and B and loose tiles c, d and e, the pairs are AB, Ac, Bc and cd:
        // four branches instead of ten.
        for (auto& [face, list] : freeOf) {
            std::vector<int> holding, loose;
            for (int i : list) (holds[static_cast<size_t>(i)] > 0 ? holding : loose).push_back(i);
            for (size_t a = 0; a < holding.size(); ++a)
                for (size_t b = a + 1; b < holding.size(); ++b)
                    candidates.push_back({holding[a], holding[b]});
            if (!loose.empty())
                for (int h : holding) candidates.push_back({h, loose[0]});
            if (loose.size() >= 2) candidates.push_back({loose[0], loose[1]});
        }
        // The pairs that hold the most down first.
        std::stable_sort(candidates.begin(), candidates.end(), [&](const auto& x, const auto& y) {
            // A pair holding 3 and 0 tiles comes after one holding 2 and 2. The stable sort keeps
            // ties in the order built above, so the same input gives the same plan.
            return holds[static_cast<size_t>(x[0])] + holds[static_cast<size_t>(x[1])] >
                   holds[static_cast<size_t>(y[0])] + holds[static_cast<size_t>(y[1])];
        });
        for (const auto& pair : candidates) {
            if (Descend(remaining, {pair})) return true;
            // Leaves without marking the set dead, because the remaining candidates were not
            // tried.
            if (nodes_ > maxNodes_) return false;
        }
        // Reached only when each candidate failed within the budget, or when there was no free
        // pair at all.
        dead_.insert(key);
        return false;
    }

    // Per tile index (all tiles, 0 for those gone): the remaining tiles it covers or flanks.
    std::vector<int> HoldCounts(const std::vector<int>& remaining) {
        std::vector<int> holds(tiles_.size(), 0);
        // The grid starts zeroed, and 0 is a valid tile index, so it must be filled with -1 once
        // before first use. Later calls rely on the cleanup at the end of this method.
        if (!gridReady_) {
            grid_.fill(-1);
            gridReady_ = true;
        }
        for (int i : remaining)
            if (Placeable(tiles_[static_cast<size_t>(i)]))
                grid_[Cell(tiles_[static_cast<size_t>(i)].layer,
                           tiles_[static_cast<size_t>(i)].coordinate)] = i;
        // Works from the held tile: for each remaining tile u, look up the neighbours above it and
        // at its sides, and credit each one found. A tile lying over two others and flanking a
        // third ends with 3.
        for (int u : remaining) {
            const board::TilePos& t = tiles_[static_cast<size_t>(u)];
            for (int layer = t.layer + 1; layer < board::kLayerCount; ++layer)
                for (int off : board::kCoverOffsets)
                    if (const int by = At(layer, t.coordinate + off); by >= 0) ++holds[by];
            for (int off : board::kLeftOffsets)
                if (const int by = At(t.layer, t.coordinate + off); by >= 0) ++holds[by];
            for (int off : board::kRightOffsets)
                if (const int by = At(t.layer, t.coordinate + off); by >= 0) ++holds[by];
        }
        // Clears just the cells written above, which restores the all -1 grid for the next call
        // without filling the whole array at every node. The condition must match the one used for
        // writing.
        for (int i : remaining)
            if (Placeable(tiles_[static_cast<size_t>(i)]))
                grid_[Cell(tiles_[static_cast<size_t>(i)].layer,
                           tiles_[static_cast<size_t>(i)].coordinate)] = -1;
        return holds;
    }
    // Guards the writes into grid_: a tile outside these ranges is left out of the grid, so it is
    // never counted as holding another down.
    static bool Placeable(const board::TilePos& t) {
        return t.layer >= 0 && t.layer < board::kLayerCount && t.coordinate >= 0 &&
               t.coordinate < board::kRowsPerLayer * board::kColumnCount;
    }
    // Empty cells on both sides of each layer. A neighbour offset that runs past the first or last
    // coordinate then reads -1 instead of a tile of the next layer: coordinate -1 on layer 0 lands
    // in cell 39.
    static constexpr int kMargin = 40;
    static constexpr int kLayerCells = board::kRowsPerLayer * board::kColumnCount + 2 * kMargin;
    static size_t Cell(int layer, int coordinate) {
        return static_cast<size_t>(layer * kLayerCells + coordinate + kMargin);
    }
    // Accepts coordinates inside the margin as well as on the board; anything further out counts
    // as empty.
    int At(int layer, int coordinate) const {
        if (layer < 0 || layer >= board::kLayerCount || coordinate + kMargin < 0 ||
            coordinate + kMargin >= kLayerCells)
            return -1;
        return grid_[Cell(layer, coordinate)];
    }

    // Tries one set of removals. On success path_ keeps the pairs, so the full order is ready when
    // the recursion returns; on failure it is cut back to its length at entry.
    bool Descend(const std::vector<int>& remaining, const std::vector<std::array<int, 2>>& take) {
        std::vector<int> next;
        next.reserve(remaining.size());
        // Copies the survivors in their old order, leaving the caller's list intact for its next
        // candidate.
        for (int i : remaining) {
            bool taken = false;
            for (const auto& p : take) taken = taken || p[0] == i || p[1] == i;
            if (!taken) next.push_back(i);
        }
        const size_t mark = path_.size();
        path_.insert(path_.end(), take.begin(), take.end());
        if (Solve(next)) return true;
        path_.resize(mark);
        return false;
    }

    std::span<const board::TilePos> tiles_;
    std::span<const int> faces_;
    int maxNodes_;
    int nodes_ = 0;
    std::vector<std::array<int, 2>> path_;
    std::unordered_set<std::vector<std::uint64_t>, WordsHash> dead_;
    std::array<int, board::kLayerCount * kLayerCells> grid_{};
    bool gridReady_ = false;
};

}  // namespace

// For level 12 with 3 stars after 125 seconds this gives "level 12: 3 stars, time 02:05, shuffle
// no, no-match offer no". Minutes stop at 59 from 3600 seconds on while the seconds keep counting.
std::string FormatLine(const LevelResult& r) {
    const int minutes = r.seconds >= 3600 ? 59 : r.seconds / 60;
    return "level " + std::to_string(r.level) + ": " + std::to_string(r.stars) +
           (r.stars == 1 ? " star" : " stars") + ", time " + TwoDigits(minutes) + ":" +
           TwoDigits(r.seconds % 60) + ", shuffle " + (r.shuffled ? "yes" : "no") +
           ", no-match offer " + (r.noMatch ? "yes" : "no");
}

std::vector<std::array<int, 2>> PlanClear(std::span<const board::TilePos> tiles,
                                          std::span<const int> faces, int maxNodes) {
    // The search reads faces by tile index, so the two spans must match in length. A mismatch
    // looks to the caller like a board without a plan.
    if (tiles.size() != faces.size()) return {};
    return Search(tiles, faces, maxNodes).Run();
}

// Ranks free pairs of one face by the sum of their layers, without looking ahead: layers 3 and 2
// score 5 and beat 4 and 0. The first pair found wins a tie.
std::optional<std::array<int, 2>> BestLookingPair(std::span<const board::TilePos> tiles,
                                                  std::span<const int> faces) {
    if (tiles.size() != faces.size()) return std::nullopt;
    std::vector<std::uint8_t> free;
    board::FreeFlags(tiles, free);
    std::optional<std::array<int, 2>> best;
    // Starts below zero so that a pair lying on layer 0, with score 0, is still accepted.
    int bestScore = -1;
    for (size_t a = 0; a < tiles.size(); ++a) {
        if (!free[a]) continue;
        for (size_t b = a + 1; b < tiles.size(); ++b) {
            if (!free[b] || faces[a] != faces[b]) continue;
            const int score = tiles[a].layer + tiles[b].layer;
            if (score > bestScore) {
                bestScore = score;
                best = std::array<int, 2>{static_cast<int>(a), static_cast<int>(b)};
            }
        }
    }
    return best;
}

}  // namespace autoplay

namespace {

// The open float dialog of type T under the main canvas, if any.
template <class T>
T* OpenDialog() {
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr || control->canvas == nullptr) return nullptr;
    for (const auto& child : control->canvas->Children()) {
        // A dialog that is hidden or on its way out can still be a child of the canvas, and
        // tapping it would do nothing useful.
        if (!child->activeInHierarchy() || child->IsDestroying()) continue;
        if (T* dialog = child->GetComponent<T>()) return dialog;
    }
    return nullptr;
}

// The board when a player could play on it now: it is the top view, no game is won and no
// layer is still coming in or going out.
UIGame* PlayableBoard() {
    UIControl* control = UIControl::gUIControl;
    UIGame* board = control ? dynamic_cast<UIGame*>(control->uiGame.Get()) : nullptr;
    // An empty tile list also counts as not playable, which covers the time before a deal has
    // filled it.
    if (board == nullptr || !board->IsShow() || board->mWin || board->uiMjList.empty())
        return nullptr;
    if (Lumo::CurrentTopDialog::Get() != board || board->HasFloatSonDialog()) return nullptr;
    for (engine::TweenComponent* tween : board->mBoardLayerAnimations)
        if (tween != nullptr && tween->playing()) return nullptr;
    return board;
}

// Looks each pointer up in the live list before reading through it, because a plan may outlast its
// tiles. The faces are compared last, once both tiles are known to be present.
bool StillTakeable(UIGame* board, const std::array<UIMahjong*, 2>& pair) {
    for (UIMahjong* tile : pair) {
        if (std::find(board->uiMjList.begin(), board->uiMjList.end(), tile) ==
            board->uiMjList.end())
            return false;
        if (!tile->mCanMatch || tile->isMoving) return false;
    }
    return pair[0]->mSuit == pair[1]->mSuit;
}

}  // namespace

AutoPlay* AutoPlay::Attach(int levels, std::uint64_t seed,
                           std::function<void(const std::string&)> output,
                           std::function<void(int)> onFinished) {
    engine::GameObject* go = engine::GameObject::Create("AutoPlay");
    auto* player = go->AddComponent<AutoPlay>();
    // Run reads the level count once at its start and finishes at once when it is not positive, so
    // the count must be set before the routine begins.
    player->levelsToPlay = levels;
    player->mRng.Seed(seed);
    player->output = std::move(output);
    player->onFinished = std::move(onFinished);
    return player;
}

void AutoPlay::Start() {
    // Starts the stall clock here, so time spent before the player existed does not count against
    // it.
    mLastProgress = engine::Time::time();
    StartRoutine(Run());
}

void AutoPlay::Emit(const std::string& line) {
    if (output) {
        output(line);
    } else {
        std::printf("%s\n", line.c_str());
        // Flushed per line so that progress shows at once even when the output is buffered.
        std::fflush(stdout);
    }
}

// Called after a tap that should bring a new deal. It keeps Run from playing until Act sees the
// board settled, and drops the plan because its pointers belong to the old tiles.
void AutoPlay::StartWaitingForDeal() {
    mWaitingForDeal = true;
    mWaitSince = engine::Time::time();
    mPlan.clear();
}

void AutoPlay::Finish(int code) {
    // The first code wins; later calls neither change the result nor call back twice.
    if (mFinished) return;
    mFinished = true;
    if (onFinished) onFinished(code);
}

bool AutoPlay::TapButtonOf(engine::GameObject* button) {
    return button != nullptr && engine::ui::TapObject(button);
}

// Each pass either plays one pair or lets Act deal with whatever else is on screen, then checks
// the stall clock. It ends with 0 when the requested levels are done and 1 when it gives up.
engine::Routine AutoPlay::Run() {
    if (levelsToPlay <= 0) {
        Finish(0);
        co_return;
    }
    while (!mFinished) {
        if (UIGame* board = PlayableBoard(); board != nullptr && !mWaitingForDeal) {
            co_await PlayPair();
        } else {
            const bool acted = Act();
            if (acted) mLastProgress = engine::Time::time();
            // A random pause follows an action; with nothing to do the screen is polled again
            // after a tenth of a second.
            co_await engine::Seconds{acted ? Pause(0.4f, 0.8f) : 0.1f};
        }
        // Failed taps do not renew the clock, so a player stuck repeating them ends here instead
        // of looping forever.
        if (engine::Time::time() - mLastProgress > stallSeconds) {
            Emit("autoplay: no progress for " + std::to_string(static_cast<int>(stallSeconds)) +
                 " s, stopping after " + std::to_string(mResults.size()) + " levels");
            Finish(1);
        }
    }
}

engine::Routine AutoPlay::PlayPair() {
    UIGame* board = PlayableBoard();
    if (board == nullptr) co_return;
    // A full plan is used up pair by pair over many calls. The costly search runs again only when
    // the plan is empty or its next pair no longer fits the board.
    if (mPlan.empty() || !StillTakeable(board, mPlan.front())) {
        mPlan.clear();
        std::vector<board::TilePos> positions;
        std::vector<int> faces;
        std::vector<UIMahjong*> tiles;
        for (UIMahjong* tile : board->uiMjList) {
            // Tiles in motion are left out of the search. The three lists must grow together,
            // since the plan's indices are turned back into pointers through tiles.
            if (tile->isMoving) continue;
            tiles.push_back(tile);
            positions.push_back(tile->Position());
            faces.push_back(tile->mSuit);
        }
        for (const auto& pair : autoplay::PlanClear(positions, faces))
            mPlan.push_back({tiles[pair[0]], tiles[pair[1]]});
        // Without a full plan just one pair is queued, so the next call searches again on the
        // smaller board, where a way through may now be found within the budget.
        if (mPlan.empty()) {
            if (auto pair = autoplay::BestLookingPair(positions, faces)) {
                mPlan.push_back({tiles[(*pair)[0]], tiles[(*pair)[1]]});
            } else if (board->mShuffleOn && board->mShuffleOn->activeInHierarchy() &&
                       TapButtonOf(board->mShuffleBtn)) {
                // No free pair and no way on: what a player has left is the shuffle.
                StartWaitingForDeal();
                co_await engine::Seconds{Pause(0.5f, 1.0f)};
                co_return;
            } else {
                co_await engine::Seconds{0.2f};
                co_return;
            }
        }
    }
    const std::array<UIMahjong*, 2> pair = mPlan.front();
    // Taken off before the taps; if either tap fails the rest is dropped too, because it assumed
    // this pair was gone.
    mPlan.erase(mPlan.begin());
    if (!engine::ui::TapObject(pair[0]->mImage)) {
        mPlan.clear();
        co_await engine::Seconds{0.2f};
        co_return;
    }
    co_await engine::Seconds{Pause(tapPauseMin, tapPauseMax)};
    // The routine was suspended between the taps, so the board and both tiles are checked again.
    // The order matters: the second tile is read only after StillTakeable has found it in the
    // list.
    if (PlayableBoard() != board || !StillTakeable(board, pair) ||
        !engine::ui::TapObject(pair[1]->mImage)) {
        mPlan.clear();
        co_return;
    }
    mLastProgress = engine::Time::time();
    co_await engine::Seconds{Pause(pairPauseMin, pairPauseMax)};
}

// Makes at most one move per call. Dialogs come before the screens beneath them, and an open
// dialog that cannot be tapped returns false instead of falling through. True renews the stall
// clock in Run.
bool AutoPlay::Act() {
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr) return false;
    // A player reacts to a screen once it has been up for a moment, not in its first frame.
    Lumo::LumoView* shown = Lumo::CurrentTopDialog::Get();
    const double now = engine::Time::time();
    // A change of top view restarts the reaction time, so each new screen gets its own delay.
    if (mTopSeen != shown) {
        mTopSeen = shown;
        mTopSince = now;
    }
    if (now - mTopSince < kReactionSeconds) return false;

    if (UITipDailyLogin* login = OpenDialog<UITipDailyLogin>()) {
        return login->mCollectButton && TapButtonOf(login->mCollectButton->gameObject());
    }
    if (UITipRate* rate = OpenDialog<UITipRate>()) {
        return rate->mIgnoreButton && TapButtonOf(rate->mIgnoreButton->gameObject());
    }
    if (UITipNoMatch* noMatch = control->uiNoMatchDialog()) {
        // Kept until the win is recorded, so the result shows the offer even though this dialog is
        // long closed by then.
        mNoMatchThisLevel = true;
        Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
        UIButton* button =
            (ads && ads->IsVideoReady()) ? noMatch->mContinueBtn.Get() : noMatch->mGiveUpBtn.Get();
        if (!button || !TapButtonOf(button->gameObject())) return false;
        StartWaitingForDeal();
        return true;
    }
    if (UITipVideoOpen* video = control->uiVideoOpenDialog()) {
        for (auto& close : video->mCloseBtn)
            if (close && TapButtonOf(close->gameObject())) return true;
        return false;
    }
    if (UILevelWin* win = control->uiLevelWinDialog()) {
        // The first sight of a win dialog only starts its timer; acting on it is left to later
        // calls.
        if (mSeenWin != win) {
            mSeenWin = win;
            mWinSeenAt = now;
            return false;
        }
        // Watch the stars and the banner before going on, as a player would.
        if (now - mWinSeenAt < 3.0 || mLeftWin == win) return false;
        // Next may need several attempts, and each one passes here, so the dialog is remembered to
        // record its level just once.
        if (mRecordedWin != win) {
            mRecordedWin = win;
            autoplay::LevelResult result;
            // Ids count from 0 and the report from 1: id 59 is reported as level 60.
            result.level = control->mPresentLevelId + 1;
            result.stars = win->mStarCount;
            result.seconds = win->mCurrentTime;
            auto* board = dynamic_cast<UIGame*>(control->uiGame.Get());
            result.shuffled = board != nullptr && board->mShuffleTimes > 0;
            result.noMatch = mNoMatchThisLevel;
            mResults.push_back(result);
            Emit(autoplay::FormatLine(result));
            mNoMatchThisLevel = false;
        }
        // The last requested level stops on its win screen; Next is not tapped.
        if (mResults.size() >= static_cast<size_t>(levelsToPlay)) {
            Finish(0);
            return true;
        }
        if (!win->mNextButton || !TapButtonOf(win->mNextButton->gameObject())) return false;
        // Set only after a successful tap, so a failed one is retried on the next call while a
        // dialog still closing is left alone.
        mLeftWin = win;
        StartWaitingForDeal();
        return true;
    }
    if (UIPause* pause = control->uiPauseDialog()) {
        for (auto& close : pause->mCloseBtn)
            if (close && TapButtonOf(close->gameObject())) return true;
        return false;
    }

    Lumo::LumoView* top = Lumo::CurrentTopDialog::Get();
    UIHome* home = control->uiHome.Get();
    if (home != nullptr && top == home && home->IsShow()) {
        return home->mPlayButton && TapButtonOf(home->mPlayButton->gameObject());
    }
    UILevel* levels = control->uiLevel.Get();
    if (levels != nullptr && top == levels && levels->IsShow() && levels->mScrollController) {
        const int current = levels->mCurrentLevelIndex;
        // Getting here means the requested count was not reached, hence code 1.
        if (current < 0) {
            Emit("autoplay: every level is already won");
            Finish(1);
            return true;
        }
        engine::GameObject* cell = levels->mScrollController->GetShownItemByItemIndex(current);
        // The cell does not exist while its row is out of view. Scroll there and return; a later
        // call finds it and taps it.
        if (cell == nullptr) {
            levels->mScrollController->MovePanelToItemIndex(current);
            return true;
        }
        auto* item = cell->GetComponent<UILevelItem>();
        if (item == nullptr || item->mButton == nullptr) return false;
        if (!TapButtonOf(item->mButton->gameObject())) return false;
        StartWaitingForDeal();
        return true;
    }
    if (UIGame* board = dynamic_cast<UIGame*>(control->uiGame.Get())) {
        // A new deal has come in once the board is playable with its bottom bar in (or, should
        // the bar stay out, a moment after the board settled).
        const bool settled = board->bottomToggleOn() || engine::Time::time() - mWaitSince > 2.0;
        // Lifting the flag is the whole step: the next pass of Run finds the board playable and
        // starts on the pairs.
        if (mWaitingForDeal && PlayableBoard() == board && settled) {
            mWaitingForDeal = false;
            return true;
        }
    }
    return false;
}
