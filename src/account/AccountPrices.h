#pragma once
// The prices of the account screens, which the reference server charges too:
// the client shows them, the server computes them again from its own data.

// A new class treasure of a skill costs kClassTreasureBasePrice plus one step
// for every class treasure of that skill that exists, by its grade g:
// 50 x (g + 1)^2. Paid in money of kind kClassTreasureMoneyKind, as is an
// acquired copy.
constexpr int kClassTreasureBasePrice = 800;
constexpr int kClassTreasureMoneyKind = 3;
// 32-bit arithmetic that wraps instead of overflowing on grades no server sends.
unsigned ClassTreasureCreationStep(int grade);

// An acquired copy of a class treasure of grade `type` (as its buyer sees it)
// and code n: 65 - n for grade 1, 70 - n for 2, 120 - n for 3 and 63 - n for
// any other. It goes below zero for large codes; a server charges at least 0.
int ClassTreasureBuyPrice(int type, int n);

// A VIP grade with the daily price a: choice 0 buys one day for a, choice 1
// thirty days for int(float(a x 30) x 0.7f).
constexpr int kVipChoices = 2;
int VipPrice(int daily, int choice);
int VipDays(int choice);
