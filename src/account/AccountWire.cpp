/*
 * Turns the entries of the player data messages into bytes and back. Each entry type has a reader,
 * a writer and a size function, and the three must agree on the fields and their order, since the
 * bytes carry no field names. The list templates in the header call these overloads once per
 * entry. Failures travel as false through chains of &&, so the first one stops the rest of the
 * entry.
 */
#include "account/AccountWire.h"

#include "account/HeroSetWire.h"
#include "net/Sm_w.h"

namespace account_wire {

namespace {

// The text's bytes and two more, so an empty text still takes 2.
std::size_t TextSize(const std::string& text) { return 2 + text.size(); }

// Goes through a plain int, the type FieldReader fills, and leaves out untouched when the read
// fails.
bool Int(FieldReader& in, int32_t& out) {
    int value = 0;
    if (!in.Int(value)) return false;
    out = value;
    return true;
}

bool Int(Sm_w& w, int32_t value) { return w.WriteBuff32(value) != 0; }
bool Text(Sm_w& w, const std::string& text) { return w.WriteString(text) != 0; }

bool HeroSet(FieldReader& in, std::vector<int32_t>& out) { return hero_set_wire::Read(in, out); }

} // namespace

// The count goes out as a signed 32-bit number, the form ReadList expects in front of the entries.
bool WriteCount(Sm_w& w, std::size_t count) { return Int(w, static_cast<int32_t>(count)); }

// ---------------------------------------------------------------- readers

bool Read(FieldReader& in, Hero& out) {
    // The && chain fixes the reading order, left to right, and skips the remaining fields after a
    // failure; those keep their defaults in an entry the caller must drop.
    return Int(in, out.id) && Int(in, out.state) && Int(in, out.corps) && Int(in, out.work);
}

bool Read(FieldReader& in, Corps& out) {
    return Int(in, out.id) && HeroSet(in, out.heroes) && Int(in, out.fundsLevel);
}

bool Read(FieldReader& in, Territory& out) { return Int(in, out.id) && Int(in, out.value) && Int(in, out.corpsId); }

bool Read(FieldReader& in, Treasure& out) {
    return Int(in, out.id) && Int(in, out.classTreasureId) && Int(in, out.heroId);
}

bool Read(FieldReader& in, Samsara& out) {
    return Int(in, out.id) && Int(in, out.skillId) && in.Text(out.quality) && Int(in, out.level) &&
           HeroSet(in, out.heroes) && Int(in, out.corpsId);
}

bool Read(FieldReader& in, Mail& out) {
    // Five texts of the same type follow each other, so a swapped pair would still read without an
    // error and only show up as wrong content.
    return Int(in, out.id) && in.Text(out.rewards) && in.Text(out.title) && in.Text(out.text) &&
           in.Text(out.fourth) && in.Text(out.deletionTime);
}

bool Read(FieldReader& in, ClassTreasure& out) {
    int territories = 0;
    if (!(Int(in, out.id) && Int(in, out.code) && Int(in, out.skillId) && Int(in, out.creator) &&
          in.Text(out.name) && Int(in, out.grade) && in.Int(territories)))
        return false;
    // The count comes from the message and is not used to reserve memory: the loop grows the list
    // one id at a time and ends at the first read that fails. A count of zero or less gives an
    // empty list.
    for (int i = 0; i < territories; ++i) {
        int32_t territory = 0;
        if (!Int(in, territory)) return false;
        out.territories.push_back(territory);
    }
    return true;
}

bool Read(FieldReader& in, SamsaraOffer& out) {
    return Int(in, out.id) && Int(in, out.skillId) && in.Text(out.quality) && Int(in, out.endTime) &&
           Int(in, out.sellerId) && in.Text(out.sellerName) && HeroSet(in, out.heroes);
}

bool Read(FieldReader& in, Daily& out) {
    return Int(in, out.tag) && Int(in, out.level) && Int(in, out.force) && Int(in, out.interior);
}

bool Read(FieldReader& in, Ranking& out) {
    return Int(in, out.userId) && in.Text(out.name) && Int(in, out.value) && Int(in, out.count) &&
           Int(in, out.date);
}

// ---------------------------------------------------------------- writers

bool Write(Sm_w& w, const Hero& in) {
    return Int(w, in.id) && Int(w, in.state) && Int(w, in.corps) && Int(w, in.work);
}

bool Write(Sm_w& w, const Corps& in) {
    return Int(w, in.id) && hero_set_wire::Write(w, in.heroes) && Int(w, in.fundsLevel);
}

bool Write(Sm_w& w, const Territory& in) { return Int(w, in.id) && Int(w, in.value) && Int(w, in.corpsId); }

bool Write(Sm_w& w, const Treasure& in) {
    return Int(w, in.id) && Int(w, in.classTreasureId) && Int(w, in.heroId);
}

bool Write(Sm_w& w, const Samsara& in) {
    return Int(w, in.id) && Int(w, in.skillId) && Text(w, in.quality) && Int(w, in.level) &&
           hero_set_wire::Write(w, in.heroes) && Int(w, in.corpsId);
}

bool Write(Sm_w& w, const Mail& in) {
    return Int(w, in.id) && Text(w, in.rewards) && Text(w, in.title) && Text(w, in.text) && Text(w, in.fourth) &&
           Text(w, in.deletionTime);
}

bool Write(Sm_w& w, const ClassTreasure& in) {
    // The number of territories is written right after the grade, where the reader expects it.
    bool ok = Int(w, in.id) && Int(w, in.code) && Int(w, in.skillId) && Int(w, in.creator) && Text(w, in.name) &&
              Int(w, in.grade) && WriteCount(w, in.territories.size());
    // Once a write has failed, ok stays false and the remaining ids are skipped.
    for (int32_t territory : in.territories) ok = ok && Int(w, territory);
    return ok;
}

bool Write(Sm_w& w, const SamsaraOffer& in) {
    return Int(w, in.id) && Int(w, in.skillId) && Text(w, in.quality) && Int(w, in.endTime) && Int(w, in.sellerId) &&
           Text(w, in.sellerName) && hero_set_wire::Write(w, in.heroes);
}

bool Write(Sm_w& w, const Daily& in) {
    return Int(w, in.tag) && Int(w, in.level) && Int(w, in.force) && Int(w, in.interior);
}

bool Write(Sm_w& w, const Ranking& in) {
    return Int(w, in.userId) && Text(w, in.name) && Int(w, in.value) && Int(w, in.count) && Int(w, in.date);
}

// ---------------------------------------------------------------- sizes

std::size_t WireSize(const Hero&) { return 16; }
std::size_t WireSize(const Corps& in) { return 8 + hero_set_wire::WireSize(in.heroes.size()); }
std::size_t WireSize(const Territory&) { return 12; }
std::size_t WireSize(const Treasure&) { return 12; }
std::size_t WireSize(const Samsara& in) {
    // 12 covers id, skillId and level, and the 4 is corpsId; the sum does not depend on the wire
    // order.
    return 12 + TextSize(in.quality) + 4 + hero_set_wire::WireSize(in.heroes.size());
}
std::size_t WireSize(const Mail& in) {
    return 4 + TextSize(in.rewards) + TextSize(in.title) + TextSize(in.text) + TextSize(in.fourth) +
           TextSize(in.deletionTime);
}
std::size_t WireSize(const ClassTreasure& in) {
    // 16 is id, code, skillId and creator, and 8 is grade and the territory count. A name of 5
    // bytes with 2 territories takes 16 + 7 + 8 + 8 = 39 bytes.
    return 16 + TextSize(in.name) + 8 + 4 * in.territories.size();
}
std::size_t WireSize(const SamsaraOffer& in) {
    // The first 8 are id and skillId, the second 8 endTime and sellerId.
    return 8 + TextSize(in.quality) + 8 + TextSize(in.sellerName) + hero_set_wire::WireSize(in.heroes.size());
}
std::size_t WireSize(const Daily&) { return 16; }
// A name of 3 bytes gives 4 + 5 + 12 = 21.
std::size_t WireSize(const Ranking& in) { return 4 + TextSize(in.name) + 12; }

} // namespace account_wire
