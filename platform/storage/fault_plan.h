#pragma once

#include "platform/storage/error.h"

#include <array>
#include <cstddef>
#include <functional>
#include <utility>

namespace platform::storage {

// The kinds of backend call that change what is stored, counted and failed apart.
enum class StoreCall : std::size_t { create, write, metadata, close, rename, count };

// Makes one chosen call of a backend fail, as a full disk or a failing card would, so that tests
// can fail every call of an operation in turn and check that nothing stored is lost.
class FaultPlan {
public:
    // The n-th call of the kind (from 1) fails with the error; the others go through.
    void fail(StoreCall call, std::size_t n, Error error) {
        m_call = call;
        m_failing = n;
        m_error = error;
    }
    // Runs before each counted call: a neighbour of the panel's acting at that very moment.
    void interleave(std::function<void(StoreCall)> neighbour) {
        m_neighbour = std::move(neighbour);
    }
    // Counts a call about to be made: the error it must fail with, or none.
    Error next(StoreCall call) {
        if (m_neighbour) m_neighbour(call);
        const std::size_t made = ++m_made[static_cast<std::size_t>(call)];
        if (call != m_call || made != m_failing) return Error::none;
        m_struck = true;
        return m_error;
    }
    std::size_t made(StoreCall call) const { return m_made[static_cast<std::size_t>(call)]; }
    // The chosen call was reached and failed.
    bool struck() const { return m_struck; }

private:
    std::array<std::size_t, static_cast<std::size_t>(StoreCall::count)> m_made{};
    StoreCall m_call = StoreCall::count;
    std::size_t m_failing = 0;
    Error m_error = Error::none;
    bool m_struck = false;
    std::function<void(StoreCall)> m_neighbour;
};

}  // namespace platform::storage
