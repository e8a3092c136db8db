#include "NameRules.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <array>
#include <memory>
#include <vector>

#include "account/AccountNames.h"
#include "net/PlainText.h"

namespace mfserver {

namespace {

struct SpoofCloser {
  void operator()(USpoofChecker* c) const { uspoof_close(c); }
};

// The one confusables checker of the process, made on first use.
const USpoofChecker* Checker() {
  static const std::unique_ptr<USpoofChecker, SpoofCloser> checker = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<USpoofChecker, SpoofCloser> c(uspoof_open(&status));
    return U_SUCCESS(status) ? std::move(c) : nullptr;
  }();
  return checker.get();
}

// The text in one of ICU's normal forms (NFKC, or NFKC with case folding).
std::string Normalized(std::string_view text, bool foldCase) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* form =
      foldCase ? icu::Normalizer2::getNFKCCasefoldInstance(status) : icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status)) return {};
  const icu::UnicodeString in = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  const icu::UnicodeString out = form->normalize(in, status);
  if (U_FAILURE(status)) return {};
  std::string utf8;
  out.toUTF8String(utf8);
  return utf8;
}

// Runs of spaces made one, none at the ends.
std::string SingleSpaced(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Skeleton(const std::string& text) {
  const USpoofChecker* checker = Checker();
  if (!checker || text.empty()) return text;
  UErrorCode status = U_ZERO_ERROR;
  std::vector<char> out(text.size() * 4 + 16);
  int32_t n = uspoof_getSkeletonUTF8(checker, 0, text.data(), static_cast<int32_t>(text.size()), out.data(),
                                     static_cast<int32_t>(out.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    out.resize(static_cast<size_t>(n) + 1);
    n = uspoof_getSkeletonUTF8(checker, 0, text.data(), static_cast<int32_t>(text.size()), out.data(),
                               static_cast<int32_t>(out.size()), &status);
  }
  return U_SUCCESS(status) ? std::string(out.data(), static_cast<size_t>(n)) : text;
}

// Characters a shown name must not hold: controls, format characters (the
// bidirectional controls among them), invisible fillers, private use,
// unassigned code points, line breaks, and spaces other than U+0020.
bool Unsafe(UChar32 c) {
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    case U_SPACE_SEPARATOR:
      return c != ' ';
    default:
      return u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
             u_hasBinaryProperty(c, UCHAR_NONCHARACTER_CODE_POINT);
  }
}

// Whether the key is that of "Player" followed by digits: the key of
// "player", spaces, then the keys of one or more digits one after the other.
bool IsPlayerIdForm(const std::string& key) {
  static const std::string prefix = NameKey("player");
  static const std::array<std::string, 10> digits = [] {
    std::array<std::string, 10> d;
    for (int i = 0; i < 10; ++i) d[static_cast<size_t>(i)] = NameKey(std::string(1, static_cast<char>('0' + i)));
    return d;
  }();
  if (key.compare(0, prefix.size(), prefix) != 0) return false;
  std::string rest;
  for (size_t i = prefix.size(); i < key.size(); ++i)
    if (key[i] != ' ') rest += key[i];
  if (rest.empty()) return false;
  std::vector<bool> reached(rest.size() + 1, false);
  reached[0] = true;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (!reached[i]) continue;
    for (const std::string& d : digits)
      if (!d.empty() && rest.compare(i, d.size(), d) == 0) reached[i + d.size()] = true;
  }
  return reached[rest.size()];
}

}  // namespace

// The skeleton is taken before the case folding (so that a capital I meets
// the l it looks like) and after it (so that names that differ only in case
// meet whatever their letters look like).
std::string NameKey(std::string_view name) {
  if (!net::IsPlainText(name)) return {};
  return Skeleton(SingleSpaced(Normalized(Skeleton(Normalized(name, false)), true)));
}

std::string NameRefusal(NameProblem problem, size_t maxBytes) {
  switch (problem) {
    case NameProblem::kLength:
      return "A name has 1 to " + std::to_string(maxBytes) + " bytes.";
    case NameProblem::kCharacters:
      return "That name holds characters that cannot be used.";
    case NameProblem::kReserved:
      return "Names of the form \"Player <number>\" cannot be chosen.";
    case NameProblem::kNone:
      break;
  }
  return {};
}

NameProblem MasterNameProblem(std::string_view name, size_t maxBytes) {
  if (name.empty() || name.size() > maxBytes) return NameProblem::kLength;
  if (!account_names::IsAcceptableName(name, 1, maxBytes)) return NameProblem::kCharacters;
  for (int32_t i = 0; i < static_cast<int32_t>(name.size());) {
    UChar32 c;
    U8_NEXT(name.data(), i, static_cast<int32_t>(name.size()), c);
    if (c < 0 || Unsafe(c)) return NameProblem::kCharacters;
  }
  const std::string key = NameKey(name);
  if (key.empty()) return NameProblem::kCharacters;
  if (IsPlayerIdForm(key)) return NameProblem::kReserved;
  return NameProblem::kNone;
}

}  // namespace mfserver
