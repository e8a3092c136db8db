/*
 * Loads pictures and fonts by name through the search paths and keeps them in process-wide caches,
 * failures included, so that a missing file costs one lookup and one report. Pictures are held as
 * ARGB8888 surfaces that outlive any renderer; their textures belong to a renderer and are
 * released separately. Text is measured with the same fonts and wrapping rules it is rendered
 * with, so layout and drawing agree.
 */
#include "engine/picture.h"

#include "engine/file_utils.h"
#include "engine/report.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <map>
#include <unordered_map>

namespace engine {

namespace {
// The caches live until the process ends and are never destroyed, so that
// a renderer torn down at exit can still release its textures through them.
std::unordered_map<std::string, PicturePtr>& Pictures() {
    static auto* cache = new std::unordered_map<std::string, PicturePtr>();
    return *cache;
}

struct FontCache {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    bool ready = false;
};
FontCache& Fonts() {
    static auto* cache = new FontCache();
    return *cache;
}

// Whether every pixel of an ARGB8888 surface is fully opaque.
bool IsOpaque(SDL_Surface* argb) {
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        // The pitch counts bytes and may include padding, so rows are stepped in bytes before the
        // cast to pixels.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    return opaque;
}

constexpr const char* kSystemMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
} // namespace

// A texture still set here must belong to a renderer that exists; ReleasePictureTextures nulls the
// pointer so that it is not destroyed a second time.
Picture::~Picture() {
    if (texture) SDL_DestroyTexture(texture);
    if (surface) SDL_FreeSurface(surface);
}

PicturePtr LoadPicture(const std::string& name) {
    auto& cache = Pictures();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    PicturePtr pic;
    std::string full = FileUtils::Instance().fullPathForFilename(name);
    if (full.empty()) {
        ReportOnce("picture not found: " + name);
    } else if (SDL_Surface* loaded = IMG_Load(full.c_str())) {
        // One pixel format for every picture, the one the back ends draw in,
        // so that drawing never converts pixels.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        // The conversion made a new surface, so the decoded one is freed whether or not that
        // succeeded.
        SDL_FreeSurface(loaded);
        if (s) {
            pic = std::make_shared<Picture>();
            pic->name = name;
            pic->surface = s;
            pic->width = s->w;
            pic->height = s->h;
            pic->opaque = IsOpaque(s);
        } else {
            ReportOnce("picture cannot be converted: " + name);
        }
    } else {
        ReportOnce("picture cannot be read: " + name + " (" + IMG_GetError() + ")");
    }
    cache[name] = pic; // a missing picture is looked up once
    return pic;
}

// The cache owns the returned font, which callers must not close. The result is null when the font
// system cannot start or when even the fallback font fails to open.
TTF_Font* LoadFont(const std::string& name, int size) {
    auto& cache = Fonts();
    if (!cache.ready) {
        // A failed start leaves `ready` false and caches nothing, so the next call tries again.
        if (!TTF_WasInit() && TTF_Init() != 0) {
            ReportOnce(std::string("font system unavailable: ") + TTF_GetError());
            return nullptr;
        }
        cache.ready = true;
    }
    // Done before the key is built, so sizes 0 and 20 share one cache entry.
    if (size <= 0) size = 20;
    auto key = std::make_pair(name, size);
    if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second;
    auto& files = FileUtils::Instance();
    std::string path = files.fullPathForFilename("fonts/" + name + ".ttf");
    if (path.empty()) path = files.fullPathForFilename(name);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    if (!f) {
        if (!name.empty()) ReportOnce("font not found: " + name);
        f = TTF_OpenFont(kSystemMonoFont, size);
    }
    // Stored under the requested name even when it is the fallback, so a missing font is not
    // searched for again at this size.
    cache.fonts[key] = f;
    return f;
}

Size MeasureText(const std::string& font, int size, const std::string& text, float wrapWidth) {
    TTF_Font* f = LoadFont(font, size);
    if (!f) return {};
    // Empty text still has the height of one line, so an empty label keeps its place in a layout.
    if (text.empty()) return {0, float(TTF_FontHeight(f))};
    if (wrapWidth > 0 || text.find('\n') != std::string::npos) {
        // Measure by rendering: SDL_ttf has no wrapped measurement.
        SDL_Surface* s = RenderText(f, text, wrapWidth);
        if (!s) return {};
        Size r(float(s->w), float(s->h));
        SDL_FreeSurface(s);
        return r;
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {};
    return {float(w), float(h)};
}

SDL_Surface* RenderText(TTF_Font* font, const std::string& text, float wrapWidth, Color3B color) {
    const SDL_Color fg{color.r, color.g, color.b, 255};
    // The same test as in MeasureText: the two must stay alike, or measured and drawn sizes would
    // differ. The width is cut to whole pixels, and 0 breaks only at the text's own newlines.
    if (wrapWidth > 0 || text.find('\n') != std::string::npos)
        return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), fg, Uint32(wrapWidth > 0 ? wrapWidth : 0));
    return TTF_RenderUTF8_Blended(font, text.c_str(), fg);
}

void ReleasePictureTextures() {
    for (auto& [name, pic] : Pictures())
        if (pic && pic->texture) {
            SDL_DestroyTexture(pic->texture);
            // The surface stays, so a later draw can make a new texture from it.
            pic->texture = nullptr;
        }
}

} // namespace engine
