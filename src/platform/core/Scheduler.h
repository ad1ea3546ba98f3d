// Runs timed sequences and delayed calls for one engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace eng {

class Component;

class Scheduler {
 public:
  explicit Scheduler(const Time& time);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs `seq` at once up to its first wait. Returns its id, or 0 when it
  // ended without waiting.
  std::uint64_t start(Component& owner, Sequence seq);
  void stop(std::uint64_t id);
  void stopOwnedBy(const Component* owner);
  bool isRunning(std::uint64_t id) const;
  void clear();
  std::size_t runningCount() const;

  // Frame steps: sequences whose wait is over, then due delayed calls; and
  // after drawing, the sequences that wait for the end of the frame.
  void resumeDue();
  void runDueCalls();
  void resumeEndOfFrame();

  // Delayed calls by name on scaled time.
  void invoke(Component& owner, std::string method, double delay);
  void cancelInvoke(const Component* owner, std::string_view method = {});
  bool isInvoking(const Component* owner, std::string_view method = {}) const;

  const Time& time() const { return time_; }

 private:
  struct Task;
  struct Call {
    Ref<Component> owner;
    const Component* ownerPtr;
    std::string method;
    double due;
    std::uint64_t order;
  };
  void resumeTask(Task& task);
  void sweep();

  const Time& time_;
  std::vector<std::unique_ptr<Task>> tasks_;
  std::vector<Call> calls_;  // sorted by (due, order)
  std::uint64_t nextTaskId_ = 1;
  std::uint64_t nextCallOrder_ = 1;
  int passDepth_ = 0;
};

}  // namespace eng
