// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/link/Tokenizer.h"

namespace quilm {
namespace {

using Tokens = std::vector<std::optional<std::string>>;

// Every token of a line, up to the end-of-line flag, then one more read that must be none.
Tokens tokensOf(std::string_view line) {
  // Fills a buffer with the line and reads it token by token. The first read passes true to start
  // at the beginning of the line, and each later read passes false. A read that returns no token
  // is kept as none, so "ab " gives "ab" and then none.
  RxBuffer rx;
  rx.assign(line);
  Tokenizer tk(rx);
  Tokens out;
  bool restart = true;
  // The 2000-read guard ends the loop if the end-of-line flag never turns on. The checks after the
  // loop then report the failure, so the test does not hang.
  for (int guard = 0; guard < 2000; ++guard) {
    const auto t = tk.nextToken(restart);
    restart = false;
    // Each token is copied into its own string, so the result stays valid after rx and tk go out
    // of scope.
    out.emplace_back(t ? std::optional<std::string>(std::string(*t)) : std::nullopt);
    if (tk.endOfLine()) break;
  }
  // Once the flag is set, another read must return nothing and must leave the flag set.
  EXPECT_FALSE(tk.nextToken().has_value()) << "reading past the end of " << line;
  EXPECT_TRUE(tk.endOfLine());
  return out;
}

struct SplitCase {
  std::string line;
  Tokens tokens;
};

class TokenizerSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TokenizerSplit, GivesTheTokensOfTheLine) {
  EXPECT_EQ(tokensOf(GetParam().line), GetParam().tokens);
}

// Stands for an empty token in the expected lists, such as the one between two delimiters in a
// row.
const auto none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Lines, TokenizerSplit,
    ::testing::Values(
        SplitCase{"i AB KB12", {"i", "AB", "KB12"}}, SplitCase{"", {none}}, SplitCase{">", {">"}},
        // Two delimiters in a row: an empty token between them.
        SplitCase{"i AB  KB12", {"i", "AB", none, "KB12"}}, SplitCase{"a\tb\nc", {"a", "b", "c"}},
        SplitCase{"ab ", {"ab", none}}, SplitCase{" ab", {none, "ab"}},
        // Ten characters are a whole token; the eleventh is lost.
        SplitCase{"ABCDEFGHIJ KB", {"ABCDEFGHIJ", "KB"}},
        SplitCase{"ABCDEFGHIJK KB", {"ABCDEFGHIJ", none, "KB"}},
        SplitCase{"ABCDEFGHIJKL KB", {"ABCDEFGHIJ", "L", "KB"}},
        SplitCase{"ABCDEFGHIJ", {"ABCDEFGHIJ"}}, SplitCase{"ABCDEFGHIJK", {"ABCDEFGHIJ", none}},
        // A zero byte ends the line even in the middle.
        SplitCase{std::string("ab\0cd", 5), {"ab"}}));

// The buffer is filled with '#' first. This shows that assign writes the zero bytes after the line
// itself, rather than finding them already there. A 2000-byte line is cut to kRxLineMax. The later
// two-byte line must zero the bytes that the longer line had filled.
TEST(RxBuffer, KeepsAtMost1024BytesAndZerosBehindTheLine) {
  RxBuffer rx;
  rx.rxBuf.fill('#');
  rx.assign(std::string(2000, 'x'));
  EXPECT_EQ(rx.rxLen, kRxLineMax);
  EXPECT_EQ(rx.rxBuf[kRxLineMax - 1], 'x');
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(rx.rxBuf[static_cast<std::size_t>(kRxLineMax + k)], '\0');

  rx.assign("ab");
  EXPECT_EQ(rx.rxLen, 2);
  EXPECT_EQ(std::string(rx.rxBuf.data(), 5), std::string("ab\0\0\0", 5));
}

TEST(Tokenizer, LongRunsOfALineOf1024BytesStayInsideTheBuffer) {
  RxBuffer rx;
  rx.assign(std::string(kRxLineMax, 'z'));
  Tokenizer tk(rx);
  int tokens = 0;
  // Only reads made before the end flag is set are counted. Each of them must bring a token of at
  // most ten characters.
  for (auto t = tk.nextToken(true); !tk.endOfLine(); t = tk.nextToken()) {
    ASSERT_TRUE(t.has_value());
    EXPECT_LE(t->size(), 10U);
    ++tokens;
  }
  // 1024 = 93 runs of 11 (10 kept, 1 lost) + 1 left over, read with the end flag.
  EXPECT_EQ(tokens, 93);
}

// isCommand(true) reads the first token and returns its character only when the token is one of
// the listed single characters. A longer token, the upper-case letter, an unknown character or an
// empty line gives 0. lookupCommand compares the whole token with the keyword.
TEST(Tokenizer, KeywordsAreSingleCharacters) {
  const std::vector<std::pair<std::string, char>> cases{
      {">", '>'}, {"i", 'i'}, {"m", 'm'}, {"d", 'd'}, {"r", 'r'}, {"t", 't'},
      {"ix", 0},  {"I", 0},   {"x", 0},   {">>", 0},  {"", 0}};
  for (const auto& [line, keyword] : cases) {
    RxBuffer rx;
    rx.assign(line);
    Tokenizer tk(rx);
    EXPECT_EQ(tk.isCommand(true), keyword) << line;
  }
  EXPECT_TRUE(lookupCommand("i", "i"));
  EXPECT_FALSE(lookupCommand("ix", "i"));
  EXPECT_FALSE(lookupCommand("m", "i"));
}

