// The client's holder of the current war and the entry point of every war
// message: it decodes the messages, owns the one war they build (adding a war
// deletes the one before), hands the war's records on to the event bus and
// sends the war's requests on the connection.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "war/WarRecords.h"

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
    void Delete();

    // Handles one server message; the reader stands at the start of the body.
    // 1000 creates the war; the other war messages go to the war there is.
    void News(int32_t command, Sm_r& reader);

    // The logged-in player's user id: the power of kind 0 with this user id
    // becomes the war's own power (message 1002).
    void SetUserId(int32_t userId) { userId_ = userId; }
    int32_t GetUserId() const { return userId_; }
    void SetRequestSender(RequestSender sender) { sender_ = std::move(sender); }
    void SetRecordHandler(RecordHandler handler) { recordHandler_ = std::move(handler); }
    // Writes a request with the user header and hands it to the sender.
    void SendRequest(int32_t command, std::initializer_list<int32_t> body) const;

private:
    void News_Setup(Sm_r& reader);
    void HandOnRecords();

    // Declared before the war, which reads them until it is gone.
    std::unique_ptr<WarTables> tables_;
    WarRecords records_;
    std::unique_ptr<WarObject> war_;
    int32_t userId_ = 0;
    RequestSender sender_;
    RecordHandler recordHandler_;
};
