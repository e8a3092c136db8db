#pragma once
// The text-table ids of what the client shell itself tells the player:
// connection progress and failures, the login form's checks, and the
// screens that are not there. Each %s is filled through externToSprintf.

#include <string>

#include "net/LSocket.h"

namespace ShellText {

inline constexpr int kConnecting = 59000;         // host, port
inline constexpr int kRefused = 59001;            // host, port
inline constexpr int kTimedOut = 59002;           // host, port
inline constexpr int kUnknownHost = 59003;        // host, port
inline constexpr int kLost = 59004;               // host, port
inline constexpr int kGameServerLost = 59005;     //
inline constexpr int kNoScreen = 59006;           // screen name
inline constexpr int kBadName = 59007;            //
inline constexpr int kBadPassword = 59008;        //
inline constexpr int kBadFormatRefused = 59009;   //
inline constexpr int kFirstLoginCreates = 59010;  //
inline constexpr int kSignedIn = 59011;           // player name
inline constexpr int kScreenNameFirst = 59021;    // 59021 + switch event - 1: the screen's name
// The window title: the game's name, then each shown screen's (TitleText()).
inline constexpr int kTitleGame = 59041;
inline constexpr int kTitleConnect = 59042;
inline constexpr int kTitleLogin = 59043;
inline constexpr int kTitleWorld = 59044;
inline constexpr int kTitleWar = 59045;
inline constexpr int kTitleRoomHall = 59046;
inline constexpr int kTitleLobby = 59047;
inline constexpr int kTitleSettings = 59048;
inline constexpr int kTitleBattle = 59049;
inline constexpr int kTitleWarEnd = 59053;
inline constexpr int kTitlePowers = 59054;

// The text `id` with its placeholders filled by `a` and `b`.
std::string Format(int id, const std::string& a = "", const std::string& b = "");
// The red tip for a connection to host:port that ended for `reason`; empty
// for a connection that ended in order.
std::string ConnectionFailure(CloseReason reason, const std::string& host, int port);

} // namespace ShellText
