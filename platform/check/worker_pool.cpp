/*
 * Runs numbered tasks in forked worker processes and hands their results on in index order. The
 * parent writes an index and a line feed into a worker's pipe; the worker answers with a line of
 * the index, a space and the result. A worker holds one task at a time, and when it dies the text
 * from lost stands in for its result. All bookkeeping is in the parent, in run_pool's local
 * variables, so lost and deliver run there, while task runs in the children.
 */
#include "platform/check/worker_pool.h"

#include "platform/storage/descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::check {
namespace {

// Tasks handed out ahead of the first unfinished one, for each worker.
constexpr std::size_t ahead_per_worker = 4;

// Writes all of text, or gives up when the other end is gone.
bool write_all(int fd, std::string_view text) {
    // A pipe may take only part of the text, so what was written is cut off the front and the rest
    // tried again.
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

// The number at the front of a line, and the rest after one space.
std::optional<std::size_t> leading_index(std::string_view& line) {
    // "12 all well" gives 12 and leaves "all well". Only one space is removed, so a result that
    // begins with spaces keeps its own. A line with no number in front, or one too large, gives
    // nullopt and is left as it was.
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), index);
    if (error != std::errc()) return std::nullopt;
    line.remove_prefix(static_cast<std::size_t>(end - line.data()));
    if (line.starts_with(' ')) line.remove_prefix(1);
    return index;
}

