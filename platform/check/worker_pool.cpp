#include "platform/check/worker_pool.h"

#include "platform/storage/descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

namespace platform::check {
namespace {

// Writes all of text, or gives up when the parent is gone.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

// A worker's side: claims the next task, says so, runs it and sends its line.
[[noreturn]] void work(std::atomic<std::size_t>& next, std::size_t count, int out,
                       const std::function<std::string(std::size_t)>& task) {
    for (;;) {
        const std::size_t index = next.fetch_add(1);
        if (index >= count) break;
        if (!write_all(out, "claim " + std::to_string(index) + "\n")) _exit(1);
        std::string line = task(index);
        std::replace(line.begin(), line.end(), '\n', ' ');
        if (!write_all(out, "done " + std::to_string(index) + " " + line + "\n")) _exit(1);
    }
    std::fflush(nullptr);
    _exit(0);
}

struct Worker {
    pid_t pid = -1;
    storage::Descriptor from;
    std::string pending;                 // bytes after the last whole line
    std::optional<std::size_t> claimed;  // the task it is on
};

}  // namespace

std::vector<std::string> run_pool(std::size_t count, unsigned workers,
                                  const std::function<std::string(std::size_t)>& task,
                                  const std::function<std::string(std::size_t)>& lost,
                                  const std::function<void(std::size_t)>& progress) {
    std::vector<std::string> lines(count);
    if (count == 0) return lines;
    workers = static_cast<unsigned>(std::min<std::size_t>(std::max(workers, 1u), count));

    // The next task's number, shared by the workers.
    void* shared = mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        for (std::size_t i = 0; i < count; ++i) lines[i] = lost(i);
        return lines;
    }
    auto* next = new (shared) std::atomic<std::size_t>(0);

    std::vector<Worker> pool(workers);
    std::fflush(nullptr);
    for (Worker& worker : pool) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            ::close(ends[0]);
            work(*next, count, ends[1], task);
        }
        ::close(ends[1]);
        worker.from = storage::Descriptor(ends[0]);
        worker.pid = pid;
        if (pid < 0) worker.from = storage::Descriptor();
    }

    std::size_t done = 0;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        std::vector<pollfd> watched;
        std::vector<Worker*> owners;
        for (Worker& worker : pool) {
            if (!worker.from.valid()) continue;
            watched.push_back({worker.from.get(), POLLIN, 0});
            owners.push_back(&worker);
        }
        if (watched.empty()) break;
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].revents == 0) continue;
            Worker& worker = *owners[i];
            const ssize_t got = ::read(worker.from.get(), buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                worker.from = storage::Descriptor();
                continue;
            }
            worker.pending.append(buffer.data(), static_cast<std::size_t>(got));
            std::size_t start = 0;
            for (auto end = worker.pending.find('\n'); end != std::string::npos;
                 end = worker.pending.find('\n', start)) {
                const std::string_view line(worker.pending.data() + start, end - start);
                start = end + 1;
                const auto space = line.find(' ', line.find(' ') + 1);
                const std::size_t index = std::stoul(std::string(line.substr(line.find(' ') + 1)));
                if (line.starts_with("claim ")) {
                    worker.claimed = index;
                } else {
                    lines[index] = std::string(line.substr(space + 1));
                    worker.claimed.reset();
                    progress(++done);
                }
            }
            worker.pending.erase(0, start);
        }
    }

    for (Worker& worker : pool) {
        if (worker.pid <= 0) continue;
        int status = 0;
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (worker.claimed) {
            lines[*worker.claimed] = lost(*worker.claimed);
            progress(++done);
        }
    }
    // Tasks no worker lived to claim.
    for (std::size_t i = 0; i < count; ++i) {
        if (lines[i].empty()) lines[i] = lost(i);
    }
    next->~atomic();
    munmap(shared, sizeof(std::atomic<std::size_t>));
    return lines;
}

}  // namespace platform::check
