// Time to load the twenty shipped data files under res/xml: from memory (the
// parse and the table building) and from the folder (with the file reads).

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "data/XmlManager.h"

namespace {

// The shipped files read once; empty when one of them is missing.
const std::map<std::string, std::string>& ShippedTexts() {
    // The lambda runs once, on the first call, and later calls return the same map, so the disk
    // reads stay out of the timed loop as long as the caller fetches the map before it.
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> read;
        for (const std::string& name : XmlManager::StartupFiles()) {
            std::ifstream in(std::string(MF_RES_DIR) + "/" + name, std::ios::binary);
            // One unreadable file discards those already read, so callers need only test for an
            // empty map.
            if (!in) return std::map<std::string, std::string>();
            read[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return read;
    }();
    return texts;
}

void BM_LoadTwentyFilesFromMemory(benchmark::State& state) {
    const auto& texts = ShippedTexts();
    if (texts.empty()) {
        state.SkipWithError("the shipped data files are not under res/xml");
        return;
    }
    XmlManager& xml = *XmlManager::Instance();
    std::size_t bytes = 0;
    for (const auto& [name, text] : texts)
        bytes += text.size();
    for (auto _ : state) {
        // The reset is inside the timed loop, so its cost counts in each iteration along with the
        // load.
        xml.Reset();
        // The callback copies the text out of the shared map, which leaves the map intact for the
        // next iteration but adds the copy to the measured time. A name that StartupFiles did not
        // list makes at() throw.
        XmlLoadResult result = xml.LoadAll([&texts](const std::string& name, std::string& text) {
            text = texts.at(name);
            return true;
        });
        if (!result) {
            state.SkipWithError(result.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(xml.Texts().size());
    }
    // bytes is the size of one full load, hence the multiplication by the iteration count.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_LoadTwentyFilesFromMemory)->Unit(benchmark::kMillisecond);

void BM_LoadTwentyFilesFromFolder(benchmark::State& state) {
    XmlManager& xml = *XmlManager::Instance();
    for (auto _ : state) {
        xml.Reset();
        XmlLoadResult result = xml.LoadFromFolder(MF_RES_DIR);
        if (!result) {
            state.SkipWithError(result.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(xml.Texts().size());
    }
}
BENCHMARK(BM_LoadTwentyFilesFromFolder)->Unit(benchmark::kMillisecond);

} // namespace
