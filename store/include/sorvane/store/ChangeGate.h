#pragma once
// The rule that decides whether assigning an observed property is a change its observers hear of.

#include <utility>

namespace sorvane {

// How a property's assignments are judged.
enum class ChangeGate {
    // Observers hear of an assignment only when the new value differs from the stored one by the
    // type's equality (absent versus present is a difference; two absent values are none).
    valueEquality,
    // Every assignment notifies: for types without a meaningful equality, where a comparison would
    // be a guess.
    everyAssignment,
};

template <class T>
[[nodiscard]] bool shouldNotifyObservers(const T& stored, const T& assigned, ChangeGate gate) {
    return gate == ChangeGate::everyAssignment || !(stored == assigned);
}

// Stores `value` in `field` and hands the old value back in `value`, so the caller decides where it is
// destroyed; returns whether observers are to be told.
template <class T> [[nodiscard]] bool exchangeObserved(T& field, T& value, ChangeGate gate) {
    const bool changed = shouldNotifyObservers(field, value, gate);
    std::swap(field, value);
    return changed;
}

} // namespace sorvane
