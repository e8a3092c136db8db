/*
 * Reads a script into a checked list of steps, then plays it against the running scene through the
 * same director calls that touches, keys and typed text use. Parse must succeed before RunFrame is
 * called, and verbs added with AddVerb must be there before Parse meets them. RunFrame hands the
 * current step to RunStep, which either finishes it or leaves it for the next frame; waited_
 * counts the frames such a step has used. A failed step goes through Fail, which ends the script
 * and asks the director to quit.
 */
#include "app/ScriptRunner.h"

#include "app/ExternFile.h"

#include "engine/controls.h"
#include "engine/director.h"
#include "engine/list_view.h"
#include "engine/node_path.h"
#include "engine/text.h"
#include "engine/widget.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

constexpr int kFramesPerSecond = 30;
constexpr int kDefaultWaitSeconds = 10;

// Tests just the one node the path search returns: if that node or a parent is hidden the result
// is null, even when a later node would match too.
engine::Node* FindVisible(const std::string& path) {
    engine::Node* n = engine::FindNodeByPath(engine::Director::Instance().getRunningScene(), path);
    return n && n->isVisibleInTree() ? n : nullptr;
}

// Scrolls every list that holds `node` so that the node shows inside it, as a
// player scrolls to a row before touching it.
void RevealInLists(engine::Node* node) {
    // Goes from the innermost list outwards and measures the node again for each list, since
    // scrolling an inner list can move it within the outer one.
    for (engine::Node* n = node->getParent(); n; n = n->getParent()) {
        auto* list = dynamic_cast<engine::ListView*>(n);
        if (!list) continue;
        // The spans below are taken from node positions, so the rows have to be laid out first.
        list->doLayout();
        const bool vertical = list->getDirection() == engine::ListViewDirection::Vertical;
        const auto span = [vertical](engine::Node* of, float& low, float& high) {
            const engine::Size size = of->getContentSize();
            const engine::Vec2 a = of->convertToWorldSpace({0, 0}), b = of->convertToWorldSpace({size.width, size.height});
            // The two corners may come out swapped in world space, so the smaller and larger are
            // sorted here.
            low = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
            high = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
        };
        float viewLow = 0, viewHigh = 0, low = 0, high = 0;
        span(list, viewLow, viewHigh);
        span(node, low, high);
        const engine::Size size = list->getContentSize();
        // World units per unit of the list. A list 200 high that covers 100 world units has scale
        // 0.5, so a row 30 world units below the view needs the offset raised by 60.
        const float scale = (viewHigh - viewLow) / (vertical ? size.height : size.width);
        // Written as a negation so that a list of zero size, where 0/0 gives NaN, is skipped as
        // well.
        if (!(scale > 0)) continue;
        // A vertical list scrolls its rows up as the offset grows, a horizontal one left.
        if (vertical && low < viewLow) list->setScrollOffset(list->getScrollOffset() + (viewLow - low) / scale);
        else if (vertical && high > viewHigh) list->setScrollOffset(list->getScrollOffset() - (high - viewHigh) / scale);
        else if (!vertical && high > viewHigh) list->setScrollOffset(list->getScrollOffset() + (high - viewHigh) / scale);
        else if (!vertical && low < viewLow) list->setScrollOffset(list->getScrollOffset() - (viewLow - low) / scale);
    }
}

// Press and release are sent as a world position, not to the node itself, so the point has to be
// on screen for the tap to work.
void TapCentre(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
    engine::Director::Instance().touchBegan(0, at);
    engine::Director::Instance().touchEnded(0, at);
}

// A widget of another kind gives an empty string, so an expect-text step without a text passes on
// it.
std::string TextOf(engine::Node* n) {
    if (auto* f = dynamic_cast<engine::TextField*>(n)) return f->getDisplayedString();
    if (auto* t = dynamic_cast<engine::Text*>(n)) return t->getString();
    if (auto* b = dynamic_cast<engine::Button*>(n)) return b->getTitleText();
    return {};
}

// The first word of `s` from `at` (blanks skipped), and where it ends.
std::string Word(const std::string& s, std::size_t& at) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < s.size() && s[at] != ' ' && s[at] != '\t') ++at;
    return s.substr(start, at - start);
}

