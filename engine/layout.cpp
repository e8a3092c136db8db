/*
 * Builds node trees and timelines from XML with a <Layout> root, taken from a named file or from
 * text passed in. Named files go through Load, which keeps the parsed documents in a process-wide
 * cache, while passed text is parsed into a document that lives for one call. BuildRoot walks the
 * elements through Build, which makes a node by element name, applies the shared attributes and
 * recurses into the children. BuildTimeline reads the same root separately, so a tree and its
 * timeline can be loaded independently. Each load creates new nodes; what repeated loads share is
 * the parsed XML.
 */
#include "engine/layout.h"

#include "engine/controls.h"
#include "engine/file_utils.h"
#include "engine/list_view.h"
#include "engine/report.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/widget.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace engine {

namespace {

using tinyxml2::XMLElement;

// The parsed files by name; null for a file that is missing or unusable.
std::map<std::string, std::unique_ptr<tinyxml2::XMLDocument>>& Cache() {
    // The element pointers that Load returns point into these documents and last until
    // ClearLayoutCache.
    static std::map<std::string, std::unique_ptr<tinyxml2::XMLDocument>> cache;
    return cache;
}

const XMLElement* RootOf(const tinyxml2::XMLDocument& doc, const std::string& name) {
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "Layout") != 0) {
        ReportOnce("layout " + name + ": the root element must be <Layout>");
        return nullptr;
    }
    return root;
}

// The returned element lives inside doc, which the caller owns and must keep while the element is
// in use.
const XMLElement* Document(const std::string& xml, const std::string& name, tinyxml2::XMLDocument& doc) {
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        ReportOnce("layout " + name + " cannot be parsed: " + doc.ErrorStr());
        return nullptr;
    }
    return RootOf(doc, name);
}

const XMLElement* Load(const std::string& name) {
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it == cache.end()) {
        std::unique_ptr<tinyxml2::XMLDocument> doc;
        auto data = FileUtils::Instance().getDataFromFile(name);
        if (!data) {
            ReportOnce("layout not found: " + name);
        } else {
            doc = std::make_unique<tinyxml2::XMLDocument>();
            if (!Document(*data, name, *doc)) doc.reset();
        }
        // A failure is stored too, as null, so a missing or broken file is not read again until
        // the cache is cleared, even if it has been put right on disk meanwhile.
        it = cache.emplace(name, std::move(doc)).first;
    }
    return it->second ? RootOf(*it->second, name) : nullptr;
}

// --- attribute readers ---------------------------------------------------

const char* Attr(const XMLElement* e, const char* name) { return e->Attribute(name); }

// strtof reads the leading number and ignores the rest: "12px" gives 12, while "abc" consumes
// nothing and gives the default.
float Num(const XMLElement* e, const char* name, float def) {
    const char* v = Attr(e, name);
    if (!v) return def;
    char* end = nullptr;
    float f = std::strtof(v, &end);
    return end == v ? def : f;
}

// The default applies to an absent attribute only. A present value other than exactly "true" or
// "1", such as "yes" or "TRUE", is false even where the default is true.
bool Flag(const XMLElement* e, const char* name, bool def) {
    const char* v = Attr(e, name);
    if (!v) return def;
    return std::strcmp(v, "true") == 0 || std::strcmp(v, "1") == 0;
}

std::string Str(const XMLElement* e, const char* name, const char* def = "") {
    const char* v = Attr(e, name);
    return v ? v : def;
}

// "a,b" as two numbers; false when absent or malformed.
bool Pair(const XMLElement* e, const char* name, float& a, float& b) {
    // The blanks in the format let "1,2" and "1 , 2" both match. On a lone number a is already
    // written when false is returned, so a caller must not rely on a and b being untouched.
    const char* v = Attr(e, name);
    return v && std::sscanf(v, "%f , %f", &a, &b) == 2;
}

