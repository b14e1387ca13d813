#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

using EventToken = std::uint64_t;

namespace detail {
inline EventToken NextEventToken() {
  static EventToken next = 0;
  return ++next;
}
}  // namespace detail

// Multicast event. Handlers run in subscription order; a raise works on the list as it stood when
// the raise began, so (un)subscribing during a raise only changes later raises. Raising with no
// handler does nothing. A handler with an owner is skipped once its owner is destroyed.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler handler, const Object* owner = nullptr) {
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    EventToken token = detail::NextEventToken();
    next->push_back(Entry{token, std::move(handler), owner ? owner->lifetime() : nullptr, owner != nullptr});
    list_ = std::move(next);
    return token;
  }

  // Removes that subscription; unknown tokens are ignored.
  void Unsubscribe(EventToken token) {
    if (!list_) return;
    auto next = std::make_shared<List>(*list_);
    for (auto it = next->rbegin(); it != next->rend(); ++it) {
      if (it->token == token) {
        next->erase(std::next(it).base());
        list_ = std::move(next);
        return;
      }
    }
  }

  bool HasSubscribers() const { return list_ && !list_->empty(); }
  int SubscriberCount() const { return list_ ? static_cast<int>(list_->size()) : 0; }
  void Clear() { list_.reset(); }

  void Raise(Args... args) const {
    if (!HasSubscribers()) return;
    std::shared_ptr<const List> snapshot = list_;
    for (const Entry& entry : *snapshot) {
      if (entry.hasOwner && (!entry.owner || !entry.owner->alive)) continue;
      entry.handler(args...);
    }
  }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
    std::shared_ptr<Lifetime> owner;
    bool hasOwner;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<const List> list_;
};

// A plain public callback field: holders combine handlers onto it with += or replace it with =;
// raisers invoke it only when it is set.
template <class... Args>
class Callback {
 public:
  using Handler = std::function<void(Args...)>;

  Callback& operator+=(Handler handler) {
    handlers_.push_back(std::move(handler));
    return *this;
  }
  Callback& operator=(Handler handler) {
    handlers_.clear();
    if (handler) handlers_.push_back(std::move(handler));
    return *this;
  }
  void Clear() { handlers_.clear(); }
  explicit operator bool() const { return !handlers_.empty(); }

  void Invoke(Args... args) const {
    auto snapshot = handlers_;
    for (auto& h : snapshot) h(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
