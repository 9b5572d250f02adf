// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/files/DataFileFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"
#include "model/local/Numbers.h"

namespace quilm::datafile {

namespace {

constexpr std::size_t kIndexWordLimit = 15;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// --- Writing helpers: printf's layouts without printf, whose %f follows the locale ---

void appendPadded(std::string& out, std::string_view text, std::size_t width, char pad) {
  if (text.size() < width) out.append(width - text.size(), pad);
  out.append(text);
}

// "%<width>d", or "%0<width>d" with zero padding after the sign.
void appendInt(std::string& out, long long value, std::size_t width, bool zeroPad = false) {
  char buf[24];
  const auto [end, ec] = std::to_chars(std::begin(buf), std::end(buf), value);
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  if (!zeroPad) {
    appendPadded(out, text, width, ' ');
    return;
  }
  if (value < 0) {
    out.push_back('-');
    text.remove_prefix(1);
    width = width > 0 ? width - 1 : 0;
  }
  appendPadded(out, text, width, '0');
}

// "%<width>.<precision>f" in the C locale.
void appendFixed(std::string& out, double value, std::size_t width, int precision) {
  char buf[400];  // the widest double in fixed notation has 309 digits before the point
  const auto [end, ec] =
      std::to_chars(std::begin(buf), std::end(buf), value, std::chars_format::fixed, precision);
  appendPadded(out, std::string_view(buf, static_cast<std::size_t>(end - buf)), width, ' ');
}

// --- Reading helpers ---

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// Cuts `text` into whitespace-separated words, one at a time.
class Words {
 public:
  explicit Words(std::string_view text) : rest_(text) {}
  std::optional<std::string_view> next() {
    std::size_t start = 0;
    while (start < rest_.size() && isBlank(rest_[start]))
      ++start;
    std::size_t stop = start;
    while (stop < rest_.size() && !isBlank(rest_[stop]))
      ++stop;
    const std::string_view word = rest_.substr(start, stop - start);
    rest_.remove_prefix(stop);
    if (word.empty()) return std::nullopt;
    return word;
  }

 private:
  std::string_view rest_;
};

std::string_view cut(std::string_view word, std::size_t limit) {
  return word.substr(0, limit);
}

// The lines of a file, with the reader's line limit; LF, CR LF and CR alone end a line
// (files that passed through old tools carry any of them), and the last line needs no end.
class Lines {
 public:
  explicit Lines(std::string_view bytes) : rest_(bytes) {}
  std::optional<std::string_view> next() {
    if (rest_.empty()) return std::nullopt;
    const std::size_t end = rest_.find_first_of("\r\n");
    const std::string_view line = rest_.substr(0, end);
    unterminated_ = end == std::string_view::npos;
    rest_.remove_prefix(unterminated_ ? rest_.size() : end + lineEndLength(rest_.substr(end)));
    ++number_;
    return completePart(line).substr(0, kLineLimit);
  }
  std::size_t number() const { return number_; }
  std::string_view rest() const { return rest_; }

 private:
  // A last line without its end may have been cut inside its last word, which is then
  // left out; the words before it are whole.
  std::string_view completePart(std::string_view line) const {
    if (!unterminated_ || line.size() > kLineLimit || line.empty() || isBlank(line.back())) {
      return line;
    }
    const std::size_t blank = line.find_last_of(" \t\v\f");
    return blank == std::string_view::npos ? std::string_view{} : line.substr(0, blank + 1);
  }

  // The line end that `text` begins with: LF, CR alone, or CRs before an LF (a CR LF file
  // passed once more through a tool that turns every LF into CR LF).
  static std::size_t lineEndLength(std::string_view text) {
    if (text.front() == '\n') return 1;
    const std::size_t crs = std::min(text.find_first_not_of('\r'), text.size());
    return crs < text.size() && text[crs] == '\n' ? crs + 1 : 1;
  }

