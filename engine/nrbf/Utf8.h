// Strict UTF-8 checks and conversions for stream text: names, strings and chars.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::nrbf::utf8 {

// Decodes one code point; returns its byte length, or 0 when the bytes are not well-formed UTF-8
// (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t Decode(const std::uint8_t* data, std::size_t size, char32_t& out);
bool IsValid(std::string_view text);
void Append(std::string& out, char32_t codePoint);

} // namespace engine::nrbf::utf8
