/*
 * Decodes a counted reward list into a table indexed by kind, then id.
 */
#include "account/RewardTableReader.h"

#include "net/FieldReader.h"

bool ReadRewardTable(FieldReader& in, RewardTable& out) {
    int count = 0;
    if (!in.Int(count)) return false;
    for (int i = 0; i < count; ++i) {
        int kind = 0, id = 0, amount = 0;
        // The entry is complete before the table is touched.
        if (!(in.Int(kind) && in.Int(id) && in.Int(amount))) return false;
        out[kind][id] = amount;
    }
    return true;
}
