/*
 * Reads, writes and measures one power record in its wire form. The three functions share one
 * layout, so a field added to one must be added to the others at the same place. Failures do not
 * stop the work midway but show in the returned bool.
 */
#include "war/WarPowerRecord.h"

#include "net/Sm_r.h"
#include "net/Sm_w.h"

bool ReadWarPowerRecord(Sm_r& reader, WarPowerRecord& record) {
    record.id = reader.ReadBuff32();
    record.kind = reader.ReadBuff32();
    record.userId = reader.ReadBuff32();
    record.powerType = reader.ReadBuff32();
    record.name = reader.ReadString();
    record.stored6 = reader.ReadBuff32();
    record.team = reader.ReadBuff32();
    record.groupLevel = reader.ReadBuff32();
    record.treasureLevel = reader.ReadBuff32();
    record.stored10 = reader.ReadBuff32();
    record.levelId = reader.ReadBuff32();
    record.samsaraId = reader.ReadBuff32();
    record.samsaraLevel = reader.ReadBuff32();
    record.samsaraQuality = reader.ReadString();
    int32_t entries = reader.ReadBuff32();
    // A negative count gives no entries, and a count larger than the data stops at the reader's
    // first error. The record may then be partly filled, so it must not be used when the result is
    // false.
    for (int32_t e = 0; e < entries && !reader.EndIsErr(); ++e) {
        // Going through uint16_t keeps large ids positive: 40000 arrives as -25536 and becomes
        // 40000 again.
        int32_t key = static_cast<uint16_t>(reader.ReadBuff16());
        int32_t count = static_cast<uint16_t>(reader.ReadBuff16());
        std::vector<int16_t> values;
        for (int32_t v = 0; v < count && !reader.EndIsErr(); ++v) values.push_back(reader.ReadBuff16());
        record.heroes.emplace_back(key, std::move(values));
    }
    return !reader.EndIsErr();
}

bool WriteWarPowerRecord(Sm_w& w, const WarPowerRecord& p) {
    bool ok = true;
    // The write stands before "&& ok" so that it still runs after an earlier failure.
    auto put = [&](int32_t value) { ok = w.WriteBuff32(value) != 0 && ok; };
    for (int32_t value : {p.id, p.kind, p.userId, p.powerType}) put(value);
    ok = w.WriteString(p.name) != 0 && ok;
    for (int32_t value : {p.stored6, p.team, p.groupLevel, p.treasureLevel, p.stored10, p.levelId,
                          p.samsaraId, p.samsaraLevel})
        put(value);
    ok = w.WriteString(p.samsaraQuality) != 0 && ok;
    put(static_cast<int32_t>(p.heroes.size()));
    for (const auto& [heroId, attributes] : p.heroes) {
        ok = w.WriteBuff16(static_cast<short>(heroId)) != 0 && ok;
        ok = w.WriteBuff16(static_cast<short>(attributes.size())) != 0 && ok;
        for (int16_t value : attributes) ok = w.WriteBuff16(value) != 0 && ok;
    }
    return ok;
}

std::size_t WarPowerRecordSize(const WarPowerRecord& p) {
    // Thirteen 32-bit values are the twelve number fields and the hero count; each string adds 2
    // bytes to its length. A 4-byte name, an empty quality and one hero with 3 attributes give 70
    // bytes.
    std::size_t bytes = 13 * 4 + 2 + p.name.size() + 2 + p.samsaraQuality.size();
    for (const auto& [heroId, attributes] : p.heroes) bytes += 4 + 2 * attributes.size();
    return bytes;
}
