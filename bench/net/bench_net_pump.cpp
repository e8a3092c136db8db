// Receive-side cost of the network pump: frames cut from a stream of small
// frames, queued as socket events and posted on the bus, per frame and per
// received byte. BM_AssembleAndPost runs the pump's work on an in-memory
// stream; BM_LoopbackPump adds the real socket reads over loopback.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <list>
#include <thread>
#include <vector>

#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "net/ClientNewsManager.h"
#include "net/FrameAssembly.h"
#include "net/MessageNumber.h"
#include "net/Sm_w.h"
#include "net/workRunSys.h"

namespace {

// Back-to-back frames of `frameSize` bytes (a war order relay), about `total` bytes.
std::vector<char> SmallFrameStream(unsigned frameSize, std::size_t total) {
    Sm_w w(static_cast<int>(frameSize) + 1);
    w.CreateCommand(net::ToClient::kWarOrder);
    while (w.GetLen() < frameSize)
        w.WriteBuff8(static_cast<char>(w.GetLen()));
    std::vector<char> stream;
    while (stream.size() + frameSize <= total)
        stream.insert(stream.end(), w.GetBuff()->Bytes(), w.GetBuff()->Bytes() + frameSize);
    return stream;
}

void SetRates(benchmark::State& state, std::size_t frames, std::size_t bytes) {
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["s/byte"] = benchmark::Counter(
        static_cast<double>(bytes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Bus consumer: the main loop takes the whole batch every frame.
void DrainBus() {
    std::list<TransmitterNews> batch;
    MainEvent::Instance()->CreateReadList(batch);
    benchmark::DoNotOptimize(batch);
}

void BM_AssembleAndPost(benchmark::State& state) {
    const auto frameSize = static_cast<unsigned>(state.range(0));
    const std::size_t readSize = 16 * 1024; // bytes that one read hands over
    const std::vector<char> stream = SmallFrameStream(frameSize, 1 << 20);
    FrameAssembly assembly;
    ClientNewsManager events;
    std::size_t frames = 0, bytes = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size();) {
            const std::size_t n = std::min(
                {readSize, stream.size() - at, static_cast<std::size_t>(assembly.FreeSize())});
            std::memcpy(assembly.FreeSpace(), stream.data() + at, n); // what recv does
            assembly.Commit(static_cast<unsigned>(n), [&](const char* frame, unsigned length) {
                events.Create(ClientNews::kFrame, 3, frame, length);
            });
            std::list<ClientNews> news;
            events.CreateReadList(news);
            for (const ClientNews& item : news) {
                MainEvent::Instance()->AddNews(EventCode::NetMessage, item.bytes.data(),
                                               static_cast<unsigned>(item.bytes.size()));
            }
            frames += news.size();
            DrainBus();
            at += n;
            bytes += n;
        }
    }
    SetRates(state, frames, bytes);
}
BENCHMARK(BM_AssembleAndPost)->Arg(8)->Arg(16)->Arg(64)->Arg(256);

int ListenLoopback(int& port) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 1);
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return listener;
}

// The whole pump step (workRunSys::RunNoWhile) against a peer that keeps the
// socket full of small frames.
void BM_LoopbackPump(benchmark::State& state) {
    const auto frameSize = static_cast<unsigned>(state.range(0));
    const std::vector<char> stream = SmallFrameStream(frameSize, 256 * 1024);
    int port = 0;
    const int listener = ListenLoopback(port);
    workRunSys& net = *workRunSys::Instance();
    net.Reset();
    if (net.Start("127.0.0.1", port) != LSocket::kStarted) {
        state.SkipWithError("no loopback connection");
        close(listener);
        return;
    }
    const int peer = accept(listener, nullptr, nullptr);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            if (send(peer, stream.data(), stream.size(), MSG_NOSIGNAL) <= 0) break;
        }
    });
    while (net.IsConnecting()) net.RunNoWhile(); // until the connected event
    DrainBus();
    std::size_t frames = 0, bytes = 0;
    for (auto _ : state) {
        pollfd p{net.GetSocketForTest(), POLLIN, 0};
        poll(&p, 1, 1000);
        net.RunNoWhile();
        std::list<TransmitterNews> batch;
        MainEvent::Instance()->CreateReadList(batch);
        for (const TransmitterNews& n : batch) {
            if (n.GetCode() == EventCode::NetMessage) {
                ++frames;
                bytes += n.GetLength();
            }
        }
    }
    stop = true;
    net.Reset(); // the writer's next send fails once the client side is gone
    shutdown(peer, SHUT_RDWR);
    writer.join();
    close(peer);
    close(listener);
    SetRates(state, frames, bytes);
}
BENCHMARK(BM_LoopbackPump)->Arg(8)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

} // namespace
