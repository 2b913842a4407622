// The in-house delegate types: no result, zero to four arguments, several targets called in order.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// Callback<> takes no argument; Callback<A>, ..., Callback<A, B, C, D> take one to four.
// Assigning a target replaces every target held; += appends one. An empty callback is "none":
// it tests false and compares equal to nullptr, and invoking it does nothing.
// Invocation walks a copy of the targets, so a target may reassign or clear the callback that is
// running (one-shot callbacks clear themselves this way) without disturbing the call in progress.
template <class... Args>
class Callback {
    static_assert(sizeof...(Args) <= 4, "Callback takes at most four arguments");

public:
    using Target = std::function<void(Args...)>;

    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(F&& target) {
        Add(std::forward<F>(target));
    }

    Callback& operator=(std::nullptr_t) {
        targets_.clear();
        return *this;
    }

    // Appends a target; an empty std::function is ignored.
    template <class F>
    void Add(F&& target) {
        Target t(std::forward<F>(target));
        if (t) targets_.push_back(std::move(t));
    }
    // Appends every target of other, in its order.
    void Add(const Callback& other) {
        targets_.insert(targets_.end(), other.targets_.begin(), other.targets_.end());
    }
    template <class F>
    Callback& operator+=(F&& target) {
        Add(std::forward<F>(target));
        return *this;
    }

    void Clear() { targets_.clear(); }
    size_t Count() const { return targets_.size(); }
    explicit operator bool() const { return !targets_.empty(); }
    bool operator==(std::nullptr_t) const { return targets_.empty(); }

    // Calls every target in the order added.
    void Invoke(Args... args) const {
        if (targets_.empty()) return;
        if (targets_.size() == 1) {
            Target only = targets_.front();  // copied: it may clear this callback while running
            only(args...);
            return;
        }
        const std::vector<Target> snapshot = targets_;
        for (const auto& t : snapshot) t(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::vector<Target> targets_;
};
