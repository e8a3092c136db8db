// The password hash jobs that wait for a worker, queued by their source (the
// client's address): the next job is always the oldest of the source whose
// turn it is, and a source with more jobs waits for the others' turns before
// its next one, so that a flood of checks from one place delays the others
// by one job at most. Not locked: its owner holds the lock.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace mfserver {

struct HashJob {
  enum Kind { kVerify, kCreate } kind = kVerify;
  uint64_t token = 0;        // caller's tag (the connection)
  std::string source;        // whose turn it takes (the client's address)
  std::string password;      // wiped after use
  std::string storedHash;    // for kVerify
  // Results.
  bool ok = false;           // verified, or hash created
  std::string newHash;       // for kCreate
};

void WipeString(std::string& s);

class HashQueue {
 public:
  HashQueue() = default;
  ~HashQueue();  // wipes the passwords still waiting
  HashQueue(const HashQueue&) = delete;
  HashQueue& operator=(const HashQueue&) = delete;

  void Push(HashJob job);
  bool Empty() const { return turns_.empty(); }
  // The next job in turn; the queue must not be empty.
  HashJob TakeNext();

 private:
  std::map<std::string, std::deque<HashJob>> waiting_;  // by source
  std::deque<std::string> turns_;  // sources with waiting jobs, next first
};

}  // namespace mfserver
