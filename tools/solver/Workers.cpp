/*
 * Runs the search's saved points as forked processes and carries the messages between them. A
 * round sends each point one header and its segments over a stream socket; the point forks a child
 * per segment, outcomes come back through the shared mapping, and the socket returns only a done
 * mark. New points connect to the listener and name their slot, which lets collect order the
 * sockets. start must succeed before restart, and restart before a round, because points_ is empty
 * until then.
 */
#include "Workers.h"

#include <poll.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace solver {

namespace {

constexpr std::size_t kCapacity = 1 << 14;  // candidates in one round at most
// A person reacts this many frames (0.2 s) after something new comes into view.
constexpr int kReactionFrames = 6;

enum Command : std::int32_t { Evaluate = 1, Spawn = 2, Exit = 3 };
// Sent as raw bytes: both ends are forks of one program, so the layout agrees.
struct Header {
    std::int32_t command = 0;
    std::int32_t count = 0;
};

// A stream socket may take only part of the buffer, so this continues from where the last write
// stopped.
bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

// A read of 0 bytes is the end of the stream, so a peer that closed midway gives false just as an
// error does.
bool readAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

sockaddr_un socketAddress(const std::string& name, socklen_t& length) {
    // The zeroing matters: sun_path[0] stays 0, which marks the address as abstract on Linux.
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // An abstract address: nothing on disk to clean up, gone with the listener.
    std::memcpy(a.sun_path + 1, name.data(), std::min(name.size(), sizeof a.sun_path - 2));
    // The length, not a terminator, ends an abstract name, so listener and points must compute it
    // alike. "skyrotor-solve-4242" gives 2 + 1 + 19 = 22.
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return a;
}

void waitCore(sem_t* cores) {
    while (sem_wait(cores) != 0 && errno == EINTR) {
    }
}

}  // namespace

struct Workers::Shared {
    sem_t cores;
    // Slots are unique within a round, so children write here without a lock.
    SegmentOutcome outcomes[kCapacity];
};

namespace {

[[noreturn]] void serve(StageSim& sim, int fd, Workers::Shared* shared, bool human,
                        const std::string& address);

// A new saved point reports to the search with the slot it fills.
[[noreturn]] void becomePoint(StageSim& sim, std::int32_t slot, Workers::Shared* shared, bool human,
                              const std::string& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    socklen_t length = 0;
    const sockaddr_un a = socketAddress(address, length);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which belong to that
    // process.
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&a), length) != 0 ||
        !writeAll(fd, &slot, sizeof slot))
        _exit(3);
    // The caller's frames stay beneath on the copied stack, but serve never returns to them.
    serve(sim, fd, shared, human, address);
}

void serve(StageSim& sim, int fd, Workers::Shared* shared, bool human, const std::string& address) {
    for (;;) {
        Header h;
        // A closed socket counts as Exit, so points do not outlive the search.
        if (!readAll(fd, &h, sizeof h) || h.command == Exit) _exit(0);
        std::vector<Segment> segments(std::size_t(std::max(0, h.count)));
        if (!readAll(fd, segments.data(), segments.size() * sizeof(Segment))) _exit(0);
        std::vector<std::pair<pid_t, std::int32_t>> children;
        for (const Segment& s : segments) {
            // Taken by the point before it forks, so with 4 cores a fifth child is not even
            // created until one is given back.
            waitCore(&shared->cores);
            const pid_t pid = ::fork();
            if (pid == 0) {
                // The new point drops its copy of the parent's socket; held open, it would hide
                // the parent's end from the search.
                if (h.command == Spawn) {
                    ::close(fd);
                    // Played only to move this copy of the simulator to the segment's end. The
                    // core goes back before serving, or a paused point would hold it for life.
                    Workers::play(sim, s, human);
                    sem_post(&shared->cores);
                    becomePoint(sim, s.slot, shared, human, address);
                }
                shared->outcomes[s.slot] = Workers::play(sim, s, human);
                sem_post(&shared->cores);
                _exit(0);
            }
            if (pid < 0) {
                sem_post(&shared->cores);
                shared->outcomes[s.slot].crashed = 1;
                continue;
            }
            // Spawned children live on, so waiting for them here would block. Their done mark says
            // only that the forks were attempted; collect waits for the points themselves.
            if (h.command == Evaluate) children.push_back({pid, s.slot});
        }
        for (auto [pid, slot] : children) {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            // A candidate that crashed never gave its core back.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                sem_post(&shared->cores);
                shared->outcomes[slot].crashed = 1;
            }
        }
        const std::int32_t done = 1;
        if (!writeAll(fd, &done, sizeof done)) _exit(0);
    }
}

}  // namespace

SegmentOutcome Workers::play(StageSim& sim, const Segment& segment, bool human) {
    SegmentOutcome o;
    int lastNew = -1;
    Control c;
    auto one = [&] {
        sim.step(c);
        // Taken before the count goes up, so it is the frame's index from 0. Something new in the
        // last frame of a 4-frame segment gives lastNew = 3, and the hold runs until played is 9,
        // five extra frames. News during the hold extends it.
        if (sim.sawSomethingNew()) lastNew = o.played;
        ++o.played;
        o.end = sim.state();
        return o.end.phase == RunState::Phase::Flying;
    };
    bool flying = true;
    for (int i = 0; i < segment.length && flying; ++i) {
        c = segment.controls[i];
        flying = one();
    }
    // The control in hand stays until the player could have reacted to what came into view.
    while (human && flying && lastNew >= 0 && o.played < lastNew + kReactionFrames) flying = one();
    return o;
}

