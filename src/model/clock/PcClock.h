// SPDX-License-Identifier: GPL-3.0-or-later
// The PC's local civil time, through one interface so tests can set "now".
#pragma once

namespace quilm {

struct LocalTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class PcClock {
 public:
  virtual ~PcClock() = default;
  virtual LocalTime now() const = 0;
};

// Reads the system clock in the local time zone.
class SystemClock final : public PcClock {
 public:
  LocalTime now() const override;
};

// A clock that stands still at a time the test sets.
class FixedClock final : public PcClock {
 public:
  explicit FixedClock(LocalTime t = {}) : time_(t) {}
  LocalTime now() const override { return time_; }
  void set(LocalTime t) { time_ = t; }

 private:
  LocalTime time_;
};

}  // namespace quilm
