/*
 * Covers both directions of a message: the constructor reads the 16-bit type at byte 2 and leaves
 * the reader behind it for the body, and SendDirect() writes the command header before the
 * caller's fields.
 */
#include "account/ServerMessage.h"

#include "app/TransmitterNews.h"
#include "net/workRunSys.h"

ServerMessage::ServerMessage(const TransmitterNews& news)
    : reader(news.GetData(), news.GetLength()) {
    if (!reader.SetReadPosition(2)) return;
    type = static_cast<unsigned short>(reader.ReadBuff16());
    ok = !reader.EndIsErr();
}

void SendDirect(unsigned short command, const std::function<void(Sm_w&)>& fill) {
    Sm_w writer(256);
    writer.CreateCommand(command);
    fill(writer);
    workRunSys::Instance()->Send(writer.GetBuff()->Bytes(), static_cast<int>(writer.GetLen()));
}
