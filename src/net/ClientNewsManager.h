#pragma once

#include <pthread.h>

#include <list>
#include <vector>

// One thing the socket reported: connected, one whole frame, or closed.
struct ClientNews {
    static constexpr unsigned kConnected = 1;
    static constexpr unsigned kFrame = 2; // bytes hold the whole frame
    static constexpr unsigned kClosed = 3;

    int socket = 0;
    unsigned kind = 0;
    std::vector<char> bytes; // a private copy
};

// Scoped lock: locks the mutex when made, unlocks it when destroyed.
class Cpthread_Lock {
public:
    explicit Cpthread_Lock(pthread_mutex_t* mutex) : mutex_(mutex) { pthread_mutex_lock(mutex_); }
    ~Cpthread_Lock() { pthread_mutex_unlock(mutex_); }
    Cpthread_Lock(const Cpthread_Lock&) = delete;
    Cpthread_Lock& operator=(const Cpthread_Lock&) = delete;

private:
    pthread_mutex_t* mutex_;
};

// First-in first-out queue of socket events, guarded by a mutex.
class ClientNewsManager {
public:
    ClientNewsManager();
    ~ClientNewsManager();
    ClientNewsManager(const ClientNewsManager&) = delete;
    ClientNewsManager& operator=(const ClientNewsManager&) = delete;

    // Appends an event holding a copy of `length` bytes from `data`.
    void Create(unsigned kind, int socket, const char* data = nullptr, unsigned length = 0);
    // Moves every queued event to the end of `out`, oldest first, and empties the
    // queue; leaves `out` unchanged when nothing is queued.
    void CreateReadList(std::list<ClientNews>& out);

private:
    pthread_mutex_t mutex_;
    std::list<ClientNews> news_;
};
