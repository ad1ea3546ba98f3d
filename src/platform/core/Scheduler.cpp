/*
 * Keeps one engine's coroutines and delayed calls, and moves them forward when its frame steps are
 * called. A sequence runs inside start() up to its first wait, whose awaiter records the condition
 * in the task's state; resumeDue() or resumeEndOfFrame() tests it later and resumes the leaf.
 * Resumed code may call back into the scheduler, so stopping only marks a task and sweep() does
 * the erasing. Delayed calls wait in a sorted list until runDueCalls() takes them out.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace eng {

// root owns the outermost coroutine frame, while state.leaf is the coroutine to resume next and is
// empty once the sequence has ended. ownerPtr is only compared, never dereferenced, so it still
// matches after the Ref reads as empty.
struct Scheduler::Task {
  SequenceTask state;
  Ref<Component> owner;
  const Component* ownerPtr = nullptr;
  Sequence root;
  bool cancelled = false;
  bool running = false;
  bool finished() const { return !state.leaf; }
};

Scheduler::Scheduler(const Time& time) : time_(time) {}

Scheduler::~Scheduler() = default;

std::uint64_t Scheduler::start(Component& owner, Sequence seq) {
  if (!seq) return 0;
  auto task = std::make_unique<Task>();
  task->state.id = nextTaskId_++;
  task->state.scheduler = this;
  task->owner = Ref<Component>(owner);
  task->ownerPtr = &owner;
  task->root = std::move(seq);
  // Must be set before the first resume, because the first wait writes its condition through this
  // pointer.
  task->root.handle().promise().task = &task->state;
  task->state.leaf = task->root.handle();
  Task& t = *task;
  tasks_.push_back(std::move(task));
  // t stays valid even if the sequence starts others and tasks_ reallocates, since each Task has
  // its own heap allocation.
  resumeTask(t);
  if (t.finished() || t.cancelled) {
    std::uint64_t id = t.state.id;
    (void)id;
    if (passDepth_ == 0) sweep();
    return 0;
  }
  return t.state.id;
}

void Scheduler::resumeTask(Task& task) {
  // Cleared before resuming, not after, because the coroutine fills in its next wait before
  // resume() returns.
  task.state.wait = WaitKind::None;
  task.state.load.reset();
  task.running = true;
  ++passDepth_;
  task.state.leaf.resume();
  --passDepth_;
  task.running = false;
}

void Scheduler::stop(std::uint64_t id) {
  for (auto& t : tasks_)
    if (t->state.id == id) t->cancelled = true;
  // Inside a pass the mark is enough: erasing now would shift the indexes the pass is using, or
  // destroy the frame that called stop().
  if (passDepth_ == 0) sweep();
}

void Scheduler::stopOwnedBy(const Component* owner) {
  for (auto& t : tasks_)
    if (t->ownerPtr == owner) t->cancelled = true;
  if (passDepth_ == 0) sweep();
}

void Scheduler::clear() {
  tasks_.clear();
  calls_.clear();
}

bool Scheduler::isRunning(std::uint64_t id) const {
  for (const auto& t : tasks_)
    if (t->state.id == id) return !t->cancelled && !t->finished();
  return false;
}

std::size_t Scheduler::runningCount() const {
  std::size_t n = 0;
  for (const auto& t : tasks_)
    if (!t->cancelled && !t->finished()) ++n;
  return n;
}

void Scheduler::sweep() {
  // Frames of cancelled or finished sequences are destroyed here, never while
  // one of them is executing.
  std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) {
    return !t->running && (t->cancelled || t->finished());
  });
}

void Scheduler::resumeDue() {
  const std::size_t count = tasks_.size();  // sequences started now wait for a later frame
  ++passDepth_;
  // Goes by index because a resumed sequence may start another, and the push_back would invalidate
  // iterators.
  for (std::size_t i = 0; i < count; ++i) {
    Task& t = *tasks_[i];
    if (t.cancelled || t.finished()) continue;
    if (!t.owner) {
      t.cancelled = true;
      continue;
    }
    bool due = false;
    switch (t.state.wait) {
      case WaitKind::Seconds:
        // The frame test makes even wait(0) pause: begun in frame 10, it resumes in frame 11 at
        // the earliest. The epsilon absorbs rounding in the summed times.
        due = time_.frameCount > t.state.waitFrame && time_.time + kTimeEpsilon >= t.state.wakeTime;
        break;
      case WaitKind::Frame:
        due = time_.frameCount > t.state.waitFrame;
        break;
      case WaitKind::Load:
        due = !t.state.load || t.state.load->isDone;
        break;
      // These are left to resumeEndOfFrame().
      case WaitKind::EndOfFrame:
      case WaitKind::None:
        break;
    }
    if (due) resumeTask(t);
  }
  --passDepth_;
  sweep();
}

void Scheduler::resumeEndOfFrame() {
  const std::size_t count = tasks_.size();
  ++passDepth_;
  for (std::size_t i = 0; i < count; ++i) {
    Task& t = *tasks_[i];
    if (t.cancelled || t.finished() || t.state.wait != WaitKind::EndOfFrame) continue;
    if (!t.owner) {
      t.cancelled = true;
      continue;
    }
    resumeTask(t);
  }
  --passDepth_;
  sweep();
}

void Scheduler::invoke(Component& owner, std::string method, double delay) {
  Call call{Ref<Component>(owner), &owner, std::move(method), time_.time + delay, nextCallOrder_++};
  // Keeps calls_ sorted, with equal times in the order they were made: a new call due at 2.0 goes
  // after an older one at 2.0 and before one at 3.0.
  auto pos = std::upper_bound(calls_.begin(), calls_.end(), call, [](const Call& a, const Call& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  calls_.insert(pos, std::move(call));
}

void Scheduler::cancelInvoke(const Component* owner, std::string_view method) {
  std::erase_if(calls_, [&](const Call& c) {
    // An empty method name matches every call of this owner.
    return c.ownerPtr == owner && (method.empty() || c.method == method);
  });
}

bool Scheduler::isInvoking(const Component* owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.ownerPtr == owner && c.owner && (method.empty() || c.method == method);
  });
}

void Scheduler::runDueCalls() {
  // Calls made while this runs are never run in the same pass.
  const std::uint64_t limit = nextCallOrder_;
  // Due calls are moved out before any runs, because a called method may use invoke() or
  // cancelInvoke() and change calls_. A cancel made during the pass therefore no longer reaches
  // the calls already taken.
  std::vector<Call> due;
  auto it = calls_.begin();
  while (it != calls_.end() && it->due <= time_.time + kTimeEpsilon) {
    if (it->order < limit) {
      due.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  // The owner is checked just before its call, since an earlier call in this list may have
  // destroyed it.
  for (Call& c : due)
    if (Component* target = c.owner.get(); target && !target->destroyPending()) target->call(c.method);
}

}  // namespace eng
