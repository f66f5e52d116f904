#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

// A reason handed to a Result as its reason, where a value of the same type would be taken for
// its value (the text of a file, or why it could not be read).
template <class E>
struct Reason {
    E reason;
};
// Spelt out: not every compiler of the toolchains deduces an aggregate's arguments by itself.
template <class E>
Reason(E) -> Reason<E>;

// A value or the reason there is none. Readers and storage return this instead of throwing, so a
// malformed resource or a refused file operation reaches the caller as an error it can report.
// Without a reason type of its own, the reason is a message for a person.
template <class T, class E = std::string>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(E error) requires(!std::is_same_v<T, E>)
        : m_state(std::in_place_index<1>, std::move(error)) {}
    Result(Reason<E> error) : m_state(std::in_place_index<1>, std::move(error.reason)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The reason; a default E (no error) for a Result that holds a value.
    E error() const { return ok() ? E{} : std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

// Done, or the reason it could not be.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }

    E error() const { return m_error.value_or(E{}); }

private:
    std::optional<E> m_error;
};

}  // namespace platform
