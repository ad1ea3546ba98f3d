// Timed sequences: C++20 coroutines owned by a component.
//
// A sequence is written as a member function returning `Sequence` that
// co_awaits the waits below. It starts with Component::startSequence, runs at
// once up to its first wait, and from then on is resumed by the engine's
// scheduler in the frame step that fits its wait. It stops when its owner is
// destroyed or its owner's object becomes inactive; disabling the component
// alone does not stop it. `co_await Other()` runs another sequence as a step
// of this one and waits for its end; the inner one belongs to the same owner.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace eng {

class Scheduler;
struct SequenceTask;
struct AsyncLoad;

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::coroutine_handle<> continuation;
    SequenceTask* task = nullptr;
  };

  struct StepAwaiter {
    Handle inner;
    bool await_ready() const noexcept { return !inner || inner.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume() const noexcept {}
  };

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  // Runs `inner` as a step of the awaiting sequence.
  StepAwaiter operator co_await() && noexcept { return StepAwaiter{h_}; }

  explicit operator bool() const { return static_cast<bool>(h_); }
  Handle handle() const { return h_; }

 private:
  explicit Sequence(Handle h) : h_(h) {}
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

enum class WaitKind : std::uint8_t { None, Seconds, Frame, EndOfFrame, Load };

// What a running sequence is waiting for; filled by the awaiters below.
struct SequenceTask {
  std::uint64_t id = 0;
  Scheduler* scheduler = nullptr;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double wakeTime = 0;
  std::uint64_t waitFrame = 0;
  std::shared_ptr<AsyncLoad> load;
};

// co_await wait(s): resume in the first later frame whose scaled time has
// reached now + s. A time scale of 0 holds it.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await nextFrame(): resume in the next frame's sequence step.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await endOfFrame(): resume after this frame's drawing.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await load: resume once a background scene load reports completion.
struct WaitLoad {
  std::shared_ptr<AsyncLoad> load;
  bool await_ready() const noexcept;
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitEndOfFrame endOfFrame() { return {}; }
inline WaitLoad untilLoaded(std::shared_ptr<AsyncLoad> load) { return WaitLoad{std::move(load)}; }

}  // namespace eng
