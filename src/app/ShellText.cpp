/*
 * Builds the shell's messages from a text-table id and up to two values, and picks the id for a
 * closed connection.
 */
#include "app/ShellText.h"

#include "app/ExternFormat.h"
#include "data/XmlManager.h"

namespace ShellText {

std::string Format(int id, const std::string& a, const std::string& b) {
    return externToSprintf(XmlManager::Instance()->GetText(id).c_str(), a.c_str(), b.c_str(), "", "");
}

std::string ConnectionFailure(CloseReason reason, const std::string& host, int port) {
    int id = 0;
    switch (reason) {
    // Leaves before Format, since there is no text to look up.
    case CloseReason::None: return {};
    case CloseReason::Refused: id = kRefused; break;
    case CloseReason::TimedOut: id = kTimedOut; break;
    case CloseReason::UnknownHost: id = kUnknownHost; break;
    // A stalled send is told to the player as a lost connection.
    case CloseReason::SendStalled:
    case CloseReason::Failed: id = kLost; break;
    }
    return Format(id, host, std::to_string(port));
}

} // namespace ShellText
