#pragma once
// The reward list of the server's messages (the rewards received, 111, and
// the settlement's totals and treasures, 110): a count, then that many
// {kind; id; amount}. A kind and id named twice keep the last amount.
#include "account/UserRecords.h"

class FieldReader;

// Adds every entry read whole to `out`; false at the first failed read, with
// the entries before it kept.
bool ReadRewardTable(FieldReader& in, RewardTable& out);
