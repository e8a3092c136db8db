// Feeds a stream of arbitrary server frames to UserManager::News for a
// logged-in player, then asks every account question the screens ask, so
// that stale pointers between the records show up under the sanitizers.
#include <cstddef>
#include <cstdint>

#include "account/UserManager.h"
#include "data/XmlManager.h"
#include "net/Sm_r.h"

namespace {

// Fills the tables from literal XML, so a run depends on no data files.
void LoadFixtureData() {
    XmlManager* xml = XmlManager::Instance();
    xml->load_xmlHeroData(
        "<r>"
        "<h a1='1' a2='a' a3='1' a4='0' a5='0' a6='0' a7='0' a8='1' a9='30' a10='20' a11='10' "
        "a12='40'"
        " a13='0' a14='0' a15='0' a16='0' a17='1' a18='2' a19='0' a20='0' a21='60'/>"
        "<h a1='2' a2='b' a3='1' a4='0' a5='0' a6='0' a7='3' a8='2' a9='90' a10='5' a11='60' "
        "a12='0'"
        " a13='0' a14='0' a15='0' a16='0' a17='1' a18='2' a19='0' a20='0' a21='400'/>"
        "</r>");
    xml->load_xmlTreasureSkillData("<r><s a1='1' a2='s' a3='' a4='' a5='' a6='' a7='1' a8='15' "
                                   "a9='3000' a10='0' a11='0' a12='0'/>"
                                   "<s a1='2' a2='w' a3='' a4='' a5='' a6='' a7='1' a8='100' "
                                   "a9='250' a10='0' a11='0' a12='0'/></r>");
    xml->load_xmlSamsaraSkillData(
        "<r><s a1='1' a2='x' a3='100' a4='50' a5='0' a6='%.2f %.2f %.2f %.2f %s'/></r>");
    xml->load_xmlVipData("<r><v a1='1' a2='v' a3='5' a4='6' a5='0,10'/></r>");
}

// Walks the records left by the frames and adds every answer to sink, so that each result is used.
// Does nothing when Get returns no user.
void AskEverything(UserManager& manager) {
    UserObject* user = manager.Get();
    if (user == nullptr) return;
    long long sink = 0;
    for (const auto& [id, hero] : user->heroes) {
        for (short v : hero.GetAttribute())
            sink += v;
        sink += hero.GetTreasureWork();
        // The mask keeps the argument within 0 to 15: id 18 asks for 2.
        sink += hero.GetEfficiency(id & 15);
    }
    for (const auto& [id, corps] : user->corps) {
        sink += corps.GetFire();
        sink += corps.GetFundsBattleLevel();
        sink += corps.GetFundsEconomic();
        sink += corps.GetHeroGroupType()[0];
        sink += static_cast<long long>(corps.GetHeroGroupAttribute().size());
        sink += user->GetSamsaraCorps(id);
    }
    for (const auto& [id, territory] : user->territories)
        sink += territory.corps ? territory.corps->id : 0;
    for (const auto& [id, treasure] : user->treasures)
        sink += user->GetTreasureHero(id);
    for (const auto& [id, samsara] : user->samsaras)
        sink += UserManager::GetSamsaraTips(samsara.skill, id).size();
    for (const auto& [id, offer] : manager.samsaraShop) {
        sink += manager.GetSamsaraBuyMoney(offer.endTime, static_cast<int>(offer.heroes.size()));
    }
    for (const auto& [id, ct] : manager.classTreasures)
        sink += manager.GetBuyClassTreasureMoney(ct.skillId);
    int total = 0, level = 0;
    user->daily.ComputeDaily(total, level);
    sink += total;
    sink += level;
    sink += user->IsGetVip(1, 0);
    sink += user->IsGetVip(5, 1);
    // The volatile store keeps the compiler from dropping the sums as unused.
    volatile long long keep = sink;
    (void)keep;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the tables are loaded for the first input and
    // shared by the later ones.
    static const bool loaded = (LoadFixtureData(), true);
    (void)loaded;
    UserManager& manager = *UserManager::Instance();
    // The manager is a singleton that outlives each input. Without the reset, a result could
    // depend on earlier inputs and a crash might not repeat from its input alone. The player is
    // then set up afresh under the same id in both calls.
    manager.Reset();
    manager.SetOwnUserId(7);
    manager.Add(7);

    // The input is a stream of frames, each sized by its own length field
    // (cut at the end of the input).
    size_t offset = 0;
    while (offset + 2 <= size) {
        // The length is little-endian and includes its own two bytes: 05 01 gives 5 + 256 = 261.
        size_t length = data[offset] | (data[offset + 1] << 8);
        // A length of 0 would leave offset where it is and loop for ever.
        if (length < 2) length = 2;
        // The loop condition leaves at least two bytes, so this cut cannot bring the length below
        // 2.
        if (length > size - offset) length = size - offset;
        Sm_r reader(data + offset, length);
        // Steps over the length field to the type. A frame whose type cannot be read is not
        // delivered, but the loop still goes on to the next one.
        if (reader.SetReadPosition(2)) {
            const auto type = static_cast<unsigned short>(reader.ReadBuff16());
            if (!reader.EndIsErr()) manager.News(type, &reader);
        }
        offset += length;
    }
    // Asked once after the last frame, so the records carry the combined effect of the whole
    // stream.
    AskEverything(manager);
    return 0;
}
