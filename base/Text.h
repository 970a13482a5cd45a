#pragma once
// Small text helpers every layer shares: ASCII case, blanks, UTF-8 sequences and locale names.
// Plain C++ on byte strings; nothing here depends on the locale of the process.
#include <cstddef>
#include <string_view>

// ASCII only: every other byte, UTF-8 included, stays as it is.
char AsciiLower(char C);
bool IsAsciiLetter(char C);
bool EqualsNoCase(std::string_view A, std::string_view B);
bool StartsWithNoCase(std::string_view Text, std::string_view Prefix);

// Text without the spaces, tabs and carriage returns at either end.
std::string_view Trim(std::string_view Text);

// Every byte of UTF-8 but a continuation byte (10xxxxxx) begins a character.
bool IsContinuationByte(char C);
// The bytes that begin a character; a stray continuation byte counts as none.
std::size_t CountCodePoints(std::string_view Text);
// The first Count characters of Text, cut between sequences: all of Text when it has no more.
// Continuation bytes stay with the character before them, stray ones at the start too.
std::string_view FirstCodePoints(std::string_view Text, std::size_t Count);
// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
bool IsValidUtf8(std::string_view Text);

// The parts of a locale name such as "ja_JP.UTF-8" or "sr_RS@latin".
struct TLocaleNameParts {
  std::string_view LanguageTerritory; // "ja_JP": without the codeset and the modifier
  std::string_view Language;          // "ja"
  std::string_view Territory;         // "JP"; empty when the name has none
};
TLocaleNameParts SplitLocaleName(std::string_view Name);
