/*
 * Applies server messages to the room records and answers lookups on them. News picks a handler by
 * message type; the handlers read the body and update the `rooms` map. Entering a room sets
 * `currentRoomId` and `inRoom_`: Get and the room detail go by the id alone, while a room list
 * needs both to decide which record to spare. Pointers from Get lead into the map, so they must
 * not be kept across a message that erases the room.
 */
#include "rooms/RoomManager.h"

#include "data/XmlManager.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"

RoomPower* RoomBase::GetPower(int32_t powerId) {
    auto it = powers.find(powerId);
    return it == powers.end() ? nullptr : &it->second;
}

const RoomPower* RoomBase::GetPowerU(int32_t userId) const {
    // The type is tested as well as the account, because a corps slot carries its owner's id in
    // `userId` and would otherwise pass for the player.
    for (const auto& [id, power] : powers)
        if (power.type == static_cast<int32_t>(_FightUserType::Player) && power.userId == userId)
            return &power;
    return nullptr;
}

RoomPower* RoomBase::GetPowerU(int32_t userId) {
    return const_cast<RoomPower*>(static_cast<const RoomBase*>(this)->GetPowerU(userId));
}

RoomPower* RoomBase::AddPower(int32_t powerId) {
    // Assigning a fresh slot first makes sure nothing of an earlier slot under this id survives.
    RoomPower& power = powers[powerId] = RoomPower{};
    power.powerId = powerId;
    return &power;
}

bool RoomObject::IsUserIdMaster(int32_t userId) const {
    const RoomPower* own = GetPowerU(userId);
    return own != nullptr && own->powerId == masterPowerId;
}

std::map<int32_t, int32_t> RoomObject::GetUnionNum() const {
    // Two filled slots on team 1, one on team 2 and a locked one on team 3 give {1: 2, 2: 1}.
    std::map<int32_t, int32_t> counts;
    for (const auto& [id, power] : powers)
        if (power.IsFilled()) ++counts[power.team];
    return counts;
}

int32_t RoomObject::FilledSlots(int32_t team) const {
    const auto counts = GetUnionNum();
    auto it = counts.find(team);
    return it == counts.end() ? 0 : it->second;
}

RoomManager* RoomManager::Instance() {
    static RoomManager manager;
    return &manager;
}

RoomObject* RoomManager::Get() {
    // `inRoom_` is not consulted, so a room that has become a war is still found until the next
    // room list erases it.
    auto it = rooms.find(currentRoomId);
    return it == rooms.end() ? nullptr : &it->second;
}

void RoomManager::Delete() { rooms.clear(); }

void RoomManager::LeaveAll() {
    Delete();
    inRoom_ = false;
}

void RoomManager::Reset() {
    LeaveAll();
    currentRoomId = 0;
    hegemonyDeadline = 0;
}

void RoomManager::News(unsigned short command, Sm_r* reader) {
    if (reader == nullptr) return;
    switch (command) {
    case net::ToClient::kRoomList:
        News_RoomList(*reader);
        return;
    case net::ToClient::kRoomEntered:
        News_Entered(*reader);
        return;
    case net::ToClient::kRoomLeft:
        LeaveAll();
        return;
    case net::ToClient::kRoomDetail:
        News_Detail(*reader);
        return;
    case net::ToClient::kLobbyMessage:
        // The room has become a war: its record goes with the next room list.
        inRoom_ = false;
        return;
    default:
        return;
    }
}

// The list replaces every room but the one the player is in: its slots are
// known only from its details, which a list does not repeat.
void RoomManager::News_RoomList(Sm_r& reader) {
    const int32_t deadline = reader.ReadBuff32();
    const int32_t count = reader.ReadBuff32();
    // Checked before anything is changed: a message too short for the deadline and the count
    // leaves the old list in place.
    if (reader.EndIsErr()) return;
    for (auto it = rooms.begin(); it != rooms.end();)
        it = inRoom_ && it->first == currentRoomId ? std::next(it) : rooms.erase(it);
    hegemonyDeadline = deadline;
    for (int32_t i = 0; i < count; ++i) {
        RoomListEntry entry;
        if (!room_wire::Read(reader, entry)) return;
        // For the spared room this finds the existing record, so its slots and `masterPowerId`
        // survive while the listed fields are refreshed. Other ids get a new record.
        RoomObject& room = rooms[entry.id];
        room.id = entry.id;
        room.type = entry.type;
        room.pattern = XmlManager::Instance()->GetxmlPattern(entry.patternId);
        room.freeSlots = entry.freeSlots;
        room.values = std::move(entry.values);
        room.masterId = entry.masterId;
        room.masterName = std::move(entry.masterName);
    }
}

void RoomManager::News_Entered(Sm_r& reader) {
    RoomEntered entered;
    if (!room_wire::Read(reader, entered)) return;
    // The listed rooms go too; the map then holds just the entered room until the next list.
    Delete();
    currentRoomId = entered.roomId;
    inRoom_ = true;
    RoomObject& room = rooms[entered.roomId];
    room.id = entered.roomId;
    room.type = entered.type;
    room.pattern = XmlManager::Instance()->GetxmlPattern(entered.patternId);
}

void RoomManager::News_Detail(Sm_r& reader) {
    // The message names no room, so it is taken to be about `currentRoomId` and is ignored when
    // that record is gone.
    RoomObject* room = Get();
    if (room == nullptr) return;
    const int32_t masterPowerId = reader.ReadBuff32();
    const int32_t count = reader.ReadBuff32();
    if (reader.EndIsErr()) return;
    room->masterPowerId = masterPowerId;
    for (int32_t i = 0; i < count; ++i) {
        // Slots are stored one by one under their power id, so those read before a cut-off entry
        // stay.
        RoomPower slot;
        if (!room_wire::Read(reader, slot)) return;
        *room->AddPower(slot.powerId) = std::move(slot);
    }
}