  std::string_view rest_;
  std::size_t number_ = 0;
  bool unterminated_ = false;
};

// The integer that `text` begins with, as sscanf's %d reads it (an optional sign, then
// digits); none when there is no digit or the number does not fit.
std::optional<std::int32_t> leadingInt(std::string_view text, std::size_t* used = nullptr) {
  std::size_t signLength = 0;
  if (!text.empty() && text.front() == '+') signLength = 1;
  const std::string_view body = text.substr(signLength);
  // from_chars takes '-' but not '+', and must not see a second sign after a '+'.
  if (signLength == 1 && !body.empty() && body.front() == '-') return std::nullopt;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec != std::errc{}) return std::nullopt;
  if (used != nullptr) *used = signLength + static_cast<std::size_t>(end - body.data());
  return value;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A record number: an optional sign and digits, of any size.
bool isWholeInt(std::string_view word) {
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.remove_prefix(1);
  return !word.empty() && std::all_of(word.begin(), word.end(), isDigit);
}

// A sample interval word: "HH:MM:SS" (any field widths) or a number of seconds such as
// "10sec."; none when it does not parse or is negative.
std::optional<std::int32_t> sampleRateOf(std::string_view word) {
  if (word.find(':') == std::string_view::npos) {
    const auto seconds = leadingInt(word);
    if (!seconds || *seconds < 0) return std::nullopt;
    return seconds;
  }
  std::int64_t total = 0;
  std::string_view rest = word;
  for (int field = 0; field < 3; ++field) {
    if (field > 0) {
      if (rest.empty() || rest.front() != ':') return std::nullopt;
      rest.remove_prefix(1);
    }
    std::size_t used = 0;
    const auto value = leadingInt(rest, &used);
    if (!value || *value < 0) return std::nullopt;
    rest.remove_prefix(used);
    total = total * 60 + *value;
    if (total > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  return static_cast<std::int32_t>(total);
}

// The words of a record line: number, date, time and up to three values.
struct RecordWords {
  std::string_view date;
  std::string_view time;
  std::array<std::string_view, 3> values{};
  std::size_t valueCount = 0;
};

// None when the line lacks a number, a date, a time or at least one value.
std::optional<RecordWords> splitRecordLine(std::string_view line) {
  Words words(line);
  const auto number = words.next();
  if (!number || !isWholeInt(*number)) return std::nullopt;
  const auto date = words.next();
  const auto time = words.next();
  if (!date || !time) return std::nullopt;
  RecordWords out;
  out.date = cut(*date, kDateTimeWordLimit);
  out.time = cut(*time, kDateTimeWordLimit);
  while (out.valueCount < out.values.size()) {
    const auto value = words.next();
    if (!value) break;
    out.values[out.valueCount++] = cut(*value, kValueWordLimit);
  }
  if (out.valueCount == 0) return std::nullopt;
  return out;
}

// The channel that each value word of a layout fills, in word order.
std::span<const int> channelsOf(Layout layout) {
  static constexpr std::array<int, 1> kTemp{kChannelTemp};
  static constexpr std::array<int, 2> kTempRh{kChannelTemp, kChannelRh};
  static constexpr std::array<int, 2> kTempTemp{kChannelTemp, kChannelTemp2};
  static constexpr std::array<int, 3> kAll{kChannelTemp, kChannelTemp2, kChannelRh};
  switch (layout) {
    case Layout::Temp:
      return kTemp;
    case Layout::TempRh:
      return kTempRh;
    case Layout::TempTemp:
      return kTempTemp;
    case Layout::TempTempRh:
      return kAll;
  }
  return kTemp;
}

Layout layoutOf(int index) {
  return catalogueRow(index).layout;
}

// Line 1: "#n" names the catalogue index; a first word without '#' means index 1, and '#'
// without a number keeps the previous index. None when the number does not fit an int.
std::optional<int> indexOfFirstWord(std::string_view word, int previous) {
  if (word.empty() || word.front() != '#') return 1;
  const std::string_view number = word.substr(1);
  const std::size_t signLength = !number.empty() && (number[0] == '+' || number[0] == '-');
  if (number.size() <= signLength || !isDigit(number[signLength])) return previous;
  return leadingInt(number);
}

// A file headed 7 or 8 whose first record line carries a second value belongs to index 9
// or 10.
int withTwinIndex(int index, std::optional<std::string_view> firstRecordLine) {
  if (index != 7 && index != 8) return index;
  if (!firstRecordLine) return index;
  const auto words = splitRecordLine(*firstRecordLine);
  return words && words->valueCount >= 2 ? index + 2 : index;
}

// The word of a finite value: a measurement with one decimal, or "E" and the error code.
void appendValueWord(std::string& out, double value) {
  if (value > kAbsentValue) {
    // The integer part of the code, whatever its size: no conversion to int that could
    // overflow on a corrupt value.
    out.push_back('E');
    const std::size_t digits = out.size();
    appendFixed(out, std::trunc(value - kAbsentValue), 0, 0);
    if (out.size() - digits < 2) out.insert(digits, 2 - (out.size() - digits), '0');
  } else {
    appendFixed(out, value, 5, 1);
  }
}

// " %5.1f " for a measurement, " E%02d " for an error code. A value whose word would be
// wider than the reader takes (only a damaged file holds one) is written as the error it
// is, so that the line keeps its other values.
void appendFileValStr(std::string& out, double value) {
  out.push_back(' ');
  const std::size_t start = out.size();
  if (std::isfinite(value)) appendValueWord(out, value);
  if (out.size() == start || out.size() - start > kWrittenValueWordLimit) {
    out.resize(start);
    out.push_back('E');
    appendInt(out, kDamagedValueCode, 2, true);
  }
  out.push_back(' ');
}

bool isBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), isBlank);
}

bool endsWithoutLineEnd(std::string_view bytes) {
  return !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
}

// Whether line 1's first word names a model ("#" and a number), as every saved file's does.
bool namesModel(std::string_view firstWord) {
  std::size_t at = 1;
  if (firstWord.size() > at && (firstWord[at] == '+' || firstWord[at] == '-')) ++at;
  return firstWord.size() > at && firstWord.front() == '#' && isDigit(firstWord[at]);
}

// Any text reads as a file of model 1; one that yields no record and names no model (or
// holds bytes no text has) is some other file, and opening it would only empty the chart.
void refuseIfNoDataFile(DataFileRead& read, std::string_view firstWord, std::string_view bytes,
                        const DataFileHeader& previous) {
  if (!read.records.empty()) return;
  if (namesModel(firstWord) && bytes.find('\0') == std::string_view::npos) return;
  read.status = DataFileStatus::NotADataFile;
  read.header = previous;
}

}  // namespace

