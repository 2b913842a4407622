// Reward pictures and their pieces.
#include "game/daily/UIDailyChallengeRewardItems.h"
#include "game/dialogs/UIDialog.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "game/daily/DailyItemParts.h"
#include "game/records/DataCalendar.h"

using daily::parts::CreateItem;
using daily::parts::Show;

// --- A piece ---

UIDailyChallengeRewardDateItem* UIDailyChallengeRewardDateItem::Create(engine::GameObject* parent) {
    return CreateItem<UIDailyChallengeRewardDateItem>(parent, "UIDailyChallengeRewardDateItem");
}

void UIDailyChallengeRewardDateItem::SetImage(engine::Sprite image) {
    if (mImage != nullptr) mImage->sprite = std::move(image);
}

void UIDailyChallengeRewardDateItem::SetDay(int day) {
    if (mDayText != nullptr) mDayText->text = std::to_string(day);
}

void UIDailyChallengeRewardDateItem::UpdateState(bool finish) {
    // Each refresh drops the highlight, so a selection that should stay visible must be set again
    // through UpdateSelectState afterwards.
    Show(mSelectImage, false);
    Show(mRewardImage, finish);
    Show(mLockImage, !finish);
}

void UIDailyChallengeRewardDateItem::UpdateSelectState(bool active) {
    Show(mSelectImage, active);
}

void UIDailyChallengeRewardDateItem::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mImage", mImage);
    binder.Bind("mRewardImage", mRewardImage);
    binder.Bind("mLockImage", mLockImage);
    binder.Bind("mSelectImage", mSelectImage);
    binder.Bind("mDayText", mDayText);
}

// --- A month's picture ---

UIDailyChallengeRewardMonthItem* UIDailyChallengeRewardMonthItem::Create(
    engine::GameObject* parent) {
    return CreateItem<UIDailyChallengeRewardMonthItem>(parent, "UIDailyChallengeRewardMonthItem");
}

// Only stores the page and makes the pieces. Pictures and covers come from UpdateRewardState,
// which reads the month and page index kept here and so has to run after this.
void UIDailyChallengeRewardMonthItem::SetData(int calendarPageIndex, int year, int month) {
    mCalendarPageIndex = calendarPageIndex;
    mYear = year;
    mMonth = month;
    if (mYearText != nullptr) mYearText->text = std::to_string(year);
    CreateRewardDateItems();
}

void UIDailyChallengeRewardMonthItem::CreateRewardDateItems() {
    // Pieces are reused when the page is given another month, since their day numbers don't depend
    // on it. Without a parent nothing is made, and a later call tries again.
    if (!mDateItems.empty() || mDateItemParent == nullptr) return;
    for (int i = 0; i < kPieces; ++i) {
        UIDailyChallengeRewardDateItem* item =
            UIDailyChallengeRewardDateItem::Create(mDateItemParent);
        // Stopping at the first failure keeps the list free of nulls and gaps. The other methods
        // rely on that: they use entries unchecked and take index i as day i + 1.
        if (item == nullptr) break;
        item->gameObject()->SetName("Piece " + std::to_string(i + 1));
        item->SetDay(i + 1);
        mDateItems.push_back(item);
    }
}

void UIDailyChallengeRewardMonthItem::UpdateRewardState() {
    // Stays null without a host or when the month lies outside the host's sets; the pieces then
    // get empty sprites but still update their covers.
    const std::vector<engine::Sprite>* pieces = nullptr;
    if (IScreenHost* host = ScreenHostOf(gameObject())) {
        const auto& rewards = host->DailyRewards();
        // Months count from 1 and the sets from 0, so month 3 reads rewards[2], and month 12 needs
        // at least 12 sets.
        if (mMonth >= 1 && mMonth <= static_cast<int>(rewards.size()))
            pieces = &rewards[static_cast<size_t>(mMonth - 1)];
    }
    DataCalendarChallenge* calendar = DataCalendarChallenge::Instance();
    // Fetched once for the whole loop. Without a calendar the list is empty, and the reveal check
    // still runs for each piece.
    const std::vector<int32_t> dates =
        calendar != nullptr ? calendar->GetDates(mCalendarPageIndex) : std::vector<int32_t>{};
    for (size_t i = 0; i < mDateItems.size(); ++i) {
        UIDailyChallengeRewardDateItem* item = mDateItems[i];
        // A short set blanks the remaining pieces instead of leaving their old pictures: with 28
        // sprites, indices 28 and 29 (days 29 and 30) get an empty one.
        item->SetImage(pieces != nullptr && i < pieces->size() ? (*pieces)[i] : engine::Sprite{});
        item->UpdateState(DataCalendar::IsRewardPieceRevealed(dates, static_cast<int>(i) + 1));
    }
}

void UIDailyChallengeRewardMonthItem::UpdateRewardItemSelectState(int id, bool active) {
    // Ids are days, so one may have no piece: with all 30 pieces made, day 31 is ignored here.
    if (id < 1 || id > static_cast<int>(mDateItems.size())) return;
    mDateItems[static_cast<size_t>(id - 1)]->UpdateSelectState(active);
}

void UIDailyChallengeRewardMonthItem::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mDateItemParent", mDateItemParent);
    binder.Bind("mYearText", mYearText);
}
