/*
 * Defines the tokenizer's functions with fixed results that never read their arguments: lookups
 * and delimiter tests give fixed answers, token reads give no token, and number, hex, character
 * and string reads give zero or empty.
 */
#include "link/Tokenizer.h"

namespace quilm {

void RxBuffer::assign(std::string_view) {}
bool delimits(char) { return true; }
int hex2Dec(char) { return 0; }
bool lookupCommand(std::string_view, std::string_view) { return false; }
std::optional<std::string_view> Tokenizer::nextToken(bool) { return std::nullopt; }
char Tokenizer::isCommand(bool) { return 0; }
std::int32_t Tokenizer::isNumber() { return 0; }
std::int32_t Tokenizer::isHexNumber() { return 0; }
std::string Tokenizer::isString() { return {}; }
char Tokenizer::isCharacter() { return 0; }
std::int32_t numberValue(std::optional<std::string_view>) { return 0; }
std::int32_t sampleRateValue(std::optional<std::string_view>) { return 0; }

}  // namespace quilm
