#pragma once

#include <string>
#include <utility>
#include <variant>

namespace platform::resources {

// Why a resource could not be read, as one line a person can act on.
struct Error {
    std::string message;
};

// A value or the reason there is none. Readers return this instead of throwing, so a malformed
// resource reaches the caller as an error it can report.
template <class T>
class Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}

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

    // The reason; empty for a Result that holds a value.
    std::string error() const { return ok() ? std::string() : std::get<1>(m_state).message; }

private:
    std::variant<T, Error> m_state;
};

}  // namespace platform::resources
