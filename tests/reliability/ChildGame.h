// The real game executable as a child process, for the reliability tests:
// its standard output and error come back on a pipe, line by line, and the
// test may kill it at any moment. What the child flushed before it died is
// still read from the pipe afterwards.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace reliability {

class ChildGame {
 public:
  using Clock = std::chrono::steady_clock;
  // Called for each complete line; returning true stops the reading.
  using OnLine = std::function<bool(const std::string&)>;

  // Starts `args` (args[0] is the executable) with the test's environment
  // plus `env` ("NAME=value" each).
  ChildGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    for (const std::string& e : env) environment.push_back(e);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    fd_ = fds[0];
    if (spawned != 0) {
      ::close(fd_);
      throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(spawned));
    }
  }
  ~ChildGame() {
    if (pid_ > 0 && !reaped_) kill();
    if (fd_ >= 0) ::close(fd_);
  }
  ChildGame(const ChildGame&) = delete;
  ChildGame& operator=(const ChildGame&) = delete;

  // Reads lines until `onLine` says stop, the output ends or `deadline`
  // passes. True when stopped by `onLine`.
  bool readUntil(Clock::time_point deadline, const OnLine& onLine) {
    while (!ended_) {
      if (flushLines(onLine)) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      readChunk();
    }
    return flushLines(onLine);
  }
  // Kills the child at once (SIGKILL), then reads what it had written.
  void kill(const OnLine& onLine = {}) {
    if (!reaped_) ::kill(pid_, SIGKILL);
    drain(onLine);
    reap();
  }
  // Waits for the child to end by itself; returns its exit status (-1 when killed).
  int wait(const OnLine& onLine = {}) {
    drain(onLine);
    reap();
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  bool killedBySignal() const { return reaped_ && WIFSIGNALED(status_); }
  // The child's peak resident memory in kilobytes, once it has ended.
  long peakKilobytes() const { return usage_.ru_maxrss; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void readChunk() {
    char buffer[65536];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      ended_ = true;
      return;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
  // Hands over every complete line read so far; true when onLine said stop.
  bool flushLines(const OnLine& onLine) {
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      lines_.push_back(line);
      if (onLine && onLine(line)) return true;
    }
    return false;
  }
  void drain(const OnLine& onLine) {
    while (!ended_) readChunk();
    flushLines([&](const std::string& line) {
      if (onLine) onLine(line);
      return false;
    });
  }
  void reap() {
    if (reaped_) return;
    ::wait4(pid_, &status_, 0, &usage_);
    reaped_ = true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool ended_ = false;
  bool reaped_ = false;
  int status_ = 0;
  rusage usage_{};
  std::string pending_;
  std::vector<std::string> lines_;
};

}  // namespace reliability
