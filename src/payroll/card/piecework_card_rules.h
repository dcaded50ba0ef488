#pragma once

#include "piecework/recalc_store.h"

// The salary card's own posting, handed to the piece-work recalculations, which sit below the
// card and cannot call it themselves: each card they concern is posted again through the card's
// computation (repostStoredCard) in their unit; the later months of the year those cards feed are
// listed (laterPostedMonths) and posted again on request (repostLaterMonths). The program, the
// batch tool and the tests all hand these.
piecework::CardRules salaryCardRules();