// A leading 'E' maps code n to 100000 + 10·n, so "E3" gives 100030 and "E-5" gives 99950.
// Otherwise leading digits are read and the rest is ignored. Results are clamped to the int range,
// and no token gives 0.
TEST(Tokenizer, NumbersReadLikeAtolWithErrorCodes) {
  const std::vector<std::pair<std::optional<std::string_view>, std::int32_t>> cases{
      {"123", 123},
      {"-55", -55},
      {"+7", 7},
      {"12abc", 12},
      {"abc", 0},
      {"E3", 100030},
      {"E", 100000},
      {"E-5", 99950},
      {"Exy", 100000},
      {std::nullopt, 0},
      {"9999999999", INT_MAX},
      {"-9999999999", INT_MIN},
      {"E999999999", INT_MAX},
  };
  for (const auto& [token, value] : cases) {
    EXPECT_EQ(numberValue(token), value) << token.value_or("<none>");
  }
}

// As the cases trace: values of zero or less get 65536 added, so "-2" gives 65534 and "0" gives
// 65536. "E" gives 32767 and "E5" gives 32762. A double sign gives 32768, and a leading '\v' gives
// 0x7FFF whatever follows.
TEST(Tokenizer, SampleIntervalTokenRules) {
  const std::vector<std::pair<std::optional<std::string_view>, std::int32_t>> cases{
      {"600", 600},
      {"-2", 65534},
      {"0", 65536},
      {"E5", 32762},
      {"E", 32767},
      {"--", 32768},
      {"--7", 32768},
      {"\v", 0x7FFF},
      {"\v12", 0x7FFF},
      {"abc", 65536},
      {"-9999999999", INT_MIN + 65536},
      {std::nullopt, 0},
  };
  for (const auto& [token, value] : cases) {
    EXPECT_EQ(sampleRateValue(token), value) << token.value_or("<none>");
  }
}

// nextToken(true) takes "x", and isHexNumber reads the next token. Only its first four characters
// count, and a character that is not hex counts as digit 0. So "0x10" reads as digits 0, 0, 1, 0,
// which is 0x10, and the empty token in "x  12" gives 0.
TEST(Tokenizer, HexNumbersUseTheFirstFourCharacters) {
  const std::vector<std::pair<std::string, std::int32_t>> cases{
      {"x 12AB", 0x12AB}, {"x F0", 0xF0},   {"x 12ABCD", 0x12AB},
      {"x ffff", 0xFFFF}, {"x 0x10", 0x10}, {"x zz", 0},
      {"x", 0},           {"x  12", 0},
  };
  for (const auto& [line, value] : cases) {
    RxBuffer rx;
    rx.assign(line);
    Tokenizer tk(rx);
    tk.nextToken(true);
    EXPECT_EQ(tk.isHexNumber(), value) << line;
  }
  EXPECT_EQ(hex2Dec('0'), 0);
  EXPECT_EQ(hex2Dec('9'), 9);
  EXPECT_EQ(hex2Dec('a'), 10);
  EXPECT_EQ(hex2Dec('F'), 15);
  EXPECT_EQ(hex2Dec('G'), 0);
}

// After a lone keyword, each field accessor returns its empty value instead of failing.
TEST(Tokenizer, MissingFieldsReadAsEmpty) {
  RxBuffer rx;
  rx.assign("m");
  Tokenizer tk(rx);
  EXPECT_EQ(tk.isCommand(true), 'm');
  EXPECT_EQ(tk.isNumber(), 0);
  EXPECT_EQ(tk.isString(), "");
  EXPECT_EQ(tk.isCharacter(), '\0');
  EXPECT_EQ(tk.isHexNumber(), 0);
}

// Random bytes include zeros and delimiters, and lengths up to 1500 exceed kRxLineMax. Every token
// must lie inside rxBuf[0, rxLen). The read count is bounded by rxLen + 1, so the tokenizer must
// advance on every read.
TEST(Tokenizer, RandomLinesEndWithinTheLine) {
  // The fixed seed makes a failing line repeat on every run.
  std::mt19937 random(20240517);
  std::uniform_int_distribution<int> length(0, 1500);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 500; ++round) {
    std::string line(static_cast<std::size_t>(length(random)), ' ');
    for (char& c : line)
      c = static_cast<char>(byte(random));
    RxBuffer rx;
    rx.assign(line);
    Tokenizer tk(rx);
    int reads = 0;
    for (auto t = tk.nextToken(true); !tk.endOfLine(); t = tk.nextToken()) {
      if (t) {
        ASSERT_LE(t->size(), 10U);
        ASSERT_GE(t->data(), rx.rxBuf.data());
        ASSERT_LE(t->data() + t->size(), rx.rxBuf.data() + rx.rxLen);
      }
      ASSERT_LE(++reads, rx.rxLen + 1);
    }
  }
}

}  // namespace
}  // namespace quilm
