/*
 * The 8 covers the 32-bit code and the text's length, with room to spare.
 */
#include "Outgoing.h"

namespace mfserver {

Out NoticeMessage(bool good, std::string_view text, int32_t code) {
  Out o(good ? net::ToClient::kNoticeGreen : net::ToClient::kNoticeRed, Fit(8 + text.size()));
  o.w.WriteBuff32(code);
  o.w.WriteString(std::string(text));
  return o;
}

}  // namespace mfserver
