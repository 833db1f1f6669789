#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "parallel/in_order.h"
#include "parallel/thread_pool.h"

namespace sorvane {

// A tree whose shape is learnt as its items are made, a folder's sub-folders from the folder's
// reading: `make` makes the item of a key, on any thread; `children` gives the keys of the items
// below a made item, in their order, on the thread that made it; `use` takes each item on the
// caller's thread, in depth-first order (an item, then the whole tree below its first child,
// then below the next), and answers whether the items below it are to be made and used at all.
template <typename Key, typename Item>
struct Tree_walk {
  std::function<Item(const Key&)> make;
  std::function<std::vector<Key>(const Item&)> children;
  std::function<bool(Item&)> use;
};

// Walks the tree below `root`, an item the caller has made, making up to `degree` items at once
// on the pool and holding at most `ahead` made or in the making beyond the one in use (and
// within `limit`'s weight, as Make_in_order holds them). Which items are made ahead follows the
// order of use: the first ones not yet begun among those known. Whatever the order in which
// items are made, each is used in depth-first order, and an item that `use` declines to enter
// has nothing below it used, so the walk is the same as one made an item at a time. A failure
// of `make` or `children` is rethrown when its item's turn comes; an exception from `use` stops
// the making. The caller makes an item itself when no thread of the pool has taken it up yet.
template <typename Key, typename Item>
void Make_tree_in_order(Thread_pool& pool, Item root, unsigned degree, std::size_t ahead,
                        const Tree_walk<Key, Item>& walk, const Weight_limit<Item>& limit = {});

namespace tree_in_order_detail {

template <typename Key, typename Item>
struct Node {
  enum class State { Waiting, Making, Made };
  Key key;
  std::size_t depth = 0;
  State state = State::Waiting;
  // Left out since it was taken into the pending list: what its making brings is thrown away.
  bool dropped = false;
  std::optional<Item> item;
  std::exception_ptr failure;
  std::size_t weight = 0;
  // Its place in the pending list, for as long as it is there.
  typename std::list<std::shared_ptr<Node>>::iterator place;
};

// What the makers and the user of one walk share.
template <typename Key, typename Item>
struct Walk_state {
  using Node_ptr = std::shared_ptr<Node<Key, Item>>;
  using State = typename Node<Key, Item>::State;

  std::mutex mutex;
  std::condition_variable changed;
  // The items known and not yet used, in the order of use.
  std::list<Node_ptr> pending;
  std::size_t ahead = 1;
  std::size_t taken = 0;  // items in the making or made, and not yet used up nor dropped
  std::size_t makers_at_work = 0;
  bool stopped = false;
  const Tree_walk<Key, Item>* walk = nullptr;
  in_order_detail::Weight_budget<Item> weight;

  // The first item not yet begun, when one more may be begun. The items before it are all
  // taken, and there are at most `ahead` of those, so the search is short.
  Node_ptr Next_to_begin() const {
    if (taken >= ahead || !weight.Allows(makers_at_work)) return nullptr;
    for (const auto& node : pending) {
      if (node->state == State::Waiting) return node;
    }
    return nullptr;
  }

  Node_ptr Claim(std::unique_lock<std::mutex>& lock) {
    Node_ptr node;
    changed.wait(lock, [&] { return stopped || (node = Next_to_begin()) != nullptr; });
    if (stopped) return nullptr;
    Begin(*node);
    return node;
  }

  void Begin(Node<Key, Item>& node) {
    node.state = State::Making;
    ++taken;
    ++makers_at_work;
  }

  // Takes a made item in, with the keys below it placed right after it.
  void Finish(Node<Key, Item>& node, std::optional<Item> item, std::exception_ptr failure,
              std::vector<Key> children) {
    if (item) node.weight = weight.Take(*item);
    node.item = std::move(item);
    node.failure = failure;
    node.state = State::Made;
    const auto after = std::next(node.place);
    for (auto& key : children) {
      auto child = std::make_shared<Node<Key, Item>>();
      child->key = std::move(key);
      child->depth = node.depth + 1;
      child->place = pending.insert(after, child);
    }
  }

  void Make(const Node_ptr& node, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    std::optional<Item> item;
    std::exception_ptr failure;
    std::vector<Key> children;
    try {
      item.emplace(walk->make(node->key));
      children = walk->children(*item);
    } catch (...) {
      item.reset();
      failure = std::current_exception();
    }
    lock.lock();
    --makers_at_work;
    if (node->dropped) {
      --taken;
    } else {
      Finish(*node, std::move(item), failure, std::move(children));
    }
    changed.notify_all();
  }

  // Leaves out every item below the one just used, `depth` deep: they follow it in the list.
  void Drop_below(std::size_t depth) {
    while (!pending.empty() && pending.front()->depth > depth) {
      auto& node = *pending.front();
      node.dropped = true;
      if (node.state == State::Made) {
        --taken;
        weight.held -= node.weight;
      }
      pending.pop_front();
    }
  }
};

}  // namespace tree_in_order_detail

template <typename Key, typename Item>
void Make_tree_in_order(Thread_pool& pool, Item root, unsigned degree, std::size_t ahead,
                        const Tree_walk<Key, Item>& walk, const Weight_limit<Item>& limit) {
  using State_of_walk = tree_in_order_detail::Walk_state<Key, Item>;
  using Node = tree_in_order_detail::Node<Key, Item>;
  auto state = std::make_shared<State_of_walk>();
  state->ahead = std::max<std::size_t>(1, ahead);
  state->walk = &walk;
  state->weight.limit = &limit;
  {
    auto node = std::make_shared<Node>();
    node->place = state->pending.insert(state->pending.end(), node);
    state->Begin(*node);
    --state->makers_at_work;
    auto children = walk.children(root);
    state->Finish(*node, std::move(root), nullptr, std::move(children));
  }

  for (unsigned i = 1; i < degree; ++i) {
    pool.Submit([state] {
      std::unique_lock lock(state->mutex);
      while (const auto node = state->Claim(lock)) state->Make(node, lock);
    });
  }

  // The makers use `walk`, which refers to the caller's objects.
  const in_order_detail::Stop_makers_on_exit<State_of_walk> stop_on_exit{*state};

  std::unique_lock lock(state->mutex);
  while (!state->pending.empty()) {
    const auto node = state->pending.front();
    // Nobody has taken the item up yet: the caller makes it.
    if (node->state == Node::State::Waiting) {
      state->Begin(*node);
      state->Make(node, lock);
    }
    state->changed.wait(lock, [&node] { return node->state == Node::State::Made; });
    state->pending.pop_front();
    std::optional<Item> item = std::move(node->item);
    if (node->failure) std::rethrow_exception(node->failure);
    lock.unlock();
    const bool enter = walk.use(*item);
    item.reset();
    lock.lock();
    --state->taken;
    state->weight.held -= node->weight;
    if (!enter) state->Drop_below(node->depth);
    state->changed.notify_all();
  }
}

}  // namespace sorvane
