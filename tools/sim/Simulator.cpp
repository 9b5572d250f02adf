// SPDX-License-Identifier: GPL-3.0-or-later
// The pseudo-terminal: opening it, pacing the output at the baud rate, and the thread
// that serves the logger on it.
#include "Simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "SimSupport.h"

namespace quilm::sim {

namespace {

// Largest command line the logger keeps; longer ones are dropped whole.
constexpr std::size_t kCommandLineMax = 256;
// Data lines queued ahead of the wire, so a stop command takes effect at once.
constexpr std::size_t kStreamAhead = 128;

}  // namespace

// ---------------------------------------------------------------------------------------
// The pseudo-terminal.

Simulator::Simulator(Options options) : options_(std::move(options)), logger_(options_) {}

// Runs stop, so the thread is joined before std::thread is destroyed, and the terminal, link and
// wake pipe are closed even when the owner never called stop.
Simulator::~Simulator() {
  stop();
}

// Both sides are opened, but the descriptors and path reach the shared members only at the end,
// under the lock. devicePath therefore sees either nothing or a fully opened terminal. Each
// failure closes whatever was opened before it.
bool Simulator::openTerminal(std::string& error) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) {
    error = std::string("posix_openpt: ") + std::strerror(errno);
    return false;
  }
  char name[128] = {};
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    error = std::string("pseudo-terminal set-up: ") + std::strerror(errno);
    ::close(master);
    return false;
  }
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    error = std::string("open ") + name + ": " + std::strerror(errno);
    ::close(master);
    return false;
  }
  // Raw: no echo, carriage returns stay carriage returns.
  termios tio{};
  // The slave's speed is only nominal; the real pacing is done by sendPaced from options_.baud.
  if (tcgetattr(slave, &tio) == 0) {
    cfmakeraw(&tio);
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    tcsetattr(slave, TCSANOW, &tio);
  }
  // Non-blocking, so readCommands can loop until read returns nothing and sendPaced sees a full
  // client side as a failed write instead of stalling the thread.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  if (!options_.link.empty()) {
    // Made under a temporary name and renamed, so the link never points nowhere.
    const std::string temporary = options_.link + ".new" + std::to_string(getpid());
    ::unlink(temporary.c_str());
    // The temporary name carries the process id, so two simulators pointed at the same link do not
    // collide on it.
    if (::symlink(name, temporary.c_str()) != 0 ||
        ::rename(temporary.c_str(), options_.link.c_str()) != 0) {
      error = "link " + options_.link + ": " + std::strerror(errno);
      ::unlink(temporary.c_str());
      ::close(slave);
      ::close(master);
      return false;
    }
  }
  std::lock_guard lock(mutex_);
  master_ = master;
  slave_ = slave;
  path_ = name;
  return true;
}

// Returns at once if no terminal is open, so a hang-up followed by stop closes nothing twice.
void Simulator::closeTerminal() {
  std::lock_guard lock(mutex_);
  if (master_ < 0) return;
  if (!options_.link.empty()) ::unlink(options_.link.c_str());
  ::close(master_);
  ::close(slave_);
  master_ = -1;
  slave_ = -1;
  path_.clear();
}

