#pragma once
// Shared set-up of the account tests: clean data tables and account records,
// fixture data rows, and server frames built byte by byte (so that a frame can
// also be cut short anywhere).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "account/UserManager.h"

// One server frame: 16-bit length, 16-bit type, body.
class Frame {
 public:
  explicit Frame(unsigned short type);
  Frame& I32(int value);
  Frame& U16(unsigned short value);
  Frame& Str(const std::string& text);
  // The whole frame, or its first `size` bytes with the length field saying so.
  std::vector<uint8_t> Bytes() const;
  std::vector<uint8_t> Cut(size_t size) const;
  size_t Size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads the type of a frame and hands the rest to UserManager::News, as a scene does.
void Deliver(const std::vector<uint8_t>& frame);
inline void Deliver(const Frame& frame) { Deliver(frame.Bytes()); }

// Data rows for the tables the account code reads.
struct HeroRow {
  int id;
  int type;
  int quality;
  int base[4];
  int groupCost;
};
void LoadHeroes(const std::vector<HeroRow>& rows);
// A treasure skill with effect kind and amount.
void LoadTreasureSkill(int id, int kind, int amount);
void LoadSamsaraSkill(int id, const std::string& tips, int value3, int value4);
void LoadVip(int grade, int value3, int value4);

class AccountTest : public ::testing::Test {
 protected:
  static constexpr int kPlayer = 7001;

  void SetUp() override;
  void TearDown() override;
  // Logs the player in as the login scene does.
  UserObject& Login();
  UserManager& Manager() { return *UserManager::Instance(); }
};
