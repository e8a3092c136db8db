/*
 * Tells by linear search whether a class treasure lists a territory id; an empty list gives false.
 */
#include "account/UserRecords.h"

#include <algorithm>

bool ClassTreasureObject::IsTerritory(int territoryId) const {
    return std::find(territories.begin(), territories.end(), territoryId) != territories.end();
}
