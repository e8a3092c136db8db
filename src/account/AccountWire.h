#pragma once
// The entries of the player data messages, defined once for the reference
// server, which writes them, and the client, which reads them: the class
// treasures (108), the samsara shop (109), the daily record (115), the corps
// (117), territories (118), heroes (119), treasures (120), samsara skills
// (121), mail (123) and the ranking lists (140 to 144). Each message is a
// 32-bit count and then that many entries. A read that passes the end of the
// frame makes a reader return false and leaves the entry to be dropped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/FieldReader.h"

class Sm_w;

namespace account_wire {

struct Hero {
    int32_t id = 0, state = 0, corps = 0, work = 0;
};

struct Corps {
    int32_t id = 0;
    std::vector<int32_t> heroes; // a hero set (account/HeroSetWire.h)
    int32_t fundsLevel = 0;
};

struct Territory {
    int32_t id = 0, value = 0, corpsId = 0;
};

struct Treasure {
    int32_t id = 0, classTreasureId = 0, heroId = 0;
};

struct Samsara {
    int32_t id = 0, skillId = 0;
    std::string quality; // colour "r,g,b"
    int32_t level = 0;
    std::vector<int32_t> heroes;
    int32_t corpsId = 0;
};

struct Mail {
    int32_t id = 0;
    std::string rewards, title, text, fourth, deletionTime;
};

struct ClassTreasure {
    int32_t id = 0, code = 0, skillId = 0, creator = 0;
    std::string name;
    int32_t grade = 0;
    std::vector<int32_t> territories; // a 32-bit count, then 32-bit ids
};

struct SamsaraOffer {
    int32_t id = 0, skillId = 0;
    std::string quality;
    int32_t endTime = 0, sellerId = 0;
    std::string sellerName;
    std::vector<int32_t> heroes;
};

struct Daily {
    int32_t tag = 0, level = 0, force = 0, interior = 0;
};

struct Ranking {
    int32_t userId = 0;
    std::string name;
    int32_t value = 0, count = 0, date = 0;
};

bool Read(FieldReader& in, Hero& out);
bool Read(FieldReader& in, Corps& out);
bool Read(FieldReader& in, Territory& out);
bool Read(FieldReader& in, Treasure& out);
bool Read(FieldReader& in, Samsara& out);
bool Read(FieldReader& in, Mail& out);
bool Read(FieldReader& in, ClassTreasure& out);
bool Read(FieldReader& in, SamsaraOffer& out);
bool Read(FieldReader& in, Daily& out);
bool Read(FieldReader& in, Ranking& out);

// Writers return false when the writer had no room left for every field.
bool Write(Sm_w& w, const Hero& in);
bool Write(Sm_w& w, const Corps& in);
bool Write(Sm_w& w, const Territory& in);
bool Write(Sm_w& w, const Treasure& in);
bool Write(Sm_w& w, const Samsara& in);
bool Write(Sm_w& w, const Mail& in);
bool Write(Sm_w& w, const ClassTreasure& in);
bool Write(Sm_w& w, const SamsaraOffer& in);
bool Write(Sm_w& w, const Daily& in);
bool Write(Sm_w& w, const Ranking& in);

// The bytes an entry takes.
std::size_t WireSize(const Hero& in);
std::size_t WireSize(const Corps& in);
std::size_t WireSize(const Territory& in);
std::size_t WireSize(const Treasure& in);
std::size_t WireSize(const Samsara& in);
std::size_t WireSize(const Mail& in);
std::size_t WireSize(const ClassTreasure& in);
std::size_t WireSize(const SamsaraOffer& in);
std::size_t WireSize(const Daily& in);
std::size_t WireSize(const Ranking& in);

bool WriteCount(Sm_w& w, std::size_t count);

// A message's list: the count, then the entries.
template <class Entry> bool WriteList(Sm_w& w, const std::vector<Entry>& entries) {
    bool ok = WriteCount(w, entries.size());
    for (const Entry& e : entries) ok = ok && Write(w, e);
    return ok;
}

template <class Entry> std::size_t ListSize(const std::vector<Entry>& entries) {
    std::size_t bytes = 4;
    for (const Entry& e : entries) bytes += WireSize(e);
    return bytes;
}

// Reads the count and then hands each whole entry to `use` in order; false
// at the first failed read, with the entries before it handed on.
template <class Entry, class Use> bool ReadList(FieldReader& in, Use&& use) {
    int count = 0;
    if (!in.Int(count)) return false;
    for (int i = 0; i < count; ++i) {
        Entry entry;
        if (!Read(in, entry)) return false;
        use(std::move(entry));
    }
    return true;
}

} // namespace account_wire