std::string BuildFileValStr(double value) {
  std::string cell;
  appendFileValStr(cell, value);
  return cell;
}

void appendHeader(std::string& out, const DataFileHeader& header, std::string_view today) {
  out.append("   #");
  appendInt(out, header.currDeviceId, 0);
  out.append(kLineEnd);
  out.append("Date: ").append(today).append(kLineEnd);
  out.append("ID= ").append(header.eId).append(kLineEnd);
  const std::int32_t rate = header.eSampleRate;
  out.append("Sample_Rate= ");
  appendInt(out, rate / 3600, 2, true);
  out.push_back(':');
  appendInt(out, (rate % 3600) / 60, 2, true);
  out.push_back(':');
  appendInt(out, rate % 60, 2, true);
  out.append(kLineEnd);
  out.append("Total_Records= ");
  appendInt(out, header.eLength, 0);
  out.append(kLineEnd);
  out.append("Unit: ").push_back(header.eUnit);
  out.append(kLineEnd);
}

void appendRecordLine(std::string& out, std::size_t position, const DataFileRecord& record,
                      int index, int dateOrder) {
  const DateTimeText when = cRtc2Rtc(record.rtc, dateOrder);
  appendInt(out, static_cast<long long>(position) + 1, 5);
  out.append("  ");
  appendPadded(out, when.date, 10, ' ');
  out.push_back(' ');
  appendPadded(out, when.time, 8, ' ');
  out.push_back(' ');
  for (const int channel : channelsOf(layoutOf(index))) {
    appendFileValStr(out, record.values[static_cast<std::size_t>(channel)]);
  }
  out.append(kLineEnd);
}

std::string writeDataFile(const DataFileHeader& header, std::span<const DataFileRecord> records,
                          int dateOrder, std::string_view today) {
  std::string out;
  // Header, then number, date, time and three cells at most per record.
  out.reserve(160 + records.size() * 52);
  appendHeader(out, header, today);
  for (std::size_t i = 0; i < records.size(); ++i) {
    appendRecordLine(out, i, records[i], header.currDeviceId, dateOrder);
  }
  return out;
}

