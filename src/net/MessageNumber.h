#pragma once

// Every message number the client sends or understands, with its direction,
// the server at the other end and the way it travels. Senders and handlers
// use these names; no message number is written as a bare literal elsewhere.
//
// Requests travel either directly (command header, workRunSys::Send) or,
// after login, as a user-header message inside a command-31 frame whose route
// (1 or 2) tells the game server where to take it (workRunSys::Send_1/Send_2).
// Server messages are plain frames.

#include <cstdint>
#include <span>

namespace net {

using MessageNumber = std::uint16_t;

// Route numbers inside the command-31 wrapper.
inline constexpr std::int32_t kRouteWorld = 1; // account, world, rooms, monarch, social
inline constexpr std::int32_t kRouteWar = 2;   // war orders, war and campaign chat

// X(name, number, peer, way): every request, in ascending number order.
// kVersionCheck carries the 32-bit client version, kAccountCheck the account
// name and password, kLogin the login ticket; kWrapper is the command-31 frame
// (route, then a whole inner request). 175 to 177 and 3000 are administrative:
// the game server honours them only for accounts it grants the right to.
// kSandboxPurchase (32-bit shop item id, string purchase id) stands in for
// the payment service's word that the player paid: the reference server
// honours it only when its sandbox purchases are switched on (tests, and
// scripts/play); the client's screens never send it.
#define MF_NET_TO_SERVER_MESSAGES(X)                                                               \
    X(kVersionCheck, 10, AccountServer, Direct)                                                    \
    X(kAccountCheck, 11, AccountServer, Direct)                                                    \
    X(kLogin, 30, GameServer, Direct)                                                              \
    X(kWrapper, 31, GameServer, Direct)                                                            \
    X(kChatLine, 103, GameServer, Route1Or2)                                                       \
    X(kOnlineListRequest, 104, GameServer, Route1)                                                 \
    X(kInvitePlayer, 105, GameServer, Route1)                                                      \
    X(kSettlementRequest, 110, GameServer, Route1)                                                 \
    X(kSetMasterName, 113, GameServer, Route1)                                                     \
    X(kVipRequest, 114, GameServer, Route1)                                                        \
    X(kSaveCorpsHeroes, 117, GameServer, Route1)                                                   \
    X(kMailListRequest, 123, GameServer, Route1)                                                   \
    X(kMailAction, 124, GameServer, Route1)                                                        \
    X(kCreateClassTreasure, 125, GameServer, Route1)                                               \
    X(kGiveTreasureToHero, 126, GameServer, Route1)                                                \
    X(kSellCorpsTreasure, 127, GameServer, Route1)                                                 \
    X(kCleanCorpsTreasures, 128, GameServer, Route1)                                               \
    X(kTakeTreasureFromHero, 129, GameServer, Route1)                                              \
    X(kBuyClassTreasure, 130, GameServer, Route1)                                                  \
    X(kBindSamsaraToCorps, 131, GameServer, Route1)                                                \
    X(kSellSamsara, 132, GameServer, Route1)                                                       \
    X(kCleanSamsara, 133, GameServer, Route1)                                                      \
    X(kUnbindCorpsSamsara, 134, GameServer, Route1)                                                \
    X(kNewSamsaraCandidates, 135, GameServer, Route1)                                              \
    X(kRefreshSamsaraCreation, 136, GameServer, Route1)                                            \
    X(kCreateSamsara, 137, GameServer, Route1)                                                     \
    X(kBuySamsaraOffer, 138, GameServer, Route1)                                                   \
    X(kBuyVip, 139, GameServer, Route1)                                                            \
    X(kRankingRequest0, 140, GameServer, Route1)                                                   \
    X(kRankingRequest1, 141, GameServer, Route1)                                                   \
    X(kRankingRequest2, 142, GameServer, Route1)                                                   \
    X(kRankingRequest3, 143, GameServer, Route1)                                                   \
    X(kRankingRequest4, 144, GameServer, Route1)                                                   \
    X(kCorpsFundsAction, 145, GameServer, Route1)                                                  \
    X(kStationCorps, 146, GameServer, Route1)                                                      \
    X(kTerritoryTreasureHero, 147, GameServer, Route1)                                             \
    X(kTerritoryHero, 148, GameServer, Route1)                                                     \
    X(kRoomListRequest, 149, GameServer, Route1)                                                   \
    X(kCreateRoom, 150, GameServer, Route1)                                                        \
    X(kJoinRoom, 151, GameServer, Route1)                                                          \
    X(kLeaveRoom, 152, GameServer, Route1)                                                         \
    X(kRoomCorps, 153, GameServer, Route1)                                                         \
    X(kRoomSlotLevel, 154, GameServer, Route1)                                                     \
    X(kRoomReady, 155, GameServer, Route1)                                                         \
    X(kRoomSlot, 156, GameServer, Route1)                                                          \
    X(kStartRoomWar, 157, GameServer, Route1)                                                      \
    X(kCreateMonarchRoom, 158, GameServer, Route1)                                                 \
    X(kCampaignSlot, 159, GameServer, Route1)                                                      \
    X(kCampaignCorps, 160, GameServer, Route1)                                                     \
    X(kStartCampaignWar, 161, GameServer, Route1)                                                  \
    X(kHegemonyRoomRequest, 162, GameServer, Route1)                                               \
    X(kCreateHegemony, 163, GameServer, Route1)                                                    \
    X(kApplyToHegemony, 164, GameServer, Route1)                                                   \
    X(kAcceptApplicant, 165, GameServer, Route1)                                                   \
    X(kOwnHegemonyRequest, 167, GameServer, Route1)                                                \
    X(kPastHegemoniesRequest, 170, GameServer, Route1)                                             \
    X(kPastMembersRequest, 171, GameServer, Route1)                                                \
    X(kIntegralRecordsRequest, 172, GameServer, Route1)                                            \
    X(kLossRecordsRequest, 173, GameServer, Route1)                                                \
    X(kAdminHegemony0, 175, GameServer, Route1)                                                    \
    X(kAdminHegemony1, 176, GameServer, Route1)                                                    \
    X(kAdminHegemony2, 177, GameServer, Route1)                                                    \
    X(kSandboxPurchase, 178, GameServer, Route1)                                                   \
    X(kWarReady, 1005, GameServer, Route2)                                                         \
    X(kWarOrder, 1010, GameServer, Route2)                                                         \
    X(kWarLeave, 1011, GameServer, Route2)                                                         \
    X(kWarResult, 1013, GameServer, Route2)                                                        \
    X(kWarDigest, 1014, GameServer, Route2)                                                        \
    X(kAdminWorld, 3000, GameServer, Route1)                                                       \
    /* end */

// X(name, number, peer, way): every server message, in ascending number order.
// kWarFrameHold carries a uint8 hold (a frame runs when it is 0); kWarOrder is
// an order relayed to every client of the war with the sender's power id.
// kWarDigest (request) and kWarDigestDiffers carry a frame number and the
// digest of the war's shared state after that frame (the client's, the
// server's); kWarCatchUp announces the war's stream so far to a player who
// comes back to it, with the number of frame ticks that stream holds.
#define MF_NET_TO_CLIENT_MESSAGES(X)                                                               \
    X(kVersionResult, 10, AccountServer, Plain)                                                    \
    X(kAccountResult, 11, AccountServer, Plain)                                                    \
    X(kGameServerAddress, 12, AccountServer, Plain)                                                \
    X(kLoginResult, 30, GameServer, Plain)                                                         \
    X(kNoticeGreen, 100, GameServer, Plain)                                                        \
    X(kNoticeRed, 101, GameServer, Plain)                                                          \
    X(kChatHistory, 102, GameServer, Plain)                                                        \
    X(kChatLine, 103, GameServer, Plain)                                                           \
    X(kOnlineList, 104, GameServer, Plain)                                                         \
    X(kPlayerReset, 106, GameServer, Plain)                                                        \
    X(kPlayerInfo, 107, GameServer, Plain)                                                         \
    X(kClassTreasures, 108, GameServer, Plain)                                                     \
    X(kSamsaraShop, 109, GameServer, Plain)                                                        \
    X(kSettlement, 110, GameServer, Plain)                                                         \
    X(kRewards, 111, GameServer, Plain)                                                            \
    X(kMoney, 112, GameServer, Plain)                                                              \
    X(kPlayerName, 113, GameServer, Plain)                                                         \
    X(kVipExpiry, 114, GameServer, Plain)                                                          \
    X(kDaily, 115, GameServer, Plain)                                                              \
    X(kAccountFlag, 116, GameServer, Plain)                                                        \
    X(kCorps, 117, GameServer, Plain)                                                              \
    X(kTerritories, 118, GameServer, Plain)                                                        \
    X(kHeroes, 119, GameServer, Plain)                                                             \
    X(kTreasures, 120, GameServer, Plain)                                                          \
    X(kSamsaraSkills, 121, GameServer, Plain)                                                      \
    X(kSamsaraCandidates, 122, GameServer, Plain)                                                  \
    X(kMail, 123, GameServer, Plain)                                                               \
    X(kRanking0, 140, GameServer, Plain)                                                           \
    X(kRanking1, 141, GameServer, Plain)                                                           \
    X(kRanking2, 142, GameServer, Plain)                                                           \
    X(kRanking3, 143, GameServer, Plain)                                                           \
    X(kRanking4, 144, GameServer, Plain)                                                           \
    X(kRoomList, 149, GameServer, Plain)                                                           \
    X(kRoomEntered, 150, GameServer, Plain)                                                        \
    X(kRoomLeft, 152, GameServer, Plain)                                                           \
    X(kRoomDetail, 156, GameServer, Plain)                                                         \
    X(kLobbyMessage, 157, GameServer, Plain)                                                       \
    X(kHegemonyList, 166, GameServer, Plain)                                                       \
    X(kOwnHegemony, 167, GameServer, Plain)                                                        \
    X(kHegemonyMembers, 168, GameServer, Plain)                                                    \
    X(kHegemonyApplicants, 169, GameServer, Plain)                                                 \
    X(kPastHegemonies, 170, GameServer, Plain)                                                     \
    X(kPastMembers, 171, GameServer, Plain)                                                        \
    X(kIntegralRecords, 172, GameServer, Plain)                                                    \
    X(kLossRecords, 173, GameServer, Plain)                                                        \
    X(kPurchaseResult, 174, GameServer, Plain)                                                     \
    X(kWarSetup, 1000, GameServer, Plain)                                                          \
    X(kWarRandTable, 1001, GameServer, Plain)                                                      \
    X(kWarPowers, 1002, GameServer, Plain)                                                         \
    X(kWarStart, 1003, GameServer, Plain)                                                          \
    X(kWarFrameHold, 1007, GameServer, Plain)                                                      \
    X(kWarOrder, 1008, GameServer, Plain)                                                          \
    X(kWarFrame, 1009, GameServer, Plain)                                                          \
    X(kWarPowerLeft, 1012, GameServer, Plain)                                                      \
    X(kWarResult, 1013, GameServer, Plain)                                                         \
    X(kWarDigestDiffers, 1014, GameServer, Plain)                                                  \
    X(kWarCatchUp, 1015, GameServer, Plain)                                                        \
    /* end */

#define MF_NET_MESSAGE_CONSTANT(name, number, peer, way)                                           \
    inline constexpr MessageNumber name = number;
namespace ToServer {
MF_NET_TO_SERVER_MESSAGES(MF_NET_MESSAGE_CONSTANT)
inline constexpr MessageNumber kRankingRequestFirst = kRankingRequest0; // list k is 140 + k
inline constexpr MessageNumber kRankingRequestLast = kRankingRequest4;
} // namespace ToServer
namespace ToClient {
MF_NET_TO_CLIENT_MESSAGES(MF_NET_MESSAGE_CONSTANT)
inline constexpr MessageNumber kRankingFirst =
    kRanking0; // the ranking list is (type - kRankingFirst)
inline constexpr MessageNumber kRankingLast = kRanking4;
} // namespace ToClient
#undef MF_NET_MESSAGE_CONSTANT

// The messages of a war, from its set-up (1000) to its result (1013): they
// go to the war manager, and a recorded war holds exactly these.
constexpr bool IsWarMessage(MessageNumber type) {
    return type >= ToClient::kWarSetup && type <= ToClient::kWarResult;
}
// The messages about this client's own copy of a war (a digest that differs
// from the server's, the catch-up of a war it comes back to): they go to the
// war manager too, but they are no part of the war's stream and are never
// recorded.
constexpr bool IsWarSessionMessage(MessageNumber type) {
    return type == ToClient::kWarDigestDiffers || type == ToClient::kWarCatchUp;
}

enum class Direction : std::uint8_t { ToServer, ToClient };
enum class Peer : std::uint8_t { AccountServer, GameServer };
// How a message travels: requests directly or inside the wrapper on a route;
// server messages as plain frames.
enum class Way : std::uint8_t { Direct, Route1, Route2, Route1Or2, Plain };

struct MessageInfo {
    MessageNumber number;
    Direction direction;
    Peer peer;
    Way way;
    const char* name;
};

// The whole catalogue, requests first, each direction in ascending number order.
std::span<const MessageInfo> Catalogue();
// The entry of a message number in one direction, or null when there is none.
const MessageInfo* FindMessage(Direction direction, MessageNumber number);
// Whether a request may arrive on a route of the wrapper (1 or 2).
bool IsRouteAllowed(MessageNumber request, std::int32_t route);

} // namespace net
