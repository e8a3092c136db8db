// Password hashing with libsodium's crypto_pwhash (Argon2id, salted, in the
// library's self-describing string form). Hashing is slow on purpose, so the
// work runs on worker threads and the results come back to the event loop
// through an event descriptor; with zero threads it runs inline.
// Passwords are wiped from memory as soon as they have been hashed.
//
// Waiting jobs are queued by their source (HashQueue), so that a flood of
// checks from one place delays the others by one job at most per worker.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HashQueue.h"

namespace mfserver {

class PasswordHasher {
 public:
  PasswordHasher(unsigned long long ops, size_t mem, int threads);
  ~PasswordHasher();
  PasswordHasher(const PasswordHasher&) = delete;
  PasswordHasher& operator=(const PasswordHasher&) = delete;

  // Descriptor that becomes readable when results wait; -1 when inline.
  int NotifyFd() const { return notifyFd_; }
  void Submit(HashJob job);
  // Hands every finished job to done, in completion order.
  void Drain(const std::function<void(HashJob&)>& done);

  // The hashing itself, usable directly.
  static bool Hash(const std::string& password, unsigned long long ops, size_t mem, std::string& out);
  static bool Verify(const std::string& password, const std::string& stored);

 private:
  void Work(HashJob& job) const;
  void WorkerLoop();

  unsigned long long ops_;
  size_t mem_;
  int notifyFd_ = -1;
  std::mutex mutex_;
  std::condition_variable wake_;
  HashQueue waiting_;
  std::deque<HashJob> finished_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace mfserver
