// The client's holder of the current war and the entry point of every war
// message: it decodes the messages, owns the one war they build (adding a war
// deletes the one before), hands the war's records on to the event bus and
// sends the war's requests on the connection. It also catches up on a war the
// player comes back to (WarCatchUp) and, when asked to, takes part in the
// server's desync check (WarDesyncCheck).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "war/WarRecords.h"
#include "war/session/WarCatchUp.h"
#include "war/session/WarDesyncCheck.h"

class Sm_r;
class Sm_w;
class WarObject;
class WarTables;

class WarManager {
public:
    // Hands a finished request (user header, body) to the connection, which
    // sends it on the war route. The game installs the connection's sender; the
    // replay tool records what would have been sent.
    using RequestSender = std::function<void(const Sm_w& request)>;
    // Receives the records the war posted while one message was handled, in
    // posting order. Without one they go on the event bus, for the views.
    using RecordHandler = std::function<void(const WarRecords& records)>;

    // The process-wide manager, created empty on first use.
    static WarManager* Instance();

    WarManager();
    ~WarManager();
    WarManager(const WarManager&) = delete;
    WarManager& operator=(const WarManager&) = delete;

    // Deletes the war, creates an empty one under warId (on the loaded data
    // tables and the client's presets) and returns it.
    WarObject* Add(int32_t warId);
    // The war, or null.
    WarObject* Get() { return war_.get(); }
    bool Is() const { return war_ != nullptr; }
    // Deletes the war and forgets a catch-up under way.
    void Delete();
    // Whether the player is in a war that goes on: one being caught up, or
    // one started and not ended.
    bool IsLive() const;

    // Handles one server message; the reader stands at the start of the body.
    // 1000 creates the war; the other war messages go to the war there is,
    // or wait while a catch-up is under way; 1014 and 1015 are the desync
    // check's and the catch-up's.
    void News(int32_t command, Sm_r& reader);

    // The catch-up of a war the player comes back to (message 1015): while
    // it lasts, the war's messages wait and its records are dropped.
    bool IsCatchingUp() const { return catchUp_.Active(); }
    const WarCatchUp& CatchUp() const { return catchUp_; }
    // Applies waiting messages while `keepGoing` says so (asked after each
    // frame); the program calls it once a main-loop frame.
    void StepCatchUp(const std::function<bool()>& keepGoing);

    // The frame whose digest the server found different from its own, and
    // the client's shared line of it.
    using DesyncHandler = std::function<void(int32_t frame, const std::string& line)>;
    // Turns the desync check on (off with null): the digests of every 20th
    // frame go to the server, and the line of a frame it finds different
    // comes to the handler, once a war.
    void SetDesyncHandler(DesyncHandler handler) { desyncHandler_ = std::move(handler); }

    // The logged-in player's user id: the power of kind 0 with this user id
    // becomes the war's own power (message 1002).
    void SetUserId(int32_t userId) { userId_ = userId; }
    int32_t GetUserId() const { return userId_; }
    void SetRequestSender(RequestSender sender) { sender_ = std::move(sender); }
    void SetRecordHandler(RecordHandler handler) { recordHandler_ = std::move(handler); }
    // Writes a request with the user header and hands it to the sender.
    void SendRequest(int32_t command, std::initializer_list<int32_t> body) const;

private:
    // One war message, applied now.
    void Apply(int32_t command, Sm_r& reader);
    void News_Setup(Sm_r& reader);
    void HandOnRecords();
    void SendDigest(int32_t frame, uint64_t digest) const;

    // Declared before the war, which reads them until it is gone.
    std::unique_ptr<WarTables> tables_;
    WarRecords records_;
    std::unique_ptr<WarObject> war_;
    int32_t userId_ = 0;
    RequestSender sender_;
    RecordHandler recordHandler_;
    WarCatchUp catchUp_;
    WarDesyncCheck desync_;
    DesyncHandler desyncHandler_;
};
