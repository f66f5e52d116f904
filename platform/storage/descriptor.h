#pragma once

namespace platform::storage {

// An open host file descriptor, closed when the object goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // 0, or the errno of a close that failed (a write the host could not finish).
    int close();

private:
    int m_fd = -1;
};

}  // namespace platform::storage
