/*
 * Makes frames from picture files and keeps registered ones in a single shared cache. ResolveFrame
 * looks a name up there first for the SpriteFrame type, then falls back to loading a file, without
 * adding the result to the cache.
 */
#include "engine/sprite_frame.h"

#include "engine/report.h"

namespace engine {

std::shared_ptr<SpriteFrame> SpriteFrame::create(const std::string& file, Rect rect) {
    PicturePtr pic = LoadPicture(file);
    if (!pic) return nullptr;
    auto f = std::make_shared<SpriteFrame>();
    f->picture = std::move(pic);
    f->rect = rect;
    return f;
}

SpriteFrameCache& SpriteFrameCache::Instance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
    // A null frame is ignored, keeping any earlier entry; a name used again replaces its frame.
    if (frame) frames_[name] = std::move(frame);
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

SpriteFramePtr ResolveFrame(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    if (type == TextureResType::SpriteFrame) {
        if (auto f = SpriteFrameCache::Instance().getSpriteFrameByName(name)) return f;
    }
    return SpriteFrame::create(name);
}

} // namespace engine
