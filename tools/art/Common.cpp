// Fonts, labels and set writing shared by the art steps.
#include "engine/Log.h"
#include "tools/art/Art.h"
#include "tools/art/Png.h"

namespace art {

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

bool WriteSet(const Options& options, Built& built, const std::string& name,
              SpriteSetBuilder builder) {
    bool ok = builder.Write(options.out, name, 4096, WritePngFast);
    if (!ok) engine::LogError("jadeloom-art: could not write sprite set " + name);
    built.sets.insert_or_assign(name, std::move(builder));
    return ok;
}

}  // namespace art
