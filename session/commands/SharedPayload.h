#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

// A command's large payload (a parameter set, a body's source, a stroke)
// behind a pointer, so that the commands the journal keeps by the thousand
// (a frame's flag clearing, a pull's aim) stay small. Immutable once made;
// copies share it. Made implicitly from anything a T is made from, so that a
// command reads as it is written: command::SetParameters{parameters}.
template <typename T> class SharedPayload {
public:
    SharedPayload() : m_value(std::make_shared<const T>()) {}
    // The requires-clause leaves copies and moves to the copy and move constructors.
    // NOLINTBEGIN(bugprone-forwarding-reference-overload)
    template <typename U>
    requires(!std::same_as<std::remove_cvref_t<U>, SharedPayload> &&
             std::constructible_from<T, U&&>)
        SharedPayload(U&& value) // NOLINT(google-explicit-constructor,hicpp-explicit-conversions)
        : m_value(std::make_shared<const T>(std::forward<U>(value))) {}
    // NOLINTEND(bugprone-forwarding-reference-overload)
    // The elements of an aggregate such as a point, as braces give them.
    template <typename First, typename... Rest>
    requires(sizeof...(Rest) > 0 &&
             requires(First && first, Rest&&... rest) {
                 T{first, rest...};
             }) SharedPayload(First&& first, Rest&&... rest) // NOLINT(google-explicit-constructor)
        : m_value(std::make_shared<const T>(
              T{std::forward<First>(first), std::forward<Rest>(rest)...})) {}

    const T& operator*() const { return *m_value; }
    const T* operator->() const { return m_value.get(); }

private:
    std::shared_ptr<const T> m_value; // never null
};
