#pragma once
// Splitting texts into tokens, as the data files store lists ("1,2,3" or
// "1,2;3,4").

#include <string>
#include <vector>

namespace mf {

// The usual token splitter (kept apart from the C library's own): returns the
// text from *cursor up to the first character of `delimiters`, replaces that
// delimiter by a zero byte and moves *cursor after it; when no delimiter
// remains, returns the rest and sets *cursor to null. Returns null when
// `cursor` or *cursor is null.
char* strsep(char** cursor, const char* delimiters);

} // namespace mf

// Splits `text` in place and appends every non-empty token to `out`, in order.
// A null `text` appends nothing.
void pushToVec(std::vector<std::string>& out, char* text, const std::string& delimiters);

// pushToVec on a private copy of `text`.
void externStringToSplit1(const char* text, std::vector<std::string>& out, const char* delimiters);

// Splits `text` into rows with `rowDelimiters` (empty rows skipped); each row
// becomes a new list at the end of `out`, filled with the row's non-empty items
// split by `itemDelimiters`.
void externStringToSplit2(const char* text, std::vector<std::vector<std::string>>& out,
                          const char* rowDelimiters, const char* itemDelimiters);
