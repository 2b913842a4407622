// Equality of two dictionaries of the same type: same keys, and equal values for every key.
#pragma once

#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class TKey, class TValue, class TMap = std::unordered_map<TKey, TValue>>
class DictionaryComparer {
public:
    using ValueComparer = std::function<bool(const TValue&, const TValue&)>;

    // Without a value comparer, values compare with TValue's operator==.
    explicit DictionaryComparer(ValueComparer valueComparer = nullptr)
        : valueComparer_(valueComparer ? std::move(valueComparer)
                                       : ValueComparer(std::equal_to<TValue>())) {}

    bool Equals(const TMap& x, const TMap& y) const {
        if (&x == &y) return true;
        if (x.size() != y.size()) return false;
        for (const auto& [key, value] : x) {
            auto it = y.find(key);
            if (it == y.end() || !valueComparer_(value, it->second)) return false;
        }
        return true;
    }

    // Dictionaries are not meant to be hashed by this comparer.
    [[noreturn]] size_t GetHashCode(const TMap&) const {
        throw NotImplementedError("DictionaryComparer::GetHashCode is not implemented");
    }

private:
    ValueComparer valueComparer_;
};