// A second start while the thread runs does nothing and returns true. If the terminal fails to
// open, the pipe is closed and reset to -1, so a later stop closes no stale descriptors.
bool Simulator::start(std::string& error) {
  if (thread_.joinable()) return true;
  if (::pipe2(wakePipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  if (!openTerminal(error)) {
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    wakePipe_ = {-1, -1};
    return false;
  }
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
  return true;
}

// Order matters: the flag is set and the thread woken and joined before anything is closed, so the
// thread never polls or writes a closed descriptor. Resetting the descriptors to -1 lets a second
// call pass harmlessly.
void Simulator::stop() {
  if (thread_.joinable()) {
    stopping_ = true;
    wake();
    thread_.join();
  }
  closeTerminal();
  for (int& fd : wakePipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

// One byte is enough to end the thread's poll. Because the pipe is non-blocking, a write into a
// full pipe is simply lost, and the bytes already waiting still wake the thread.
void Simulator::wake() {
  if (wakePipe_[1] < 0) return;
  const char byte = 1;
  [[maybe_unused]] const auto ignored = ::write(wakePipe_[1], &byte, 1);
}

std::string Simulator::devicePath() const {
  std::lock_guard lock(mutex_);
  return path_;
}

// Requests are counted rather than flagged. run compares the count with its own tally, so several
// calls made before the thread looks are handled as one.
void Simulator::hangUp() {
  ++hangUpRequests_;
  wake();
}

void Simulator::plugIn() {
  ++plugInRequests_;
  wake();
}

int Simulator::commandCount(char letter) const {
  std::lock_guard lock(mutex_);
  return logger_.commandCount(letter);
}

LoggerState Simulator::state() const {
  std::lock_guard lock(mutex_);
  return logger_.state();
}

std::array<std::int32_t, 3> Simulator::rawRecord(int i) const {
  std::lock_guard lock(mutex_);
  return logger_.rawRecord(i);
}

// Reads until the non-blocking master has nothing left, and gathers bytes up to each carriage
// return. A line longer than 256 bytes is marked and dropped whole at its carriage return, with no
// reply. For example, with 300 bytes, 256 are kept, the flag is set, and all are discarded. The
// logger is called under the lock because the test accessors read it from other threads.
void Simulator::readCommands() {
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    for (ssize_t k = 0; k < n; ++k) {
      const char c = buffer[k];
      if (c != '\r') {
        if (inLine_.size() < kCommandLineMax)
          inLine_ += c;
        else
          inLineTooLong_ = true;
        continue;
      }
      if (!inLineTooLong_) {
        std::vector<std::string> replies;
        {
          std::lock_guard lock(mutex_);
          replies = logger_.command(inLine_);
        }
        if (options_.verbose) std::fprintf(stderr, "quilm-sim: <- %s\n", inLine_.c_str());
        const char letter = inLine_.empty() ? 0 : inLine_.front();
        // Only data records are removed, never replies. A record whose bytes have partly gone out
        // stays, so the client never receives half a line.
        if (letter == 'Q' || letter == 'D') {
          // Records not yet begun on the wire are dropped: the logger stops at once.
          auto begun = out_.begin();
          if (outOffset_ > 0 && begun != out_.end()) ++begun;
          out_.erase(std::remove_if(begun, out_.end(), [](const Pending& p) { return p.record; }),
                     out_.end());
        }
        for (auto& reply : replies) {
          if (options_.verbose) std::fprintf(stderr, "quilm-sim: -> %.80s\n", reply.c_str());
          out_.push_back({reply + "\r", false});
        }
      }
      inLine_.clear();
      inLineTooLong_ = false;
    }
  }
}

// Keeps at least 128 bytes queued, counting each line plus its carriage return. This is small
// enough that a stop command discards little.
void Simulator::refillStream() {
  std::size_t queued = 0;
  for (const auto& p : out_)
    queued += p.bytes.size();
  std::lock_guard lock(mutex_);
  while (queued < kStreamAhead && logger_.streaming()) {
    auto line = logger_.nextRecordLine();
    if (!line) break;
    queued += line->size() + 1;
    out_.push_back({*line + "\r", true});
  }
}

// Each character costs 10 bit times (start, 8 data, stop): at 9600 baud, about 1.04 ms. The number
// allowed is 1 plus the whole characters due since nextSend_, so a due line always gets at least
// one character. One write never crosses the front entry, so records are counted exactly as they
// finish.
void Simulator::sendPaced() {
  const double charTime = options_.baud > 0 ? 10.0 / options_.baud : 0.0;
  while (!out_.empty() && master_ >= 0 && hangUpAt_ < 0.0) {
    std::size_t allowed = std::numeric_limits<std::size_t>::max();
    if (options_.baud > 0) {
      const double now = steadySeconds();
      if (nextSend_ < now - 0.05) nextSend_ = now;  // an idle line does not save up time
      if (now < nextSend_) return;
      allowed = 1 + static_cast<std::size_t>((now - nextSend_) / charTime);
    }
    Pending& front = out_.front();
    const std::size_t n = std::min(allowed, front.bytes.size() - outOffset_);
    const ssize_t written = ::write(master_, front.bytes.data() + outOffset_, n);
    if (written <= 0) return;  // the client's side is full: wait until it reads
    outOffset_ += static_cast<std::size_t>(written);
    nextSend_ += static_cast<double>(written) * charTime;
    if (outOffset_ < front.bytes.size()) continue;
    const bool record = front.record;
    out_.pop_front();
    outOffset_ = 0;
    if (record) ++recordsSent_;
    // The hang-up fault counts records across every download and fires only once. It stops all
    // sending and leaves the actual closing to run, once the client has drained its side.
    if (record && ++recordsWritten_ == options_.faults.hangUpAfter && !hungUpOnce_) {
      hungUpOnce_ = true;
      hangUpAt_ = steadySeconds();
      return;
    }
  }
}

// Each pass handles a pending fault hang-up, then hang-up requests, plug-ins or a due come-back,
// stream refill, poll, the wake pipe, input and paced output, in that order.
void Simulator::run() {
  int hangUpsDone = 0;
  int plugInsDone = 0;
  while (!stopping_) {
    // The cable is pulled once the client has read what was sent (or has stopped reading):
    // closing the terminal earlier would throw away bytes already on their way.
    if (hangUpAt_ >= 0.0 && master_ >= 0) {
      // FIONREAD on the slave gives the bytes the client has not yet read. Waiting stops at zero
      // bytes, on an ioctl failure, or after one second.
      int waiting = 0;
      if (::ioctl(slave_, FIONREAD, &waiting) != 0 || waiting == 0 ||
          steadySeconds() > hangUpAt_ + 1.0) {
        hangUpAt_ = -1.0;
        // The fault goes through the same request counter, so it takes the hang-up path below.
        ++hangUpRequests_;
        if (options_.faults.comeBackAfterMs >= 0)
          comeBackAt_ = steadySeconds() + options_.faults.comeBackAfterMs / 1000.0;
      }
    }
    if (hangUpRequests_.load() != hangUpsDone) {
      hangUpsDone = hangUpRequests_.load();
      closeTerminal();
      out_.clear();
      outOffset_ = 0;
      inLine_.clear();
      {
        std::lock_guard lock(mutex_);
        // Pulling every remaining record ends the logger's download, so a new terminal starts with
        // no stream running.
        while (logger_.nextRecordLine()) {
        }  // unplugged: the download is over
      }
      ++hangUps_;
      if (options_.verbose) std::fprintf(stderr, "quilm-sim: hung up\n");
    }
    const bool comeBackDue = comeBackAt_ >= 0.0 && steadySeconds() >= comeBackAt_;
    // A plug-in opens a terminal only when none is open. Otherwise the request is simply consumed,
    // and `error` stays empty, so nothing is printed.
    if (plugInRequests_.load() != plugInsDone || comeBackDue) {
      plugInsDone = plugInRequests_.load();
      comeBackAt_ = -1.0;
      std::string error;
      if (master_ < 0 && openTerminal(error)) {
        ++plugIns_;
      } else if (!error.empty()) {
        std::fprintf(stderr, "quilm-sim: %s\n", error.c_str());
      }
    }

    if (master_ >= 0) refillStream();
    // 10 ms while a fault hang-up waits on the client, otherwise 500 ms. It is shortened below for
    // a come-back or the next paced character: due in 0.3 ms gives 0 + 1 = 1 ms.
    int timeout = hangUpAt_ >= 0.0 ? 10 : 500;
    if (comeBackAt_ >= 0.0)
      timeout =
          std::clamp(static_cast<int>((comeBackAt_ - steadySeconds()) * 1000.0) + 1, 1, timeout);
    // While hung up, master_ is -1 and poll is given only the first entry.
    pollfd fds[2] = {{wakePipe_[0], POLLIN, 0}, {master_, POLLIN, 0}};
    if (master_ >= 0 && !out_.empty()) {
      const double wait = nextSend_ - steadySeconds();
      if (options_.baud > 0 && wait > 0.0)
        timeout = std::clamp(static_cast<int>(wait * 1000.0) + 1, 1, timeout);
      else
        fds[1].events |= POLLOUT;
    }
    const int ready = ::poll(fds, master_ >= 0 ? 2 : 1, timeout);
    // A poll failure other than an interrupted call ends the thread's loop.
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      char drain[64];
      while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
      }
    }
    if (master_ >= 0 && (fds[1].revents & POLLIN)) readCommands();
    if (master_ >= 0) sendPaced();
  }
}

}  // namespace quilm::sim
