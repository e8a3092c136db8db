// The holder of the current war and the entry point of every war message.
// It holds at most one war; adding a war deletes the one before.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class Sm_r;
class Sm_w;
class WarObject;

class WarManager {
public:
    // Hands a finished request (user header, body) to the connection, which
    // sends it on the war route. The game installs the connection's sender; the
    // replay tool records what would have been sent.
    using RequestSender = std::function<void(const Sm_w& request)>;

    // The process-wide manager, created empty on first use.
    static WarManager* Instance();

    WarManager();
    ~WarManager();
    WarManager(const WarManager&) = delete;
    WarManager& operator=(const WarManager&) = delete;

    // Deletes every war, creates an empty one under warId and returns it.
    WarObject* Add(int32_t warId);
    // The war with the smallest id, or null.
    WarObject* Get();
    bool Is() const { return !wars_.empty(); }
    void Delete();

    // Handles one server message; the reader stands at the start of the body.
    // 1000 to 1003 are handled here, every other command by the current war.
    void News(int32_t command, Sm_r& reader);

    // The logged-in player's user id: the power of kind 0 with this user id
    // becomes the war's own power (message 1002).
    void SetUserId(int32_t userId) { userId_ = userId; }
    int32_t GetUserId() const { return userId_; }
    void SetRequestSender(RequestSender sender) { sender_ = std::move(sender); }
    // Writes a request with the user header and hands it to the sender.
    void SendRequest(int32_t command, std::initializer_list<int32_t> body) const;

private:
    void News_Setup(Sm_r& reader);
    void News_RandTable(Sm_r& reader);
    void News_Powers(Sm_r& reader);
    void News_Start();

    std::map<int32_t, std::unique_ptr<WarObject>> wars_;
    int32_t userId_ = 0;
    RequestSender sender_;
};
