#include "war/WarPowerRecord.h"

#include "net/Sm_r.h"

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
    for (int32_t e = 0; e < entries && !reader.EndIsErr(); ++e) {
        int32_t key = static_cast<uint16_t>(reader.ReadBuff16());
        int32_t count = static_cast<uint16_t>(reader.ReadBuff16());
        std::vector<int16_t> values;
        for (int32_t v = 0; v < count && !reader.EndIsErr(); ++v) values.push_back(reader.ReadBuff16());
        record.heroes.emplace_back(key, std::move(values));
    }
    return !reader.EndIsErr();
}
