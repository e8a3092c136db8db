#include "GameContent.h"

#include <tinyxml2.h>

#include <cstdlib>

namespace mfserver {

const PatternInfo* GameContent::GetPattern(int32_t id) const {
  auto it = patterns.find(id);
  return it == patterns.end() ? nullptr : &it->second;
}

const HeroInfo* GameContent::GetHero(int32_t id) const {
  auto it = heroes.find(id);
  return it == heroes.end() ? nullptr : &it->second;
}

int32_t GameContent::DefaultLevel() const {
  return patternLevels.empty() ? 1 : patternLevels.begin()->first;
}

std::vector<int32_t> GameContent::StartHeroes(int count) const {
  std::vector<int32_t> ids;
  for (const auto& [id, hero] : heroes) {
    if (static_cast<int>(ids.size()) >= count) break;
    if (hero.indexed) ids.push_back(id);
  }
  return ids;
}

namespace {

// Attribute values of one record element, by position.
std::vector<int32_t> Numbers(const tinyxml2::XMLElement* e) {
  std::vector<int32_t> values;
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
    values.push_back(static_cast<int32_t>(std::atoi(a->Value())));
  return values;
}

template <typename Fn>
void ForEachRecord(const std::string& path, std::vector<std::string>& problems, Fn fn) {
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
    problems.push_back("cannot read " + path);
    return;
  }
  for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    fn(Numbers(e));
}

}  // namespace

GameContent GameContent::Load(const std::string& dir, std::vector<std::string>& problems) {
  GameContent c;
  ForEachRecord(dir + "/xml/pattern.xml", problems, [&](const std::vector<int32_t>& v) {
    if (v.size() < 5) return;
    PatternInfo& p = c.patterns[v[0]];
    p.id = v[0];
    p.team0Slots = v[3];
    p.team1Slots = v[4];
  });
  ForEachRecord(dir + "/xml/patternLevel.xml", problems, [&](const std::vector<int32_t>& v) {
    if (!v.empty()) c.patternLevels[v[0]] = true;
  });
  ForEachRecord(dir + "/xml/hero.xml", problems, [&](const std::vector<int32_t>& v) {
    if (v.size() < 21) return;
    HeroInfo& h = c.heroes[v[0]];
    h.id = v[0];
    h.indexed = (v[2] & 1) != 0;
    for (int i = 0; i < 4; ++i) h.base[static_cast<size_t>(i)] = static_cast<int16_t>(v[8 + static_cast<size_t>(i)]);
    h.groupCost = v[20];
  });
  return c;
}

GameContent GameContent::Minimal() {
  GameContent c;
  c.patterns[1] = PatternInfo{1, 2, 2};
  for (int32_t level = 1; level <= 80; ++level) c.patternLevels[level] = true;
  return c;
}

}  // namespace mfserver