Workers::Workers(StageSim& sim, int cores, bool human) : sim_(sim), cores_(cores), human_(human) {}

Workers::~Workers() {
    stop();
    if (listener_ >= 0) ::close(listener_);
    // Null when start never ran or could not map the memory.
    if (shared_) {
        sem_destroy(&shared_->cores);
        ::munmap(shared_, sizeof(Shared));
    }
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// SIGPIPE is ignored first, so that writing to a dead point fails in writeAll instead of ending
// the search.
bool Workers::start(std::string& error) {
    ::signal(SIGPIPE, SIG_IGN);
    // A saved point outlives the point it was forked from; it comes back to us, not to init,
    // to be reaped.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // MAP_SHARED is what lets outcomes reach the parent; in a private mapping each fork would
    // write to its own copy.
    void* memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        error = std::string("cannot share memory with the candidates: ") + std::strerror(errno);
        return false;
    }
    shared_ = static_cast<Shared*>(memory);
    if (sem_init(&shared_->cores, 1, unsigned(cores_)) != 0) {
        error = std::string("cannot count the cores: ") + std::strerror(errno);
        return false;
    }
    // The process id keeps two searches on one machine from claiming the same address.
    address_ = "skyrotor-solve-" + std::to_string(::getpid());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    socklen_t length = 0;
    const sockaddr_un a = socketAddress(address_, length);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&a), length) != 0 ||
        ::listen(listener_, 1024) != 0) {
        error = std::string("cannot open the search's socket: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool Workers::restart(std::string& error) {
    // Emptying points_ before the fork also keeps old sockets out of the new point.
    stop();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        ::close(listener_);
        becomePoint(sim_, 0, shared_, human_, address_);
    }
    return collect(1, points_, error);
}

bool Workers::collect(std::size_t count, std::vector<int>& fds, std::string& error) {
    // -1 marks a slot nobody has reported for, which is how a second report for the same slot is
    // caught below.
    fds.assign(count, -1);
    for (std::size_t got = 0; got < count; ++got) {
        pollfd p{listener_, POLLIN, 0};
        // The two minutes apply to each connection, not to the whole set.
        if (::poll(&p, 1, 120000) <= 0) {
            error = "a saved point of the run never reported (it crashed or hung)";
            return false;
        }
        const int fd = ::accept(listener_, nullptr, nullptr);
        std::int32_t slot = -1;
        if (fd < 0 || !readAll(fd, &slot, sizeof slot) || slot < 0 || std::size_t(slot) >= count ||
            fds[std::size_t(slot)] >= 0) {
            error = "a saved point of the run reported wrongly";
            if (fd >= 0) ::close(fd);
            return false;
        }
        fds[std::size_t(slot)] = fd;
    }
    return true;
}

namespace {

// Sends each saved point its segments and waits until all have answered.
bool dispatch(const std::vector<int>& points, Command command, const std::vector<int>& from,
              std::vector<Segment> segments, std::string& error) {
    // Grouped so that each point gets one message: from = {2, 0, 2} sends slot 1 to point 0 and
    // slots 0 and 2 to point 2.
    std::map<int, std::vector<Segment>> byPoint;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        segments[i].slot = std::int32_t(i);
        byPoint[from[i]].push_back(segments[i]);
    }
    for (const auto& [point, list] : byPoint) {
        const Header h{command, std::int32_t(list.size())};
        if (!writeAll(points[std::size_t(point)], &h, sizeof h) ||
            !writeAll(points[std::size_t(point)], list.data(), list.size() * sizeof(Segment))) {
            error = "a saved point of the run is gone";
            return false;
        }
    }
    // Waiting starts only after every point has its work, so the points run side by side.
    for (const auto& entry : byPoint) {
        std::int32_t done = 0;
        if (!readAll(points[std::size_t(entry.first)], &done, sizeof done)) {
            error = "a saved point of the run is gone";
            return false;
        }
    }
    return true;
}

}  // namespace

bool Workers::evaluate(const std::vector<int>& from, const std::vector<Segment>& segments,
                       std::vector<SegmentOutcome>& outcomes, std::string& error) {
    if (segments.size() > kCapacity) {
        error = "too many candidates in one round";
        return false;
    }
    // A crashed candidate sets only its flag; without this reset its end and played would be left
    // from an earlier round.
    for (std::size_t i = 0; i < segments.size(); ++i) shared_->outcomes[i] = SegmentOutcome{};
    if (!dispatch(points_, Evaluate, from, segments, error)) return false;
    outcomes.assign(shared_->outcomes, shared_->outcomes + segments.size());
    return true;
}

bool Workers::advance(const std::vector<int>& from, const std::vector<Segment>& segments,
                      std::string& error) {
    if (!dispatch(points_, Spawn, from, segments, error)) return false;
    std::vector<int> next;
    if (!collect(segments.size(), next, error)) {
        // Closing these sockets ends the new points that did connect. points_ still holds the old
        // ones.
        for (int fd : next)
            if (fd >= 0) ::close(fd);
        return false;
    }
    stop();
    points_ = std::move(next);
    return true;
}

void Workers::stop() {
    const Header h{Exit, 0};
    for (int fd : points_) {
        // The result is ignored, since a point that is already gone needs no telling.
        writeAll(fd, &h, sizeof h);
        ::close(fd);
    }
    points_.clear();
    // Does not block: a point still on its way out is reaped by a later call.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

}  // namespace solver
