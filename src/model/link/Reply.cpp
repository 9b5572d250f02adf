// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/link/Reply.h"

#include <algorithm>

#include "model/device/Catalogue.h"

namespace quilm {

namespace {

// True for empty text as well, since all_of over nothing holds.
bool isDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Clamping the catalogue's count to 0..3 keeps the loop inside the three-element arrays. A token
// missing at the line's end gives 0 and marks that value not whole.
DataRecord dataRecord(Tokenizer& tk, int index) {
  DataRecord d;
  d.count = std::clamp(LOGGER_DATANUM(index), 0, 3);
  for (int k = 0; k < d.count; ++k) {
    const auto at = static_cast<std::size_t>(k);
    const auto token = tk.nextToken();
    d.values[at] = numberValue(token);
    d.whole[at] = isValueToken(token);
  }
  return d;
}

// The fields are read in a fixed order: length, interval, unit, high, low. Without an interval
// token, interval stays empty and complete() is false, while the later fields are still read,
// mostly as 0.
Status status(Tokenizer& tk) {
  Status s;
  s.length = tk.isNumber();
  if (const auto interval = tk.nextToken()) s.interval = std::string(*interval);
  s.unit = tk.isCharacter();
  s.high = static_cast<std::uint32_t>(tk.isHexNumber());
  s.low = static_cast<std::uint32_t>(tk.isHexNumber());
  return s;
}

// A model with neither ability consumes no tokens here, so whatever follows on the line is read
// for keywords.
CalibrationReply calibration(Tokenizer& tk, int index) {
  CalibrationReply c;
  if (hasAbility(index, kTempCalibration)) {
    std::array<std::int32_t, 5> values{};
    for (auto& v : values)
      v = tk.isNumber();
    c.temperature = values;
  } else if (hasAbility(index, kRhCalibration)) {
    std::string zero = tk.isString();
    std::string span = tk.isString();
    c.humidity = std::pair{std::move(zero), std::move(span)};
  }
  return c;
}

}  // namespace

// Only the first `count` entries are checked; a record with count 0 is never damaged.
bool DataRecord::damaged() const {
  for (int k = 0; k < count; ++k) {
    if (!whole[static_cast<std::size_t>(k)]) return true;
  }
  return false;
}

// Because isDigits accepts empty text, a lone "E" counts as a value token; a lone sign does not,
// as the emptiness test after removing it rejects it.
bool isValueToken(std::optional<std::string_view> token) {
  if (!token || token->empty()) return false;
  std::string_view t = *token;
  if (t[0] == 'E') return isDigits(t.substr(1));
  if (t[0] == '-' || t[0] == '+') t.remove_prefix(1);
  return !t.empty() && isDigits(t);
}

// The first keyword is read with restart, so a tokenizer over a reused buffer starts at the line's
// beginning. Each case reads its own argument tokens, and the next loop turn reads the following
// keyword.
std::vector<Reply> parseReply(RxBuffer& rx, int index) {
  std::vector<Reply> replies;
  Tokenizer tk(rx);
  char keyword = tk.isCommand(true);
  for (;;) {
    switch (keyword) {
      case 'i': {
        Identification id;
        id.id = tk.isString();
        id.name = tk.isString();
        // What follows on the line is read for the model just named, as it will be taken.
        DeviceState probe;
        probe.currDeviceId = index;
        std::string name = id.name;
        index = recogniseModel(probe, name);
        replies.emplace_back(std::move(id));
        break;
      }
      case 'm':
        replies.emplace_back(status(tk));
        break;
      case 'd':
        replies.emplace_back(dataRecord(tk, index));
        break;
      case 'r':
        replies.emplace_back(calibration(tk, index));
        break;
      case 't':
        replies.emplace_back(SetupLock{tk.isNumber()});
        break;
      case '>':
        replies.emplace_back(Prompt{});
        break;
      default:  // tokens that are no keyword
        break;
    }
    // Tokens that are no keyword, including the empty ones between two delimiters, give 0 and fall
    // to the default case. Only the end of the line stops the loop.
    if (tk.endOfLine()) break;
    keyword = tk.isCommand();
  }
  return replies;
}

// The line is copied into a local buffer, cut to 1024 bytes, because tokenizing writes zero bytes
// into the text it reads.
std::vector<Reply> parseReply(std::string_view line, int index) {
  RxBuffer rx;
  rx.assign(line);
  return parseReply(rx, index);
}

}  // namespace quilm
