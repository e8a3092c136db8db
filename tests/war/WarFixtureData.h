// Fixture game data for the war tests and the war fuzz target.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "war/WarObject.h"

// One record element whose attributes stand in the given order.
std::string XmlRecord(std::initializer_list<std::string> attributes);
std::string XmlDocument(const std::vector<std::string>& records);

// Loads the fixture tables (replacing whatever XmlManager held).
void LoadWarFixtureData();

// Fixture heroes: id, type, quality, base attributes, growth, soldier kinds.
//   101 fighter type 0 (100/101), 102 fighter type 1 (101/100), 103 keeper type 2 (100/200),
//   104 governor type 3 (200/100), 105 type 0 with attributes 10/20 (100/101).
// Fixture soldier kinds: 100, 200, 203 count as resource 100; 101, 201, 202, 300 as 99.

