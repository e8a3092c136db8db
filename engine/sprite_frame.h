// Sprite frames: named parts of pictures, registered once and used by name.
#pragma once

#include "engine/picture.h"
#include "engine/types.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

struct SpriteFrame {
    PicturePtr picture;
    Rect rect; // pixels, top-left origin; empty for the whole picture
    Size getSize() const {
        if (!rect.empty()) return rect.size;
        return picture ? Size(float(picture->width), float(picture->height)) : Size();
    }
    // A frame of a whole picture file (or of the part `rect`); null when the
    // picture cannot be loaded.
    static std::shared_ptr<SpriteFrame> create(const std::string& file, Rect rect = {});
};
using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

class SpriteFrameCache {
public:
    static SpriteFrameCache& Instance();
    void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
    SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrames() { frames_.clear(); }
    std::size_t size() const { return frames_.size(); }

private:
    std::map<std::string, SpriteFramePtr> frames_;
};

// How a picture name is resolved: a file through the search paths, or a
// registered sprite frame (falling back to a file of that name).
enum class TextureResType { Local, SpriteFrame };

// The frame for a name of either kind; null (reported once) when missing.
SpriteFramePtr ResolveFrame(const std::string& name, TextureResType type);

} // namespace engine