// "r,g,b" with decimal components, or "#rrggbb".
bool ColorAttr(const XMLElement* e, const char* name, Color3B& out) {
    const char* v = Attr(e, name);
    if (!v) return false;
    unsigned r = 0, g = 0, b = 0;
    // The empty branch is the successful hex case, which falls through to the assignment below.
    // Other text must match the decimal form, where large components are clamped: "300,0,0"
    // becomes 255,0,0. On failure out keeps its value, so callers can preset a default.
    if (v[0] == '#' && std::strlen(v) == 7 && std::sscanf(v + 1, "%02x%02x%02x", &r, &g, &b) == 3) {
    } else if (std::sscanf(v, "%u , %u , %u", &r, &g, &b) != 3) {
        return false;
    }
    out = Color3B(std::uint8_t(r > 255 ? 255 : r), std::uint8_t(g > 255 ? 255 : g), std::uint8_t(b > 255 ? 255 : b));
    return true;
}

TextureResType ResType(const XMLElement* e) {
    return Str(e, "res") == "frame" ? TextureResType::SpriteFrame : TextureResType::Local;
}

// --- node kinds ------------------------------------------------------------

void ApplyText(Text& t, const XMLElement* e) {
    t.setFontName(Str(e, "font", "Consolas"));
    t.setFontSize(int(Num(e, "fontSize", 20)));
    Color3B c;
    if (ColorAttr(e, "textColor", c)) t.setTextColor(c);
    // Values not tested here, "left" or "top" among them, leave the alignment the text already
    // has.
    std::string h = Str(e, "hAlign");
    if (h == "center") t.setTextHorizontalAlignment(TextHAlignment::Center);
    else if (h == "right") t.setTextHorizontalAlignment(TextHAlignment::Right);
    std::string v = Str(e, "vAlign");
    if (v == "center") t.setTextVerticalAlignment(TextVAlignment::Center);
    else if (v == "bottom") t.setTextVerticalAlignment(TextVAlignment::Bottom);
    float w = Num(e, "width", 0), hgt = Num(e, "height", 0);
    // Both sizes must be positive; a width alone sets no text area.
    if (w > 0 && hgt > 0) t.setTextAreaSize(Size(w, hgt));
    t.setString(Str(e, "text"));
}

void ApplyPanel(Panel& p, const XMLElement* e) {
    Color3B c;
    if (ColorAttr(e, "bgColor", c)) {
        p.setBackGroundColorType(BackGroundColorType::Solid);
        p.setBackGroundColor(c);
    }
    p.setBackGroundColorOpacity(std::uint8_t(Num(e, "bgOpacity", 255)));
    if (auto img = Str(e, "image"); !img.empty()) p.setBackGroundImage(img, ResType(e));
    // The node's current state is the default, so a list view, which turns clipping on in its
    // constructor, keeps it unless the attribute says otherwise.
    p.setClippingEnabled(Flag(e, "clip", p.isClippingEnabled()));
}

std::map<std::string, NodeKindFactory>& Kinds() {
    static std::map<std::string, NodeKindFactory> kinds;
    return kinds;
}

// RegisterNodeKind refuses these names. MakeNode tests its own kinds before the registered ones,
// so a kind added there needs its name here too; otherwise a registration under that name would be
// accepted and never reached. "Layout" and "Timeline" make no node in MakeNode but are reserved
// because they have a meaning of their own in the format.
constexpr const char* kBuiltInKinds[] = {"Node",     "Panel",      "ListView",  "Text",   "TextField",
                                         "Button",   "CheckBox",   "Slider",    "LoadingBar",
                                         "ImageView", "Sprite",    "Layout",    "Timeline"};

