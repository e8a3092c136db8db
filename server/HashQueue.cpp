/*
 * Keeps a source in turns_ exactly as long as its queue in waiting_ holds jobs, so that workers
 * draw one job per source in rotation.
 */
#include "HashQueue.h"

#include <sodium.h>

namespace mfserver {

void WipeString(std::string& s) {
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

HashQueue::~HashQueue() {
  for (auto& [source, jobs] : waiting_)
    for (HashJob& j : jobs) WipeString(j.password);
}

void HashQueue::Push(HashJob job) {
  std::deque<HashJob>& jobs = waiting_[job.source];
  // Listed with its first waiting job only: pushing A1, A2, B1 yields A1, B1, A2.
  if (jobs.empty()) turns_.push_back(job.source);
  jobs.push_back(std::move(job));
}

HashJob HashQueue::TakeNext() {
  const std::string source = std::move(turns_.front());
  turns_.pop_front();
  auto it = waiting_.find(source);
  HashJob job = std::move(it->second.front());
  it->second.pop_front();
  if (it->second.empty())
    waiting_.erase(it);
  else
    turns_.push_back(source);  // its next job waits for the others' turns
  return job;
}

}  // namespace mfserver