double GetFileVal(std::string_view word) {
  const bool errorCode = !word.empty() && word.front() == 'E';
  if (errorCode) word.remove_prefix(1);
  double value = leadingNumber(word);
  if (!std::isfinite(value)) value = 0.0;
  return errorCode ? kAbsentValue + value : value;
}

namespace {

DataFileRead readInOrder(std::string_view bytes, int dateOrder, const DataFileHeader& previous) {
  DataFileRead out;
  out.dateOrder = dateOrder;
  out.header = previous;
  DataFileHeader& header = out.header;
  // Editors on the old platform may put a byte-order mark before the first line.
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  out.endsWithoutLineEnd = endsWithoutLineEnd(bytes);

  Lines lines(bytes);
  const std::string_view firstWord = Words(lines.next().value_or("")).next().value_or("");
  out.indexWord = std::string(cut(firstWord, kIndexWordLimit));
  const auto index = indexOfFirstWord(firstWord, previous.currDeviceId);
  if (!index || *index < kFirstFileIndex || *index > kLastFileIndex) {
    out.status = DataFileStatus::IndexOutOfRange;
    out.header = previous;
    return out;
  }

  // Line 2 holds the date of saving, which nothing needs.
  lines.next();
  const auto idLine = lines.next();
  const auto rateLine = lines.next();
  const auto lengthLine = lines.next();
  const auto unitLine = lines.next();
  const auto firstRecordLine = lines.next();
  header.currDeviceId = withTwinIndex(*index, firstRecordLine);

  // Each header value is the word after the line's first word.
  const auto secondWord = [](std::optional<std::string_view> line) {
    std::optional<std::string_view> word;
    if (line) {
      Words words(*line);
      if (words.next()) word = words.next();
    }
    return word;
  };
  // The identifier is the file's own: none when the file names none.
  header.eId.clear();
  if (const auto id = secondWord(idLine)) header.eId = std::string(cut(*id, kIdWordLimit));
  if (idLine) {
    std::string_view written = *idLine;
    if (const auto space = written.find_first_of(" \t"); space != std::string_view::npos) {
      written.remove_prefix(space);
      const auto first = written.find_first_not_of(" \t");
      written = first == std::string_view::npos ? std::string_view{} : written.substr(first);
      written = written.substr(0, written.find_last_not_of(" \t\r") + 1);
      if (written != header.eId) out.idAsWritten = std::string(written);
    }
  }
  if (const auto word = secondWord(rateLine)) {
    if (const auto rate = sampleRateOf(*word)) header.eSampleRate = *rate;
  }
  if (const auto word = secondWord(lengthLine)) {
    if (const auto length = leadingInt(*word)) header.eLength = *length;
  }
  // The unit is one character, whether or not a blank follows it.
  if (const auto word = secondWord(unitLine)) header.eUnit = word->front();

  const std::span<const int> channels = channelsOf(layoutOf(header.currDeviceId));
  const auto capacity = static_cast<std::size_t>(recordCapacity(header.currDeviceId));
  const auto interval = static_cast<std::uint32_t>(header.eSampleRate);
  out.records.reserve(std::min<std::size_t>(
      capacity, static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1));

  for (auto line = firstRecordLine; line; line = lines.next()) {
    const std::size_t lineNumber = lines.number();
    const auto words = splitRecordLine(*line);
    if (!words) {
      if (!isBlankText(*line) || !isBlankText(lines.rest())) out.stopLine = lineNumber;
      break;
    }
    if (out.records.size() >= capacity) {
      ++out.linesPastCapacity;
      continue;
    }
    DataFileRecord record;
    if (rtc2CRtc(words->date, words->time, dateOrder, record.rtc) != 0) {
      // Most often the preference date order changed since the file was saved: keep the
      // records evenly spaced rather than piling them up at one time.
      // An invented time stays one a file can name again, however long the interval.
      const std::uint64_t next =
          out.records.empty() ? 0 : std::uint64_t{out.records.back().rtc} + interval;
      record.rtc = static_cast<std::uint32_t>(std::min<std::uint64_t>(next, kLastDatedCounter));
      if (out.undatedRecords++ == 0) out.firstUndatedLine = lineNumber;
    }
    if (words->valueCount < channels.size()) ++out.recordsMissingValues;
    for (std::size_t k = 0; k < channels.size() && k < words->valueCount; ++k) {
      record.values[static_cast<std::size_t>(channels[k])] = GetFileVal(words->values[k]);
    }
    out.records.push_back(record);
  }
  refuseIfNoDataFile(out, firstWord, bytes, previous);
  return out;
}

}  // namespace