// The rest of the line after one blank.
std::string Rest(const std::string& s, std::size_t at) {
    if (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    return at < s.size() ? s.substr(at) : std::string();
}

// Accepts 0 to 86400 seconds and rounds to the nearest frame: 0.25 s is 7.5 frames and becomes 8.
// The upper limit keeps the product far inside an int.
bool ParseSeconds(const std::string& text, int& frames) {
    double seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars also reads "nan", which fails every comparison; !(seconds >= 0) rejects it where
    // seconds < 0 would let it through.
    if (ec != std::errc() || end != text.data() + text.size() || !(seconds >= 0) || seconds > 86400) return false;
    frames = static_cast<int>(seconds * kFramesPerSecond + 0.5);
    return true;
}

// A static inside a function is built on first use, so a verb can be added even while other files'
// globals are still being set up.
std::map<std::string, ScriptRunner::Verb>& AddedVerbs() {
    static std::map<std::string, ScriptRunner::Verb> verbs;
    return verbs;
}

// The whole word must be a number: "12x", an empty word, a negative count and one too large for an
// int are all refused.
bool ParseCount(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

} // namespace

void ScriptRunner::AddVerb(const std::string& name, Verb verb) { AddedVerbs()[name] = std::move(verb); }

bool ScriptRunner::Load(const std::string& file, std::string& error) {
    std::string text;
    if (!externReadWholeFile(file, text)) {
        error = "the script " + file + " cannot be read";
        return false;
    }
    return Parse(file, text, error);
}

// Checks every line before anything runs, so a mistyped late step shows up at once and not after
// minutes of play. The first bad line ends the reading with its number and reason in `error`.
bool ScriptRunner::Parse(const std::string& file, const std::string& text, std::string& error) {
    file_ = file;
    steps_.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline cuts at the line feed only; in a file with CRLF line ends the carriage return
        // would otherwise become part of the last word or expected text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t at = 0;
        Step step;
        step.line = number;
        step.text = line;
        step.verb = Word(line, at);
        if (step.verb.empty() || step.verb[0] == '#') continue;
        const auto bad = [&](const std::string& why) {
            error = file + ":" + std::to_string(number) + ": " + line + ": " + why;
            return false;
        };
        const std::string v = step.verb;
        if (v == "wait" || v == "wait-text" || v == "tap" || v == "type" || v == "expect-text" ||
            v == "screenshot" || v == "key") {
            // The second word is kept in `path` for all these verbs, even where it is a key name
            // or a picture file.
            step.path = Word(line, at);
            if (step.path.empty()) return bad(v == "key" ? "a key name is missing" : "a path is missing");
        }
        if (v == "wait") {
            // The default is 300 frames; ParseSeconds replaces it only when a limit is given.
            step.frames = kDefaultWaitSeconds * kFramesPerSecond;
            const std::string limit = Word(line, at);
            if (!limit.empty() && !ParseSeconds(limit, step.frames)) return bad("bad number of seconds");
            if (!Word(line, at).empty()) return bad("too many values");
        } else if (v == "wait-text") {
            // The limit comes before the text because the text runs to the end of the line:
            // "wait-text P 5 All set" gives 150 frames and "All set".
            if (!ParseSeconds(Word(line, at), step.frames)) return bad("bad number of seconds");
            step.rest = Rest(line, at);
        } else if (v == "type" || v == "expect-text") {
            // Only one blank is dropped, so a second blank after the path belongs to the text.
            step.rest = Rest(line, at);
        } else if (v == "key") {
            // RunStep turns the name into a key again without a test, relying on this one.
            if (SDL_GetKeyFromName(step.path.c_str()) == SDLK_UNKNOWN) return bad("unknown key " + step.path);
        } else if (v == "frames" || v == "seconds") {
            const std::string n = Word(line, at);
            const bool ok = v == "frames" ? ParseCount(n, step.frames) : ParseSeconds(n, step.frames);
            if (!ok) return bad(v == "frames" ? "bad number of frames" : "bad number of seconds");
        } else if (v == "tap" || v == "screenshot" || v == "quit") {
            if (!Word(line, at).empty()) return bad("too many values");
        } else if (auto added = AddedVerbs().find(v); added != AddedVerbs().end()) {
            for (std::string w = Word(line, at); !w.empty(); w = Word(line, at)) step.words.push_back(w);
            // The verb's own check sees the words here, so its `run` only gets words that passed.
            if (const std::string why = added->second.check(step.words); !why.empty()) return bad(why);
        } else {
            return bad("unknown step " + v);
        }
        steps_.push_back(std::move(step));
    }
    next_ = 0;
    waited_ = 0;
    // An empty script is done from the start, as RunFrame's loop would never be entered to say so.
    done_ = steps_.empty();
    failed_ = false;
    return true;
}