// Creates the node and reads the attributes peculiar to its kind; ApplyCommon handles the shared
// ones afterwards. Null makes Build drop the element together with its children.
NodePtr MakeNode(const XMLElement* e, const std::string& file) {
    std::string kind = e->Name();
    if (kind == "Node") return Node::create();
    if (kind == "Panel") {
        auto p = Panel::create();
        ApplyPanel(*p, e);
        return p;
    }
    if (kind == "ListView") {
        auto l = ListView::create();
        ApplyPanel(*l, e);
        if (Str(e, "direction") == "horizontal") l->setDirection(ListViewDirection::Horizontal);
        l->setItemsMargin(Num(e, "margin", 0));
        return l;
    }
    if (kind == "Text") {
        auto t = Text::create();
        ApplyText(*t, e);
        return t;
    }
    if (kind == "TextField") {
        auto t = TextField::create();
        ApplyText(*t, e);
        t->setPlaceHolder(Str(e, "placeholder"));
        t->setPasswordEnabled(Flag(e, "password", false));
        t->setMaxLength(std::size_t(Num(e, "maxLength", 0)));
        t->setMaxBytes(std::size_t(Num(e, "maxBytes", 0)));
        return t;
    }
    if (kind == "Button") {
        auto b = Button::create();
        b->loadTextures(Str(e, "normal"), Str(e, "pressed"), Str(e, "disabled"), ResType(e));
        b->setTitleText(Str(e, "title"));
        b->setTitleFontName(Str(e, "font", "Consolas"));
        b->setTitleFontSize(int(Num(e, "fontSize", 22)));
        Color3B c;
        if (ColorAttr(e, "titleColor", c)) b->setTitleColor(c);
        if (ColorAttr(e, "fill", c)) b->setFillColor(c);
        return b;
    }
    if (kind == "CheckBox") {
        auto c = CheckBox::create();
        c->loadTextures(Str(e, "background"), Str(e, "cross"), ResType(e));
        c->setSelected(Flag(e, "selected", false));
        return c;
    }
    if (kind == "Slider") {
        auto s = Slider::create();
        s->loadTextures(Str(e, "bar"), Str(e, "progress"), Str(e, "ball"), ResType(e));
        s->setMaxPercent(int(Num(e, "maxPercent", 100)));
        s->setPercent(int(Num(e, "percent", 0)));
        return s;
    }
    if (kind == "LoadingBar") {
        auto l = LoadingBar::create();
        if (auto img = Str(e, "image"); !img.empty()) l->loadTexture(img, ResType(e));
        if (Str(e, "direction") == "right") l->setDirection(LoadingBarDirection::Right);
        Color3B c;
        if (ColorAttr(e, "barColor", c)) l->setBarColor(c);
        l->setPercent(Num(e, "percent", 100));
        return l;
    }
    if (kind == "ImageView") {
        auto i = ImageView::create();
        // Auto size is turned off before the image is loaded; ApplyCommon later sets the size
        // given by the two attributes.
        if (Attr(e, "width") && Attr(e, "height")) i->setAutoSize(false);
        if (auto img = Str(e, "image"); !img.empty()) i->loadTexture(img, ResType(e));
        i->setFlippedX(Flag(e, "flipX", false));
        return i;
    }
    if (kind == "Sprite") {
        auto s = Sprite::create();
        if (auto img = Str(e, "image"); !img.empty()) {
            if (ResType(e) == TextureResType::SpriteFrame) s->setSpriteFrame(img);
            else s->setTexture(img);
        }
        s->setFlippedX(Flag(e, "flipX", false));
        s->setFlippedY(Flag(e, "flipY", false));
        return s;
    }
    if (auto it = Kinds().find(kind); it != Kinds().end()) {
        // The call goes through a copy because replacing or removing this kind from inside the
        // factory would destroy the function while it runs.
        auto make = it->second; // the factory may register kinds itself
        return make(LayoutElement(e));
    }
    ReportOnce("layout " + file + ": unknown element <" + kind + ">");
    return nullptr;
}

