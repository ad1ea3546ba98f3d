#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

// One advert event with any number of handlers. Each subscription returns a
// token that removes exactly that subscription, so a listener that subscribes
// when it is enabled and unsubscribes when it is disabled never ends up with
// two copies of a handler.
//
// Handlers may subscribe and unsubscribe (any handler, themselves included)
// while the event is being emitted: a handler removed during an emission is
// not called after its removal, and one added during an emission is first
// called at the next emission. Main thread only.
template <class... Args>
class AdEvent {
public:
  using Handler = std::function<void(const Args&...)>;
  using Token = std::uint64_t;

  // Token 0 is never issued; an empty handler is not subscribed and gets 0.
  static constexpr Token kNoToken = 0;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  Token subscribe(Handler handler) {
    if (!handler) return kNoToken;
    const Token token = nextToken_++;
    entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), true}));
    return token;
  }

  // Returns false for a token that is unknown or already unsubscribed.
  bool unsubscribe(Token token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      Entry& entry = **it;
      if (entry.token != token || !entry.live) continue;
      entry.live = false;
      // While emitting, the entry stays in place (and its handler alive, as it
      // may be the one running) until the outermost emission ends.
      if (emitting_ == 0) entries_.erase(it);
      return true;
    }
    return false;
  }

  std::size_t subscriberCount() const {
    std::size_t count = 0;
    for (const auto& entry : entries_) count += entry->live ? 1 : 0;
    return count;
  }

  void emit(const Args&... args) {
    ++emitting_;
    struct Done {
      AdEvent& event;
      ~Done() {
        if (--event.emitting_ == 0) event.compact();
      }
    } done{*this};
    // Subscriptions made during this emission are appended past `count`.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::shared_ptr<Entry> entry = entries_[i];
      if (entry->live) entry->handler(args...);
    }
  }

private:
  struct Entry {
    Token token;
    Handler handler;
    bool live;
  };

  void compact() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& entry) { return !entry->live; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  Token nextToken_ = 1;
  int emitting_ = 0;
};

}  // namespace eng
