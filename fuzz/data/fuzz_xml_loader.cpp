// Feeds arbitrary text to the loader of one data file (MF_FUZZ_XML_FILE) and
// walks what it stored through the getters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/XmlManager.h"

// Each input resets the manager that Instance() returns, so nothing loaded for one input is left
// for the next. Text that the loader accepts is then read back, with keys taken from the
// containers and looked up again through the getters, and the results folded into one count.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XmlManager& xml = *XmlManager::Instance();
    xml.Reset();
    xml.SetReportSink([](const std::string&) {});

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!xml.LoadFromText(MF_FUZZ_XML_FILE, text.c_str())) return 0;

    // Every key read back must be found, and the derived values computed.
    std::size_t seen = 0;
    for (const auto& [id, record] : xml.Texts())
        seen += xml.GetText(id).size();
    // The result is dereferenced unchecked, so a stored key for which the getter returned null
    // would stop the run here.
    for (const auto& [id, record] : xml.Patterns())
        seen += xml.GetxmlPattern(id)->cityTotal != 0;
    for (const auto& [id, record] : xml.PatternLevels())
        seen += xml.GetxmlPatternLevel(id)->tables.size();
    for (const auto& [id, record] : xml.Heroes())
        seen += xml.GetXmlHero(id)->soldierKinds.size();
    for (const xmlHero* hero : xml.NpcHeroPool())
        seen += hero->name.size();
    for (const auto& [id, hero] : xml.HeroIndex())
        seen += hero->groupCost != 0;
    for (const auto& [id, record] : xml.Vips())
        seen += xml.GetxmlVip(id)->reward.size();
    for (const auto& [id, record] : xml.BuyPayments())
        seen += xml.GetxmlBuyPayment(id)->contents.size();
    std::vector<int> weights;
    int total = 0;
    for (int month : {0, 1, 1000000})
        xml.GetxmlDisasterP(month, weights, total);
    for (std::size_t i = 0; i < xml.Disasters().size(); ++i)
        seen += xml.GetxmlDisaster(int(i))->index;
    // Comparing with the largest size_t makes the result depend on every read above, yet gives 0
    // for ordinary sums.
    return seen == static_cast<std::size_t>(-1);
}