// Runs after MakeNode, so it has the last word. Name, position, visibility, opacity and z order
// are set even when the attribute is absent, which overwrites whatever a registered factory chose
// for them. Tag, anchor, size, scale and color are touched only when given, so a factory's own
// values for those survive.
void ApplyCommon(Node& n, const XMLElement* e) {
    n.setName(Str(e, "name"));
    if (const char* t = Attr(e, "tag")) n.setTag(std::atoi(t));
    float a = 0, b = 0;
    n.setPosition(Num(e, "x", 0), Num(e, "y", 0));
    if (Pair(e, "anchor", a, b)) n.setAnchorPoint({a, b});
    // A text's width and height are its text area, which ApplyText set.
    float w = Num(e, "width", -1), h = Num(e, "height", -1);
    // The default of -1 tells an absent size from a zero one: width and height of 0 set an empty
    // size, while a width of 50 without a height changes nothing.
    if (w >= 0 && h >= 0 && !dynamic_cast<Text*>(&n)) n.setContentSize(Size(w, h));
    // The uniform scale goes first so that a per-axis value given beside it is applied last.
    if (Attr(e, "scale")) n.setScale(Num(e, "scale", 1));
    if (Attr(e, "scaleX")) n.setScaleX(Num(e, "scaleX", 1));
    if (Attr(e, "scaleY")) n.setScaleY(Num(e, "scaleY", 1));
    n.setVisible(Flag(e, "visible", true));
    Color3B c;
    if (ColorAttr(e, "color", c)) n.setColor(c);
    n.setOpacity(std::uint8_t(Num(e, "opacity", 255)));
    n.setLocalZOrder(int(Num(e, "z", 0)));
    if (Flag(e, "renderToTexture", false)) n.setRenderToTexture(true);
    if (auto* w = dynamic_cast<Widget*>(&n)) {
        // The touch default is the widget's present setting, so kinds that enable touch themselves
        // keep it; enabled and bright fall back to true instead.
        w->setTouchEnabled(Flag(e, "touch", w->isTouchEnabled()));
        w->setEnabled(Flag(e, "enabled", true));
        w->setBright(Flag(e, "bright", true));
    }
}

NodePtr Build(const XMLElement* e, const std::string& file);

// Builds the node elements below `e` (not its timeline) as children of `n`.
void BuildChildren(Node& n, const XMLElement* e, const std::string& file) {
    for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (std::strcmp(c->Name(), "Timeline") == 0) continue;
        // Build has already applied the z attribute, so the child's order can be passed on here. A
        // null child is skipped and its siblings are still built.
        if (NodePtr child = Build(c, file)) n.addChild(child, child->getLocalZOrder());
    }
}

// Attributes are applied before the children are built, and the children are added to whatever
// node the kind produced, so nodes a factory added itself come before those from the file.
NodePtr Build(const XMLElement* e, const std::string& file) {
    NodePtr n = MakeNode(e, file);
    if (!n) return nullptr;
    ApplyCommon(*n, e);
    BuildChildren(*n, e, file);
    return n;
}

// The root is a plain node that takes its name and size from <Layout>; other attributes there,
// such as x or anchor, are not read. An absent width or height counts as 0.
NodePtr BuildRoot(const XMLElement* root, const std::string& name) {
    auto node = Node::create();
    node->setName(Str(root, "name"));
    node->setContentSize(Size(Num(root, "width", 0), Num(root, "height", 0)));
    BuildChildren(*node, root, name);
    return node;
}

bool PropertyOf(const std::string& s, Timeline::Property& p) {
    static const std::map<std::string, Timeline::Property> names = {
        {"position", Timeline::Property::Position}, {"scale", Timeline::Property::Scale},
        {"opacity", Timeline::Property::Opacity},   {"color", Timeline::Property::Color},
        {"visible", Timeline::Property::Visible},   {"frame", Timeline::Property::Frame}};
    auto it = names.find(s);
    if (it == names.end()) return false;
    p = it->second;
    return true;
}

