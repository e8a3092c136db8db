/*
 * Runs each job inline when there are no workers, or passes it through waiting_ to a worker
 * thread. Either way the finished job stays in finished_ until Drain hands it over on the calling
 * thread. One mutex guards both queues and stopping_, while the slow hashing runs outside it.
 */
#include "PasswordHasher.h"

#include <sodium.h>
#include <cstdlib>
#include <sys/eventfd.h>
#include <unistd.h>

namespace mfserver {

PasswordHasher::PasswordHasher(unsigned long long ops, size_t mem, int threads) : ops_(ops), mem_(mem) {
  // Safe to call more than once; needed before any other libsodium call.
  // It fails only when the system offers no randomness: nothing can be
  // hashed or issued then.
  if (sodium_init() < 0) std::abort();
  if (ops_ < crypto_pwhash_OPSLIMIT_MIN) ops_ = crypto_pwhash_OPSLIMIT_MIN;
  if (mem_ < crypto_pwhash_MEMLIMIT_MIN) mem_ = crypto_pwhash_MEMLIMIT_MIN;
  if (threads > 0) {
    notifyFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
  }
}

PasswordHasher::~PasswordHasher() {
  {
    // Set under the lock, so that a worker about to sleep cannot miss the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
  if (notifyFd_ >= 0) close(notifyFd_);
}

bool PasswordHasher::Hash(const std::string& password, unsigned long long ops, size_t mem, std::string& out) {
  char buf[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(buf, password.data(), password.size(), ops, mem) != 0) return false;
  out = buf;
  return true;
}

bool PasswordHasher::Verify(const std::string& password, const std::string& stored) {
  // The string must leave room for its terminating zero; the zeroed buffer supplies it after the
  // copy.
  if (stored.size() >= crypto_pwhash_STRBYTES) return false;
  char buf[crypto_pwhash_STRBYTES] = {};
  stored.copy(buf, stored.size());
  return crypto_pwhash_str_verify(buf, password.data(), password.size()) == 0;
}

void PasswordHasher::Work(HashJob& job) const {
  if (job.kind == HashJob::kVerify)
    job.ok = Verify(job.password, job.storedHash);
  else
    job.ok = Hash(job.password, ops_, mem_, job.newHash);
  WipeString(job.password);
}

void PasswordHasher::Submit(HashJob job) {
  if (workers_.empty()) {
    Work(job);
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.push_back(std::move(job));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.Push(std::move(job));
  }
  wake_.notify_one();
}

void PasswordHasher::WorkerLoop() {
  for (;;) {
    HashJob job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.Empty(); });
      // Stopping comes before waiting jobs: those still queued are dropped, and only a job already
      // running is completed.
      if (stopping_) return;
      job = waiting_.TakeNext();
    }
    Work(job);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_.push_back(std::move(job));
    }
    uint64_t one = 1;
    if (write(notifyFd_, &one, sizeof one) < 0) {
      // The counter cannot overflow in practice; a failed write only delays
      // the results until the next one.
    }
  }
}

void PasswordHasher::Drain(const std::function<void(HashJob&)>& done) {
  if (notifyFd_ >= 0) {
    uint64_t count;
    // Emptied before the results are taken: a job finishing in between is either taken below or
    // leaves the descriptor readable for the next call. The other order could clear the signal of
    // a job not yet taken.
    while (read(notifyFd_, &count, sizeof count) > 0) {
    }
  }
  std::deque<HashJob> ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out so that done runs without the lock and may call Submit.
    ready.swap(finished_);
  }
  for (HashJob& j : ready) done(j);
}

}  // namespace mfserver
