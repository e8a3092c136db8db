// Pictures (PNG or JPEG files found through the search paths) and fonts,
// cached for the life of the process. Decoding needs no renderer, so sizes
// are known before anything is drawn.
#pragma once

#include "engine/types.h"

#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Picture {
    std::string name;
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    // No pixel is transparent: drawn at full opacity it is copied, not blended.
    bool opaque = false;
    // The texture of the current renderer, made on first draw.
    SDL_Texture* texture = nullptr;
    int blending = -1; // the texture's blend mode, -1 before it is set
    ~Picture();
};
using PicturePtr = std::shared_ptr<Picture>;

// The picture of that content name, or null (reported once) when it is
// missing or cannot be decoded.
PicturePtr LoadPicture(const std::string& name);

// The font of that name at a pixel size. "Consolas" and other names are
// looked up as "fonts/<name>.ttf" through the search paths, then as a file
// name; when nothing is found the system's DejaVu Sans Mono is used.
TTF_Font* LoadFont(const std::string& name, int size);
// The size of a text in a font, in design units; wrapWidth > 0 wraps lines.
Size MeasureText(const std::string& font, int size, const std::string& text, float wrapWidth = 0);
// The text drawn in a colour (white unless given) on a new surface (the
// caller frees it), wrapped at wrapWidth when it is > 0 and at the text's
// line breaks; null on failure.
SDL_Surface* RenderText(TTF_Font* font, const std::string& text, float wrapWidth, Color3B color = {255, 255, 255});

// Destroys the renderer's textures of every picture (before the renderer goes).
void ReleasePictureTextures();

} // namespace engine