// Setting done_ stops the loop in RunFrame, so no later step runs, whichever value RunStep then
// returns.
void ScriptRunner::Fail(const Step& step, const std::string& why) {
    std::fprintf(stderr, "marchfold: script %s:%d: %s: %s\n", file_.c_str(), step.line, step.text.c_str(),
                 why.c_str());
    failed_ = true;
    done_ = true;
    engine::Director::Instance().requestQuit();
}

// Several steps can finish within one frame; the loop stops at the first that has to wait. With
// "frames 2" the step is left unfinished at waited_ 0 and 1, and the third call finishes it and
// goes straight on to the next step.
void ScriptRunner::RunFrame() {
    while (!done_ && next_ < steps_.size()) {
        if (!RunStep(steps_[next_])) {
            ++waited_;
            return;
        }
        ++next_;
        // Each step starts with its full time, whatever the one before it used.
        waited_ = 0;
        if (next_ == steps_.size()) done_ = true;
    }
}

// The waiting verbs return false to be asked again next frame; the others act once and return
// true, also after a failure.
bool ScriptRunner::RunStep(Step& step) {
    engine::Director& director = engine::Director::Instance();
    const std::string& v = step.verb;
    if (v == "wait") {
        if (FindVisible(step.path)) return true;
        // The limit is tested after the search, so a widget that appears on the last frame still
        // counts and a limit of 0 allows one look.
        if (waited_ >= step.frames) Fail(step, "no visible widget matched within the time");
        return false;
    }
    if (v == "wait-text") {
        engine::Node* node = FindVisible(step.path);
        if (node && TextOf(node) == step.rest) return true;
        if (waited_ >= step.frames)
            Fail(step, node ? "the text is \"" + TextOf(node) + "\"" : "no visible widget matches " + step.path);
        return false;
    }
    if (v == "frames" || v == "seconds") return waited_ >= step.frames;
    if (v == "quit") {
        // Steps written after quit must not run in the remainder of this frame.
        done_ = true;
        director.requestQuit();
        return true;
    }
    if (v == "screenshot") {
        if (!director.saveScreenshot(step.path)) Fail(step, "the picture could not be saved");
        return true;
    }
    if (auto added = AddedVerbs().find(v); added != AddedVerbs().end()) {
        // waited_ is 0 on the first call, which lets a verb tell its start from later frames.
        const Outcome outcome = added->second.run(step.words, waited_);
        if (!outcome.failure.empty()) Fail(step, outcome.failure);
        // A failure finishes the step even if the verb left `done` false.
        return outcome.done || !outcome.failure.empty();
    }
    if (v == "key") {
        const int key = SDL_GetKeyFromName(step.path.c_str());
        director.keyPressed(key);
        director.keyReleased(key);
        return true;
    }
    // The verbs left here need their widget now: unlike wait, they fail at once when it is not
    // visible.
    engine::Node* node = FindVisible(step.path);
    if (!node) {
        Fail(step, "no visible widget matches " + step.path);
        return true;
    }
    if (v == "tap") {
        // Scrolling comes first, because the tap position is read from where the node lies at that
        // moment.
        RevealInLists(node);
        TapCentre(node);
    } else if (v == "type") {
        auto* field = dynamic_cast<engine::TextField*>(node);
        if (!field) {
            Fail(step, step.path + " is not a text field");
            return true;
        }
        field->setString("");
        // textInput names no field, so the tap has to select this one before the text is sent.
        TapCentre(field);
        director.textInput(step.rest);
    } else if (v == "expect-text") {
        const std::string shown = TextOf(node);
        if (shown != step.rest) Fail(step, "the text is \"" + shown + "\"");
    }
    return true;
}
