#pragma once

#include "piecework/recalc_store.h"

// The salary card's own rules (norm hours of the norm seconds, the bonus for no sick leave),
// handed to the piece-work bonus recalculation, which sits below the card and cannot call them
// itself. The program, the batch tool and the tests all hand these.
piecework::CardRules salaryCardRules();