// A worker's side: runs each task the parent names until the parent has no more.
[[noreturn]] void work(int in, int out, const std::function<std::string(std::size_t)>& task) {
    std::string pending;
    char buffer[256];
    for (;;) {
        // Whole lines already received are used up before the next read, which could otherwise
        // block while a task is waiting.
        const auto end = pending.find('\n');
        if (end == std::string::npos) {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            // End of file is the normal way out: the parent has closed its end because no tasks
            // are left.
            if (got <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        std::string_view line(pending.data(), end);
        const std::optional<std::size_t> index = leading_index(line);
        // line points into pending, so the index has to be taken out before this erase.
        pending.erase(0, end + 1);
        if (!index) break;
        std::string result = task(*index);
        // A line feed ends an answer, so one inside the result would split it and the parent would
        // drop the tail.
        std::replace(result.begin(), result.end(), '\n', ' ');
        if (!write_all(out, std::to_string(*index) + " " + result + "\n")) _exit(1);
    }
    // _exit skips the exit handlers and static destructors inherited from the parent, and also the
    // flushing of stdio, which is therefore done by hand.
    std::fflush(nullptr);
    _exit(0);
}

struct Worker {
    pid_t pid = -1;
    storage::Descriptor to;    // the tasks it is given
    storage::Descriptor from;  // the lines it sends
    std::string pending;       // bytes after the last whole line
    // The index of the task in hand, empty while the worker is idle.
    std::optional<std::size_t> given;
};

}  // namespace

void run_pool(std::size_t count, unsigned workers,
              const std::function<std::string(std::size_t)>& task,
              const std::function<std::string(std::size_t)>& lost,
              const std::function<void(std::size_t, std::string)>& deliver) {
    if (count == 0) return;
    // At least one worker and no more than there are tasks: 8 workers for 3 tasks become 3, and 0
    // become 1.
    workers = static_cast<unsigned>(std::min<std::size_t>(std::max(workers, 1u), count));

    std::vector<Worker> pool(workers);
    // Text still buffered at the fork would be copied into each child and printed again when the
    // child flushes.
    std::fflush(nullptr);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        int tasks[2];
        int lines[2];
        // Close-on-exec keeps these ends out of any program a task starts; a copy held there would
        // delay the end of file the other side waits for.
        if (pipe2(tasks, O_CLOEXEC) != 0) break;
        if (pipe2(lines, O_CLOEXEC) != 0) {
            ::close(tasks[0]);
            ::close(tasks[1]);
            // The pool goes on with the workers already started; the remaining entries keep no
            // descriptors and are passed over.
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // Only the parent may hold another worker's ends, or that worker never sees the end
            // of its tasks.
            for (std::size_t other = 0; other < i; ++other) {
                pool[other].to = storage::Descriptor();
                pool[other].from = storage::Descriptor();
            }
            ::close(tasks[1]);
            ::close(lines[0]);
            work(tasks[0], lines[1], task);
        }
        ::close(tasks[0]);
        ::close(lines[1]);
        pool[i].to = storage::Descriptor(tasks[1]);
        pool[i].from = storage::Descriptor(lines[0]);
        pool[i].pid = pid;
        // With both descriptors empty, a worker that could not be forked is neither given tasks
        // nor polled.
        if (pid < 0) {
            pool[i].to = storage::Descriptor();
            pool[i].from = storage::Descriptor();
        }
    }

    std::size_t next = 0;                         // the next task to hand out
    std::size_t delivered = 0;                    // tasks delivered, in order
    std::map<std::size_t, std::string> finished;  // finished out of order, not yet delivered
    // Bounds how many results wait in finished. With 2 workers the window is 8: while task 0 runs,
    // tasks 1 to 7 can finish, but task 8 is held back until 0 is delivered.
    const std::size_t ahead = std::max<std::size_t>(1, pool.size() * ahead_per_worker);

    const auto finish = [&](std::size_t index, std::string line) {
        // Results finishing as 2, 0, 1 show the order kept: 2 waits, 0 is delivered at once, and 1
        // releases both itself and 2.
        finished.emplace(index, std::move(line));
        for (auto first = finished.begin(); first != finished.end() && first->first == delivered;
             first = finished.begin()) {
            deliver(first->first, std::move(first->second));
            finished.erase(first);
            ++delivered;
        }
    };
    // Gives each idle worker its next task, or, with none left, the end of its tasks.
    const auto hand_out = [&] {
        for (Worker& worker : pool) {
            if (!worker.to.valid() || worker.given) continue;
            if (next == count) {
                // Closing the pipe is the signal to stop. The from end stays open, so the loop
                // below still notices when the worker exits.
                worker.to = storage::Descriptor();
                continue;
            }
            if (next >= delivered + ahead) continue;
            if (!write_all(worker.to.get(), std::to_string(next) + "\n")) {
                // next has not moved, so the task goes to another worker; this one's end is picked
                // up by the poll loop.
                worker.to = storage::Descriptor();
                continue;
            }
            worker.given = next++;
        }
    };
    const auto ended = [&](Worker& worker) {
        worker.from = storage::Descriptor();
        worker.to = storage::Descriptor();
        // Only a task in hand is lost; a worker that ends while idle adds no result.
        if (worker.given) finish(*worker.given, lost(*worker.given));
        worker.given.reset();
    };

    // Tasks must be out before the first poll, which has no timeout and would wait forever on idle
    // workers.
    hand_out();
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        std::vector<pollfd> watched;
        std::vector<Worker*> owners;
        // Rebuilt each round, since ended workers drop out. owners[i] belongs to watched[i], and
        // its pointers hold because pool is not resized.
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
            // A hang-up is reported without being asked for. Answers still in the pipe are read
            // first, and only then does read return 0.
            if (watched[i].revents == 0) continue;
            Worker& worker = *owners[i];
            const ssize_t got = ::read(worker.from.get(), buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ended(worker);
                continue;
            }
            worker.pending.append(buffer.data(), static_cast<std::size_t>(got));
            std::size_t start = 0;
            for (auto end = worker.pending.find('\n'); end != std::string::npos;
                 end = worker.pending.find('\n', start)) {
                std::string_view line(worker.pending.data() + start, end - start);
                start = end + 1;
                const std::optional<std::size_t> index = leading_index(line);
                // Accepts only the answer to the task in hand; a line without an index, or with
                // another one, is dropped.
                if (!index || index != worker.given) continue;
                worker.given.reset();
                finish(*index, std::string(line));
            }
            // Keeps the start of a line whose end has not arrived yet.
            worker.pending.erase(0, start);
        }
        // Workers may have become idle in this round, and deliveries may have moved the window on.
        hand_out();
    }

    for (Worker& worker : pool) {
        // A pid of -1 would make waitpid wait for any child of the process, even one the pool did
        // not start.
        if (worker.pid <= 0) continue;
        int status = 0;
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Tasks no worker lived to take.
    while (next < count) {
        // Reached when no worker could be started or all ended early: if two workers die on tasks
        // 0 and 1 of 5, tasks 2, 3 and 4 are reported lost here.
        finish(next, lost(next));
        ++next;
    }
}

}  // namespace platform::check
