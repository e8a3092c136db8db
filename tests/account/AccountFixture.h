#pragma once
// Shared set-up of the account data tests: clean data tables and account
// records, fixture data rows, and delivery of server frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Frame.h"
#include "account/UserManager.h"

// Reads the type of a frame and hands the rest to UserManager::News, as a scene does.
void Deliver(const std::vector<uint8_t>& frame);
inline void Deliver(const Frame& frame) {
    Deliver(frame.Bytes());
}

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