// Uses the first Timeline element directly under the root. Animations are named time ranges, and
// each track ties one property of a target name to a list of keys.
std::shared_ptr<Timeline> BuildTimeline(const XMLElement* root, const std::string& name) {
    const XMLElement* tl = root->FirstChildElement("Timeline");
    if (!tl) return nullptr;
    auto timeline = Timeline::create();
    for (const XMLElement* a = tl->FirstChildElement("Animation"); a; a = a->NextSiblingElement("Animation"))
        timeline->addAnimation({Str(a, "name"), Num(a, "start", 0), Num(a, "end", 0)});
    for (const XMLElement* t = tl->FirstChildElement("Track"); t; t = t->NextSiblingElement("Track")) {
        Timeline::Track track;
        track.target = Str(t, "target");
        if (!PropertyOf(Str(t, "property"), track.property)) {
            ReportOnce("layout " + name + ": unknown timeline property '" + Str(t, "property") + "'");
            // Drops this track alone; the remaining ones are still read.
            continue;
        }
        for (const XMLElement* k = t->FirstChildElement("Key"); k; k = k->NextSiblingElement("Key")) {
            Timeline::Key key;
            key.time = Num(k, "time", 0);
            switch (track.property) {
            case Timeline::Property::Position: Pair(k, "value", key.a, key.b); break;
            case Timeline::Property::Scale:
                // Accepts "sx,sy" or one number for both axes: "1.5" gives 1.5 and 1.5. The
                // fallback writes both fields, replacing anything a half-matched pair left in
                // key.a.
                if (!Pair(k, "value", key.a, key.b)) key.a = key.b = Num(k, "value", 1);
                break;
            case Timeline::Property::Opacity: key.a = Num(k, "value", 255); break;
            case Timeline::Property::Color: {
                Color3B c;
                ColorAttr(k, "value", c);
                key.a = c.r;
                key.b = c.g;
                key.c = c.b;
                break;
            }
            // Visibility is stored as 1 or 0 in the same numeric field the other properties use.
            case Timeline::Property::Visible: key.a = Flag(k, "value", true) ? 1.f : 0.f; break;
            case Timeline::Property::Frame: key.frame = Str(k, "value"); break;
            }
            // Keys are kept in ascending time whatever the file order.
            auto pos = track.keys.begin();
            while (pos != track.keys.end() && pos->time <= key.time) ++pos;
            // pos is the first key with a later time, or the end. Times 0, 2, 1 in the file become
            // 0, 1, 2, and keys with equal times keep their file order.
            track.keys.insert(pos, key);
        }
        timeline->addTrack(std::move(track));
    }
    return timeline;
}

} // namespace

// These methods forward to the readers used for built-in kinds, so a registered kind parses its
// attributes by the same rules and defaults.
std::string LayoutElement::kind() const { return e_->Name(); }
const char* LayoutElement::attribute(const char* name) const { return Attr(e_, name); }
std::string LayoutElement::str(const char* name, const char* def) const { return Str(e_, name, def); }
float LayoutElement::num(const char* name, float def) const { return Num(e_, name, def); }
bool LayoutElement::flag(const char* name, bool def) const { return Flag(e_, name, def); }
bool LayoutElement::color(const char* name, Color3B& out) const { return ColorAttr(e_, name, out); }

bool RegisterNodeKind(const std::string& kind, NodeKindFactory make) {
    for (const char* b : kBuiltInKinds)
        if (kind == b) return false;
    if (kind.empty()) return false;
    // An empty std::function tests false and erases the entry. Removing a kind that was never
    // registered still returns true.
    if (make) Kinds()[kind] = std::move(make);
    else Kinds().erase(kind);
    return true;
}

NodePtr LoadLayout(const std::string& name) {
    const XMLElement* root = Load(name);
    return root ? BuildRoot(root, name) : nullptr;
}

std::shared_ptr<Timeline> LoadTimeline(const std::string& name) {
    const XMLElement* root = Load(name);
    return root ? BuildTimeline(root, name) : nullptr;
}

AnimatedLayout LoadAnimatedLayout(const std::string& name) {
    AnimatedLayout out;
    out.node = LoadLayout(name);
    if (!out.node) return out;
    // Load finds the document LoadLayout has just cached, so the file is not read or parsed a
    // second time.
    out.timeline = LoadTimeline(name);
    // The timeline runs on the root node, whose tree was built from the same file.
    if (out.timeline) out.node->runAction(out.timeline);
    return out;
}

// Bypasses the cache, and name serves only in reports. The document is destroyed on return, so a
// node factory must copy what it needs from its LayoutElement.
NodePtr ParseLayout(const std::string& xml, const std::string& name) {
    tinyxml2::XMLDocument doc;
    const XMLElement* root = Document(xml, name, doc);
    return root ? BuildRoot(root, name) : nullptr;
}

std::shared_ptr<Timeline> ParseTimeline(const std::string& xml, const std::string& name) {
    tinyxml2::XMLDocument doc;
    const XMLElement* root = Document(xml, name, doc);
    return root ? BuildTimeline(root, name) : nullptr;
}

// Frees the documents that element pointers refer to, so it must not be called while a cached
// layout is being built, for instance from a node factory. Remembered failures are dropped as
// well, so those files are tried again.
void ClearLayoutCache() { Cache().clear(); }

} // namespace engine
