// Things that can stand where the game expects one of its own files in the data folder: a FIFO,
// a link to /dev/zero, a huge (sparse) file; and a guard that runs code which might block on one.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace hostile {

inline void MakeFifo(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    ::mkfifo(path.c_str(), 0644);
}

inline void LinkToDevZero(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    std::filesystem::create_symlink("/dev/zero", path);
}

// A file of the given size that takes no disk space.
inline void MakeSparse(const std::filesystem::path& path, off_t bytes) {
    std::filesystem::create_directories(path.parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        (void)::ftruncate(fd, bytes);
        ::close(fd);
    }
}

// Runs work on a thread and says whether it finished within seconds. When it did not (it is
// stuck opening or reading one of fifos), the FIFOs are opened and closed from this side until
// it comes loose, so a failing test ends instead of hanging.
inline bool FinishesWithin(double seconds, const std::function<void()>& work,
                           const std::vector<std::filesystem::path>& fifos) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        std::vector<int> fds;
        for (const auto& fifo : fifos) fds.push_back(::open(fifo.c_str(), O_RDWR | O_NONBLOCK));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    done.get();
    return false;
}

// For code that must run on this thread: when it has not released the watchdog within seconds,
// the FIFOs are opened and closed from another thread until it does, so a failing test ends.
class FifoWatchdog {
public:
    FifoWatchdog(std::vector<std::filesystem::path> fifos, double seconds)
        : fifos_(std::move(fifos)), thread_([this, seconds] { Watch(seconds); }) {}
    ~FifoWatchdog() { Release(); }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    void Release() {
        released_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Whether the code watched had to be freed from a FIFO.
    bool fired() const { return fired_; }

private:
    void Watch(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!released_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!released_) {
            fired_ = true;
            std::vector<int> fds;
            for (const auto& fifo : fifos_)
                fds.push_back(::open(fifo.c_str(), O_RDWR | O_NONBLOCK));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (int fd : fds)
                if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::vector<std::filesystem::path> fifos_;
    std::atomic<bool> released_{false};
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

}  // namespace hostile
