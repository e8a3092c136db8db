// Player orders reach the war from the network: any values, in any order,
// between frames. This target plays a small war on fixture data and feeds it
// orders made of the input's 32-bit values: armies sent out, moved and
// settled, production queued and cancelled, battle points commanded,
// automatic placement switched and any order queued for the frame, with
// frames run in between.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../../tests/war/WarFixtureData.h"
#include "data/XmlManager.h"

namespace {

// Turns the input into a scripted war: a cursor hands out bytes and integers, the first of them
// shape the map, and the rest drive up to 400 orders. Once the data ends the cursor gives zeros,
// so an order begun on the last byte still completes. Every input builds its own war, while the
// fixture data, tables and presets are shared by all of them. Adding, removing or reordering a
// read shifts the meaning of every later byte, and so of any saved input.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return next_ >= size_; }
    // Fewer than four bytes left fill only part of the zeroed value, and none left gives 0. As
    // next_ never passes size_, the subtraction cannot wrap.
    int32_t Int() {
        int32_t value = 0;
        size_t n = size_ - next_ < 4 ? size_ - next_ : 4;
        std::memcpy(&value, data_ + next_, n);
        next_ += n;
        return value;
    }
    uint8_t Byte() { return next_ < size_ ? data_[next_++] : 0; }
    // A value that usually names something of the war, sometimes anything.
    int32_t Pick(const std::vector<int32_t>& known) {
        // With three known ids, a byte of 7 picks index 1. Bytes from 200 up, or an empty list,
        // fall through to a raw integer, so an empty list never reaches the modulo.
        uint8_t b = Byte();
        if (b < 200 && !known.empty()) return known[b % known.size()];
        return Int();
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t next_ = 0;
};

template <typename Map>
std::vector<int32_t> Keys(const Map& map) {
    std::vector<int32_t> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

void Play(Input& in) {
    // The war works on a copy of the pattern. The lookup is dereferenced unchecked, so the fixture
    // data must hold pattern 1.
    xmlPattern pattern = *XmlManager::Instance()->GetxmlPattern(1);
    BattlefieldInfo info;
    info.pattern = &pattern;
    static const WarTables tables(*XmlManager::Instance());
    static const CommonGame presets;
    WarRecords records;
    // Declared after pattern, info and records, the war is destroyed before them, so the pointers
    // it is given stay valid for its whole life.
    WarObject war(WarContext{&tables, &presets, &records});
    war.patternInfo = &info;
    for (int i = 0; i < 8; ++i) war.randTable.push_back(in.Int());
    war.disaster = XmlManager::Instance()->GetxmlDisaster(in.Byte() % 4);
    // The arrays pair up by index: powers 1 and 3 share team 0, power 2 is on team 1 and power 10
    // on team 2.
    const int32_t teams[] = {0, 1, 0, 2};
    const int32_t ids[] = {1, 2, 3, 10};
    for (int i = 0; i < 4; ++i) war.AddPower(ids[i]).team = teams[i];
    war.ownPower = war.GetPower(1);
    if (in.Byte() & 1) war.AddPowerNpc(*war.GetPower(2)).power->kind = 1;
    const XY cells[] = {{4, 4}, {4, 8}, {8, 8}, {8, 14}, {12, 10}};
    for (int i = 0; i < 5; ++i) {
        WarPower* owner = war.GetPower(ids[in.Byte() % 4]);
        int32_t id = war.AddCity(cells[i].x, cells[i].y, i % 3, owner);
        WarCity& city = *war.GetCity(id);
        city.grade = 4 + in.Byte() % 5;
        city.buildings = {{0, 0}, {1, 0}};
        city.recruitKinds = {{100, 0}, {99, 0}};
        // The masks keep the amounts from going negative: at most 1048575 for the first and 65535
        // for the others.
        city.resources = {{0, in.Int() & 0xfffff}, {99, in.Int() & 0xffff}, {100, in.Int() & 0xffff}};
        // Every city draws from the same five ids, so one hero may be added several times and
        // under different owners.
        for (int32_t hero : {101, 102, 103, 104, 105})
            if (in.Byte() & 1) war.AddHero(hero, {20, 30, 40, 50}, owner, id);
        if (i > 0) war.CreateLine(cells[i - 1].x, cells[i - 1].y, cells[i].x, cells[i].y);
    }
    // Id 99 is not one of the four powers added above, so orders may also name an unknown issuer.
    const std::vector<int32_t> powerIds = {1, 2, 3, 10, 99};
    for (int step = 0; step < 400 && !in.Empty(); ++step) {
        // The ids are copied afresh for each step, because the previous order may have created or
        // removed objects.
        const std::vector<int32_t> cityIds = Keys(war.Cities());
        const std::vector<int32_t> armyIds = Keys(war.Armies());
        const std::vector<int32_t> heroIds = Keys(war.heroes);
        const std::vector<int32_t> fieldIds = Keys(war.battlefields);
        WarPower* issuer = war.GetPower(in.Pick(powerIds));
        switch (in.Byte() % 9) {
            case 0: {  // order 120 with a fuzzed tail
                // A braced list is evaluated left to right, so these reads happen in a fixed
                // order.
                std::vector<int32_t> order = {120, in.Pick(cityIds), in.Byte() % 24, in.Byte() % 24, in.Byte() % 2};
                const int tail = in.Byte() % 12;
                for (int i = 0; i < tail; ++i) order.push_back(in.Pick(heroIds));
                war.RunFrame_CityOutArmy(order, issuer);
                break;
            }
            case 1:
                war.SetArmyMove(in.Pick(armyIds), in.Int() % 30, in.Int() % 30, in.Byte() % 3);
                break;
            case 2:
                if (WarArmy* army = war.GetArmy(in.Pick(armyIds))) {
                    XY cell = army->GetXY();
                    war.AddCityS(army->power, cell.x, cell.y, army->heroes, army->resources, {-1, -1});
                    // The army goes last, since the call above still reads its heroes and
                    // resources.
                    war.DeleteArmy(army->id);
                }
                break;
            case 3:
                if (WarCity* city = war.GetCity(in.Pick(cityIds))) {
                    const int32_t value = in.Pick({0, 1, 10, 11, 99, 100, -1, 4});
                    switch (in.Byte() % 4) {
                        case 0: city->AddBuildingProduce(value); break;
                        case 1: city->ReduceBuildingProduce(value); break;
                        case 2: city->AddRecruitProduce(value); break;
                        default: city->ReduceRecruitProduce(value); break;
                    }
                }
                break;
            case 4:
                if (WarBattlefield* field = war.GetBattlefield(in.Pick(fieldIds)))
                    field->SetHeroInfo(in.Int() % 3, in.Int() % 10, in.Pick(heroIds), in.Int() % 4, in.Pick(heroIds),
                                       in.Int());
                break;
            case 5:
                if (WarBattlefield* field = war.GetBattlefield(in.Pick(fieldIds))) field->SetAutomatic(issuer, in.Byte() % 2);
                break;
            case 6:
                if (WarCity* city = war.GetCity(in.Pick(cityIds))) {
                    city->agent.builds = {in.Pick({0, 1, 10})};
                    city->agent.recruits = {in.Pick({99, 100})};
                    city->agent.shipments = {{100, in.Int()}, {0, in.Int()}};
                    city->agent.targetCity = in.Pick(cityIds);
                    city->GoAgent();
                }
                break;
            case 7: {  // any order through the frame queue
                const int32_t kinds[] = {101, 102, 103, 104, 115, 116, 120, 130, 131, 140, 141, 7};
                WarFrame::OpData op{issuer, {kinds[in.Byte() % 12]}};
                // An odd first byte picks cities. Only an even one makes a second read, which
                // chooses between armies and battlefields.
                const std::vector<int32_t> objects = in.Byte() & 1 ? cityIds : (in.Byte() & 1 ? armyIds : fieldIds);
                op.data.push_back(in.Pick(objects));
                const int tail = in.Byte() % 14;
                for (int i = 0; i < tail; ++i) op.data.push_back(in.Pick(heroIds));
                // The order only waits here; several can pile up before a later step runs frames.
                war.frame.ops.push_back(op);
                break;
            }
            default: {
                // Runs 1 to 40 frames: a byte of 41 gives 2.
                const int frames = 1 + in.Byte() % 40;
                for (int i = 0; i < frames; ++i) war.RunFrame();
                break;
            }
        }
        // Nothing here reads the records, so they are dropped after each step rather than left to
        // grow.
        records.clear();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Must come before Play, which reads the manager at once and builds its static tables from it
    // on the first call.
    static const bool loaded = [] {
        LoadWarFixtureData();
        return true;
    }();
    (void)loaded;
    Input in(data, size);
    Play(in);
    return 0;
}
