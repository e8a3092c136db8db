/*
 * Queues socket events under one mutex, so that adding and collecting may happen on different
 * threads.
 */
#include "net/ClientNewsManager.h"

ClientNewsManager::ClientNewsManager() {
    pthread_mutex_init(&mutex_, nullptr);
}

ClientNewsManager::~ClientNewsManager() {
    pthread_mutex_destroy(&mutex_);
}

void ClientNewsManager::Create(unsigned kind, int socket, const char* data, unsigned length) {
    ClientNews news;
    news.socket = socket;
    news.kind = kind;
    if (data != nullptr && length > 0) news.bytes.assign(data, data + length);
    // The bytes are copied before locking, which keeps the locked part short.
    Cpthread_Lock lock(&mutex_);
    news_.push_back(std::move(news));
}

void ClientNewsManager::CreateReadList(std::list<ClientNews>& out) {
    Cpthread_Lock lock(&mutex_);
    // splice relinks the nodes without copying any event.
    out.splice(out.end(), news_);
}
