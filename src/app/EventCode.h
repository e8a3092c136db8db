#pragma once
// Codes of the events on the bus. Codes 1 to 5 and 7 are consumed by the root
// layer; every other code reaches the current scene, which ignores codes it
// does not know.

namespace EventCode {

// Top-level scene switches, no payload.
inline constexpr unsigned SwitchToConnectScene = 1;
inline constexpr unsigned SwitchToLoginScene = 2;
inline constexpr unsigned SwitchToWorldScene = 3;
inline constexpr unsigned SwitchToGameScene = 4;
inline constexpr unsigned SwitchToMonarchScene = 5;

// The chat box shows a channel; payload: the 32-bit channel number.
inline constexpr unsigned SelectChatChannel = 7;

// From the network pump.
inline constexpr unsigned NetConnected = 100; // no payload
inline constexpr unsigned NetMessage = 101;   // one whole frame, length field included
inline constexpr unsigned NetClosed = 102;    // no payload

// Passed straight to the current scene on every frame of every even-numbered
// second once a player record exists; screens refresh clocks and countdowns.
inline constexpr unsigned ClockTick = 1000001;

// 1000102 to 1000104 carry the war's records (world information, frame
// events, battle records); the war defines their codes and layouts
// (war::kBusWorldInfo, kBusFrameEvent and kBusBattle in war/WarRecords.h).

} // namespace EventCode