namespace {

// The second word of line 2, "Date: 14-12-2026": the day the file was saved, written in the
// order of its records.
std::string_view savedDateWord(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  Lines lines(bytes);
  lines.next();
  const auto line = lines.next();
  if (!line) return {};
  Words words(*line);
  words.next();
  return words.next().value_or("");
}

// How many consecutive records lie exactly one interval apart.
std::size_t stepsOfOneInterval(const DataFileRead& read) {
  const auto interval = static_cast<std::int64_t>(read.header.eSampleRate);
  std::size_t steps = 0;
  for (std::size_t i = 1; i < read.records.size(); ++i) {
    const std::int64_t step =
        std::int64_t{read.records[i].rtc} - std::int64_t{read.records[i - 1].rtc};
    if (interval > 0 && step == interval) ++steps;
  }
  return steps;
}

// Keeps the readings that `keep` prefers, unless it prefers none.
template <typename Score>
void keepBest(std::vector<DataFileRead>& reads, Score score) {
  std::size_t best = 0;
  for (const DataFileRead& r : reads)
    best = std::max(best, score(r));
  if (best == 0) return;
  std::erase_if(reads, [&](const DataFileRead& r) { return score(r) != best; });
}

}  // namespace

DataFileRead readDataFile(std::string_view bytes, int dateOrder, const DataFileHeader& previous,
                          OtherDateOrders others) {
  DataFileRead asked = readInOrder(bytes, dateOrder, previous);
  if (others == OtherDateOrders::Never || asked.status != DataFileStatus::Read ||
      asked.records.empty()) {
    return asked;
  }
  std::vector<DataFileRead> full;  // the readings that date every record
  for (const int order : {kOrderYearMonthDay, kOrderDayMonthYear, kOrderMonthDayYear}) {
    DataFileRead read = order == dateOrder ? asked : readInOrder(bytes, order, previous);
    if (read.undatedRecords == 0) full.push_back(std::move(read));
  }
  if (full.empty()) return asked;
  if (full.size() > 1) {
    const std::string_view saved = savedDateWord(bytes);
    keepBest(full, [saved](const DataFileRead& r) -> std::size_t {
      std::uint32_t counter = 0;
      return !saved.empty() && rtc2CRtc(saved, "00:00:00", r.dateOrder, counter) == 0 ? 1 : 0;
    });
    keepBest(full, stepsOfOneInterval);
  }
  if (full.size() > 1) {
    // Nothing in the file tells: the preferred order is the user's own choice, if it reads.
    for (DataFileRead& r : full) {
      if (r.dateOrder == dateOrder) return std::move(r);
    }
    for (const DataFileRead& r : full)
      asked.ambiguousOrders.push_back(r.dateOrder);
    return asked;
  }
  DataFileRead& chosen = full.front();
  chosen.otherDateOrder = chosen.dateOrder != dateOrder;
  return std::move(chosen);
}

std::string FileNamePrintOut(std::string_view path) {
  // Characters, not bytes: a cut inside a UTF-8 sequence would show as garbage.
  const auto isLead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
  const auto length = [&](std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), isLead));
  };
  // The first `count` characters of `s`.
  const auto head = [&](std::string_view s, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (isLead(s[i]) && seen++ == count) return s.substr(0, i);
    }
    return s;
  };

  if (length(path) < 37) return std::string(path);
  const std::size_t separator = path.find_last_of("/\\");
  const std::string_view name =
      separator == std::string_view::npos ? path : path.substr(separator + 1);
  const std::size_t nameLength = length(name);
  if (nameLength >= 33) return std::string(head(name, 29)).append("...");
  std::string shown(head(path, 32 - nameLength));
  shown.append("...").push_back(path[separator]);
  return shown.append(name);
}

}  // namespace quilm::datafile
