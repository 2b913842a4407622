// Fonts, labels and set writing shared by the art steps.
#include "engine/Log.h"
#include "tools/art/Art.h"
#include "tools/art/Png.h"

namespace art {

// Opens and caches fonts, renders labels, and writes sprite sets on background threads. Fonts are
// kept per path and size, failures included, and the cache owns them, so callers get borrowed
// pointers, null when a font is unavailable. The three set writers move the builder into
// built.sets, then queue a task through Defer that reads it there. Finish waits for the queued
// tasks, so options and built must outlive them.
engine::art::Font* Fonts::Get(const std::string& path, int size) {
    auto key = std::make_pair(path, size);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    if (path.empty() || failed_.count(key)) return nullptr;
    auto font = engine::art::Font::Open(path, size);
    if (!font) {
        failed_[key] = true;
        return nullptr;
    }
    return (cache_[key] = std::move(font)).get();
}

engine::art::Font* Fonts::Cjk(int size) {
    std::string path = options->fontCjk;
    // The suffix keeps this entry apart from the one Get may hold for the same path and size in
    // the shared maps.
    auto key = std::make_pair(path + "#SC", size);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    if (path.empty() || failed_.count(key)) return nullptr;
    auto font = engine::art::Font::OpenFamily(path, size, " SC");
    if (!font) {
        failed_[key] = true;
        return nullptr;
    }
    return (cache_[key] = std::move(font)).get();
}

Image Label(Fonts& fonts, const std::string& text, int size, Color c, bool bold) {
    const std::string& path = bold ? fonts.options->fontUi : fonts.options->fontUiRegular;
    engine::art::Font* font = fonts.Get(path, size);
    if (!font) return {};
    return font->RenderText(text, c);
}

void Built::Defer(std::function<bool()> write) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::async(std::launch::async, std::move(write)));
}

bool Built::Finish() {
    std::lock_guard lock(mutex_);
    bool ok = true;
    // get() stands on the left of && so that each task is waited for even after one has failed.
    // The lock is held meanwhile, so a task must not call Defer.
    for (auto& f : pending_) ok = f.get() && ok;
    pending_.clear();
    return ok;
}

void WriteSet(const Options& options, Built& built, const std::string& name,
              SpriteSetBuilder builder) {
    // std::map nodes stay put, so the writer can hold a reference while others are added.
    const SpriteSetBuilder& kept =
        built.sets.insert_or_assign(name, std::move(builder)).first->second;
    // The name is copied because the caller's string may be gone when the task runs. The stored
    // builder is only referenced, so the same name must not be written again before Finish.
    built.Defer([&options, &kept, name] {
        bool ok = kept.Write(options.out, name, 4096, WritePngFast);
        if (!ok) engine::LogError("jadeloom-art: could not write sprite set " + name);
        return ok;
    });
}

void WriteGroupedSet(const Options& options, Built& built, const std::string& name,
                     SpriteSetBuilder builder, std::string (*pageOf)(const std::string& frame)) {
    const SpriteSetBuilder& kept =
        built.sets.insert_or_assign(name, std::move(builder)).first->second;
    // pageOf is a plain function pointer, so the task can keep a copy of it.
    built.Defer([&options, &kept, name, pageOf] {
        bool ok = kept.WriteGrouped(options.out, name, pageOf, 4096, WritePngFast);
        if (!ok) engine::LogError("jadeloom-art: could not write sprite set " + name);
        return ok;
    });
}

void WritePagedSet(const Options& options, Built& built, const std::string& name,
                   SpriteSetBuilder builder, size_t perPage) {
    const SpriteSetBuilder& kept =
        built.sets.insert_or_assign(name, std::move(builder)).first->second;
    built.Defer([&options, &kept, name, perPage] {
        bool ok = kept.WritePaged(options.out, name, perPage, 4096, WritePngFast);
        if (!ok) engine::LogError("jadeloom-art: could not write sprite set " + name);
        return ok;
    });
}

}  // namespace art
