/*
 * Turns a decoded message body into one call on the war. ApplyWarMessage picks the case by
 * command; the list-like bodies go through helpers that read into a local first, and the short
 * ones are read in place. IsFrameTick answers from the raw bytes whether a message would run a
 * frame, so it has to agree with the frame cases of the switch.
 */
#include "war/session/WarMessages.h"

#include <utility>
#include <vector>

#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/TCP_MSG_BASE.h"
#include "war/WarObject.h"
#include "war/session/WarPowerWire.h"

namespace {

// The 16-bit numbers are widened to 32 bits with their sign kept. Nothing is appended unless the
// whole part was read.
void RandTable(WarObject& war, Sm_r& reader) {
    std::vector<int16_t> table;
    if (ReadWarRandTable(reader, table)) war.AppendRandTable(std::vector<int32_t>(table.begin(), table.end()));
}

void Powers(WarObject& war, Sm_r& reader, int32_t viewerUserId) {
    // Every record read whole is applied, even when a later one is cut.
    std::vector<WarPowerRecord> records;
    ReadWarPowerList(reader, records);
    for (const WarPowerRecord& record : records) {
        WarPower& power = war.SetPower(record);
        // ownPower keeps the address of the power SetPower returned, so that power must stay in
        // place while the war uses it. A matching user id on a record of another kind does not
        // count.
        if (record.kind == 0 && record.userId == viewerUserId) war.ownPower = &power;
    }
}

void Order(WarObject& war, Sm_r& reader) {
    WarRelayedOrder order;
    if (ReadWarRelayedOrder(reader, order)) war.QueueOrder(order.powerId, std::move(order.data));
}

void Results(WarObject& war, Sm_r& reader) {
    WarResultStates states;
    if (ReadWarResult(reader, states)) war.SetResults(states);
}

}  // namespace

void ApplyWarSetup(WarObject& war, const WarSetup& setup) {
    war.warId = setup.warId;
    war.patternId = setup.patternId;
    war.framePeriod = setup.framePeriod;
    war.warKind = setup.warKind;
}

// True means the command is known, not that it changed the war: a body cut short still returns
// true.
bool ApplyWarMessage(WarObject& war, int32_t command, Sm_r& reader, int32_t viewerUserId) {
    switch (command) {
    case net::ToClient::kWarRandTable: RandTable(war, reader); return true;
    case net::ToClient::kWarPowers: Powers(war, reader, viewerUserId); return true;
    case net::ToClient::kWarStart:
        // A second start signal would build the map a second time over the first.
        if (!war.Started()) war.Start();
        return true;
    case net::ToClient::kWarFrameHold: {
        // Read as unsigned, so a hold byte of 0xFF is 255. The read is checked as well as the
        // value, so an empty body never counts as hold 0.
        int32_t hold = static_cast<uint8_t>(reader.ReadBuff8());
        if (!reader.EndIsErr() && hold == 0) war.RunFrame();
        return true;
    }
    case net::ToClient::kWarOrder: Order(war, reader); return true;
    case net::ToClient::kWarFrame: war.RunFrame(); return true;
    case net::ToClient::kWarPowerLeft: {
        int32_t powerId = reader.ReadBuff32();
        if (!reader.EndIsErr()) war.PowerLeft(powerId);
        return true;
    }
    case net::ToClient::kWarResult: Results(war, reader); return true;
    default: return false;
    }
}

bool IsFrameTick(const TCP_MSG_BASE& frame) {
    if (frame.GetType() == net::ToClient::kWarFrame) return true;
    // The length test comes first because it guards the read of the first body byte. A hold
    // message with body byte 0 is a tick; with 1, or with no body, it is not.
    return frame.GetType() == net::ToClient::kWarFrameHold && frame.GetLength() > TCP_MSG_BASE::kHeaderSize &&
           frame.Bytes()[TCP_MSG_BASE::kHeaderSize] == 0;
}
