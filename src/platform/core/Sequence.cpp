/*
 * Links co_await to the scheduler through the SequenceTask that a sequence and its nested steps
 * share. A wait records its condition there and suspends, which returns control to the scheduler.
 * A nested step moves the leaf to the inner coroutine, and the end of that step moves it back.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"

namespace eng {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.task) p.task->leaf = p.continuation;
    // Returning the handle resumes the outer coroutine directly, without a trip through the
    // scheduler or a deeper stack.
    return p.continuation;
  }
  if (p.task) {
    // An empty leaf is how the scheduler recognises a finished task.
    p.task->leaf = {};
    p.task->wait = WaitKind::None;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::StepAwaiter::await_suspend(Handle outer) noexcept {
  promise_type& inner_p = inner.promise();
  inner_p.continuation = outer;
  // Sharing the outer task lets a wait inside the inner sequence hold up the whole chain.
  inner_p.task = outer.promise().task;
  if (inner_p.task) inner_p.task->leaf = inner;
  return inner;
}

namespace {
SequenceTask& taskOf(Sequence::Handle h) { return *h.promise().task; }
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  SequenceTask& t = taskOf(h);
  const Time& time = t.scheduler->time();
  t.wait = WaitKind::Seconds;
  t.wakeTime = time.time + seconds;
  t.waitFrame = time.frameCount;
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const noexcept {
  SequenceTask& t = taskOf(h);
  t.wait = WaitKind::Frame;
  t.waitFrame = t.scheduler->time().frameCount;
}

void WaitEndOfFrame::await_suspend(Sequence::Handle h) const noexcept {
  SequenceTask& t = taskOf(h);
  t.wait = WaitKind::EndOfFrame;
  t.waitFrame = t.scheduler->time().frameCount;
}

// With no load, or one already done, the sequence carries on without suspending.
bool WaitLoad::await_ready() const noexcept { return !load || load->isDone; }

void WaitLoad::await_suspend(Sequence::Handle h) const noexcept {
  SequenceTask& t = taskOf(h);
  t.wait = WaitKind::Load;
  t.load = load;
  t.waitFrame = t.scheduler->time().frameCount;
}

}  // namespace eng
