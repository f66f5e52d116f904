#pragma once

#include "platform/storage/descriptor.h"
#include "platform/storage/fault_plan.h"
#include "platform/storage/host/host_errors.h"
#include "platform/storage/host/host_status.h"
#include "platform/storage/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace platform::storage::host {

class HostContent final : public FileContent {
public:
    HostContent(Descriptor fd, std::shared_ptr<FaultPlan> faults)
        : m_fd(std::move(fd)), m_faults(std::move(faults)) {}

    Transfer read_at(std::uint64_t offset, std::span<std::byte> into) override;
    Transfer write_at(std::uint64_t offset, std::span<const std::byte> bytes) override;
    Result<std::uint64_t> size() const override;
    Error resize(std::uint64_t size) override;
    Result<FileTimes> times() const override;
    Error finish() override { return from_errno(close_written(m_fd, m_faults.get())); }

private:
    Descriptor m_fd;
    std::shared_ptr<FaultPlan> m_faults;
};

}  // namespace platform::storage::host
